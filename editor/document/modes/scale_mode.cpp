// The Scale mode: mouse movement resizes the current object, or the
// multiple selection about the centre of its box, along the view's screen
// axes (with Ctrl uniformly), in whole steps of the snap size. Movement too
// small to reach the next snapped size is carried to the next step. One
// undo step per drag.

#include <cmath>
#include <cstdlib>

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/mode_records.h"
#include "editor/document/modes/nav_modes.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/ziv_view.h"
#include "level/editing/object_transforms.h"
#include "level/editing/selection.h"
#include "level/editing/snapping.h"
#include "level/editing/undo_stack.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/view_state.h"

namespace {

// Ctrl is read on every step, so pressing or releasing it mid-drag switches between uniform and
// per-axis scaling.
bool CtrlHeld() {
    return (gKeyState.keyCode & kKeyCtrl) != 0;
}

bool IsZero(const CVec3& v) {
    return v == CVec3();
}

// The mouse's way (with the carried movement) as a change of the scale
// factors: uniform with Ctrl, else along the view's screen axes in world
// axes. The way goes into dx, dy (pixels) for carrying.
CVec3 ScaleChange(CZIVView* view, bool uniform, int& dx, int& dy) {
    // The pixels carried over from steps that changed nothing are added back in.
    dx = gViewInput.currentPoint.x - gViewInput.previousPoint.x + gDrag.motionCarry.x;
    dy = gViewInput.currentPoint.y - gViewInput.previousPoint.y + gDrag.motionCarry.y;
    // The carry is emptied here; ScaleStep and GroupScaleStep set it again when the step yields no
    // change.
    gDrag.motionCarry = InputPoint();
    // A zoom of 0 counts as 1, which keeps the division finite.
    const float zoom = view->zoom != 0.0f ? view->zoom : 1.0f;
    // Screen y grows downward, so it is negated to make upward movement positive.
    const float sx = float(dx) / zoom, sy = -float(dy) / zoom;
    if (uniform) {
        // Example: dx 30, dy -40, zoom 2 and half-diagonal 5 give sx 15, sy 20, a way of 25 and v
        // 5. The vertical way is larger and dy is not positive, so every factor grows by 5.
        float v = std::sqrt(sx * sx + sy * sy) / gDrag.halfDiagonal;
        // The larger way decides the sign: left or down makes smaller.
        const bool smaller = std::abs(dx) >= std::abs(dy) ? dx < 0 : dy > 0;
        if (smaller) v = -v;
        return CVec3(v, v, v);
    }
    // The per-axis change is the screen movement (sx, 0, sy) passed through the matrix of the view
    // angles, then divided by the half-diagonal.
    CMat4 turn;
    turn.RotationXYZ(view->GetViewAngles());
    CVec3 d;
    turn.RotatedExtent(d, sx, 0.0f, sy);
    return d.Scale(1.0f / gDrag.halfDiagonal);
}

// The scaled size snapped, back as factors. An axis along which the object
// has no size (a flat path) has nothing to snap and keeps its factor.
void SnapScale(CVec3& factors, CZIVView* view, bool uniform) {
    const CVec3& base = gDrag.baseSize;
    // Snapping works on sizes, not factors. With base x 2 and factor 1.3 the size is 2.6; if
    // SnapPosition makes that 2.5, the factor becomes 1.25.
    CVec3 size(base.x * factors.x, base.y * factors.y, base.z * factors.z);
    SnapPosition(size, base);
    if (base.x != 0.0f) factors.x = size.x / base.x;
    if (base.y != 0.0f) factors.y = size.y / base.y;
    if (base.z != 0.0f) factors.z = size.z / base.z;
    if (!uniform) return;
    // Uniform scaling uses one snapped factor for all three axes: x in the front view, z in the
    // side view and y in any other view.
    float one = factors.y;
    if (view->kind == kViewFront)
        one = factors.x;
    else if (view->kind == kViewSide)
        one = factors.z;
    factors = CVec3(one, one, one);
}

// Rejects factors that are NaN or infinite.
bool Finite(const CVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ScaleStep(CZIVView* view) {
    CLevelObj* object = gDrag.grabbed;
    if (!object || !MouseMoved()) return;
    const bool uniform = CtrlHeld();
    int dx = 0, dy = 0;
    CVec3 d = ScaleChange(view, uniform, dx, dy);
    if (!uniform) {
        // The axis lock and the snapping are both skipped when uniformOnly is set.
        if (!gDrag.uniformOnly) ApplyAxisLock(d, CVec3());
        // A non-zero start rotation turns the change through the object's start rotation matrix
        // before it is added to the scale.
        if (!IsZero(gDrag.startRot)) {
            CVec3 turned;
            gDrag.startRotMatrix.RotatedExtent(turned, d.x, d.y, d.z);
            d = turned;
        }
    }
    const CVec3 current = *object->GetScale();
    CVec3 next;
    next.SetSum(current, d);
    if (!gDrag.uniformOnly) SnapScale(next, view, uniform);
    // A step that changes nothing, or that gives a non-finite scale, keeps its pixels. If 3 pixels
    // snap to no change, they are carried, and a following move of 4 is taken as 7.
    if (next == current || !Finite(next)) {
        gDrag.motionCarry = InputPoint{dx, dy};
        return;
    }
    theDocument->ScaleObject(object, next);
    // The delta is the start scale minus the current one.
    const CVec3 s = *object->GetScale(), &start = gDrag.startScale;
    ShowDragStatus("scale: %.3f %.3f %.3f\t\tdelta: %.3f %.3f %.3f", double(s.x), double(s.y), double(s.z),
                   double(start.x - s.x), double(start.y - s.y), double(start.z - s.z));
}

void ScaleEnd(CZIVView* view) {
    ToolMode_Reset();
    view->RestoreCursor(0);
    if (gDrag.grabbed && theDocument) theDocument->ScalePhase(gDrag.grabbed, 1);
    gDrag.grabbed = nullptr;
}

void ScaleFirstMove(CZIVView* view) {
    DisarmMove();
    CLevelObj* object = gLevelState.currentObject;
    if (!theDocument || !object || !PressWorldPoint(view, gDrag.pressWorld)) return;
    if (!object->CanEdit(kEditScale)) return;
    gDrag.uniformOnly = object->CanEdit(kEditUniformScale);
    gDrag.startScale = *object->GetScale();
    gDrag.startRot = *object->GetRotation();
    gDrag.startRotMatrix = CMat4();
    if (!IsZero(gDrag.startRot)) gDrag.startRotMatrix.RotationZYX(gDrag.startRot);
    CVec3 extent;
    object->GetWorldExtent(extent);
    const CVec3& s = gDrag.startScale;
    // baseSize is the extent with the current scale divided out, and 0 on an axis of zero scale;
    // an extent of 4 at scale 2 gives 2.
    gDrag.baseSize = CVec3(s.x != 0.0f ? extent.x / s.x : 0.0f, s.y != 0.0f ? extent.y / s.y : 0.0f,
                           s.z != 0.0f ? extent.z / s.z : 0.0f);
    gDrag.halfDiagonal = gDrag.baseSize.Length() * 0.5f;
    // ScaleChange divides by the half-diagonal, so an object with a zero or NaN half-diagonal is
    // not grabbed.
    if (!(gDrag.halfDiagonal > 0.0f)) return;
    gDrag.grabbed = object;
    gDrag.motionCarry = InputPoint();
    gCurrentMode.onMouseMove = &ScaleStep;
    gCurrentMode.onButtonUp = &ScaleEnd;
    view->HideCursor();
    view->EnableCursorWrap();
    theDocument->ScalePhase(object, 0);
    ScaleStep(view);
}

// --- The multiple selection.

void GroupScaleStep(CZIVView* view) {
    if (!gDrag.grabbed || !MouseMoved()) return;
    const bool uniform = CtrlHeld();
    int dx = 0, dy = 0;
    const CVec3 d = ScaleChange(view, uniform, dx, dy);
    CVec3 next;
    // groupFactor is the overall factor since the press, starting at 1 on each axis; delta is what
    // this step adds to it.
    next.SetSum(gDrag.groupFactor, d);
    if (!gDrag.uniformOnly) SnapScale(next, view, uniform);
    CVec3 delta;
    delta.SetDiff(next, gDrag.groupFactor);
    if (!gDrag.uniformOnly && !uniform) {
        ApplyAxisLock(next, CVec3(1.0f, 1.0f, 1.0f));
        ApplyAxisLock(delta, CVec3());
    }
    // A factor below 0.1 on any axis is refused like no change, and its pixels are carried.
    if (next == gDrag.groupFactor || !Finite(next) || next.x < 0.1f || next.y < 0.1f || next.z < 0.1f) {
        gDrag.motionCarry = InputPoint{dx, dy};
        return;
    }
    RunGroupStartRecompute(kEditScale);
    gDrag.groupFactor = next;
    const CVec3& c = gDrag.groupCentre;
    for (const SelectionEntry& entry : gDrag.selectionTable) {
        const CVec3& p = entry.startPos;
        // Positions are rebuilt from the start positions about the centre: c.x 0, p.x 4 and factor
        // 1.5 place the object at x 6.
        MoveObjectTo(entry.object, CVec3(c.x + (p.x - c.x) * next.x, c.y + (p.y - c.y) * next.y,
                                         c.z + (p.z - c.z) * next.z));
        // Members that may move but not scale only change position.
        if (!entry.object->CanEdit(kEditScale)) continue;
        CVec3 change = delta;
        // The step's delta is turned by the member's start rotation and then added to its current
        // scale. Members therefore grow by each step's change rather than being set to the group
        // factor.
        if (!IsZero(entry.startRot)) {
            CMat4 turn;
            turn.RotationZYX(entry.startRot);
            turn.RotatedExtent(change, delta.x, delta.y, delta.z);
        }
        CVec3 scale;
        ::ScaleObject(entry.object, scale.SetSum(*entry.object->GetScale(), change));
    }
    RedrawAllViews();
    theDocument->RefreshPropertiesWindow();
    theDocument->SetModifiedFlag(1);
    ShowDragStatus("scale: %.3f %.3f %.3f", double(next.x), double(next.y), double(next.z));
}

void GroupScaleEnd(CZIVView* view) {
    ToolMode_Reset();
    gCurrentMode.onKey = nullptr;
    view->RestoreCursor(0);
    // With no counted moves, the undo step is discarded instead of committed.
    if (gViewInput.moveCount > 0 && theDocument) {
        for (const SelectionEntry& entry : gDrag.selectionTable)
            if (entry.object->CanEdit(kEditScale)) RefreshEditedObject(0, entry.object, kEditScale, 1);
        RefreshEditedObject(0, gDrag.grabbed, kEditScale, -1);
        theDocument->RefreshPropertiesWindow();
        CommitUndoStep();
    } else {
        DiscardUndoStep();
    }
    gDrag.selectionTable.clear();
    gDrag.grabbed = nullptr;
    gDrag.groupStartPending = 0;
    RedrawAllViews();
}

void GroupScaleStart(CZIVView* view) {
    if (!BeginGroupDrag(view)) return;
    int recorded = 0;
    CVec3 lo, hi;
    for (CLevelObj* member : gSelection.members) {
        // Members that may not move are left out, even when they could scale.
        if (!member || !member->CanEdit(kEditMove)) continue;
        SelectionEntry entry;
        entry.object = member;
        entry.startPos = WorldPositionOf(member);
        entry.startRot = *member->GetRotation();
        entry.startRot.GetAxesFromAngles(entry.startAxis, entry.startUp);
        entry.startScale = *member->GetScale();
        CVec3 boxLo, boxHi;
        member->GetWorldBox(boxLo, boxHi);
        // The first member taken starts the bounds; later boxes widen them corner by corner.
        if (gDrag.selectionTable.empty()) {
            lo = boxLo;
            hi = boxHi;
        } else {
            boxLo.ExtendBounds(lo, hi);
            boxHi.ExtendBounds(lo, hi);
        }
        gDrag.selectionTable.push_back(entry);
        RecordUndo(member, nullptr, recorded++ == 0 ? 1 : 0, kEditMove);
        if (member->CanEdit(kEditScale)) RecordUndo(member, nullptr, 0, kEditScale);
    }
    // An empty table, or boxes that all shrink to one point, leave lo equal to hi, and the drag is
    // dropped together with its undo step.
    if (lo == hi) {
        gDrag.selectionTable.clear();
        DiscardUndoStep();
        return;
    }
    // A uniform-only object inside a selection is scaled like any other.
    gDrag.uniformOnly = 0;
    gDrag.groupFactor = CVec3(1.0f, 1.0f, 1.0f);
    // These are the centre, size and half-diagonal of the combined box: lo (0,0,0) and hi (6,8,0)
    // give centre (3,4,0) and half-diagonal 5.
    gDrag.groupCentre = CVec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
    gDrag.baseSize.SetDiff(hi, lo);
    CVec3 half;
    gDrag.halfDiagonal = half.SetDiff(hi, gDrag.groupCentre).Length();
    gDrag.motionCarry = InputPoint();
    gDrag.groupStartPending = 1;
    gCurrentMode.onMouseMove = &GroupScaleStep;
    gCurrentMode.onButtonUp = &GroupScaleEnd;
    view->HideCursor();
    view->EnableCursorWrap();
}

void ScalePress(CZIVView* view) {
    PickAtPress(view, &ScaleFirstMove, &GroupScaleStart);
}

// The right drag pans the view in both view classes.
ToolMode ScaleRecord() {
    return MakeObjectEditMode(kCommandScale, "Scale", &ScalePress, &NavMode_BeginMoveEye);
}

}  // namespace

ToolMode gScaleMode = ScaleRecord();

void ResetScaleModeRecord() {
    gScaleMode = ScaleRecord();
}
