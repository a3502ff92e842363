/*
 * Maps the mode commands to their tool mode records and runs them. ModeCommandExecute looks up the
 * record with ToolModeForCommand, then installs it in one of three ways: the three handle commands
 * share one record that is given a name and operation first, Walkthru goes through its own
 * installer, and every other mode is installed as it is with SetToolMode.
 */
#include "editor/document/modes/mode_commands.h"

#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_view.h"
#include "level/services/view_state.h"

ToolMode* ToolModeForCommand(int32_t command) {
    switch (command) {
        case kCommandSelect:
            return &gSelectMode;
        case kCommandMove:
            return &gMoveMode;
        case kCommandRotate:
            return &gRotateMode;
        case kCommandScale:
            return &gScaleMode;
        // The three handle commands share gVertexEditMode; which operation it runs is set later,
        // when ModeCommandExecute installs it.
        case kCommandVertexMove:
        case kCommandEdgeMove:
        case kCommandFaceMove:
            return &gVertexEditMode;
        case kCommandMoveEye:
            return &gMoveEyeMode;
        case kCommandRotateEye:
            return &gRotateEyeMode;
        case kCommandZoom:
            return &gZoomMode;
        case kCommandWalkThru:
            return &gWalkThruMode;
        case kCommandMoveCamera:
            return &gMoveCameraMode;
        default:
            return nullptr;
    }
}

int WalkThruCommandQuery(EditorCommand* command) {
    const CZIVView* view = gViews.activeView;
    // With no active view this is 0 as well, so the query refuses.
    const int enabled = view && view->kind == kView3D ? 1 : 0;
    if (command) command->enabled = enabled;
    return enabled;
}

void ModeCommandExecute(EditorCommand* command, int press, int) {
    if (!command || !press) return;
    ToolMode* mode = ToolModeForCommand(command->index);
    // Unmapped indices stop here, so the switch below only sees mode commands.
    if (!mode) return;
    switch (command->index) {
        case kCommandVertexMove:
        case kCommandEdgeMove:
        case kCommandFaceMove: {
            static const char* const kNames[] = {"Vertex Move", "Edge Move", "Face Move"};
            // The name is picked by offset, so kCommandEdgeMove gives entry 1, "Edge Move"; the
            // case labels keep the offset between 0 and 2.
            InstallVertexEditMode(command->index, kNames[command->index - kCommandVertexMove],
                                  static_cast<int>(command->parameter));
            return;
        }
        case kCommandWalkThru:
            // Installation goes ahead even when refused: WalkThruEnter then turns down a view that
            // is not 3-D.
            if (!WalkThruCommandQuery(command)) command->checked = command->activeMode = 0;
            InstallWalkThruMode();
            return;
        default:
            SetToolMode(mode, 1);
            return;
    }
}
