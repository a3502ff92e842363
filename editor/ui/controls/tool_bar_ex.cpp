/*
 * Builds a tool bar from a tool-bar resource and keeps two vectors that share one index: buttons_,
 * which holds what the bar shows (a QAction per place), and records_, which holds each place's
 * command binding, cycle and dialog; BuildRecords makes records_ anew from buttons_. LoadBar comes
 * first. ApplyButtonTable then removes buttons and binds command indices, styles, cycles and
 * dialogs, and UpdateButtons takes enabled and checked states from the command table. Clicks
 * become WM_COMMAND posts to Owner() through actionTriggered. An event filter on the bar and on
 * its buttons drives the fly-by status text with a 300 ms wait timer and a 200 ms check timer, and
 * steps a cycling button on release.
 */
#include "editor/ui/controls/tool_bar_ex.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <string>

#include "editor/document/frame_hooks.h"
#include "editor/document/string_table.h"
#include "editor/ui/controls/tool_bar_resources.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_timer.h"

namespace {

// The command whose status text was shown last, kept per thread as the
// framework kept it: every bar of the thread shares it.
thread_local int32_t gLastStatus = -1;

// The command id each action carries. OnTriggered reads it; separators and the actions holding
// dialogs lack it and so post nothing.
constexpr const char* kIdProperty = "toolbar_command_id";

// The part of a command's string before the line break: the prompt shown
// in the status bar; the part after it is the tooltip.
std::string PromptPart(const char* text, bool prompt) {
    // Example: "Open a file\nOpen" gives the prompt "Open a file" and the tip "Open". Text without
    // a line break is all prompt and has an empty tip, and null gives empty strings for both.
    if (!text) return std::string();
    const std::string all = text;
    const size_t cut = all.find('\n');
    if (prompt) return all.substr(0, cut);
    return cut == std::string::npos ? std::string() : all.substr(cut + 1);
}

// The action that puts a dialog in a button's place. The bar shows the
// dialog as the action's widget but never owns it: taken off the bar, the
// dialog goes back to its owner (hidden, without parent) instead of being
// deleted with the action.
class EmbeddedDialogAction : public QWidgetAction {
public:
    EmbeddedDialogAction(QWidget* dialog, QObject* parent) : QWidgetAction(parent), dialog_(dialog) {}

protected:
    // The dialog itself serves as the widget, reparented to the bar. Once the dialog has been
    // destroyed, the QPointer reads null and no widget is made.
    QWidget* createWidget(QWidget* parent) override {
        if (!dialog_) return nullptr;
        if (dialog_->parentWidget() != parent) dialog_->setParent(parent);
        return dialog_;
    }
    // Hiding and unparenting keeps the dialog alive where QWidgetAction's default would delete it.
    void deleteWidget(QWidget* widget) override {
        widget->hide();
        widget->setParent(nullptr);
    }

private:
    // A QPointer, so that a dialog deleted by its owner reads as null here.
    QPointer<QWidget> dialog_;
};

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
}

}  // namespace

CToolBarEx::CToolBarEx(QWidget* parent) : QToolBar(parent) {
    setIconSize(QSize(kToolBarImageWidth, kToolBarImageHeight));
    setMouseTracking(true);
    // The bar filters its own events as well as each button's (LoadBar adds those), so mouse moves
    // over gaps between buttons also reach PreTranslateMouse.
    installEventFilter(this);
    QObject::connect(this, &QToolBar::actionTriggered, this,
                     [this](QAction* action) { OnTriggered(action); });
}

CToolBarEx::~CToolBarEx() {
    plat::KillTimer(this, kWaitTimer);
    plat::KillTimer(this, kCheckTimer);
    // The dialogs belong to their owner: taking their places off the bar
    // hands them back before the bar's children go.
    for (Button& button : buttons_) {
        if (!button.dialog) continue;
        // The destroyed handler is disconnected first so it cannot call ForgetDialog on a bar
        // being torn down. removeAction then makes EmbeddedDialogAction hide and unparent the
        // dialog.
        QObject::disconnect(button.dialog, nullptr, this, nullptr);
        removeAction(button.action);
        button.dialog = nullptr;
    }
}

QWidget* CToolBarEx::Owner() const {
    return owner_ ? owner_ : window();
}

// The tooltip is the part of the command's string after the line break; the resource label is used
// only when that part is empty.
QAction* CToolBarEx::MakeAction(int32_t id, int32_t image, const char* label) {
    auto* action = new QAction(images_.Icon(image), QString(), this);
    action->setProperty(kIdProperty, id);
    std::string tip = PromptPart(FindStringText(id), false);
    if (tip.empty() && label) tip = label;
    action->setToolTip(plat::FromAnsi(tip));
    return action;
}

bool CToolBarEx::LoadBar(int resourceId) {
    const ToolBarResource* resource = FindToolBarResource(resourceId);
    if (!resource) return false;
    // Dialogs left from an earlier bar are forgotten before clear() drops their actions. The
    // rebuilt records then carry no customisation.
    for (Button& button : buttons_)
        if (button.dialog) ForgetDialog(button.dialog);
    clear();
    buttons_.clear();
    images_.Create(MakeToolBarBitmap(resourceId), kToolBarImageWidth, kToolBarMaskColor);
    // Images are numbered in button order with separators skipped: a resource of button,
    // separator, button gives images 0 and 1.
    int image = 0;
    for (const ToolBarResourceButton& item : resource->buttons) {
        Button button;
        // A command id of 0 marks a separator.
        if (item.commandId == 0) {
            button.style = kSeparatorStyle;
            button.state = 0;
            button.action = addSeparator();
        } else {
            button.id = item.commandId;
            button.image = image++;
            button.action = MakeAction(button.id, button.image, item.label);
            addAction(button.action);
            if (QWidget* widget = widgetForAction(button.action)) {
                // Moves without a button held are seen too, for fly-by help.
                widget->setMouseTracking(true);
                widget->installEventFilter(this);
            }
        }
        buttons_.push_back(button);
    }
    BuildRecords();
    return true;
}

// Each button gets a fresh record at the same index, so any command index, cycle or dialog bound
// earlier is lost. The state is read back through ButtonState so that it matches the action as
// shown.
void CToolBarEx::BuildRecords() {
    records_.clear();
    for (const Button& button : buttons_) {
        ToolBarButtonRecord record;
        record.commandId = button.id;
        record.image = button.image;
        record.style = button.style;
        record.state = ButtonState(static_cast<int>(&button - buttons_.data()));
        records_.push_back(record);
    }
}

void CToolBarEx::ApplyButtonTable(const ToolBarButtonRecord* rows) {
    if (!rows) return;
    // Removal first, from the last button down to the second.
    bool removed = false;
    // Runs from the end so that erasing a button does not shift the ones still to be checked.
    // Index 0 is never tested, so the first button always stays, and each button is removed at
    // most once, by the first matching row.
    for (int i = ButtonCount() - 1; i >= 1; --i) {
        for (const ToolBarButtonRecord* row = rows; row->commandId != kTableEnd; ++row) {
            if (row->state == kRemoveButton && row->commandId == buttons_[static_cast<size_t>(i)].id) {
                RemoveButton(i);
                removed = true;
                break;
            }
        }
    }
    // Removal shifts indices, so records_ is rebuilt to line up with buttons_ before the rows are
    // applied.
    if (removed) BuildRecords();

    for (const ToolBarButtonRecord* row = rows; row->commandId != kTableEnd; ++row) {
        // Only the first record with the row's id is customised.
        for (size_t i = 0; i < records_.size(); ++i) {
            ToolBarButtonRecord& record = records_[i];
            if (record.commandId != row->commandId) continue;
            record.commandIndex = row->commandIndex;
            // The new style also goes to the button through SetButtonInfo, which makes the action
            // checkable for kCheckStyle.
            if (row->style != kKeepStyle) {
                const Button& button = buttons_[i];
                SetButtonInfo(static_cast<int>(i), button.id, row->style, button.image);
                record.style = row->style;
            }
            record.cycleCount = row->cycleCount;
            record.cycleTable = row->cycleTable;
            record.dialogId = row->dialogId;
            record.dialog = row->dialog;
            break;
        }
    }

    // Dialogs are embedded only after all rows are applied. EmbedDialog skips places that already
    // hold a dialog, so a repeated call embeds nothing twice.
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].dialog) EmbedDialog(static_cast<int>(i), records_[i]);
}

// Does not touch records_; ApplyButtonTable rebuilds them afterwards.
void CToolBarEx::RemoveButton(int index) {
    Button& button = buttons_[static_cast<size_t>(index)];
    if (button.dialog) ForgetDialog(button.dialog);
    QAction* action = button.action;
    removeAction(action);
    delete action;
    buttons_.erase(buttons_.begin() + index);
}

// The dialog is built as a child of the bar and sized to the button's height while keeping its own
// width. Its action is inserted before the button's, and the button's action is then dropped. The
// place is marked as a separator, so state changes and hit tests pass it by, while the record
// keeps its command id. A template mismatch or a failed CreateChild leaves the button as it was.
void CToolBarEx::EmbedDialog(int index, ToolBarButtonRecord& record) {
    plat::DialogBase* dialog = record.dialog;
    Button& button = buttons_[static_cast<size_t>(index)];
    if (button.dialog) return;  // the place holds its dialog already
    // The dialog is built from its own template, which must be the one asked for.
    if (dialog->TemplateId() != record.dialogId || !dialog->CreateChild(this)) return;

    // The button's height as the bar lays its row out, shown or not yet.
    QWidget* old = widgetForAction(button.action);
    // Read before the old action is deleted, since the action's widget goes with it.
    const int buttonHeight = old ? old->sizeHint().height() : iconSize().height();
    const int dialogWidth = dialog->width();
    plat::SetControlId(dialog, record.dialogId);
    dialog->setFixedSize(dialogWidth, buttonHeight);
    QAction* place = new EmbeddedDialogAction(dialog, this);
    insertAction(button.action, place);
    QAction* former = button.action;
    removeAction(former);
    delete former;
    button.action = place;
    button.id = record.dialogId;
    button.style = kSeparatorStyle;
    button.dialog = dialog;
    dialog->show();
    // If the owner deletes the dialog, the button and the record stop pointing at it.
    QObject::connect(dialog, &QObject::destroyed, this, [this](QObject* gone) { ForgetDialog(gone); });
}

// Clears every button and record that points at the dialog; the actions stay, so the place remains
// on the bar.
void CToolBarEx::ForgetDialog(QObject* dialog) {
    for (Button& button : buttons_) {
        if (button.dialog != dialog) continue;
        QObject::disconnect(dialog, nullptr, this, nullptr);
        button.dialog = nullptr;
    }
    for (ToolBarButtonRecord& record : records_)
        if (record.dialog == dialog) record.dialog = nullptr;
}

// Example: an entry that is enabled and not in active mode, with an old state of Enabled|Checked
// (5), gives 4. A null entry clears both bits. Records with id 0 and indices outside the table are
// left alone, and only the low 16 bits are kept.
void CToolBarEx::UpdateButtons(const std::array<EditorCommand*, kCommandCount>& table) {
    for (size_t i = 0; i < records_.size(); ++i) {
        ToolBarButtonRecord& record = records_[i];
        if (record.commandId == 0) continue;
        if (record.commandIndex < 0 || record.commandIndex >= kCommandCount) continue;
        const EditorCommand* command = table[static_cast<size_t>(record.commandIndex)];
        int32_t state = ButtonState(static_cast<int>(i));
        state = command && command->enabled ? state | kButtonEnabled : state & ~kButtonEnabled;
        state = command && command->activeMode ? state | kButtonChecked : state & ~kButtonChecked;
        SetButtonState(static_cast<int>(i), state & 0xFFFF);
        record.state = state & 0xFFFF;
    }
}

// Only the first record with the index counts. For a cycling button, the returned id is the one
// after the step.
int32_t CToolBarEx::InvokeButton(int32_t commandIndex, bool post) {
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].commandIndex != commandIndex) continue;
        const int32_t id = Advance(static_cast<int>(i));
        if (post) plat::PostToWindow(Owner(), plat::WM_COMMAND, static_cast<uintptr_t>(id), 0);
        return id;
    }
    return 0;
}

// cyclePosition_ is one counter for the whole bar and is stepped before use, so on a fresh bar the
// first step of a cycle with two or more entries sends entry 1. Example: cycleCount 3 and position
// 2 give position 0.
int32_t CToolBarEx::Advance(int recordIndex) {
    ToolBarButtonRecord& record = records_[static_cast<size_t>(recordIndex)];
    if (record.cycleCount <= 0 || !record.cycleTable) return record.commandId;
    if (++cyclePosition_ >= record.cycleCount) cyclePosition_ = 0;
    const ToolBarCycleEntry& entry = record.cycleTable[cyclePosition_];
    const int32_t old = record.commandId;
    record.commandId = entry.commandId;
    record.image = entry.image;
    SetButtonInfo(recordIndex, entry.commandId, record.style, entry.image);
    // A press already recorded on the button then matches its new id.
    if (old == pressedId_) pressedId_ = entry.commandId;
    return entry.commandId;
}

// The values are stored even for a separator or a dialog place, but their action is left alone.
// The tooltip is replaced only when the new id has one; otherwise the old tip stays.
void CToolBarEx::SetButtonInfo(int index, int32_t id, int32_t style, int32_t image) {
    Button& button = buttons_[static_cast<size_t>(index)];
    button.id = id;
    button.style = style;
    button.image = image;
    if (button.dialog || style == kSeparatorStyle) return;
    QAction* action = button.action;
    action->setProperty(kIdProperty, id);
    action->setIcon(images_.Icon(image));
    action->setCheckable(style == kCheckStyle);
    action->setChecked(style == kCheckStyle && (button.state & kButtonChecked));
    const std::string tip = PromptPart(FindStringText(id), false);
    if (!tip.empty()) action->setToolTip(plat::FromAnsi(tip));
}

void CToolBarEx::SetButtonState(int index, int32_t state) {
    Button& button = buttons_[static_cast<size_t>(index)];
    button.state = state;
    // A separator's state changes nothing on the screen, also where a
    // dialog sits in its place.
    if (button.dialog || button.style == kSeparatorStyle) return;
    button.action->setEnabled((state & kButtonEnabled) != 0);
    button.action->setVisible((state & kButtonHidden) == 0);
    // Only a checkable action shows the checked bit.
    if (button.action->isCheckable()) button.action->setChecked((state & kButtonChecked) != 0);
}

int32_t CToolBarEx::ButtonId(int index) const {
    return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)].id : 0;
}

int32_t CToolBarEx::ButtonStyle(int index) const {
    return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)].style : 0;
}

int32_t CToolBarEx::ButtonImage(int index) const {
    return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)].image : -1;
}

// Enabled, visible and, for checkable actions, checked are read back from the action rather than
// from the stored bits, and pressed comes from the tool button being down. Other stored bits pass
// through unchanged.
int32_t CToolBarEx::ButtonState(int index) const {
    if (index < 0 || index >= ButtonCount()) return 0;
    const Button& button = buttons_[static_cast<size_t>(index)];
    if (button.dialog || button.style == kSeparatorStyle) return button.state;
    int32_t state = button.state & ~(kButtonEnabled | kButtonChecked | kButtonPressed | kButtonHidden);
    if (button.action->isEnabled()) state |= kButtonEnabled;
    if (button.action->isCheckable() ? button.action->isChecked() : (button.state & kButtonChecked))
        state |= kButtonChecked;
    if (!button.action->isVisible()) state |= kButtonHidden;
    if (QToolButton* tool = ToolButton(index); tool && tool->isDown()) state |= kButtonPressed;
    return state;
}

QWidget* CToolBarEx::ButtonWidget(int index) const {
    if (index < 0 || index >= ButtonCount()) return nullptr;
    const Button& button = buttons_[static_cast<size_t>(index)];
    return button.dialog ? button.dialog : widgetForAction(button.action);
}

// Expects a valid index; its callers have checked it or take it from records_, which has the same
// length as buttons_.
QToolButton* CToolBarEx::ToolButton(int index) const {
    const Button& button = buttons_[static_cast<size_t>(index)];
    return button.dialog ? nullptr : qobject_cast<QToolButton*>(widgetForAction(button.action));
}

QRect CToolBarEx::ButtonRect(int index) const {
    QWidget* widget = ButtonWidget(index);
    return widget ? widget->geometry() : QRect();
}

int CToolBarEx::CommandToIndex(int32_t id) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].id == id) return static_cast<int>(i);
    return -1;
}

int32_t CToolBarEx::HitTest(const QPoint& at) const {
    for (int i = 0; i < ButtonCount(); ++i) {
        const Button& button = buttons_[static_cast<size_t>(i)];
        // Separators, dialog places and hidden buttons never match.
        if (button.style == kSeparatorStyle || button.dialog || !button.action->isVisible()) continue;
        if (ButtonRect(i).contains(at)) return button.id;
    }
    return -1;
}

bool CToolBarEx::eventFilter(QObject* watched, QEvent* event) {
    if (IsMouseEvent(event->type()))
        if (auto* widget = qobject_cast<QWidget*>(watched)) PreTranslateMouse(widget, event);
    // The filter only observes and leaves the result to QToolBar.
    return QToolBar::eventFilter(watched, event);
}

void CToolBarEx::PreTranslateMouse(QWidget* from, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool press =
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        mouse->button() == Qt::LeftButton;
    const bool release = event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
    // Without fly-by, only left presses and releases are followed, which is enough to note the
    // pressed button and step cycles.
    if (!flyBy_ && !press && !release) return;

    const QPoint at =
        from == this ? mouse->position().toPoint() : from->mapTo(this, mouse->position().toPoint());
    const bool leftDown = (mouse->buttons() & Qt::LeftButton) != 0;
    int32_t hit = HitTest(at);
    // While the button is held, the button it went down on stands in.
    if (!press && leftDown) hit = gLastStatus;

    if (hit >= 0) {
        // On release the text is cleared, the wait timer gives way to the check timer, and
        // ReleaseRule may step a cycling button.
        if (release) {
            SetStatusText(-1);
            plat::KillTimer(this, kWaitTimer);
            plat::SetTimer(this, kCheckTimer, 200, [this] { OnTimer(); });
            hit = ReleaseRule(hit);
        } else {
            if (press) pressedId_ = hit;
            // Once text is showing, or while the left button is held, moving onto another button
            // changes the text at once; otherwise a new button starts the wait before any text
            // appears.
            if (statusSet_ || leftDown) {
                SetStatusText(hit);
            } else if (hit != gLastStatus) {
                plat::KillTimer(this, kCheckTimer);
                plat::SetTimer(this, kWaitTimer, 300, [this] { OnTimer(); });
            }
        }
    } else if (!leftDown || press) {
        SetStatusText(-1);
        plat::KillTimer(this, kCheckTimer);
    }
    // Kept even when it is -1, so that the next move sees the change.
    gLastStatus = hit;
}

int32_t CToolBarEx::ReleaseRule(int32_t id) {
    // Only a release on the button that went down counts. The cycle steps only when that button
    // still shows pressed and enabled and has a cycle, and since event filters run before the
    // button sees the release, the action already carries the new id when it triggers.
    if (id == -1 || id != pressedId_) return id;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].commandId != id) continue;
        const int32_t state = ButtonState(static_cast<int>(i));
        const bool pressedAndEnabled = (state & kButtonPressed) && (state & kButtonEnabled);
        if (pressedAndEnabled && records_[i].cycleCount > 0) return Advance(static_cast<int>(i));
        return id;
    }
    return id;
}

void CToolBarEx::OnTimer() {
    // While the left button is down nothing changes. Otherwise the cursor is checked again: over a
    // button the check timer keeps running, and off the buttons, or with the window inactive,
    // everything clears.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
    int32_t hit = HitTest(mapFromGlobal(QCursor::pos()));
    if (hit >= 0 && !window()->isActiveWindow()) hit = -1;  // help goes away when the frame is not active
    plat::KillTimer(this, kWaitTimer);
    if (hit < 0) {
        plat::KillTimer(this, kCheckTimer);
        SetStatusText(-1);
        gLastStatus = -1;
    } else {
        gLastStatus = hit;
        plat::SetTimer(this, kCheckTimer, 200, [this] { OnTimer(); });
        SetStatusText(hit);
    }
}

void CToolBarEx::SetStatusText(int32_t hit) {
    if (hit == -1) {
        if (!statusSet_) return;
        statusSet_ = false;
        ShowStatusText(-1);
        return;
    }
    // Compared with gLastStatus, which PreTranslateMouse sets after this call but OnTimer sets
    // before it, so a timer tick never shows the same text again.
    if (statusSet_ && gLastStatus == hit) return;
    statusSet_ = true;
    ShowStatusText(hit);
}

void CToolBarEx::ShowStatusText(int32_t id) {
    // Pane 0 gets the prompt, or an empty string to clear it.
    const std::string text = id < 0 ? std::string() : PromptPart(FindStringText(id), true);
    FrameSetStatusPaneText(0, text.c_str());
}

void CToolBarEx::OnTriggered(QAction* action) {
    // The id is read when the action triggers, so a cycling button sends its current command.
    const QVariant id = action->property(kIdProperty);
    if (!id.isValid()) return;
    plat::PostToWindow(Owner(), plat::WM_COMMAND, static_cast<uintptr_t>(id.toInt()), 0);
}
