/*
 * Moves values between dialog controls and variables in one direction per DataExchange: filling
 * the controls when saveAndValidate is false, and reading and checking them when it is true. Each
 * DDX function finds its control by id through PrepareCtrl, which also remembers it as the last
 * control. A DDV call placed right after that DDX call therefore sets its limit on that control,
 * or focuses it on failure. The first Fail shows a warning and sets failed. After that, every
 * later DDX and DDV call returns at once, leaving the remaining variables untouched.
 */
#include "platform/ui/data_exchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <climits>
#include <cstdio>

#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_box.h"

namespace plat {

namespace {

std::string Format(const char* pattern, const QString& a, const QString& b = QString()) {
    // The pattern's %1 and %2 are filled by QString::arg, and the result becomes code-page bytes
    // for Fail, which converts them back.
    return ToAnsi(QString::fromLatin1(pattern).arg(a, b));
}

bool ParseWhole(const std::string& text, long long low, long long high, long long* value) {
    bool ok = false;
    const long long v = FromAnsi(text).trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high) return false;
    *value = v;
    return true;
}

bool ParseReal(const std::string& text, double* value) {
    bool ok = false;
    // Numbers are read with a '.' whatever the user's locale.
    const double v = FromAnsi(text).trimmed().toDouble(&ok);
    if (!ok) return false;
    *value = v;
    return true;
}

}  // namespace

DataExchange::DataExchange(QWidget* dialog, bool saveAndValidate) : dialog_(dialog), save_(saveAndValidate) {}

QWidget* DataExchange::PrepareCtrl(int id) {
    // A missing control leaves last_ null, so a later Fail moves no focus and DDV_MaxChars sets no
    // limit.
    QWidget* control = dialog_ ? GetDlgItem(dialog_, id) : nullptr;
    if (!control) std::fprintf(stderr, "data exchange: the dialog has no control %d\n", id);
    last_ = control;
    return control;
}

void DataExchange::Fail(const std::string& message) {
    // Only the first failure of an exchange is shown, so one bad field gives one message box.
    if (failed_) return;
    failed_ = true;
    ShowMessageBox(dialog_, FromAnsi(message), QCoreApplication::applicationName(), MB_OK | MB_ICONWARNING);
    if (last_) {
        last_->setFocus();
        // Selecting the whole text lets the user type straight over the rejected value.
        if (auto* edit = qobject_cast<QLineEdit*>(last_)) edit->selectAll();
    }
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    if (dx.saveAndValidate())
        value = GetWindowText(control);
    else
        SetWindowText(control, value);
}

void DDX_Text(DataExchange& dx, int id, int& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    if (!dx.saveAndValidate()) return SetWindowText(control, std::to_string(value));
    long long v = 0;
    // The range check comes before the cast, so "3000000000" is rejected rather than stored in an
    // int.
    if (!ParseWhole(GetWindowText(control), INT_MIN, INT_MAX, &v)) return dx.Fail("Please enter an integer.");
    value = static_cast<int>(v);
}

void DDX_Text(DataExchange& dx, int id, unsigned& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    if (!dx.saveAndValidate()) return SetWindowText(control, std::to_string(value));
    long long v = 0;
    // A low bound of 0 makes "-1" fail with the positive-integer message.
    if (!ParseWhole(GetWindowText(control), 0, UINT_MAX, &v))
        return dx.Fail("Please enter a positive integer.");
    value = static_cast<unsigned>(v);
}

void DDX_Text(DataExchange& dx, int id, float& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    // Six significant digits match float's precision, so 0.1f shows as 0.1, not 0.100000001.
    if (!dx.saveAndValidate()) return SetWindowText(control, QString::number(value, 'g', 6).toStdString());
    double v = 0;
    if (!ParseReal(GetWindowText(control), &v)) return dx.Fail("Please enter a number.");
    value = static_cast<float>(v);
}

void DDX_Text(DataExchange& dx, int id, double& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    // Fifteen significant digits, so 0.1 shows as 0.1 rather than 0.10000000000000001.
    if (!dx.saveAndValidate()) return SetWindowText(control, QString::number(value, 'g', 15).toStdString());
    double v = 0;
    if (!ParseReal(GetWindowText(control), &v)) return dx.Fail("Please enter a number.");
    value = v;
}

void DDX_Check(DataExchange& dx, int id, int& value) {
    if (dx.failed()) return;
    // The lookup here only reports a missing id and sets the last control; the button itself is
    // read and set through the dialog by id.
    if (!dx.PrepareCtrl(id)) return;
    if (dx.saveAndValidate())
        value = IsDlgButtonChecked(dx.dialog(), id);
    else
        CheckDlgButton(dx.dialog(), id, value);
}

void DDX_Radio(DataExchange& dx, int id, int& value) {
    if (dx.failed()) return;
    QWidget* first = dx.PrepareCtrl(id);
    if (!first) return;
    QWidget* parent = first->parentWidget();
    if (!parent) return;
    // The group: the first button and the radio buttons that follow it in
    // creation order, up to the next control that starts a group.
    std::vector<QAbstractButton*> group;
    bool inGroup = false;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) continue;
        if (widget == first) {
            inGroup = true;
        } else if (inGroup && ((ControlStyle(widget) & WS_GROUP) || !qobject_cast<QRadioButton*>(widget))) {
            break;
        }
        if (!inGroup) continue;
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) group.push_back(radio);
    }
    if (dx.saveAndValidate()) {
        // With no button checked the result is -1; with several checked, the last one's index
        // wins.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked()) value = static_cast<int>(i);
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        CheckDlgButton(parent, ControlId(group[i]), static_cast<int>(i) == value ? 1 : 0);
}

void DDX_LBIndex(DataExchange& dx, int id, int& index) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    if (dx.saveAndValidate())
        index = ListBox_GetCurSel(control);
    else
        ListBox_SetCurSel(control, index);
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    if (dx.saveAndValidate())
        index = ComboBox_GetCurSel(control);
    else
        ComboBox_SetCurSel(control, index);
}

void DDX_LBString(DataExchange& dx, int id, std::string& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    // A missing control, or one that is not a list widget, gives null here and is skipped.
    auto* list = qobject_cast<QListWidget*>(control);
    if (!list) return;
    if (dx.saveAndValidate()) {
        const int row = ListBox_GetCurSel(list);
        value = row >= 0 ? ListBox_GetText(list, row) : std::string();
        return;
    }
    const QString wanted = FromAnsi(value);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(wanted, Qt::CaseInsensitive)) {
            ListBox_SetCurSel(list, i);
            return;
        }
    ListBox_SetCurSel(list, -1);
}

void DDX_CBString(DataExchange& dx, int id, std::string& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo) return;
    if (dx.saveAndValidate()) {
        value = GetWindowText(combo);
        return;
    }
    // When ComboBox_SelectString finds no item, the selection is cleared and an editable combo box
    // shows the value as typed text.
    if (ComboBox_SelectString(combo, -1, value) < 0) {
        ComboBox_SetCurSel(combo, -1);
        if (combo->isEditable()) SetWindowText(combo, value);
    }
}

void DDX_Slider(DataExchange& dx, int id, int& value) {
    if (dx.failed()) return;
    QWidget* control = dx.PrepareCtrl(id);
    if (!control) return;
    if (dx.saveAndValidate())
        value = TrackBar_GetPos(control);
    else
        TrackBar_SetPos(control, value);
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int count) {
    if (dx.failed()) return;
    if (dx.saveAndValidate()) {
        // The limit is compared with value.size(), the string's length in bytes.
        if (static_cast<int>(value.size()) > count)
            dx.Fail(Format("Please enter no more than %1 characters.", QString::number(count)));
        return;
    }
    // Filling the controls: the user cannot type more than that; a longer
    // text the program put in stays whole.
    QWidget* control = dx.lastControl();
    // A TextBox gets a typing limit, and a line edit or an editable combo box's line edit gets a
    // max length; any other control gets no limit.
    if (auto* box = dynamic_cast<TextBox*>(control))
        box->setTypingLimit(count);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setMaxLength(count);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(count);
}

void DDV_MinMaxInt(DataExchange& dx, int value, int minimum, int maximum) {
    // Range checks run only when saving, after the DDX call has stored the value: a value of 150
    // with bounds 0 and 100 fails with "between 0 and 100".
    if (dx.failed() || !dx.saveAndValidate()) return;
    if (value < minimum || value > maximum)
        dx.Fail(Format("Please enter an integer between %1 and %2.", QString::number(minimum),
                       QString::number(maximum)));
}

void DDV_MinMaxUInt(DataExchange& dx, unsigned value, unsigned minimum, unsigned maximum) {
    if (dx.failed() || !dx.saveAndValidate()) return;
    if (value < minimum || value > maximum)
        dx.Fail(Format("Please enter an integer between %1 and %2.", QString::number(minimum),
                       QString::number(maximum)));
}

// Bounds are shown with 6 significant digits here and 15 for doubles, matching how the DDX_Text
// overloads show values.
void DDV_MinMaxFloat(DataExchange& dx, float value, float minimum, float maximum) {
    if (dx.failed() || !dx.saveAndValidate()) return;
    if (value < minimum || value > maximum)
        dx.Fail(Format("Please enter a number between %1 and %2.", QString::number(minimum, 'g', 6),
                       QString::number(maximum, 'g', 6)));
}

void DDV_MinMaxDouble(DataExchange& dx, double value, double minimum, double maximum) {
    if (dx.failed() || !dx.saveAndValidate()) return;
    if (value < minimum || value > maximum)
        dx.Fail(Format("Please enter a number between %1 and %2.", QString::number(minimum, 'g', 15),
                       QString::number(maximum, 'g', 15)));
}

}  // namespace plat
