// The Move mode: a left drag moves the current object, or the whole
// multiple selection, snapped and kept to the free axes; Insert during the
// drag (or Ctrl at its start, by the start-up options) leaves a copy; a
// right drag from a selected object copies it to where the button is
// released. One undo step per drag.

#include <cmath>

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/mode_records.h"
#include "editor/document/modes/nav_modes.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/resources/options_file.h"
#include "editor/document/ziv_view.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/object_transforms.h"
#include "level/editing/selection.h"
#include "level/editing/snapping.h"
#include "level/editing/undo_stack.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"

namespace {

constexpr int kInsertKey = 0x2D;  // Insert without Ctrl, Shift or Alt

float DistanceBetween(const CVec3& a, const CVec3& b) {
    CVec3 d;
    return d.SetDiff(a, b).Length();
}

void MoveStep(CZIVView* view);
void MoveEnd(CZIVView* view);

// The single-object move begins for the object from the press point: its
// start, and the document's begin phase (one undo step with the position).
bool BeginSingleMove(CZIVView* view, CLevelObj* object) {
    gDrag.grabbed = nullptr;
    if (!PressWorldPoint(view, gDrag.pressWorld) || !object) return false;
    gDrag.grabbed = object;
    gDrag.startPos = WorldPositionOf(object);
    theDocument->MovePhase(object, 0);
    return true;
}

void MoveFirstMove(CZIVView* view) {
    // A drag that cannot start stays inert until the release.
    DisarmMove();
    if (!theDocument || !BeginSingleMove(view, gLevelState.currentObject)) return;
    gCurrentMode.onMouseMove = &MoveStep;
    gCurrentMode.onButtonUp = &MoveEnd;
    gCurrentMode.param = 1;
    gDrag.insertArmed = 1;
    view->HideCursor();
    view->EnableCursorWrap();
    MoveStep(view);
}

// A clone of the object in the same group, in its own undo step; null when
// it could not be added.
CLevelObj* AddCloneOf(CLevelObj* object) {
    CLevelObj* clone = object ? object->Clone() : nullptr;
    if (!clone) return nullptr;
    if (!theDocument->AddObject(clone, ParentGroup(object))) {
        delete clone;
        return nullptr;
    }
    return clone;
}

// Start-up option: with Ctrl (or Shift) held at the first step, the drag
// takes a copy along and leaves the object where it was. True when the step
// was handled.
bool CopyOnDrag(CZIVView* view, const CVec3& p) {
    if (gCurrentMode.param == 0) return false;
    gCurrentMode.param = 0;
    if (!gKeyState.keyDown || !(gKeyState.keyCode & gStartupOptions.copyDragModifier)) return false;
    if (!theDocument || !gDrag.grabbed || gDrag.grabbed != gLevelState.currentObject) return false;
    CLevelObj* clone = AddCloneOf(gDrag.grabbed);
    if (!clone) return false;
    theDocument->Select(clone);
    BeginSingleMove(view, clone);
    theDocument->MoveObject(clone, p);
    return true;
}

void MoveStep(CZIVView* view) {
    if (!gDrag.grabbed || !MouseMoved()) return;
    CVec3 w;
    if (!CurrentWorldPoint(view, w)) return;
    const CVec3 p = DraggedPosition(w);
    if (p == WorldPositionOf(gDrag.grabbed)) return;
    if (!gStartupOptions.plainDragSwitch && CopyOnDrag(view, p)) return;
    gViewInput.followFlag = 1;
    theDocument->MoveObject(gDrag.grabbed, p);
    ShowMoveStatus(p, DistanceBetween(p, gDrag.startPos));
}

void MoveEnd(CZIVView* view) {
    ToolMode_Reset();
    CLevelObj* object = gDrag.grabbed;
    if (object) {
        view->PlaceCursorAt(WorldPositionOf(object));
        if (theDocument) theDocument->MovePhase(object, 1);
    }
    gDrag.grabbed = nullptr;
    gCurrentMode.param = 0;
    RedrawAllViews();
}

// Insert during a plain drag: the object stays where it is and a copy
// follows the mouse.
int InsertDuringMove(ToolMode* mode, CZIVView* view, int key, int release, int repeat) {
    if (mode->param != 1 || release || (repeat && !gDrag.insertArmed)) return 1;
    const InputPoint c = gViewInput.currentPoint, pressed = gViewInput.pressPoint;
    if (c.x == pressed.x && c.y == pressed.y) return 1;
    gDrag.insertArmed = 0;
    if (key != kInsertKey) return 1;
    CLevelObj* current = gLevelState.currentObject;
    if (!theDocument || !current) return 0;
    const ToolHandler move = mode->onMouseMove;
    mode->onMouseMove = &ToolMode_NoOp;
    CLevelObj* clone = current->Clone();
    if (clone) {
        // The object's own move is its own undo step, ended before the
        // copy's is recorded (which would drop it).
        const bool moved = current == gDrag.grabbed && WorldPositionOf(current) != gDrag.startPos;
        if (moved) theDocument->MovePhase(current, 1);
        if (theDocument->AddObject(clone, ParentGroup(current))) {
            theDocument->SelectNoRedraw(clone);
            gViewInput.pressPoint = gViewInput.currentPoint;
            BeginSingleMove(view, clone);
        } else {
            delete clone;
            // The drag goes on with the object itself, in a step of its own.
            if (moved) BeginSingleMove(view, current);
        }
    }
    mode->onMouseMove = move;
    return 1;
}

// --- The copy drag (right button).

void CopyEnd(CZIVView* view);

void CopyCancel(CZIVView* view) {
    gDrag.copyCursorShown = 0;
    CopyEnd(view);
}

int CopyCancelKey(ToolMode*, CZIVView* view, int, int, int) {
    CopyCancel(view);
    return 1;
}

void CopyStep(CZIVView* view) {
    CVec3 w;
    if (!CurrentWorldPoint(view, w)) {
        CopyCancel(view);
        return;
    }
    if (view->ContainsClientPoint(gViewInput.currentPoint)) {
        if (!gDrag.copyCursorShown) {
            view->SetDragCursor(kCursorCopy);
            gDrag.copyCursorShown = 1;
        }
        ShowDragStatus("%s:\t\t%.3f %.3f %.3f", view->caption, std::round(w.x * 1000.0) / 1000.0,
                       std::round(w.y * 1000.0) / 1000.0, std::round(w.z * 1000.0) / 1000.0);
    } else {
        view->SetDragCursor(kCursorArrow);
        gDrag.copyCursorShown = 0;
        ShowDragStatus("%s", "");
    }
}

void CopyEnd(CZIVView* view) {
    ToolMode_Reset();
    gCurrentMode.onKey = nullptr;
    view->CaptureMouse(0, 0);
    // Copies only where the button goes up over the view: the release point
    // itself is tested, as the last move may have been the last one inside.
    CVec3 w;
    if (gDrag.copyCursorShown && theDocument && view->ContainsClientPoint(gViewInput.currentPoint) &&
        CurrentWorldPoint(view, w)) {
        CVec3 p;
        p.SetSum(gDrag.startPos, CVec3().SetDiff(w, gDrag.pressWorld));
        SnapPosition(p, gDrag.startPos);
        if (p != gDrag.startPos) theDocument->DuplicateAt(p, nullptr);
    }
    gDrag.copyCursorShown = 0;
}

void CopyDragStart(CZIVView* view) {
    CLevelObj* picked = nullptr;
    {
        AtPressPoint atPress;
        picked = view->PickSelected();
    }
    if (!picked || !PressWorldPoint(view, gDrag.pressWorld)) {
        NavMode_BeginMoveEye(view);
        return;
    }
    CLevelObj* reference =
        gLevelState.multipleSelection && !gSelection.members.empty() ? gSelection.members.front() : picked;
    gDrag.startPos = WorldPositionOf(reference);
    view->CaptureMouse(1, kCursorCopy);
    gDrag.copyCursorShown = 1;
    gCurrentMode.onMouseMove = &CopyStep;
    gCurrentMode.onButtonUp = &CopyEnd;
    gCurrentMode.onKey = &CopyCancelKey;
    gCurrentMode.prePress = &CopyCancel;
}

// --- The multiple selection.

void GroupMoveStep(CZIVView* view) {
    if (!gDrag.grabbed || !MouseMoved()) return;
    CVec3 w;
    if (!CurrentWorldPoint(view, w)) return;
    const CVec3 p = DraggedPosition(w);
    if (p == WorldPositionOf(gDrag.grabbed)) return;
    CVec3 d;
    d.SetDiff(p, gDrag.startPos);
    for (const SelectionEntry& entry : gDrag.selectionTable) {
        CVec3 to;
        MoveObjectTo(entry.object, to.SetSum(entry.startPos, d));
    }
    RedrawAllViews();
    theDocument->RefreshPropertiesWindow();
    theDocument->SetModifiedFlag(1);
    gViewInput.followFlag = 1;
    ShowMoveStatus(p, d.Length());
}

void GroupMoveEnd(CZIVView* view) {
    ToolMode_Reset();
    if (gDrag.grabbed) {
        CVec3 grabPoint;
        view->PlaceCursorAt(grabPoint.SetSum(WorldPositionOf(gDrag.grabbed), gDrag.grabOffset));
    }
    if (gViewInput.moveCount > 0)
        CommitUndoStep();
    else
        DiscardUndoStep();
    gDrag.selectionTable.clear();
    gDrag.grabbed = nullptr;
    gCurrentMode.param = 0;
    RedrawAllViews();
}

void GroupMoveStart(CZIVView* view) {
    if (!BeginGroupDrag(view)) return;
    int recorded = 0;
    for (CLevelObj* member : gSelection.members) {
        if (!member || !member->CanEdit(kEditMove)) continue;
        SelectionEntry entry;
        entry.object = member;
        entry.startPos = WorldPositionOf(member);
        gDrag.selectionTable.push_back(entry);
        RecordUndo(member, nullptr, recorded++ == 0 ? 1 : 0, kEditMove);
    }
    gDrag.insertArmed = 1;
    gCurrentMode.onMouseMove = &GroupMoveStep;
    gCurrentMode.onButtonUp = &GroupMoveEnd;
    view->HideCursor();
    view->EnableCursorWrap();
}

void MovePress(CZIVView* view) {
    if (gCurrentMode.prePress) gCurrentMode.prePress(view);
    const bool plainDrag = gStartupOptions.plainDragSwitch != 0;
    if (plainDrag) {
        gCurrentMode.param = 0;
        gCurrentMode.onKey = &InsertDuringMove;
    }
    if (!PickAtPress(view, &MoveFirstMove, &GroupMoveStart)) return;
    if (plainDrag) {
        gCurrentMode.param = 1;
        gDrag.insertArmed = 1;
    } else {
        // The Ctrl copy takes the place of the copy drag: the right button pans.
        gCurrentMode.rightDragStart[0] = gCurrentMode.rightDragStart[1] = &NavMode_BeginMoveEye;
    }
}

ToolMode MoveRecord() {
    return MakeObjectEditMode(kCommandMove, "Move", &MovePress, &CopyDragStart);
}

}  // namespace

ToolMode gMoveMode = MoveRecord();

void ResetMoveModeRecord() {
    gMoveMode = MoveRecord();
}
