// Vertex, Edge and Face Move: the selected object's vertices, edge
// midpoints or face centres are dragged by their edit handles. A result
// that is no longer a valid shape (a concave block) is reported with "Ok"
// (put it back) and "Ignore" (keep it; the object is checked again when it
// is left); a path's nodes are inserted and deleted with Insert and Delete
// while a handle is held. One undo step per valid drag.

#include <cstdint>

#include "editor/document/commands/editor_command.h"
#include "editor/document/commands/key_dispatch.h"
#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/mode_records.h"
#include "editor/document/modes/nav_modes.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_view.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/undo_stack.h"
#include "level/editing/working_copy.h"
#include "level/objects/edit_handle_display.h"
#include "level/objects/edit_handles.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"

namespace {

constexpr intptr_t kAskSuppressed = 0x4000000;
constexpr intptr_t kGeometryInvalid = 0x8000000;
constexpr int kInsertKey = 0x2D;
constexpr int kDeleteKey = 0x2E;

int Operation() {
    return int(gCurrentMode.param & 0xFFFF);
}

bool HandlesActive() {
    return gTreeState.handlesShown && gLevelState.editHandles;
}

const EditHandle* PickedHandle() {
    CEditHandles* handles = gLevelState.editHandles;
    if (!handles || handles->picked < 0 || size_t(handles->picked) >= handles->handles.size()) return nullptr;
    return &handles->handles[size_t(handles->picked)];
}

CVec3 HandleWorldPosition(const CLevelObj* object, const EditHandle& handle) {
    CVec3 w;
    object->worldMatrix.TransformPointTo(w, handle.position);
    return w;
}

// The operation's phase with the handle: step 0 moves, 1 ends, 2 begins.
int RunPhase(CLevelObj* object, const EditHandle& handle, const CVec3& point, int step) {
    switch (Operation()) {
        case kEditVertexMove:
            return theDocument->MoveVertexPhase(object, handle.index, point, step);
        case kEditEdgeMove:
            return theDocument->MoveEdgePhase(object, handle.index, handle.secondIndex, point, step);
        case kEditFaceMove:
            return theDocument->MoveFacePhase(object, handle.index, point, step);
        default:
            return 0;
    }
}

int AskAboutGeometry(int messageId) {
    if (!ToolModeHooks.buttonMessageBox) return 0;
    return ToolModeHooks.buttonMessageBox(LoadResString(messageId), kStrOk, kStrIgnore, 0);
}

void HandleEnd(CZIVView* view);

void HandleStep(CZIVView* view) {
    gDrag.heldNotMoved = 0;
    const EditHandle* handle = PickedHandle();
    if (!handle || !gDrag.grabbed) {
        HandleEnd(view);
        return;
    }
    if (!MouseMoved()) return;
    CVec3 w;
    if (!CurrentWorldPoint(view, w)) return;
    const CVec3 p = DraggedPosition(w);
    gViewInput.followFlag = 1;
    if (RunPhase(gDrag.grabbed, *handle, p, 0)) gLevelState.editHandles->Refresh();
    RedrawAllViews();
    CVec3 way;
    ShowMoveStatus(p, way.SetDiff(p, gDrag.startPos).Length());
}

// The release: a moved handle's result is checked; valid results end the
// operation (the undo step is committed), invalid ones are put back or
// kept as the user chooses.
void HandleEnd(CZIVView* view) {
    ToolMode_Reset();
    CLevelObj* object = gDrag.grabbed;
    const EditHandle* handle = PickedHandle();
    if (!handle || !object || !theDocument) {
        gDrag.grabbed = nullptr;
        return;
    }
    const CVec3 now = HandleWorldPosition(object, *handle);
    view->PlaceCursorAt(now);
    if (now != gDrag.startPos) {
        int messageId = 0;
        bool valid = object->CheckGeometry(&messageId) != 0;
        bool keepInvalid = false;
        if (!valid) {
            if (messageId && !(gCurrentMode.param & kAskSuppressed)) {
                const int answer = AskAboutGeometry(messageId);
                if (answer == kStrIgnore) {
                    keepInvalid = true;
                } else {
                    // "Ok" puts the shape back as it was before the press;
                    // Escape does too, and ends the operation. A drag put
                    // back changed nothing: its step, left open, would only
                    // push a real one out of the list or ride along with
                    // the next edit.
                    ResolveEditedObject(object);
                    DiscardUndoStep();
                    valid = answer != kStrOk;
                }
            } else {
                keepInvalid = true;
            }
        }
        if (valid) {
            gCurrentMode.param &= ~kGeometryInvalid;
            ClearPendingDeselect();
            RunPhase(object, *handle, now, 1);
        } else if (keepInvalid) {
            if (gTreeState.pendingObject != object)
                SetPendingDeselect(object, 1, 1, gLastMode ? gLastMode->name : nullptr);
            gCurrentMode.param |= kAskSuppressed | kGeometryInvalid;
        }
        ShowEditHandles(1, Operation());
    }
    theDocument->ShowSelectionStatus(object, 1);
    gDrag.grabbed = nullptr;
}

void HandlePress(CZIVView* view) {
    gDrag.grabbed = nullptr;
    const int32_t command = gCurrentMode.command;
    if (!theDocument || !HandlesActive() || command < kCommandVertexMove || command > kCommandFaceMove)
        return;
    if (!PressWorldPoint(view, gDrag.pressWorld)) return;
    CEditHandles* handles = gLevelState.editHandles;
    const EditHandle* handle = view->PickEditHandleAtCursor();
    if (!handle) handle = view->PickEditHandle();
    if (!handle) {
        // A press on another object of the same kind moves the handles there.
        CLevelObj* other = handles->object ? view->PickObject(int(handles->object->type)) : nullptr;
        if (other && other != handles->object) {
            theDocument->Select(other);
            ExecuteCommand(command);
        }
        return;
    }
    CLevelObj* object = handles->object;
    if (!object) return;
    const int operation = Operation();
    if (operation < kEditVertexMove || operation > kEditFaceMove) return;
    gDrag.grabbed = object;
    BeginObjectEdit(object);
    gDrag.startPos = HandleWorldPosition(object, *handle);
    RunPhase(object, *handle, gDrag.startPos, 2);
    gDrag.heldNotMoved = 1;
    gCurrentMode.onMouseMove = &HandleStep;
    gCurrentMode.onButtonUp = &HandleEnd;
    view->HideCursor();
    view->EnableCursorWrap();
}

// Insert and Delete while a path's node is held.
int PathNodeKeys(ToolMode* mode, CZIVView* view, int key, int release, int repeat) {
    if (release || (repeat && !gDrag.heldNotMoved)) return 1;
    if (!HandlesActive() || !gDrag.grabbed || gDrag.grabbed != gLevelState.editHandles->object) return 1;
    if (!theDocument) return 1;
    if (key == kInsertKey || (gDrag.heldNotMoved && (key & kKeyCtrl))) {
        theDocument->InsertPathNode(gDrag.grabbed, gDrag.startPos);
    } else if (key == kDeleteKey) {
        theDocument->DeletePathNode(gDrag.grabbed, gDrag.startPos);
        if (mode->onButtonUp) mode->onButtonUp(view);
    }
    gDrag.heldNotMoved = 0;
    RedrawAllViews();
    theDocument->ShowMultiSelectionStatus(1);
    if (!HandlesActive()) {
        if (mode->onButtonUp) mode->onButtonUp(view);
        return 0;
    }
    return 1;
}

int HandlesOn(ToolMode* mode) {
    if (!theDocument) return 0;
    ShowEditHandles(1, int(mode->param & 0xFFFF));
    const CEditHandles* handles = gLevelState.editHandles;
    return gTreeState.handlesShown && handles && handles->count > 0 ? 1 : 0;
}

int HandlesOff(ToolMode* mode) {
    if (theDocument) ShowEditHandles(0, int(mode->param & 0xFFFF));
    return 1;
}

ToolMode VertexEditRecord() {
    ToolMode mode = MakeEmptyToolMode(kCommandVertexMove, "Vertex Move");
    mode.param = kEditVertexMove;
    mode.onLeftDown = &HandlePress;
    mode.onRightDown = &ToolMode_RightDown;
    mode.rightDragStart[0] = &NavMode_BeginMoveEye;
    mode.rightDragStart[1] = &NavMode_BeginRotate;
    for (int i = 0; i < 2; ++i) {
        mode.leftClick[i] = &ToolMode_ResetClick;
        mode.rightClick[i] = &ToolMode_ContextMenuClick;
    }
    mode.enterCheck = &HandlesOn;
    mode.leaveCheck = &HandlesOff;
    mode.onKey = &PathNodeKeys;
    return mode;
}

}  // namespace

ToolMode gVertexEditMode = VertexEditRecord();

void InstallVertexEditMode(int32_t command, const char* name, int operation) {
    gVertexEditMode.command = command;
    SetToolModeName(gVertexEditMode, name);
    gVertexEditMode.param = operation;
    SetToolMode(&gVertexEditMode, 1);
}

void ResetVertexEditModeRecord() {
    gVertexEditMode = VertexEditRecord();
}
