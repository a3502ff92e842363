/*
 * The perspective view keeps an eye, a look-at point and an up vector together with Euler angles
 * in degrees. Pan, Walk, Orbit, TurnHead, Zoom and MoveTo change them and end in CommitCamera,
 * which copies the camera into gViews, hands it to the renderer and redraws. SetCamera and LookAt
 * take a camera from outside and rebuild the angles from it through AnglesFromView. LookAt also
 * rebuilds the up vector from those angles. ScreenToWorld meets the renderer's unprojected ray
 * with the plane through the look-at point facing the eye.
 */
#include "editor/ui/views/view_3d.h"

#include <cmath>
#include <cstdio>

#include "editor/document/settings/settings_store.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "level/math/angles.h"
#include "level/math/plane.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"

namespace {

// Degrees per radian (180 / pi).
constexpr float kRadiansToDegrees = 57.29578f;

// Every component of eye - target strictly between -1 and 1.
bool TooClose(const CVec3& eye, const CVec3& target) {
    // Example: an eye at (0.5, 0, 0) with the look-at point at the origin counts as too close; an
    // eye at (1, 0, 0) does not.
    return std::fabs(eye.x - target.x) < 1.0f && std::fabs(eye.y - target.y) < 1.0f &&
           std::fabs(eye.z - target.z) < 1.0f;
}

float Fold(float degrees) {
    // fmod keeps the sign of its first operand, so -30 becomes 330 after the correction; 725
    // becomes 5.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
}

// v is taken by value, so the caller's vector is not changed.
CVec3 Scaled(CVec3 v, float s) {
    return v.Scale(s);
}

}  // namespace

CZIVView_3d::CZIVView_3d(QWidget* parent) : CZIVViewWidget(kView3D, parent) {
    std::snprintf(caption, sizeof caption, "%s", "3D View");
    eye = CVec3(250.0f, -250.0f, 250.0f);
    target = CVec3();
    up = CVec3(0.0f, 0.0f, 1.0f);
    eyeOffset = CVec3();
    ApplyRenderSettings();
    // Published at once, so the 2-D views' camera marker starts at this camera.
    gViews.cameraEye = eye;
    gViews.cameraTarget = target;
    gViews.cameraUp = up;
}

CZIVView_3d::~CZIVView_3d() {
    // Textures are given back only with a loaded level and an object of this view's own; the count
    // of 1 or less includes this view. Exceptions are swallowed because a destructor must not
    // throw.
    if (theDocument && gLevelState.root && HasOwnRenderer() && CountViews3D() <= 1) {
        try {
            ReleaseRendererTextures(renderer);
        } catch (...) {
        }
    }
}

void CZIVView_3d::OnInitialUpdate() {
    SizeRenderer();
    if (!AttachRenderer()) return;
    if (ViewState* state = gSettings.viewState.FindViewState(kView3D, number)) {
        // The saved camera goes through SetCamera's checks; a rejected one leaves the
        // constructor's default.
        SetCamera(state->target, state->eye, state->up, 1);
        if (state->viewDepth != 0.0f)
            WithRenderer([state](IViewRenderer& r) { state->viewDepth = r.SetViewDepth(state->viewDepth); });
    }
    SetRendererGrid();
    WithRenderer([this](IViewRenderer& r) { r.SetCamera(eye, target, up); });
    CZIVViewWidget::OnInitialUpdate();
}

void CZIVView_3d::ApplyRenderSettings() {
    const CRenderPrefs& p = theSettings.render;
    // Exactly one base style is chosen, in the order wire, fill, textured; with none of them set,
    // wireframe is used.
    uint32_t flags = p.wire3D       ? kRenderWireframe
                     : p.fill3D     ? kRenderFlat
                     : p.textured3D ? kRenderTextured
                                    : kRenderWireframe;
    if (p.flatShade3D) flags |= kRenderFlat;
    if (p.gouraud3D) flags |= kRenderSmooth;
    if (p.fastTexture3D) flags |= kRenderFastTextures;
    // kRender3D is always added to the flags.
    renderFlags = flags | kRender3D;
    // The constructor calls this before a window exists, so the refresh waits for a window.
    if (HasWindow()) Refresh();
}

void CZIVView_3d::MoveTo(const CVec3& point, int) {
    CVec3 delta;
    // Eye and look-at point are shifted together, so the view's direction and distance stay the
    // same; the redraw argument is ignored.
    delta.SetDiff(point, target);
    eye.Add(delta);
    target.Add(delta);
    CommitCamera();
}

void CZIVView_3d::Move(const CVec3& delta) {
    eye.Add(delta);
    target.Add(delta);
    CommitCamera();
    // The linked views follow only while the lock switch is on.
    if (gViewSwitches.lock3DView) SyncLinkedViews(target);
}

void CZIVView_3d::Pan(InputPoint point, InputPoint previous, int) {
    // Example: the mouse moves 10 pixels right and 4 down, giving local (15, 0, -6), which is then
    // rotated by the view angles.
    Move(RotateByViewAngles(
        angles, CVec3(float(point.x - previous.x) * 1.5f, 0.0f, -float(point.y - previous.y) * 1.5f)));
}

void CZIVView_3d::Walk(InputPoint point, InputPoint previous) {
    // Vertical mouse movement becomes local y (along the view), so dragging upwards moves forward.
    Move(RotateByViewAngles(
        angles, CVec3(float(point.x - previous.x) * 1.5f, -float(point.y - previous.y) * 1.5f, 0.0f)));
}

void CZIVView_3d::Turn() {
    const InputPoint current = gViewInput.currentPoint, previous = gViewInput.previousPoint;
    // Vertical movement changes pitch and horizontal movement changes yaw.
    angles.x += float(current.y - previous.y);
    angles.z += float(current.x - previous.x);
    if (angles.x < -90.0f) angles.x = -90.0f;
    if (angles.x > 90.0f) angles.x = 90.0f;
    // Yaw is taken back by only one turn, so it stays within -360..360 while each step is under
    // 360.
    if (angles.z >= 360.0f)
        angles.z -= 360.0f;
    else if (angles.z <= -360.0f)
        angles.z += 360.0f;
}

void CZIVView_3d::Orbit() {
    Turn();
    CVec3 line;
    // The distance is kept: the eye is put back at the same distance along the rotated -y axis.
    const float d = line.SetDiff(eye, target).Length();
    eye.SetSum(target, RotateByViewAngles(angles, CVec3(0.0f, -d, 0.0f)));
    up = RotateByViewAngles(angles, CVec3(0.0f, 0.0f, 1.0f));
    CommitCamera();
}

void CZIVView_3d::TurnHead() {
    Turn();
    CVec3 line;
    const float d = line.SetDiff(target, eye).Length();
    // The look-at point is put back in front of the eye at the old distance.
    target.SetSum(eye, RotateByViewAngles(angles, CVec3(0.0f, d, 0.0f)));
    up = RotateByViewAngles(angles, CVec3(0.0f, 0.0f, 1.0f));
    CommitCamera();
}

void CZIVView_3d::Zoom(InputPoint point, InputPoint previous) {
    CVec3 line;
    line.SetDiff(eye, target);
    // Example: a distance of 100 and a movement of 5 pixels down give 120; 30 pixels up give -20,
    // which is rejected.
    const float distance = line.Length() + float(point.y - previous.y) * 4.0f;
    // Written as !(>=) so that NaN is rejected as well.
    if (!(distance >= 1.0f)) return;
    line.Normalize();
    eye.SetSum(target, Scaled(line, distance));
    CommitCamera();
}

void CZIVView_3d::AnglesFromView(const CVec3& upVector) {
    CVec3 radians;
    EulerFromDirection(radians, eye, target, upVector);
    angles = CVec3(Fold(radians.x * kRadiansToDegrees), Fold(radians.y * kRadiansToDegrees),
                   Fold(radians.z * kRadiansToDegrees));
    // A pitch above 180 is taken as negative: 350 becomes -10.
    if (angles.x > 180.0f) angles.x -= 360.0f;
}

void CZIVView_3d::SetCamera(const CVec3& newTarget, const CVec3& newEye, const CVec3& newUp, int commit) {
    // A rejected camera leaves the whole state unchanged.
    if (TooClose(newEye, newTarget)) return;
    CVec3 line;
    line.SetDiff(newEye, newTarget);
    // The given up vector is kept only when it is non-zero and nearly perpendicular to the view
    // line; otherwise LookAt rebuilds it.
    if (std::fabs(line.Dot(newUp)) < 0.001f && newUp.LengthSq() > 0.0f) {
        eye = newEye;
        target = newTarget;
        up = newUp;
        up.Normalize();
        AnglesFromView(up);
        // Without commit, or without a window, the camera is stored but neither published nor
        // given to the renderer.
        if (commit && HasWindow()) CommitCamera();
        return;
    }
    LookAt(newTarget, newEye);
}

void CZIVView_3d::LookAt(const CVec3& newTarget, const CVec3& newEye) {
    if (TooClose(newEye, newTarget)) return;
    eye = newEye;
    target = newTarget;
    // The angles are taken with the old up vector, then the up vector is rebuilt from them.
    AnglesFromView(up);
    up = RotateByViewAngles(angles, CVec3(0.0f, 0.0f, 1.0f));
    if (HasWindow()) CommitCamera();
}

void CZIVView_3d::CommitCamera() {
    // The camera is published before the redraw, so redrawn 2-D views show the new camera marker.
    gViews.cameraEye = eye;
    gViews.cameraTarget = target;
    gViews.cameraUp = up;
    WithRenderer([this](IViewRenderer& r) { r.SetCamera(eye, target, up); });
    if (gViews.cameraHandlesShown)
        RedrawAllViews();
    else
        Refresh();
}

int CZIVView_3d::ScreenToWorld(int x, int y, CVec3& out) {
    // When eye and look-at point are equal there is no plane normal.
    if (eye == target) return 0;
    CLine3 ray;
    float farDistance = 0.0f, nearDistance = 0.0f;
    int hit = 0;
    WithRenderer([&](IViewRenderer& r) { hit = r.Unproject(x, y, &ray, &farDistance, &nearDistance); });
    if (!hit) return 0;
    CVec3 normal;
    normal.SetDiff(eye, target);
    CPlane plane;
    plane.Set(normal, target);
    // 0 when IntersectLine fails, and then out is whatever IntersectLine left in it.
    return plane.IntersectLine(ray, out) ? 1 : 0;
}

int CZIVView_3d::ScreenToPlane(int x, int y, CVec3& out, const CVec3&) {
    // The reference is ignored: the result is always on the plane through the look-at point.
    return ScreenToWorld(x, y, out);
}
