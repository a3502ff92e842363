#pragma once
// CToolBarEx: the tool bar of the main frame's File, Edit and View bars. It
// keeps one record per button, takes each button's enabled and checked
// state from a command-table entry, can put a small dialog in a button's
// place, and has cycling buttons that step through several commands, one
// per click: the bar's one cycle position moves on as the button is
// released, so the command the bar then sends (WM_COMMAND, posted to its
// owner) is already the next one of the cycle.
#include <QToolBar>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/commands/editor_command.h"
#include "editor/ui/controls/image_list.h"

namespace plat {
class DialogBase;
}
class QToolButton;

// Button styles and states as the tool bar keeps them.
enum : int32_t {
    kButtonStyle = 0,
    kSeparatorStyle = 1,
    kCheckStyle = 2,
};
enum : int32_t {
    kButtonChecked = 1,
    kButtonPressed = 2,
    kButtonEnabled = 4,
    kButtonHidden = 8,
};

// One command of a cycling button.
struct ToolBarCycleEntry {
    int32_t commandId = 0;
    int32_t image = 0;
};

// A button's record, and a row of a customisation table in the same layout
// (a table ends with a row whose command id is kTableEnd).
struct ToolBarButtonRecord {
    int32_t commandId = 0;     // the button's current id; in a row, the button to customise
    int32_t image = -1;        // the button's image (not read in a row)
    int32_t commandIndex = 0;  // the command-table entry giving enabled and checked
    int32_t style = 0;         // in a row: the new style, kKeepStyle keeps it
    int32_t state = 0;         // the button's state; in a row: kRemoveButton or kKeepButton
    int32_t cycleCount = 0;    // commands in the cycle, 0 for an ordinary button
    const ToolBarCycleEntry* cycleTable = nullptr;
    int32_t dialogId = 0;                // the dialog put in the button's place
    plat::DialogBase* dialog = nullptr;  // not owned
};

inline constexpr int32_t kTableEnd = -1;
inline constexpr int32_t kKeepStyle = -1;
inline constexpr int32_t kKeepButton = -1;
inline constexpr int32_t kRemoveButton = -2;

class CToolBarEx : public QToolBar {
public:
    // The fly-by status timers.
    static constexpr int kWaitTimer = 0xE000;
    static constexpr int kCheckTimer = 0xE001;

    explicit CToolBarEx(QWidget* parent = nullptr);
    // Embedded dialogs still alive are handed back to their owner (hidden
    // and unparented); the records go.
    ~CToolBarEx() override;

    // Loads the tool-bar resource (tool_bar_resources.h) and builds one
    // record per button (id, style and image from the bar). False for an
    // unknown resource.
    bool LoadBar(int resourceId);

    // Customises the bar: buttons of rows marked kRemoveButton go (the first
    // button is never removed), then each row's first button takes the
    // row's command index, style, cycle and dialog, then every dialog is
    // built as a child of the bar in its button's place.
    void ApplyButtonTable(const ToolBarButtonRecord* rows);

    // Every button with an id takes the enabled bit from the enabled flag of
    // its command-table entry and the checked bit from the entry's active
    // mode flag.
    void UpdateButtons(const std::array<EditorCommand*, kCommandCount>& table);

    // Steps the cycle of the first button bound to the command index (an
    // ordinary button keeps its id) and, with post, posts WM_COMMAND with
    // the id to the owner. The id, or 0 when no button has that index.
    int32_t InvokeButton(int32_t commandIndex, bool post);

    // Where the buttons' commands go; the bar's window when none is set.
    void SetOwner(QWidget* owner) { owner_ = owner; }
    QWidget* Owner() const;
    // Fly-by help: the status text of the button under the mouse.
    void SetFlyBy(bool on) { flyBy_ = on; }
    bool FlyBy() const { return flyBy_; }

    // The buttons as the bar holds them, in bar order.
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    int32_t ButtonId(int index) const;
    int32_t ButtonStyle(int index) const;
    int32_t ButtonImage(int index) const;
    int32_t ButtonState(int index) const;
    // The button's widget (its tool button, or the dialog in its place).
    QWidget* ButtonWidget(int index) const;
    QRect ButtonRect(int index) const;
    // The first button with the id, or -1.
    int CommandToIndex(int32_t id) const;
    const ToolBarButtonRecord& Record(int index) const { return records_[static_cast<size_t>(index)]; }
    int32_t PressedId() const { return pressedId_; }
    int CyclePosition() const { return cyclePosition_; }
    const ImageList& Images() const { return images_; }

    // The id of the button under the point (bar coordinates), -1 for none
    // and for separators.
    int32_t HitTest(const QPoint& at) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows the status text of a command in the message pane (-1 clears
    // it); the text is the command's prompt, the string before the line
    // break of its string.
    virtual void ShowStatusText(int32_t id);

private:
    struct Button {
        int32_t id = 0;
        int32_t style = kButtonStyle;
        int32_t image = 0;
        int32_t state = kButtonEnabled;
        QAction* action = nullptr;
        QWidget* dialog = nullptr;
    };

    QAction* MakeAction(int32_t id, int32_t image, const char* label);
    void SetButtonInfo(int index, int32_t id, int32_t style, int32_t image);
    void SetButtonState(int index, int32_t state);
    void BuildRecords();
    void RemoveButton(int index);
    void EmbedDialog(int index, ToolBarButtonRecord& record);
    QToolButton* ToolButton(int index) const;
    int32_t Advance(int recordIndex);
    int32_t ReleaseRule(int32_t id);
    void PreTranslateMouse(QWidget* from, QEvent* event);
    void SetStatusText(int32_t hit);
    void OnTimer();
    void OnTriggered(QAction* action);
    void ForgetDialog(QObject* dialog);

    std::vector<Button> buttons_;
    std::vector<ToolBarButtonRecord> records_;
    ImageList images_;
    int32_t pressedId_ = -1;
    int cyclePosition_ = 0;
    QWidget* owner_ = nullptr;
    bool flyBy_ = false;
    bool statusSet_ = false;
};
