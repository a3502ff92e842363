/*
 * Builds the widgets of a dialog from a list of control templates, choosing each by class name
 * (without case) from the factories the program registered or else from the standard makers here.
 * Each standard maker creates a Qt widget that matches the template's style bits and connects its
 * signals and events to a Notifier, which turns them into ControlCommand, ControlNotify or
 * ControlScroll calls on the owner. CreateDialogControls then stores the id, class and style on
 * the widget, places it in dialog units, applies the enabled and visible bits, and joins auto
 * radio buttons into exclusive groups that follow WS_GROUP. ControlClassName, ControlStyle and
 * NotifyParent read back what creation stored.
 */
#include "platform/ui/dialog_template.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/text_box.h"

namespace plat {

namespace {

// Dynamic properties that CreateDialogControls sets on every control it makes; ControlClassName
// and ControlStyle read them back.
constexpr const char* kClassProperty = "plat_control_class";
constexpr const char* kStyleProperty = "plat_control_style";

// The closed height of a combo box: the template's height is that of the
// dropped-down list; the field itself is as high as the font makes it.
constexpr int kComboBoxPixelHeight = 21;

// Each byte goes through unsigned char before std::toupper so bytes above 127 are not passed as
// negative values. Class names are compared in this form, so "Button" and "BUTTON" find the same
// entry.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A function-local static, so it exists on first use even when called from another static
// initializer. Its keys are always uppercased names.
std::map<std::string, ControlFactory>& Registry() {
    static std::map<std::string, ControlFactory> registry;
    return registry;
}

// Where a control's notifications go: the owner given at creation, else
// the nearest ControlEvents among the control's ancestors at that moment.
// The control is bound after the maker created it.
class Notifier {
public:
    // control is a slot shared by every copy of the notifier that the maker's lambdas capture; it
    // is filled after the maker returns, so all copies see the control once bound. events may be
    // null.
    Notifier(std::shared_ptr<QWidget*> control, ControlEvents* events)
        : control_(std::move(control)), events_(events) {}

    // An owner given at creation always wins. Otherwise the search starts at the control's parent,
    // not the control, and is repeated on each notification, so a control moved to another parent
    // later notifies its new ancestors. Null means the caller drops the notification.
    ControlEvents* Target() const {
        if (events_) return events_;
        QWidget* control = *control_;
        for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
            if (auto* events = dynamic_cast<ControlEvents*>(w)) return events;
        return nullptr;
    }
    // Read at notification time, so an id set after creation is the one reported; 0 while the slot
    // is still empty.
    int Id() const { return *control_ ? ControlId(*control_) : 0; }
    void Command(int code) const {
        if (ControlEvents* target = Target()) target->ControlCommand(Id(), code);
    }
    void Notify(int code, const NotifyInfo& info) const {
        if (ControlEvents* target = Target()) target->ControlNotify(Id(), code, info);
    }
    void Scroll(int code, int pos, bool vertical) const {
        if (ControlEvents* target = Target()) target->ControlScroll(Id(), code, pos, vertical);
    }

private:
    std::shared_ptr<QWidget*> control_;
    ControlEvents* events_;
};

// Focus and click notifications that Qt gives as events, not signals.
class EventNotifier : public QObject {
public:
    // Parented to the control so it is deleted with it. A code of -1 turns that event off.
    EventNotifier(QWidget* control, Notifier notifier, int setFocus, int killFocus, int click,
                  int doubleClick)
        : QObject(control),
          notifier_(notifier),
          setFocus_(setFocus),
          killFocus_(killFocus),
          click_(click),
          doubleClick_(doubleClick) {
        control->installEventFilter(this);
    }

protected:
    // Always returns false: the filter only observes, and the control still handles every event. A
    // click counts only on left-button release; a double click counts for any button.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusIn:
                if (setFocus_ >= 0) notifier_.Command(setFocus_);
                break;
            case QEvent::FocusOut:
                if (killFocus_ >= 0) notifier_.Command(killFocus_);
                break;
            case QEvent::MouseButtonRelease:
                if (click_ >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                    notifier_.Command(click_);
                break;
            case QEvent::MouseButtonDblClick:
                if (doubleClick_ >= 0) notifier_.Command(doubleClick_);
                break;
            default:
                break;
        }
        return false;
    }

private:
    Notifier notifier_;
    int setFocus_, killFocus_, click_, doubleClick_;
};

// A check box or radio button that changes its state on a click only when
// its style says so (the AUTO styles), in the system's order of states, and
// that takes a click anywhere in its cell.
template <class Base>
class TemplateButton : public Base {
public:
    // type is the template's style already masked with BS_TYPEMASK by MakeButton.
    TemplateButton(const QString& text, QWidget* parent, unsigned type) : Base(text, parent), type_(type) {}

protected:
    // The system's buttons take a click anywhere in their window, not only on
    // the mark and the caption.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

    // Qt calls this on a user click. Types without AUTO keep their state, so only the program
    // changes them, through CheckDlgButton.
    void nextCheckState() override {
        switch (type_) {
            case BS_AUTOCHECKBOX:
                this->setChecked(!this->isChecked());
                break;
            case BS_AUTORADIOBUTTON: {
                // A click checks the button. The exclusive group asks the
                // button that was checked before for its next state once
                // another one is checked: that one clears.
                const QButtonGroup* group = this->group();
                // An unchecked button gives !false, so it becomes checked. A checked button that
                // is still the group's checked button gives !(true && false), so a second click
                // leaves it checked; only a checked button the group no longer names clears.
                this->setChecked(!(this->isChecked() && group && group->checkedButton() != this));
                break;
            }
            case BS_AUTO3STATE:
                // if constexpr keeps setCheckState out of the QRadioButton instance, where
                // BS_AUTO3STATE does nothing.
                if constexpr (std::is_same_v<Base, QCheckBox>) {
                    // unchecked -> checked -> indeterminate -> unchecked
                    auto* box = static_cast<QCheckBox*>(this);
                    const Qt::CheckState s = box->checkState();
                    box->setCheckState(s == Qt::Unchecked ? Qt::Checked
                                       : s == Qt::Checked ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
                }
                break;
            default:
                break;  // the program checks it
        }
    }

private:
    unsigned type_;
};

// Group boxes return before the clicked connection, so they never send BN_CLICKED. Every type not
// listed falls to a push button.
QWidget* MakeButton(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    const QString text = FromAnsi(c.text);
    const unsigned type = c.style & BS_TYPEMASK;
    QAbstractButton* button = nullptr;
    switch (type) {
        case BS_GROUPBOX:
            return new QGroupBox(text, parent);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            auto* box = new TemplateButton<QCheckBox>(text, parent, type);
            // Only the 3STATE types allow the indeterminate state, so a two-state box never reads
            // back as 2.
            box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            // Mirroring the layout puts the caption to the left of the mark.
            if (c.style & BS_LEFTTEXT) box->setLayoutDirection(Qt::RightToLeft);
            button = box;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            auto* radio = new TemplateButton<QRadioButton>(text, parent, type);
            // Groups follow WS_GROUP, not the parent (CreateDialogControls).
            radio->setAutoExclusive(false);
            if (c.style & BS_LEFTTEXT) radio->setLayoutDirection(Qt::RightToLeft);
            button = radio;
            break;
        }
        default: {
            auto* push = new QPushButton(text, parent);
            // A focused push button takes Return. Which BS_DEFPUSHBUTTON is
            // the default is decided when the dialog shows (DialogBase): Qt
            // would make the last one set it.
            push->setAutoDefault(type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
            button = push;
            break;
        }
    }
    // clicked comes from user clicks, not from setChecked, so checking a button by program sends
    // nothing.
    QObject::connect(button, &QAbstractButton::clicked, button, [n] { n.Command(BN_CLICKED); });
    return button;
}

// Multiline edits become a QPlainTextEdit, all others a TextBox; both send EN_CHANGE for every
// change of text, by user or by program.
QWidget* MakeEdit(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    const QString text = FromAnsi(c.text);
    if (c.style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(text);
        edit->setReadOnly(c.style & ES_READONLY);
        // Either horizontal scrolling style turns wrapping off; otherwise lines wrap at the
        // widget's width.
        edit->setLineWrapMode((c.style & WS_HSCROLL) || (c.style & ES_AUTOHSCROLL)
                                  ? QPlainTextEdit::NoWrap
                                  : QPlainTextEdit::WidgetWidth);
        // Connected after the template's text is set, so creation itself sends no EN_CHANGE.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [n] { n.Command(EN_CHANGE); });
        new EventNotifier(edit, n, EN_SETFOCUS, EN_KILLFOCUS, -1, -1);
        return edit;
    }
    auto* edit = new TextBox(parent);
    edit->setText(text);
    edit->setReadOnly(c.style & ES_READONLY);
    if (c.style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
    // The low two bits choose the alignment; a value matching neither ES_CENTER nor ES_RIGHT
    // aligns left.
    const unsigned align = c.style & 0x3;
    edit->setAlignment(align == ES_CENTER  ? Qt::AlignHCenter | Qt::AlignVCenter
                       : align == ES_RIGHT ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
    // Connected after setText for the same reason as the multiline edit: the initial text sends
    // nothing.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [n] { n.Command(EN_CHANGE); });
    new EventNotifier(edit, n, EN_SETFOCUS, EN_KILLFOCUS, -1, -1);
    return edit;
}

// Rectangles fill with a palette colour, frames draw a box, etched lines draw a sunken line, and
// every other type becomes a plain-text label.
QWidget* MakeStatic(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    const unsigned type = c.style & SS_TYPEMASK;
    QWidget* control = nullptr;
    switch (type) {
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT: {
            auto* frame = new QFrame(parent);
            frame->setAutoFillBackground(true);
            QPalette palette = frame->palette();
            palette.setColor(QPalette::Window, type == SS_BLACKRECT   ? QColor(Qt::black)
                                               : type == SS_WHITERECT ? QColor(Qt::white)
                                                                      : QColor(Qt::gray));
            frame->setPalette(palette);
            control = frame;
            break;
        }
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
        case SS_ETCHEDFRAME: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(type == SS_ETCHEDFRAME ? QFrame::Box | QFrame::Sunken
                                                        : QFrame::Box | QFrame::Plain);
            control = frame;
            break;
        }
        case SS_ETCHEDHORZ:
        case SS_ETCHEDVERT: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle((type == SS_ETCHEDHORZ ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
            control = frame;
            break;
        }
        default: {
            auto* label = new QLabel(FromAnsi(c.text), parent);
            label->setTextFormat(Qt::PlainText);
            // Only these three label types wrap; any other type stays on one line.
            const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
            label->setWordWrap(wraps);
            label->setAlignment((type == SS_CENTER  ? Qt::AlignHCenter
                                 : type == SS_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft) |
                                Qt::AlignTop);
            if (c.style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            control = label;
            break;
        }
    }
    // A notifying static reports clicks and double clicks only; it sends no focus codes.
    if (c.style & SS_NOTIFY) new EventNotifier(control, n, -1, -1, STN_CLICKED, STN_DBLCLK);
    return control;
}

QWidget* MakeListBox(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    auto* list = new QListWidget(parent);
    // LBS_EXTENDEDSEL is tested first, so a style with both selection bits gets extended
    // selection.
    list->setSelectionMode((c.style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                           : (c.style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::SingleSelection);
    // Only list boxes with LBS_NOTIFY tell their owner.
    if (c.style & LBS_NOTIFY) {
        // Told once the row is selected: a click makes the row current before
        // it selects it, and the owner reads the selection.
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [n] { n.Command(LBN_SELCHANGE); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [n] { n.Command(LBN_DBLCLK); });
        // Focus codes, like the others, only reach the owner with LBS_NOTIFY.
        new EventNotifier(list, n, LBN_SETFOCUS, LBN_KILLFOCUS, -1, -1);
    }
    return list;
}

QWidget* MakeComboBox(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    auto* combo = new QComboBox(parent);
    // The low two bits give the combo type; only CBS_DROPDOWNLIST has a field that cannot be typed
    // in.
    const unsigned type = c.style & 0x3;
    combo->setEditable(type != CBS_DROPDOWNLIST);
    // NoInsert keeps Return in the field from adding a row; rows come only from the program.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->isEditable()) {
        combo->setEditText(FromAnsi(c.text));
        // textEdited fires only for typing, so setting the field's text by program sends no
        // CBN_EDITCHANGE.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                         [n] { n.Command(CBN_EDITCHANGE); });
    }
    // activated fires only for a user's choice, so selecting a row by program sends nothing.
    QObject::connect(combo, &QComboBox::activated, combo, [n] { n.Command(CBN_SELCHANGE); });
    new EventNotifier(combo, n, CBN_SETFOCUS, CBN_KILLFOCUS, -1, -1);
    return combo;
}

QWidget* MakeTrackBar(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    const bool vertical = (c.style & TBS_VERT) != 0;
    auto* slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    // 0..100 holds until the program calls TrackBar_SetRange.
    slider->setRange(0, 100);
    slider->setTickPosition((c.style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
    // The user's action is known before the value moves; the owner is told
    // once the new position can be read.
    auto pending = std::make_shared<int>(-1);
    // pending holds the code of the user's action under way; -1 means no action, so a value change
    // then came from the program.
    QObject::connect(slider, &QSlider::actionTriggered, slider, [pending](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                *pending = TB_LINEDOWN;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                *pending = TB_LINEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                *pending = TB_PAGEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                *pending = TB_PAGEUP;
                break;
            case QAbstractSlider::SliderToMinimum:
                *pending = TB_TOP;
                break;
            case QAbstractSlider::SliderToMaximum:
                *pending = TB_BOTTOM;
                break;
            case QAbstractSlider::SliderMove:
                *pending = TB_THUMBTRACK;
                break;
            default:
                break;
        }
    });
    // A PageUp click sets TB_PAGEUP; the value moves, this sends TB_PAGEUP, and because the thumb
    // is not held it also sends TB_ENDTRACK. A drag sends TB_THUMBTRACK for each move and leaves
    // TB_ENDTRACK to the release.
    QObject::connect(slider, &QSlider::valueChanged, slider, [n, pending, slider, vertical](int value) {
        if (*pending < 0) return;  // set by the program: no notification
        const int code = std::exchange(*pending, -1);
        n.Scroll(code, value, vertical);
        if (code != TB_THUMBTRACK && !slider->isSliderDown()) n.Scroll(TB_ENDTRACK, value, vertical);
    });
    // On release the owner gets the final position, then TB_ENDTRACK, whether or not the value
    // moved.
    QObject::connect(slider, &QSlider::sliderReleased, slider, [n, slider, vertical] {
        n.Scroll(TB_THUMBPOSITION, slider->value(), vertical);
        n.Scroll(TB_ENDTRACK, slider->value(), vertical);
    });
    return slider;
}

QWidget* MakeTabControl(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    // A bare tab bar: it holds only the tabs, with no pages under them.
    auto* tabs = new QTabBar(parent);
    tabs->setShape((c.style & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    tabs->setExpanding(false);
    // Sent on a click on another tab, before the current one changes, with the old index; a click
    // on the current tab or outside the tabs (-1) sends nothing.
    QObject::connect(tabs, &QTabBar::tabBarClicked, tabs, [n, tabs](int index) {
        if (index >= 0 && index != tabs->currentIndex()) {
            NotifyInfo info;
            info.item = tabs->currentIndex();
            n.Notify(TCN_SELCHANGING, info);
        }
    });
    // currentChanged fires on each change of the current index and carries the new one.
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [n](int index) {
        NotifyInfo info;
        info.item = index;
        n.Notify(TCN_SELCHANGE, info);
    });
    return tabs;
}

// Shared by list and tree views. With rows, item is the top-level row index; for trees, and for a
// null item, item keeps NotifyInfo's default.
void WireItemView(QTreeWidget* tree, const Notifier& n, int selectionCode, bool rows) {
    auto infoFor = [tree, rows](QTreeWidgetItem* item) {
        NotifyInfo info;
        if (item && rows) info.item = tree->indexOfTopLevelItem(item);
        return info;
    };
    QObject::connect(tree, &QTreeWidget::itemClicked, tree,
                     [n, infoFor](QTreeWidgetItem* item) { n.Notify(NM_CLICK, infoFor(item)); });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree,
                     [n, infoFor](QTreeWidgetItem* item) { n.Notify(NM_DBLCLK, infoFor(item)); });
    // Right clicks then emit customContextMenuRequested instead of showing Qt's own menu; the
    // point given is passed on as x and y.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [n, tree, infoFor](const QPoint& at) {
        NotifyInfo info = infoFor(tree->itemAt(at));
        info.x = at.x();
        info.y = at.y();
        n.Notify(NM_RCLICK, info);
    });
    // The previous current item supplies oldItem; a null previous item leaves the default.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [n, infoFor, selectionCode](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         NotifyInfo info = infoFor(now);
                         info.oldItem = infoFor(before).item;
                         n.Notify(selectionCode, info);
                     });
}

QWidget* MakeListView(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setColumnCount(1);
    // The low two bits give the view type; only LVS_REPORT shows a header, and not with
    // LVS_NOCOLUMNHEADER.
    const bool report = (c.style & 0x3) == LVS_REPORT;
    list->setHeaderHidden(!report || (c.style & LVS_NOCOLUMNHEADER));
    list->setSelectionMode((c.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
    WireItemView(list, n, LVN_ITEMCHANGED, true);
    return list;
}

QWidget* MakeTreeView(QWidget* parent, const ControlTemplate& c, const Notifier& n) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setRootIsDecorated((c.style & TVS_LINESATROOT) != 0);
    if (c.style & TVS_EDITLABELS) tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    WireItemView(tree, n, TVN_SELCHANGED, false);
    return tree;
}

using StandardMaker = QWidget* (*)(QWidget*, const ControlTemplate&, const Notifier&);

// A linear search that uppercases each name on every call. CreateDialogControls tries the registry
// first, so registering a standard class name overrides its maker here.
StandardMaker FindStandard(const std::string& upperName) {
    static const std::pair<const char*, StandardMaker> kStandard[] = {
        {kButtonClass, MakeButton},         {kEditClass, MakeEdit},         {kStaticClass, MakeStatic},
        {kListBoxClass, MakeListBox},       {kComboBoxClass, MakeComboBox}, {kTrackBarClass, MakeTrackBar},
        {kTabControlClass, MakeTabControl}, {kListViewClass, MakeListView}, {kTreeViewClass, MakeTreeView},
    };
    for (const auto& [name, maker] : kStandard)
        if (Upper(name) == upperName) return maker;
    return nullptr;
}

}  // namespace

// Replaces any factory already stored under the same name in any case.
void RegisterControlClass(const std::string& name, ControlFactory factory) {
    Registry()[Upper(name)] = std::move(factory);
}

void UnregisterControlClass(const std::string& name) {
    Registry().erase(Upper(name));
}

bool IsControlClassRegistered(const std::string& name) {
    return Registry().count(Upper(name)) != 0;
}

// The result has one entry per template in the same order, null where the class is unknown, so
// made[i] belongs to controls[i].
std::vector<QWidget*> CreateDialogControls(QWidget* parent, const std::vector<ControlTemplate>& controls,
                                           ControlEvents* events, DialogBaseUnits base) {
    std::vector<QWidget*> made;
    made.reserve(controls.size());
    QButtonGroup* radioGroup = nullptr;
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& c = controls[i];
        // A group runs from a control with WS_GROUP to the next one; the
        // auto radio buttons of a group exclude each other.
        if (i == 0 || (c.style & WS_GROUP)) radioGroup = nullptr;

        const std::string name = Upper(c.className);
        QWidget* control = nullptr;
        auto registered = Registry().find(name);
        // An empty factory is passed over, so that name falls to the standard makers.
        if (registered != Registry().end() && registered->second) {
            // A registered factory gets no Notifier; it wires its own notifications.
            control = registered->second(parent, c);
        } else if (StandardMaker maker = FindStandard(name)) {
            auto slot = std::make_shared<QWidget*>(nullptr);
            // The slot is filled once the maker returns, so the lambdas it connected report this
            // control and its id.
            control = maker(parent, c, Notifier(slot, events));
            *slot = control;
        }
        if (!control) {
            std::fprintf(stderr, "dialog control %d: unknown window class \"%s\"\n", c.id,
                         c.className.c_str());
            made.push_back(nullptr);
            continue;
        }
        // A factory may create its widget without a parent or under another one; every control
        // ends up a child of the dialog.
        if (control->parentWidget() != parent) control->setParent(parent);
        SetControlId(control, c.id);
        control->setProperty(kClassProperty, QString::fromStdString(c.className));
        control->setProperty(kStyleProperty, static_cast<uint>(c.style));
        PlaceInDialogUnits(control, c.x, c.y, c.cx, c.cy, base);
        // A combo box is only ever shortened to the closed height, never made taller.
        if (qobject_cast<QComboBox*>(control) && control->height() > kComboBoxPixelHeight)
            control->resize(control->width(), kComboBoxPixelHeight);
        // Enabled and visible states come only from the style bits, whatever the maker left.
        control->setEnabled(!(c.style & WS_DISABLED));
        if (c.style & WS_VISIBLE)
            control->show();
        else
            control->hide();
        // Only auto radio buttons join a group; BS_RADIOBUTTON ones stay independent, and the
        // program checks them.
        if (auto* radio = qobject_cast<QRadioButton*>(control);
            radio && (c.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            if (!radioGroup) {
                // Created on the first auto radio of a group and parented to the dialog, so it is
                // deleted with it.
                radioGroup = new QButtonGroup(parent);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(radio);
        }
        made.push_back(control);
    }
    return made;
}

// Empty for null and for widgets whose property was never set.
std::string ControlClassName(const QWidget* control) {
    return control ? control->property(kClassProperty).toString().toStdString() : std::string();
}

uint32_t ControlStyle(const QWidget* control) {
    return control ? control->property(kStyleProperty).toUInt() : 0;
}

// Sends a command as the control itself would. An owner given at creation is not known here, so
// only ancestors are searched; false when there is no control or no ControlEvents among them.
bool NotifyParent(QWidget* control, int code) {
    if (!control) return false;
    Notifier notifier(std::make_shared<QWidget*>(control), nullptr);
    ControlEvents* target = notifier.Target();
    if (!target) return false;
    target->ControlCommand(ControlId(control), code);
    return true;
}

}  // namespace plat
