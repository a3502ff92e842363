#pragma once
// Mouse-tool modes. A mode is a record of handlers; one copy of a record is
// the current mode, whose handlers the views call for presses, moves and
// releases and the key filter calls for keys while a button is held. A drag
// rewrites the handler fields of the current copy as it goes from press to
// first move to steps to release, so the copy is also the drag's state
// machine. Only SetToolMode switches the current mode; it copies the whole
// record.

#include <cstdint>
#include <string>

class CZIVView;
struct ToolMode;

using ToolHandler = void (*)(CZIVView* view);
using ToolCheck = int (*)(ToolMode* mode);
// (mode, view, key code, release flag, repeat flag)
using ToolKeyHandler = int (*)(ToolMode* mode, CZIVView* view, int key, int release, int repeat);

inline constexpr int kToolModeNameSize = 32;

struct ToolMode {
    int32_t command = 0;                // command-table index of the mode; 0 in the default mode
    char name[kToolModeNameSize] = {};  // display name, at most 31 characters
    ToolHandler onLeftDown = nullptr;   // left press (and double click)
    ToolHandler onButtonUp = nullptr;   // release of either button
    ToolHandler onRightDown = nullptr;  // right press
    ToolHandler savedMove = nullptr;    // move handler parked by a navigation drag's zoom toggle
    // Called for each move of a drag past the threshold; the view also tests
    // it to tell whether a drag runs.
    ToolHandler onMouseMove = nullptr;
    ToolCheck enterCheck = nullptr;  // on the current copy right after the copy; 0 refuses the mode
    ToolCheck leaveCheck = nullptr;  // on the current copy before a switch; 0 refuses the switch
    intptr_t param = 0;              // a value or pointer of the mode's own
    ToolHandler prePress = nullptr;  // called first by the generic press handlers
    // Indexed by view class: 0 for the 2-D views, 1 for the 3-D view.
    ToolHandler leftDragStart[2] = {};
    ToolHandler rightDragStart[2] = {};
    ToolHandler leftClick[2] = {};
    ToolHandler rightClick[2] = {};
    ToolKeyHandler onKey = nullptr;  // or null
};

// The view class index of a view kind: 0 for top, side and front, 1 for 3-D.
inline int ViewClassIndex(int32_t viewKind) {
    return (viewKind >> 3) & 1;
}

// --- Globals of the mode machinery.
extern ToolMode gCurrentMode;            // the mode the views and the key filter call
extern ToolMode gDefaultMode;            // command 0, name " ": right button context menu
extern ToolMode* gLastMode;              // the record the current copy was taken from
extern ToolKeyHandler gSavedKeyHandler;  // kept by navigation drags
extern intptr_t gSavedParam;             // kept by navigation drags

// What the machinery needs of the views; installed with the view toolbox.
// Unset pointers do nothing and answer null.
struct ToolModeHookSet {
    // The active view remembers the mode record (AttachToolModeToView).
    void (*attachToView)(ToolMode* mode) = nullptr;
    // Opens the view's context menu (CZIVView::ShowContextMenu).
    void (*showContextMenu)(CZIVView* view) = nullptr;
    // The view kind (1, 2, 4, 8) of a view; 0 when unknown.
    int32_t (*viewKind)(CZIVView* view) = nullptr;
    // The three-button question (ButtonMessageBox): the text and up to three
    // buttons by string id; the id of the button pressed, 0 for Escape. Unset:
    // 0, as if Escape was pressed.
    int (*buttonMessageBox)(const char* text, int button1, int button2, int button3) = nullptr;
};

extern ToolModeHookSet ToolModeHooks;

// --- Shared handlers.
void ToolMode_NoOp(CZIVView* view);
int ToolMode_Accept(ToolMode* mode);
// The press handlers: prePress, then the first-move handler and the click
// handler of the view's class.
void ToolMode_LeftDown(CZIVView* view);
void ToolMode_RightDown(CZIVView* view);
// The first reported move: starts the drag of the view's class and hands
// the same move to the move handler that the start installed.
void ToolMode_FirstLeftMove(CZIVView* view);
void ToolMode_FirstRightMove(CZIVView* view);
// Ends every drag: release, move and pre-press handlers back to the no-op,
// walk-through off.
void ToolMode_Reset();
// Click handlers: reset, or open the context menu and reset.
void ToolMode_ResetClick(CZIVView* view);
void ToolMode_ContextMenuClick(CZIVView* view);

// A mode record that does nothing: the given command and name, no-op
// handlers, accepting checks, no key handler, parameter 0.
ToolMode MakeEmptyToolMode(int32_t command, const char* name);
// The record shared by the object-editing modes (move, rotate, scale): the
// press handler picks, a left click resets, a right click opens the context
// menu and a right drag runs rightDrag in both view classes.
ToolMode MakeObjectEditMode(int32_t command, const char* name, ToolHandler press, ToolHandler rightDrag);
// Copies at most 31 characters of name into the mode's name.
void SetToolModeName(ToolMode& mode, const char* name);

// --- Switching (the command table's side).
// Installs a mode (null: the default mode). The current mode's leave check
// may refuse; a refused enter check installs the default mode instead. With
// refresh, UpdateCommandTable follows; the status bar shows the mode.
void SetToolMode(ToolMode* mode, int refresh);
// The current copy becomes an empty mode.
void ResetCurrentMode();
// The current command's display name (and the object-mode filter) in
// status pane 61384.
void ShowModeStatus();
// The text ShowModeStatus shows.
std::string ModeStatusText();

// Current mode empty, last mode none, default record rebuilt, saved key
// handler and parameter cleared. For tests.
void ResetToolModesForTests();
