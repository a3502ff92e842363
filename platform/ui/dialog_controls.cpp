/*
 * Free functions that operate on dialog controls, either by id within a dialog or on the widget
 * directly: texts, integers, check states, list and combo rows, track bars and tab bars. Each one
 * casts the widget to the Qt class it expects and returns a neutral value (-1, false, 0 or an
 * empty text) when the widget is not of that class or is null. Texts are converted between ANSI
 * bytes and QString at this boundary. Changes made by the program block the control's signals, so
 * they raise no notifications the way user actions do. Indices keep the conventions of the
 * templates' system: -1 means none or the end, and searches start after a given row and wrap
 * around.
 */
#include "platform/ui/dialog_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <climits>
#include <cstdio>

#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/text_box.h"

namespace plat {

namespace {

QListWidget* AsList(QWidget* w) {
    return qobject_cast<QListWidget*>(w);
}
const QListWidget* AsList(const QWidget* w) {
    return qobject_cast<const QListWidget*>(w);
}
QComboBox* AsCombo(QWidget* w) {
    return qobject_cast<QComboBox*>(w);
}
const QComboBox* AsCombo(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w);
}

// Where a sorted list puts a new row: before the first row that compares
// greater without regard to case, so equal rows keep their order.
template <class Text>
int SortedPosition(int count, Text textAt, const QString& text) {
    // For example, with rows "apple", "Banana", "cherry" and new text "banana": "Banana" compares
    // equal, not greater, so the result is 2 and the new row follows it.
    for (int i = 0; i < count; ++i)
        if (QString::compare(textAt(i), text, Qt::CaseInsensitive) > 0) return i;
    return count;
}

// Accepts blanks, an optional single sign, digits, then blanks, and nothing else; a minus sign
// fails when isSigned is false. For example, "  42 " gives 42, while "", "+" and "12a" fail.
bool ParseInt(const std::string& text, bool isSigned, int* value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        if (negative && !isSigned) return false;
        ++i;
    }
    const size_t digits = i;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        // Stopping as soon as UINT_MAX is passed keeps v below UINT_MAX * 10 + 9, so the long long
        // never overflows.
        if (v > static_cast<long long>(UINT_MAX)) return false;
        ++i;
    }
    // No digits at all: the text is empty, only blanks, or a sign alone.
    if (i == digits) return false;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i != text.size()) return false;
    if (negative) v = -v;
    // Signed text must fit in int; unsigned text, which is never negative here, must fit in
    // unsigned.
    if (isSigned ? (v < INT_MIN || v > INT_MAX) : v > static_cast<long long>(UINT_MAX)) return false;
    *value = static_cast<int>(static_cast<unsigned>(v));
    return true;
}

}  // namespace

// The casts go from edit classes to labels, buttons, group boxes and combo boxes, and fall back to
// the window title; a null control gives an empty text.
std::string GetWindowText(const QWidget* control) {
    if (!control) return {};
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return ToAnsi(edit->text());
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control)) return ToAnsi(edit->toPlainText());
    if (auto* edit = qobject_cast<const QTextEdit*>(control)) return ToAnsi(edit->toPlainText());
    if (auto* label = qobject_cast<const QLabel*>(control)) return ToAnsi(label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return ToAnsi(button->text());
    if (auto* group = qobject_cast<const QGroupBox*>(control)) return ToAnsi(group->title());
    if (auto* combo = AsCombo(control)) return ToAnsi(combo->currentText());
    return ToAnsi(control->windowTitle());
}

void SetWindowText(QWidget* control, std::string_view text) {
    if (!control) return;
    const QString value = FromAnsi(text);
    // A text put in by the program is kept whole, whatever the typing limit.
    if (auto* box = dynamic_cast<TextBox*>(control)) return box->setText(value);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->setText(value);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) return edit->setPlainText(value);
    if (auto* edit = qobject_cast<QTextEdit*>(control)) return edit->setPlainText(value);
    // A label only shows its text, often with a file name in it.
    if (auto* label = qobject_cast<QLabel*>(control)) return label->setText(FromNameText(text));
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->setText(value);
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->setTitle(value);
    // For a non-editable combo box the text is ignored and the selection stays as it was.
    if (auto* combo = AsCombo(control)) {
        if (combo->isEditable()) combo->setEditText(value);
        return;
    }
    control->setWindowTitle(value);
}

std::string GetDlgItemText(const QWidget* dialog, int id) {
    return GetWindowText(GetDlgItem(dialog, id));
}

// False only when the dialog has no control with that id.
bool SetDlgItemText(QWidget* dialog, int id, std::string_view text) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    SetWindowText(control, text);
    return true;
}

// Any failure returns 0 and sets *ok to false; ok may be null.
int GetDlgItemInt(const QWidget* dialog, int id, bool* ok, bool isSigned) {
    int value = 0;
    const bool parsed = ParseInt(GetDlgItemText(dialog, id), isSigned, &value);
    if (ok) *ok = parsed;
    return parsed ? value : 0;
}

bool SetDlgItemInt(QWidget* dialog, int id, int value) {
    return SetDlgItemText(dialog, id, std::to_string(value));
}

bool EnableDlgItem(QWidget* dialog, int id, bool enable) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    control->setEnabled(enable);
    return true;
}

bool ShowDlgItem(QWidget* dialog, int id, bool show) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    control->setVisible(show);
    return true;
}

// Check boxes report 0, 1 or 2; any other checked button (a radio button, say) gives 1; a missing
// control gives 0.
int IsDlgButtonChecked(const QWidget* dialog, int id) {
    if (auto* box = qobject_cast<const QCheckBox*>(GetDlgItem(dialog, id))) {
        switch (box->checkState()) {
            case Qt::Checked:
                return 1;
            case Qt::PartiallyChecked:
                return 2;
            default:
                return 0;
        }
    }
    auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(dialog, id));
    return button && button->isChecked() ? 1 : 0;
}

bool CheckDlgButton(QWidget* dialog, int id, int check) {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
    if (!button) return false;
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        // 2 means indeterminate only on a tristate box; on any other box it counts as nonzero and
        // checks it.
        box->setCheckState(check == 2 && box->isTristate() ? Qt::PartiallyChecked
                           : check                         ? Qt::Checked
                                                           : Qt::Unchecked);
        return true;
    }
    // Exclusivity is switched off for a moment because an exclusive group does not let its checked
    // button be unchecked directly; setCheckable lets a plain push button keep the state.
    button->setCheckable(true);
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive) group->setExclusive(false);
    button->setChecked(check != 0);
    if (exclusive) group->setExclusive(true);
    return true;
}

void CheckRadioButton(QWidget* dialog, int first, int last, int check) {
    // Ids without a button are skipped, since CheckDlgButton then returns false; check is set even
    // if it lies outside first..last.
    for (int id = first; id <= last; ++id)
        if (id != check) CheckDlgButton(dialog, id, 0);
    CheckDlgButton(dialog, check, 1);
}

int ListBox_AddString(QWidget* control, std::string_view text) {
    QListWidget* list = AsList(control);
    if (!list) return -1;
    const QString value = FromAnsi(text);
    int index = list->count();
    // With LBS_SORT from the template, the row goes to its sorted place; otherwise it is appended.
    if (ControlStyle(list) & LBS_SORT)
        index = SortedPosition(
            list->count(), [list](int i) { return list->item(i)->text(); }, value);
    // Blocked so that inserting into an empty list raises no selection notification.
    const QSignalBlocker block(list);
    list->insertItem(index, value);
    return index;
}

int ListBox_InsertString(QWidget* control, int index, std::string_view text) {
    QListWidget* list = AsList(control);
    // -1 appends; an index equal to the count is allowed and also appends.
    if (!list || index < -1 || index > list->count()) return -1;
    if (index == -1) index = list->count();
    const QSignalBlocker block(list);
    list->insertItem(index, FromAnsi(text));
    return index;
}

int ListBox_DeleteString(QWidget* control, int index) {
    QListWidget* list = AsList(control);
    if (!list || index < 0 || index >= list->count()) return -1;
    const QSignalBlocker block(list);
    delete list->takeItem(index);
    // Returns the number of rows that remain.
    return list->count();
}

void ListBox_ResetContent(QWidget* control) {
    if (QListWidget* list = AsList(control)) {
        const QSignalBlocker block(list);
        list->clear();
    }
}

int ListBox_GetCount(const QWidget* control) {
    const QListWidget* list = AsList(control);
    return list ? list->count() : -1;
}

int ListBox_GetCurSel(const QWidget* control) {
    const QListWidget* list = AsList(control);
    if (!list) return -1;
    const int row = list->currentRow();
    // A single-selection list has no selection once nothing is selected.
    if (row >= 0 && list->selectionMode() == QAbstractItemView::SingleSelection &&
        !list->item(row)->isSelected())
        return -1;
    return row;
}

int ListBox_SetCurSel(QWidget* control, int index) {
    QListWidget* list = AsList(control);
    if (!list) return -1;
    const QSignalBlocker block(list);
    // Any index out of range clears both the current row and the selection, and the call returns
    // -1 just as it does for a missing list.
    if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return -1;
    }
    list->setCurrentRow(index);
    return index;
}

std::string ListBox_GetText(const QWidget* control, int index) {
    const QListWidget* list = AsList(control);
    if (!list || index < 0 || index >= list->count()) return {};
    return ToAnsi(list->item(index)->text());
}

int ListBox_FindStringExact(const QWidget* control, int start, std::string_view text) {
    const QListWidget* list = AsList(control);
    if (!list || list->count() == 0) return -1;
    const QString value = FromAnsi(text);
    const int count = list->count();
    // The search starts after start and wraps around, as the system's did.
    for (int k = 1; k <= count; ++k) {
        // For example, with 4 rows and start 2, rows 3, 0, 1 and 2 are tried; with start -1, rows
        // 0 to 3 are tried.
        const int i = ((start < 0 ? -1 : start) + k) % count;
        if (QString::compare(list->item(i)->text(), value, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int ListBox_SelectString(QWidget* control, int start, std::string_view text) {
    QListWidget* list = AsList(control);
    if (!list || list->count() == 0) return -1;
    const QString value = FromAnsi(text);
    const int count = list->count();
    for (int k = 1; k <= count; ++k) {
        const int i = ((start < 0 ? -1 : start) + k) % count;
        // This matches a prefix without case, and selection and the return value go through
        // ListBox_SetCurSel.
        if (list->item(i)->text().startsWith(value, Qt::CaseInsensitive)) return ListBox_SetCurSel(list, i);
    }
    return -1;
}

bool ListBox_SetItemData(QWidget* control, int index, intptr_t data) {
    QListWidget* list = AsList(control);
    if (!list || index < 0 || index >= list->count()) return false;
    // Stored as qlonglong under Qt::UserRole; a row that never got data reads back as 0, while a
    // bad index reads -1.
    list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    return true;
}

intptr_t ListBox_GetItemData(const QWidget* control, int index) {
    const QListWidget* list = AsList(control);
    if (!list || index < 0 || index >= list->count()) return -1;
    return static_cast<intptr_t>(list->item(index)->data(Qt::UserRole).toLongLong());
}

bool ListBox_GetSel(const QWidget* control, int index) {
    const QListWidget* list = AsList(control);
    return list && index >= 0 && index < list->count() && list->item(index)->isSelected();
}

bool ListBox_SetSel(QWidget* control, bool select, int index) {
    QListWidget* list = AsList(control);
    if (!list) return false;
    const QSignalBlocker block(list);
    // -1 selects or deselects every row.
    if (index == -1) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(select);
        return true;
    }
    if (index < 0 || index >= list->count()) return false;
    list->item(index)->setSelected(select);
    return true;
}

int ComboBox_AddString(QWidget* control, std::string_view text) {
    QComboBox* combo = AsCombo(control);
    if (!combo) return -1;
    const QString value = FromAnsi(text);
    int index = combo->count();
    if (ControlStyle(combo) & CBS_SORT)
        index = SortedPosition(
            combo->count(), [combo](int i) { return combo->itemText(i); }, value);
    const QSignalBlocker block(combo);
    // The edit text is saved first so the restore below can undo any change the insertion makes to
    // the field.
    const QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(index, value);
    // Adding a row never changes the selection or the edit field.
    if (combo->count() == 1) combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(edit);
    return index;
}

int ComboBox_InsertString(QWidget* control, int index, std::string_view text) {
    QComboBox* combo = AsCombo(control);
    if (!combo || index < -1 || index > combo->count()) return -1;
    if (index == -1) index = combo->count();
    const QSignalBlocker block(combo);
    const QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(index, FromAnsi(text));
    if (combo->count() == 1) combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(edit);
    return index;
}

int ComboBox_DeleteString(QWidget* control, int index) {
    QComboBox* combo = AsCombo(control);
    if (!combo || index < 0 || index >= combo->count()) return -1;
    const QSignalBlocker block(combo);
    combo->removeItem(index);
    // Returns the number of rows that remain.
    return combo->count();
}

void ComboBox_ResetContent(QWidget* control) {
    if (QComboBox* combo = AsCombo(control)) {
        const QSignalBlocker block(combo);
        combo->clear();
    }
}

int ComboBox_GetCount(const QWidget* control) {
    const QComboBox* combo = AsCombo(control);
    return combo ? combo->count() : -1;
}

int ComboBox_GetCurSel(const QWidget* control) {
    const QComboBox* combo = AsCombo(control);
    // currentIndex is -1 when no row is current.
    return combo ? combo->currentIndex() : -1;
}

int ComboBox_SetCurSel(QWidget* control, int index) {
    QComboBox* combo = AsCombo(control);
    if (!combo) return -1;
    const QSignalBlocker block(combo);
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        return -1;
    }
    combo->setCurrentIndex(index);
    return index;
}

std::string ComboBox_GetLBText(const QWidget* control, int index) {
    const QComboBox* combo = AsCombo(control);
    if (!combo || index < 0 || index >= combo->count()) return {};
    return ToAnsi(combo->itemText(index));
}

int ComboBox_FindStringExact(const QWidget* control, int start, std::string_view text) {
    const QComboBox* combo = AsCombo(control);
    if (!combo || combo->count() == 0) return -1;
    const QString value = FromAnsi(text);
    const int count = combo->count();
    for (int k = 1; k <= count; ++k) {
        const int i = ((start < 0 ? -1 : start) + k) % count;
        if (QString::compare(combo->itemText(i), value, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int ComboBox_SelectString(QWidget* control, int start, std::string_view text) {
    QComboBox* combo = AsCombo(control);
    if (!combo || combo->count() == 0) return -1;
    const QString value = FromAnsi(text);
    const int count = combo->count();
    for (int k = 1; k <= count; ++k) {
        const int i = ((start < 0 ? -1 : start) + k) % count;
        if (combo->itemText(i).startsWith(value, Qt::CaseInsensitive)) return ComboBox_SetCurSel(combo, i);
    }
    return -1;
}

bool ComboBox_SetItemData(QWidget* control, int index, intptr_t data) {
    QComboBox* combo = AsCombo(control);
    if (!combo || index < 0 || index >= combo->count()) return false;
    // Data kept in the default user role of the combo box; a row never given data reads back 0,
    // while a bad index reads -1.
    combo->setItemData(index, QVariant::fromValue<qlonglong>(data));
    return true;
}

intptr_t ComboBox_GetItemData(const QWidget* control, int index) {
    const QComboBox* combo = AsCombo(control);
    if (!combo || index < 0 || index >= combo->count()) return -1;
    return static_cast<intptr_t>(combo->itemData(index).toLongLong());
}

void TrackBar_SetRange(QWidget* control, int minimum, int maximum) {
    if (auto* slider = qobject_cast<QSlider*>(control)) {
        const QSignalBlocker block(slider);
        // Blocked, so a value clamped into the new range raises no notification.
        slider->setRange(minimum, maximum);
    }
}

void TrackBar_SetPos(QWidget* control, int position) {
    if (auto* slider = qobject_cast<QSlider*>(control)) {
        const QSignalBlocker block(slider);
        // QSlider clamps the position into its range.
        slider->setValue(position);
    }
}

int TrackBar_GetPos(const QWidget* control) {
    auto* slider = qobject_cast<const QSlider*>(control);
    // 0 for something that is not a slider, which is also a valid position.
    return slider ? slider->value() : 0;
}

int TabCtrl_InsertItem(QWidget* control, int index, std::string_view text) {
    auto* tabs = qobject_cast<QTabBar*>(control);
    if (!tabs || index < 0) return -1;
    const QSignalBlocker block(tabs);
    // QTabBar appends for an index beyond the count, and the actual index is returned.
    return tabs->insertTab(index, FromAnsi(text));
}

bool TabCtrl_DeleteItem(QWidget* control, int index) {
    auto* tabs = qobject_cast<QTabBar*>(control);
    if (!tabs || index < 0 || index >= tabs->count()) return false;
    const QSignalBlocker block(tabs);
    tabs->removeTab(index);
    return true;
}

// Tabs are removed from the end, one by one, with signals blocked.
void TabCtrl_DeleteAllItems(QWidget* control) {
    if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        const QSignalBlocker block(tabs);
        while (tabs->count() > 0) tabs->removeTab(tabs->count() - 1);
    }
}

int TabCtrl_GetItemCount(const QWidget* control) {
    auto* tabs = qobject_cast<const QTabBar*>(control);
    return tabs ? tabs->count() : 0;
}

int TabCtrl_GetCurSel(const QWidget* control) {
    auto* tabs = qobject_cast<const QTabBar*>(control);
    return tabs ? tabs->currentIndex() : -1;
}

int TabCtrl_SetCurSel(QWidget* control, int index) {
    auto* tabs = qobject_cast<QTabBar*>(control);
    // A bad index changes nothing and returns -1; otherwise the previous selection is returned.
    if (!tabs || index < 0 || index >= tabs->count()) return -1;
    const int previous = tabs->currentIndex();
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(index);
    return previous;
}

}  // namespace plat
