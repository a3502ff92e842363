#include "editor/document/modes/drag_release.h"

#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/modes/view_input.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_view.h"
#include "level/editing/level_tree_state.h"

namespace {

// The window's message that ends a keyboard nudge.
constexpr unsigned kNudgeEnd = 0x202;

bool Within(const CLevelObj* object, const CLevelObj* subtree) {
    return object && (!subtree || IsInSubtree(object, subtree));
}

}  // namespace

bool DragHoldsObjectIn(const CLevelObj* subtree) {
    if (Within(gDrag.grabbed, subtree) || Within(gViewInput.nudgeObject, subtree)) return true;
    for (const SelectionEntry& entry : gDrag.selectionTable)
        if (Within(entry.object, subtree)) return true;
    return false;
}

void ReleaseDragHolding(const CLevelObj* subtree) {
    if (!DragHoldsObjectIn(subtree)) return;
    // The last single scale's uniform flag is the one thing a drag passes on.
    const int uniformOnly = gDrag.uniformOnly;
    gDrag = DragState();
    gDrag.uniformOnly = uniformOnly;
    // Idle until the next press; a button still held only lets go. Move's
    // param would let Insert copy and start a move that nothing ends.
    gCurrentMode.onMouseMove = &ToolMode_NoOp;
    gCurrentMode.onButtonUp = &ToolMode_NoOp;
    gCurrentMode.prePress = &ToolMode_NoOp;
    if (gCurrentMode.command == kCommandMove) gCurrentMode.param = 0;
    ViewInput& in = gViewInput;
    CZIVView* view = gViews.activeView;
    if (in.nudgeActive) {
        // Its own release, which now runs nothing of the mode.
        if (view) view->KeyNudge(kNudgeEnd, 0);
        in.nudgeActive = 0;
        in.nudgeObject = nullptr;
        in.leftDown = 0;
    } else if (view && (in.leftDown || in.rightDown)) {
        view->RestoreCursor(0);
        view->cursorWrap = 0;
    }
}

void CZIVDoc::ReleaseHeldObjects(CLevelObj* object) {
    ReleaseDragHolding(object);
}
