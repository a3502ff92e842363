/*
 * Holds the one drag record the object modes share, and the steps Move, Rotate and Scale have in
 * common. PickAtPress either starts the mode's group drag at once or arms the mode's first-move
 * handler. BeginGroupDrag fills in the grabbed object, its start position and the grab offset.
 * RunGroupStartRecompute is put off until the first step. DraggedPosition turns mouse travel into
 * a position. ViewTurn and Turned rotate vectors about the view's line of sight.
 */
#include "editor/document/modes/drag_state.h"

#include <cstdarg>
#include <cstdio>

#include "editor/document/frame_hooks.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/ziv_view.h"
#include "level/editing/object_transforms.h"
#include "level/editing/selection.h"
#include "level/editing/snapping.h"
#include "level/objects/level_object.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"

DragState gDrag;

// False when there is no view or ScreenToWorld fails; out is then whatever that call left.
bool PressWorldPoint(CZIVView* view, CVec3& out) {
    const InputPoint p = gViewInput.pressPoint;
    return view && view->ScreenToWorld(p.x, p.y, out);
}

bool CurrentWorldPoint(CZIVView* view, CVec3& out) {
    const InputPoint p = gViewInput.currentPoint;
    return view && view->ScreenToWorld(p.x, p.y, out);
}

// For null, a default-constructed vector.
CVec3 WorldPositionOf(const CLevelObj* object) {
    CVec3 p;
    if (object) object->GetWorldPosition(p);
    return p;
}

void ShowDragStatus(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // Longer texts are cut to 511 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    FrameSetStatusPaneText(kViewStatusPane, text);
}

void ShowMoveStatus(const CVec3& position, float distance) {
    ShowDragStatus("pos: %.6f %.6f %.6f\t\tdist: %.6f", double(position.x), double(position.y),
                   double(position.z), double(distance));
}

int PickFilter() {
    return gLevelState.objectModeFilter;
}

// With pressWorld (0,0,0), startPos (10,0,0) and world (3,4,0), the raw result is (13,4,0).
// Snapping and the axis lock then work on it relative to the start position.
CVec3 DraggedPosition(const CVec3& world) {
    CVec3 way;
    way.SetDiff(world, gDrag.pressWorld);
    CVec3 p;
    p.SetSum(gDrag.startPos, way);
    SnapPosition(p, gDrag.startPos);
    ApplyAxisLock(p, gDrag.startPos);
    return p;
}

bool MouseMoved() {
    const InputPoint c = gViewInput.currentPoint, p = gViewInput.previousPoint;
    return c.x != p.x || c.y != p.y;
}

void DisarmMove() {
    gCurrentMode.onMouseMove = &ToolMode_NoOp;
}

void PickAndSelectClick(CZIVView* view) {
    if (view) view->PickAndSelect(gCurrentMode.command == kCommandSelect ? 1 : 0, PickFilter());
    ToolMode_Reset();
}

// With a multiple selection, groupStart does all the work and false tells the caller to stop. A
// failed pick-and-select also gives false and arms nothing.
bool PickAtPress(CZIVView* view, ToolHandler firstMove, ToolHandler groupStart) {
    if (!view) return false;
    if (gLevelState.multipleSelection && !gSelection.members.empty()) {
        groupStart(view);
        return false;
    }
    if (view->PickSelected()) {
        // A click without a drag picks again, cycling through the objects
        // under the cursor.
        gCurrentMode.onButtonUp = &PickAndSelectClick;
    } else if (!view->PickAndSelect(0, PickFilter())) {
        return false;
    }
    gCurrentMode.onMouseMove = firstMove;
    return true;
}

// The table and grabbed object are cleared before any check, so a start that fails leaves the drag
// holding nothing.
bool BeginGroupDrag(CZIVView* view) {
    gDrag.selectionTable.clear();
    gDrag.grabbed = nullptr;
    gDrag.groupStartPending = 0;
    if (!theDocument || !gLevelState.multipleSelection || gSelection.members.empty()) return false;
    if (!PressWorldPoint(view, gDrag.pressWorld)) return false;
    CLevelObj* grabbed = view->PickSelected();
    if (!grabbed) return false;
    gDrag.grabbed = grabbed;
    gDrag.startPos = WorldPositionOf(grabbed);
    gDrag.grabOffset.SetDiff(gDrag.pressWorld, gDrag.startPos);
    return true;
}

void RunGroupStartRecompute(int operation) {
    if (!gDrag.groupStartPending) return;
    // Cleared before the refreshes, so the recompute runs once per drag even if a later step calls
    // again.
    gDrag.groupStartPending = 0;
    for (const SelectionEntry& entry : gDrag.selectionTable)
        if (entry.object->CanEdit(operation)) RefreshEditedObject(1, entry.object, operation, 1);
    RefreshEditedObject(1, gDrag.grabbed, operation, -1);
    // Read only after all refreshes, so each entry's start placement matches the recomputed
    // object. Every entry's object must be non-null here.
    for (SelectionEntry& entry : gDrag.selectionTable) {
        entry.startPos = WorldPositionOf(entry.object);
        entry.startRot = *entry.object->GetRotation();
        entry.startRot.GetAxesFromAngles(entry.startAxis, entry.startUp);
        entry.startScale = *entry.object->GetScale();
    }
}

CMat4 ViewTurn(CZIVView* view, float degrees) {
    const CVec3 o = view->GetViewOrigin();
    CMat4 toOrigin, fromOrigin, turn;
    toOrigin.Translation(o.x, o.y, o.z);
    fromOrigin.Translation(-o.x, -o.y, -o.z);
    turn.RotationXYZ(CVec3(0.0f, 0.0f, degrees * 0.017453292f));
    // Row vectors: the origin's translation first, then into the view,
    // turned about its line of sight, out of the view, and back.
    CMat4 m, step;
    step.Multiply(toOrigin, view->GetViewMatrix());
    m.Multiply(step, turn);
    step.Multiply(m, view->GetCameraMatrix());
    m.Multiply(step, fromOrigin);
    return m;
}

// Subtracting the image of the origin removes the matrix's translation. A pure translation
// therefore gives v back unchanged.
CVec3 Turned(const CMat4& m, const CVec3& v) {
    CVec3 out, zero;
    m.TransformPointTo(out, v);
    m.TransformPointTo(zero, CVec3());
    return out.Sub(zero);
}

// Unlike ReleaseDragHolding, this also clears uniformOnly.
void ResetDragState() {
    gDrag = DragState();
}
