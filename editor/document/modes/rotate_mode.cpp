// The Rotate mode: horizontal mouse movement turns the current object, or
// the multiple selection about the mean of its positions, about the view's
// line of sight, one degree a pixel, in whole steps of the rotation snap.
// One undo step per drag.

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

namespace {

// The status text shows degrees, while the angles are kept in radians.
double Deg(float radians) {
    return double(radians) * kDegreesPerRadian;
}

// Normalizes copies, so the caller's axes stay as they are, then derives the angles from the two
// unit axes.
CVec3 AnglesOf(const CVec3& forward, const CVec3& up) {
    CVec3 f = forward, u = up, angles;
    f.Normalize();
    u.Normalize();
    return angles.SetAnglesFromAxes(f, u);
}

// The mouse's horizontal way since the last step, in whole steps of the
// rotation snap; false when it makes no step yet (the rest stays pending).
bool TakeAngle() {
    // The horizontal pixels are added to pendingAngle, and the snapped part is taken out of it and
    // added to totalAngle. The part SnapAngle did not keep stays pending for later moves. For
    // instance, if the snap turns a pending 17 into 15, the step is 15 and 2 is kept.
    if (!MouseMoved()) return false;
    gDrag.pendingAngle += float(gViewInput.currentPoint.x - gViewInput.previousPoint.x);
    float a = gDrag.pendingAngle;
    SnapAngle(a);
    gDrag.pendingAngle -= a;
    if (a == 0.0f) return false;
    gDrag.totalAngle += a;
    return true;
}

void RotateStep(CZIVView* view) {
    if (!gDrag.grabbed || !TakeAngle()) return;
    // Each step turns the start axes by the whole snapped total, not by the last step, so rounding
    // does not build up over a long drag.
    const CMat4 m = ViewTurn(view, gDrag.totalAngle);
    const CVec3 angles = AnglesOf(Turned(m, gDrag.forwardAxis), Turned(m, gDrag.upAxis));
    theDocument->RotateObject(gDrag.grabbed, angles);
    const CVec3& s = gDrag.startRot;
    // The delta is the start rotation minus the current one, in degrees.
    ShowDragStatus("rot: %.3f %.3f %.3f\t\tdelta: %.3f %.3f %.3f", Deg(angles.x), Deg(angles.y),
                   Deg(angles.z), Deg(s.x - angles.x), Deg(s.y - angles.y), Deg(s.z - angles.z));
}

// Closes the rotate phase opened with 0 when the drag started; clearing grabbed makes any later
// step return at once.
void RotateEnd(CZIVView* view) {
    ToolMode_Reset();
    view->RestoreCursor(0);
    if (gDrag.grabbed && theDocument) theDocument->RotatePhase(gDrag.grabbed, 1);
    gDrag.grabbed = nullptr;
}

void RotateFirstMove(CZIVView* view) {
    DisarmMove();
    CLevelObj* object = gLevelState.currentObject;
    // Without a document, a current object or a press point, nothing is grabbed and no step or
    // release handler is installed.
    if (!theDocument || !object || !PressWorldPoint(view, gDrag.pressWorld)) return;
    gDrag.grabbed = object;
    gDrag.startRot = *object->GetRotation();
    // These are the object's own forward and up axes at the start; every step turns these rather
    // than the current orientation.
    gDrag.startRot.GetAxesFromAngles(gDrag.forwardAxis, gDrag.upAxis);
    gDrag.pendingAngle = gDrag.totalAngle = 0.0f;
    gCurrentMode.onMouseMove = &RotateStep;
    gCurrentMode.onButtonUp = &RotateEnd;
    view->HideCursor();
    view->EnableCursorWrap();
    theDocument->RotatePhase(object, 0);
    RotateStep(view);
}

// --- The multiple selection.

void GroupRotateStep(CZIVView* view) {
    if (!gDrag.grabbed || !TakeAngle()) return;
    RunGroupStartRecompute(kEditRotate);
    const CMat4 m = ViewTurn(view, gDrag.totalAngle);
    // The reference axes, +Y forward and +Z up, are turned by the total. Their angles go to
    // members with a zero start rotation and to the status bar.
    gDrag.refForward = Turned(m, CVec3(0.0f, 1.0f, 0.0f));
    gDrag.refUp = Turned(m, CVec3(0.0f, 0.0f, 1.0f));
    const CVec3 refAngles = AnglesOf(gDrag.refForward, gDrag.refUp);
    for (const SelectionEntry& entry : gDrag.selectionTable) {
        CVec3 offset, to;
        // Each member's position is its start offset from the centre turned by the total, so
        // positions are rebuilt from the start on every step.
        offset.SetDiff(entry.startPos, gDrag.groupCentre);
        MoveObjectTo(entry.object, to.SetSum(gDrag.groupCentre, Turned(m, offset)));
        // Members that may move but not rotate only circle the centre.
        if (!entry.object->CanEdit(kEditRotate)) continue;
        const bool turned = entry.startRot != CVec3();
        ::RotateObject(entry.object,
                       turned ? AnglesOf(Turned(m, entry.startAxis), Turned(m, entry.startUp)) : refAngles);
    }
    RedrawAllViews();
    theDocument->RefreshPropertiesWindow();
    theDocument->SetModifiedFlag(1);
    ShowDragStatus("rot: %.3f %.3f %.3f", Deg(refAngles.x), Deg(refAngles.y), Deg(refAngles.z));
}

void GroupRotateEnd(CZIVView* view) {
    ToolMode_Reset();
    gCurrentMode.onKey = nullptr;
    view->RestoreCursor(0);
    // With no counted moves, the undo step is discarded instead of committed.
    if (gViewInput.moveCount > 0 && theDocument) {
        for (const SelectionEntry& entry : gDrag.selectionTable)
            if (entry.object->CanEdit(kEditRotate)) RefreshEditedObject(0, entry.object, kEditRotate, 1);
        RefreshEditedObject(0, gDrag.grabbed, kEditRotate, -1);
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

void GroupRotateStart(CZIVView* view) {
    if (!BeginGroupDrag(view)) return;
    int recorded = 0;
    CVec3 centre;
    for (CLevelObj* member : gSelection.members) {
        // Members that may not move are left out completely, even when they could rotate.
        if (!member || !member->CanEdit(kEditMove)) continue;
        SelectionEntry entry;
        entry.object = member;
        entry.startPos = WorldPositionOf(member);
        entry.startRot = *member->GetRotation();
        entry.startRot.GetAxesFromAngles(entry.startAxis, entry.startUp);
        gDrag.selectionTable.push_back(entry);
        centre.Add(entry.startPos);
        // Only the first record of the drag passes 1; every later move or rotate record passes 0.
        RecordUndo(member, nullptr, recorded++ == 0 ? 1 : 0, kEditMove);
        if (member->CanEdit(kEditRotate)) RecordUndo(member, nullptr, 0, kEditRotate);
    }
    gDrag.groupStartPending = 1;
    // The centre is the mean of the start positions; an empty table leaves the default-constructed
    // vector.
    if (!gDrag.selectionTable.empty()) centre.Scale(1.0f / float(gDrag.selectionTable.size()));
    gDrag.groupCentre = centre;
    gDrag.refForward = CVec3(0.0f, 1.0f, 0.0f);
    gDrag.refUp = CVec3(0.0f, 0.0f, 1.0f);
    gDrag.pendingAngle = gDrag.totalAngle = 0.0f;
    gCurrentMode.onMouseMove = &GroupRotateStep;
    gCurrentMode.onButtonUp = &GroupRotateEnd;
    view->HideCursor();
    view->EnableCursorWrap();
}

void RotatePress(CZIVView* view) {
    PickAtPress(view, &RotateFirstMove, &GroupRotateStart);
}

// The right drag pans the view in both view classes.
ToolMode RotateRecord() {
    return MakeObjectEditMode(kCommandRotate, "Rotate", &RotatePress, &NavMode_BeginMoveEye);
}

}  // namespace

ToolMode gRotateMode = RotateRecord();

// Rebuilds the Rotate record from scratch, dropping any handler written into it.
void ResetRotateModeRecord() {
    gRotateMode = RotateRecord();
}
