// CZIVView's share of the view input that needs no window: picking objects
// and edit handles under the mouse, the selection rectangle's objects, the
// camera handles of the Move Camera mode and the tool mode remembered per
// view. The window side (mouse messages, cursor, capture, the context menu)
// is the view widget's.

#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_view.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/object_picking.h"
#include "level/editing/selection.h"
#include "level/objects/edit_handles.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/view_state.h"

namespace {

struct PickRay {
    CLine3 ray;
    float farDistance = 0.0f;
    float nearDistance = 0.0f;
};

// Every entry of the last pick list is still a child of the scope. The list
// holds plain pointers: an object deleted since the pick must not be handed
// out again, so the entries are compared with the scope's children by
// address only.
bool PickListIsCurrent() {
    const CGroupObj* scope = gLevelState.currentGroup;
    const std::vector<PickEntry>& list = gTreeState.pickList;
    if (!scope || list.empty()) return false;
    std::unordered_set<const CLevelObj*> children(scope->children.begin(), scope->children.end());
    for (const PickEntry& entry : list)
        if (!children.count(entry.object)) return false;
    return true;
}

bool CtrlHeld() {
    return (KeyCodeWithModifiers(0) & kKeyCtrl) != 0;
}

}  // namespace

void CZIVView::EnableCursorWrap() {
    if (!gViewInput.nudgeActive) cursorWrap = 1;
}

bool CZIVView::ContainsClientPoint(InputPoint point) const {
    return point.x >= 0 && point.y >= 0 && point.x < clientWidth && point.y < clientHeight;
}

// --- Picking.

CLevelObj* CZIVView::PickObject(int typeMask) {
    if (gViewInput.nudgeActive) return gViewInput.nudgeObject;
    const InputPoint p = gViewInput.currentPoint;
    InputPoint& last = gViewInput.lastPickPoint;
    // A click near the last one cycles through the objects found there.
    if (std::abs(p.x - last.x) < 3 && std::abs(p.y - last.y) < 3 && PickListIsCurrent())
        return NextPicked(typeMask);
    last = p;
    PickRay r;
    int hit = 0;
    WithRenderer([&](IViewRenderer& renderer) {
        hit = renderer.Unproject(p.x, p.y, &r.ray, &r.farDistance, &r.nearDistance);
    });
    if (!hit) {
        gTreeState.pickList.clear();
        return nullptr;
    }
    const CLevelObj* current = gLevelState.currentObject;
    gViewInput.pickType = current ? current->type : 0;
    if (!BuildPickList(r.ray, r.nearDistance, r.farDistance)) return nullptr;
    return NextPicked(typeMask);
}

CLevelObj* CZIVView::NextPicked(int typeMask) {
    const std::vector<PickEntry>& list = gTreeState.pickList;
    const int count = int(list.size());
    if (count == 0) return nullptr;
    const CLevelObj* current = gLevelState.currentObject;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (list[size_t(i)].object == current) {
            n = i + 1;
            break;
        }
    }
    const uint32_t pickType = gViewInput.pickType;
    if (gViewInput.pickSameType && pickType) {
        for (int i = n; i < count; ++i)
            if (list[size_t(i)].object->type == pickType) return list[size_t(i)].object;
        for (int i = 0; i < n && i < count; ++i) {
            CLevelObj* o = list[size_t(i)].object;
            if (o != current && o->type == pickType) return o;
        }
    }
    if (typeMask == -1) return list[size_t(n < count ? n : 0)].object;
    const uint32_t mask = uint32_t(typeMask);
    for (int i = n; i < count; ++i)
        if ((list[size_t(i)].object->type & mask) == mask) return list[size_t(i)].object;
    for (int i = 0; i < n && i < count; ++i)
        if ((list[size_t(i)].object->type & mask) == mask) return list[size_t(i)].object;
    return nullptr;
}

CLevelObj* CZIVView::PickSelected() {
    if (gViewInput.nudgeActive) return gViewInput.nudgeObject;
    if (!theDocument) return nullptr;
    const InputPoint p = gViewInput.currentPoint;
    PickRay r;
    int hit = 0;
    WithRenderer([&](IViewRenderer& renderer) {
        hit = renderer.Unproject(p.x, p.y, &r.ray, &r.farDistance, &r.nearDistance);
    });
    if (!hit) return nullptr;
    if (gLevelState.multipleSelection && !gSelection.members.empty()) {
        for (CLevelObj* member : gSelection.members)
            if (PickTestObject(member, r.ray, r.nearDistance, r.farDistance)) return member;
        return nullptr;
    }
    CLevelObj* current = gLevelState.currentObject;
    if (current && PickTestObject(current, r.ray, r.nearDistance, r.farDistance)) return current;
    return nullptr;
}

CLevelObj* CZIVView::PickAndSelect(int allowToggle, int typeMask) {
    if (!theDocument) return nullptr;
    CLevelObj* object = PickObject(typeMask);
    if (allowToggle && CtrlHeld()) return theDocument->ToggleSelect(object);
    return theDocument->Select(object);
}

// --- Edit handles.

void CZIVView::ProjectEditHandles() {
    WithRenderer([this](IViewRenderer& r) { ProjectEditHandlesWith(r); });
}

void CZIVView::ProjectEditHandlesWith(IViewRenderer& r) {
    CEditHandles* handles = gLevelState.editHandles;
    if (!handles || !handles->object) return;
    const CMat4& world = handles->object->worldMatrix;
    for (EditHandle& h : handles->handles) {
        CVec3 w;
        world.TransformPointTo(w, h.position);
        int x = -1, y = -1;
        const int on = r.Project(w, &x, &y);
        h.screenX = on ? x : -1;
        h.screenY = on ? y : -1;
    }
}

EditHandle* CZIVView::PickEditHandle() {
    CEditHandles* handles = gLevelState.editHandles;
    if (!gTreeState.handlesShown || !handles) return nullptr;
    const int before = handles->picked;
    const InputPoint p = gViewInput.currentPoint;
    const int found = handles->Pick(p.x, p.y);
    if (handles->picked != before) RedrawAllViews();
    if (!found || handles->picked < 0 || size_t(handles->picked) >= handles->handles.size()) return nullptr;
    return &handles->handles[size_t(handles->picked)];
}

EditHandle* CZIVView::PickEditHandleAtCursor() {
    CEditHandles* handles = gLevelState.editHandles;
    if (!gTreeState.handlesShown || !handles || !theDocument) return nullptr;
    const InputPoint p = gViewInput.currentPoint;
    if (!handles->IsPicked(p.x, p.y)) return nullptr;
    return &handles->handles[size_t(handles->picked)];
}

// --- The selection rectangle.

int CZIVView::SelectInRubberBand(int typeMask) {
    if (!rubberShown || !theDocument || !gLevelState.root) return 0;
    const int left = rubberBand[0], top = rubberBand[1], right = rubberBand[2], bottom = rubberBand[3];
    const InputPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    CVec3 nearPoint[4], farPoint[4];
    for (int i = 0; i < 4; ++i) {
        PickRay r;
        int hit = 0;
        WithRenderer([&](IViewRenderer& renderer) {
            hit = renderer.Unproject(corners[i].x, corners[i].y, &r.ray, &r.farDistance, &r.nearDistance);
        });
        if (!hit) return 0;
        CVec3 step = r.ray.direction;
        nearPoint[i].SetSum(r.ray.point, step.Scale(r.nearDistance));
        farPoint[i] = r.ray.point;
        if (r.farDistance != 0.0f) {
            step = r.ray.direction;
            farPoint[i].Add(step.Scale(r.farDistance));
        }
    }
    // Each side holds two corner rays. It is laid through both far points
    // and one near point: in the 3-D view the near corners lie within a
    // fraction of a unit of each other, too close to the far points' line
    // to give a plane.
    CPlane planes[6];
    for (int i = 0; i < 4; ++i)
        if (!planes[i].FromPointsChecked(farPoint[i], farPoint[(i + 1) % 4], nearPoint[i])) return 1;
    if (!planes[4].FromPointsChecked(nearPoint[0], nearPoint[1], nearPoint[2])) return 1;
    if (!planes[5].FromPointsChecked(farPoint[0], farPoint[2], farPoint[1])) return 1;
    // The level model counts the side a plane's normal faces as inside; each
    // plane is turned to face the middle of the box, whichever way the
    // renderer's screen runs.
    CVec3 middle;
    for (int i = 0; i < 4; ++i) middle.Add(nearPoint[i]).Add(farPoint[i]);
    middle.Scale(0.125f);
    for (CPlane& plane : planes) {
        CVec3 toMiddle;
        toMiddle.SetDiff(middle, plane.point);
        if (toMiddle.Dot(plane.normal) < 0.0f) {
            plane.normal.Scale(-1.0f);
            plane.d = -plane.d;
        }
    }
    std::vector<CLevelObj*> found;
    SelectInFrustum(planes, found, typeMask);
    if (!found.empty())
        theDocument->SelectObjects(found);
    else
        theDocument->ClearSelection();
    return 1;
}

// --- Camera handles.

void ShowCameraHandles() {
    gViews.cameraHandlesShown = 1;
    gViewInput.cameraHandle = -1;
}

void HideCameraHandles() {
    gViews.cameraHandlesShown = 0;
    gViewInput.cameraHandle = -1;
}

int CZIVView::HitCameraHandle() {
    gViewInput.cameraHandle = -1;
    if (!(kind & 7)) return 0;
    const InputPoint p = gViewInput.currentPoint;
    const CVec3* handles[2] = {&gViews.cameraTarget, &gViews.cameraEye};
    for (int i = 0; i < 2; ++i) {
        int x = 0, y = 0, on = 0;
        WithRenderer([&](IViewRenderer& r) { on = r.Project(*handles[i], &x, &y); });
        if (on && std::abs(x - p.x) <= 8 && std::abs(y - p.y) <= 8) {
            gViewInput.cameraHandle = i;
            return 1;
        }
    }
    return 0;
}

void CZIVView::ReleaseCameraHandle() {
    gViewInput.cameraHandle = -1;
}

int CZIVView::DragCameraHandle() {
    const int handle = gViewInput.cameraHandle;
    if (handle < 0) return -1;
    CVec3& point = handle == 0 ? gViews.cameraTarget : gViews.cameraEye;
    CVec3 moved;
    const InputPoint p = gViewInput.currentPoint;
    if (!ScreenToPlane(p.x, p.y, moved, point)) return handle;
    point = moved.Round();
    if (CZIVView* view3D = FindView3D()) {
        view3D->LookAt(gViews.cameraTarget, gViews.cameraEye);
        // A camera the view refused (eye on the look-at point) stays as it was.
        gViews.cameraEye = view3D->eye;
        gViews.cameraTarget = view3D->target;
    } else {
        RedrawAllViews();
    }
    return handle;
}

// --- The navigation drags' steps.

void CZIVView::PanByMouse() {
    Pan(gViewInput.currentPoint, gViewInput.previousPoint, 1);
}

void CZIVView::ZoomByMouse() {
    Zoom(gViewInput.currentPoint, gViewInput.previousPoint);
}

void CZIVView::WalkByMouse() {
    Walk(gViewInput.currentPoint, gViewInput.previousPoint);
}

// --- The mode remembered per view.

void AttachToolModeToView(ToolMode* mode) {
    CZIVView* view = gViews.activeView;
    if (!view || !mode) return;
    if (mode->command == kCommandWalkThru || mode->command == kCommandMoveCamera) return;
    view->attachedMode = mode;
}

void DetachToolModesFromViews() {
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        view->attachedMode = nullptr;
    }
}

void CZIVView::RestoreAttachedMode() {
    ToolMode* mode = attachedMode;
    if (!mode || !mode->command || mode->command == gCurrentMode.command) return;
    if (gCurrentMode.command == kCommandMoveCamera || gCurrentMode.command == kCommandWalkThru) return;
    SetToolMode(mode, 1);
}
