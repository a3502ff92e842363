// The Select mode: a click picks and selects the object under the cursor
// (a repeated click cycles through the objects there, Ctrl+click adds or
// removes one), a left drag selects the objects inside a rubber band, the
// right button pans.

#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/mode_records.h"
#include "editor/document/modes/nav_modes.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/ziv_view.h"
#include "level/services/editor_services.h"

namespace {

void RubberBandStep(CZIVView* view) {
    view->DrawRubberBand(1);
    gViewInput.followFlag = 1;
    if (gViewInput.followScrolled) {
        gViewInput.followScrolled = 0;
        view->Refresh();
    }
}

void RubberBandEnd(CZIVView* view) {
    const int selected = view->SelectInRubberBand(PickFilter());
    view->DrawRubberBand(0);
    view->RestoreCursor(1);
    ToolMode_Reset();
    if (selected) RedrawAllViews();
}

void RubberBandStart(CZIVView* view) {
    view->HideCursor();
    view->EnableCursorWrap();
    gCurrentMode.onMouseMove = &RubberBandStep;
    gCurrentMode.onButtonUp = &RubberBandEnd;
}

ToolMode SelectRecord() {
    ToolMode mode = MakeEmptyToolMode(kCommandSelect, "Select");
    mode.onLeftDown = &ToolMode_LeftDown;
    mode.onRightDown = &ToolMode_RightDown;
    for (int i = 0; i < 2; ++i) {
        mode.leftDragStart[i] = &RubberBandStart;
        mode.leftClick[i] = &PickAndSelectClick;
        mode.rightDragStart[i] = &NavMode_BeginMoveEye;
        mode.rightClick[i] = &ToolMode_ContextMenuClick;
    }
    return mode;
}

}  // namespace

ToolMode gSelectMode = SelectRecord();

void ResetSelectModeRecord() {
    gSelectMode = SelectRecord();
}
