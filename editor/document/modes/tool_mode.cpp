/*
 * Builds the mode records and runs the mouse-drag state machine over the current copy. A press
 * installs the first-move handler, and the view class's click handler as the release handler. A
 * release before any move runs the click. The first move instead calls the class's drag start,
 * which installs its own step and release handlers, and then passes that same move on. SetToolMode
 * copies a whole record into gCurrentMode, keeps the command table's active flags and the status
 * pane in step, and remembers the source record in gLastMode.
 */
#include "editor/document/modes/tool_mode.h"

#include "editor/document/commands/editor_command.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/modes/view_input.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "level/editing/working_copy.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"

void ToolMode_NoOp(CZIVView*) {}

int ToolMode_Accept(ToolMode*) {
    return 1;
}

namespace {

// Copies up to 31 characters and zero-fills the rest, so the name is always terminated; a null
// text gives an empty name. For example, "Rotate" fills 6 bytes and zeroes 26.
constexpr void CopyName(char (&name)[kToolModeNameSize], const char* text) {
    int i = 0;
    for (; text && text[i] && i < kToolModeNameSize - 1; ++i) name[i] = text[i];
    for (; i < kToolModeNameSize; ++i) name[i] = 0;
}

// Every handler is a no-op and both checks accept, so every field except onKey can be called
// without a null test.
constexpr ToolMode EmptyMode(int32_t command, const char* name) {
    ToolMode mode;
    mode.command = command;
    CopyName(mode.name, name);
    mode.onLeftDown = &ToolMode_NoOp;
    mode.onButtonUp = &ToolMode_NoOp;
    mode.onRightDown = &ToolMode_NoOp;
    mode.savedMove = &ToolMode_NoOp;
    mode.onMouseMove = &ToolMode_NoOp;
    mode.enterCheck = &ToolMode_Accept;
    mode.leaveCheck = &ToolMode_Accept;
    mode.param = 0;
    mode.prePress = &ToolMode_NoOp;
    for (int i = 0; i < 2; ++i) {
        mode.leftDragStart[i] = &ToolMode_NoOp;
        mode.rightDragStart[i] = &ToolMode_NoOp;
        mode.leftClick[i] = &ToolMode_NoOp;
        mode.rightClick[i] = &ToolMode_NoOp;
    }
    mode.onKey = nullptr;
    return mode;
}

constexpr ToolMode DefaultMode() {
    ToolMode mode = EmptyMode(0, " ");
    mode.onRightDown = &ToolMode_RightDown;
    for (int i = 0; i < 2; ++i) {
        mode.leftClick[i] = &ToolMode_ResetClick;
        mode.rightClick[i] = &ToolMode_ContextMenuClick;
    }
    return mode;
}

// Without the viewKind hook, every view counts as class 0, the 2-D views.
int ClassOf(CZIVView* view) {
    return ToolModeHooks.viewKind ? ViewClassIndex(ToolModeHooks.viewKind(view)) : 0;
}

void Call(ToolHandler handler, CZIVView* view) {
    if (handler) handler(view);
}

void AttachToActiveView(ToolMode* mode) {
    if (ToolModeHooks.attachToView) ToolModeHooks.attachToView(mode);
}

// Commands out of range are ignored, so the table is not indexed outside its bounds here.
void ClearActiveFlag(int32_t command) {
    if (command >= 0 && command < kCommandCount) CommandTable[command]->activeMode = 0;
}

void SetActiveFlag(int32_t command) {
    // The default mode has no command, and unbound slots all share the null
    // record: marking either would check every unbound menu item.
    if (command <= 0 || command >= kCommandCount) return;
    if (CommandTable[command] == &NullCommand) return;
    CommandTable[command]->activeMode = 1;
}

}  // namespace

// The empty mode from program start; the default record is ready before any
// code runs.
constinit ToolMode gCurrentMode = EmptyMode(0, "");
constinit ToolMode gDefaultMode = DefaultMode();
ToolMode* gLastMode = nullptr;
ToolKeyHandler gSavedKeyHandler = nullptr;
intptr_t gSavedParam = 0;
ToolModeHookSet ToolModeHooks;

ToolMode MakeEmptyToolMode(int32_t command, const char* name) {
    return EmptyMode(command, name);
}

ToolMode MakeObjectEditMode(int32_t command, const char* name, ToolHandler press, ToolHandler rightDrag) {
    ToolMode mode = EmptyMode(command, name);
    mode.onLeftDown = press;
    mode.onRightDown = &ToolMode_RightDown;
    for (int i = 0; i < 2; ++i) {
        mode.leftClick[i] = &ToolMode_ResetClick;
        mode.rightDragStart[i] = rightDrag;
        mode.rightClick[i] = &ToolMode_ContextMenuClick;
    }
    return mode;
}

void SetToolModeName(ToolMode& mode, const char* name) {
    CopyName(mode.name, name);
}

// A release before any move runs the click handler; the first move runs the drag start instead.
void ToolMode_LeftDown(CZIVView* view) {
    Call(gCurrentMode.prePress, view);
    gCurrentMode.onMouseMove = &ToolMode_FirstLeftMove;
    gCurrentMode.onButtonUp = gCurrentMode.leftClick[ClassOf(view)];
}

void ToolMode_RightDown(CZIVView* view) {
    Call(gCurrentMode.prePress, view);
    gCurrentMode.onMouseMove = &ToolMode_FirstRightMove;
    gCurrentMode.onButtonUp = gCurrentMode.rightClick[ClassOf(view)];
}

namespace {

// The handlers go to no-ops first, so a start that declines leaves a drag whose moves and release
// do nothing.
void StartDrag(ToolHandler start, CZIVView* view) {
    gCurrentMode.onButtonUp = &ToolMode_NoOp;
    gCurrentMode.onMouseMove = &ToolMode_NoOp;
    Call(start, view);
    // The move that started the drag goes to the handler the start put in.
    Call(gCurrentMode.onMouseMove, view);
}

}  // namespace

void ToolMode_FirstLeftMove(CZIVView* view) {
    StartDrag(gCurrentMode.leftDragStart[ClassOf(view)], view);
}

void ToolMode_FirstRightMove(CZIVView* view) {
    StartDrag(gCurrentMode.rightDragStart[ClassOf(view)], view);
}

// The press handlers and the key handler are left as they are.
void ToolMode_Reset() {
    gCurrentMode.onButtonUp = &ToolMode_NoOp;
    gCurrentMode.onMouseMove = &ToolMode_NoOp;
    gCurrentMode.prePress = &ToolMode_NoOp;
    gViewInput.walkThrough = 0;
}

void ToolMode_ResetClick(CZIVView*) {
    ToolMode_Reset();
}

void ToolMode_ContextMenuClick(CZIVView* view) {
    gCurrentMode.onMouseMove = &ToolMode_NoOp;
    if (ToolModeHooks.showContextMenu) ToolModeHooks.showContextMenu(view);
    ToolMode_Reset();
}

void SetToolMode(ToolMode* mode, int refresh) {
    // A refusing leave check leaves the current mode untouched, active flag included.
    if (gCurrentMode.leaveCheck && !gCurrentMode.leaveCheck(&gCurrentMode)) return;
    if (!mode) mode = &gDefaultMode;
    ClearActiveFlag(gCurrentMode.command);
    // The pending-deselect check runs only when switching to a different record.
    if (mode != gLastMode && CheckPendingDeselect()) RedrawDocumentViews();
    gCurrentMode = *mode;
    gLastMode = mode;
    // The enter check runs on the fresh copy. When it refuses, the default mode is installed
    // without running its own enter check, and no command is marked active.
    if (!gCurrentMode.enterCheck || gCurrentMode.enterCheck(&gCurrentMode)) {
        SetActiveFlag(gCurrentMode.command);
        AttachToActiveView(mode);
    } else {
        gCurrentMode = gDefaultMode;
        gLastMode = &gDefaultMode;
        AttachToActiveView(&gDefaultMode);
    }
    if (refresh) UpdateCommandTable();
    ShowModeStatus();
}

void ResetCurrentMode() {
    gCurrentMode = EmptyMode(0, "");
}

std::string ModeStatusText() {
    std::string text = " ";
    const int32_t command = gCurrentMode.command;
    // Commands out of range show a single space.
    if (command >= 0 && command < kCommandCount) text = LoadResString(CommandTable[command]->nameId);
    const int filter = gLevelState.objectModeFilter;
    // A filter of -1 means no object-mode filter.
    if (filter != -1) {
        // "  [ Object Mode: %s ]" with the filter's type name.
        text += "  [ Object Mode: ";
        text += CLevelObj::TypeName(static_cast<uint32_t>(filter));
        text += " ]";
    }
    return text;
}

void ShowModeStatus() {
    FrameSetStatusPaneText(kStrPaneStatus, ModeStatusText().c_str());
}

// Rebuilds the default record too, undoing any handler a test wrote into it.
void ResetToolModesForTests() {
    gCurrentMode = EmptyMode(0, "");
    gDefaultMode = DefaultMode();
    gLastMode = nullptr;
    gSavedKeyHandler = nullptr;
    gSavedParam = 0;
}
