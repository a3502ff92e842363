/*
 * Implements the base editing view: its life in the view table, its renderer object, guarded
 * drawing, window events and the camera posted from other threads. The constructor takes the
 * kind's shared default renderer, opens the message window and registers, and the destructor saves
 * the camera under (kind, number). SetUpRenderer sizes the object, attaches it, sends zoom, grid
 * and camera, and then tells the document. Every plug-in call goes through WithRenderer or its own
 * try block, so an exception ends in RendererFailed and DropRenderer. PostCamera may be called
 * from any thread; the camera is applied only when the view's own thread handles 0x8005.
 */
#include "editor/document/ziv_view.h"

#include <cmath>
#include <cstdio>

#include "editor/document/frame_hooks.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/renderer_caps.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/editing/snapping.h"
#include "level/services/editor_services.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"
#include "platform/ui/posted_message.h"

namespace {

// Pi / 180, as a float.
constexpr float kDegreesToRadians = 0.017453292f;

// The following view's own kind picks the switch: 3-D followers obey lock3DView, all others obey
// lockViews.
bool Follows(const CZIVView& view) {
    return view.kind == kView3D ? gViewSwitches.lock3DView != 0 : gViewSwitches.lockViews != 0;
}

}  // namespace

CVec3 RotateByViewAngles(const CVec3& anglesDegrees, const CVec3& v) {
    CVec3 r = v;
    r.RotateX(anglesDegrees.x * kDegreesToRadians);
    r.RotateY(anglesDegrees.y * kDegreesToRadians);
    r.RotateZ(anglesDegrees.z * kDegreesToRadians);
    return r;
}

// --- Life.

CZIVView::CZIVView(int32_t viewKind) : kind(viewKind) {
    // The default renderer is shared, and ownsRenderer_ stays false, so neither the destructor nor
    // DropRenderer deletes it.
    renderer = DefaultRenderer();
    renderFlags = theSettings.render.gouraud2D ? kRenderWireframe | kRenderSmooth : kRenderWireframe;
    // Must exist before Register, which hands the table messages_->port().
    messages_ = std::make_unique<plat::MessageWindow>([this](const plat::Message& m) { OnMessage(m); });
    Register();
    // Computed after Register so that slot is set. Example: top views in slots 0 and 2 and this
    // one in slot 3 give 2 + 1 = 3.
    number = GetKindNumber();
}

CZIVView::~CZIVView() {
    // A walk-through or drag of this view ends before the view goes.
    ForgetViewInToolModes(this);
    // Only a registered view saves its state. The stored (kind, number) key lets a later view with
    // the same kind and number start from this camera.
    if (slot >= 0) {
        ViewState state;
        state.viewId = number;
        state.viewKind = kind;
        state.eye = eye;
        state.target = target;
        state.up = up;
        state.zoom = zoom;
        state.scrollX = float(scrollX);
        state.scrollY = float(scrollY);
        if (renderer) {
            try {
                // The object's answer is stored as the depth; if the plug-in throws, 0 is stored.
                state.viewDepth = renderer->ChangeViewDepth(0.0f);
            } catch (...) {
                state.viewDepth = 0.0f;
            }
        }
        gSettings.viewState.StoreViewState(kind, number, state);
    }
    Unregister();
    // Only an object made for this view is deleted. Exceptions are swallowed because a destructor
    // must not throw.
    if (HasOwnRenderer()) {
        try {
            delete renderer;
        } catch (...) {
        }
    }
    renderer = nullptr;
    ownsRenderer_ = false;
    // Globals that still point here are cleared so no caller is left holding a destroyed view.
    if (gViews.activeView == this) gViews.activeView = nullptr;
    if (gViews.drawnView == this) gViews.drawnView = nullptr;
    if (gViewInput.captureView == this) gViewInput.captureView = nullptr;
    messages_->close();
}

void CZIVView::Register() {
    // May give -1 when no slot of the kind is free; the view then stays unregistered.
    slot = TakeViewSlot(kind);
    RegisterViewInSlot(this, slot, messages_->port());
}

void CZIVView::Unregister() {
    UnregisterViewSlot(this, slot);
    slot = -1;
}

int CZIVView::GetKindNumber() const {
    int count = 0;
    // GetView returns the view at the cursor and moves next on; the walk ends on a null view or a
    // negative cursor. A registered view counts only views of its kind in lower slots. An
    // unregistered view counts every other view of its kind.
    for (int next = 0; next >= 0;) {
        const int at = next;
        CZIVView* view = GetView(at, &next);
        if (!view) break;
        const int found = view->slot;
        if (view == this || (slot >= 0 && found >= slot)) continue;
        if (view->kind == kind) ++count;
    }
    return count + 1;
}

IViewRenderer* CZIVView::DefaultRenderer() const {
    return kind == kView3D ? gViews.defaultRenderer3D : gViews.defaultRenderer2D;
}

const std::shared_ptr<plat::MessagePort>& CZIVView::Port() const {
    return messages_->port();
}

void CZIVView::SetFrameCaption(const char* text) {
    frameCaption_ = text ? text : "";
}

// --- The renderer object.

void CZIVView::RendererFailed() {
    // Cleared because an exception out of Refresh skips its own reset of refreshing, which would
    // otherwise block every later Refresh.
    drawing = 0;
    refreshing = 0;
    MessageBoxId(kStrCantInitByxObject);
    DropRenderer();
}

void CZIVView::DropRenderer() {
    // The fields are emptied before the callback and the delete, so anything re-entered from them
    // finds the view already without an object.
    IViewRenderer* old = renderer;
    const bool owned = ownsRenderer_;
    renderer = nullptr;
    ownsRenderer_ = false;
    if (!old) return;
    try {
        OnViewRendererRemoved(this, old);
    } catch (...) {
    }
    if (owned) {
        try {
            delete old;
        } catch (...) {
        }
    }
}

int CZIVView::AttachRenderer() {
    if (!renderer) return 0;
    IViewRenderer* previous = renderer;
    // CreateViewInstance may write a new object made for this view through &renderer. A pointer
    // that differs afterwards marks that object as owned.
    const int mode = kind == kView3D ? kRendererMode3D : kRendererMode2D;
    try {
        renderer->Attach(Surface());
        if (!renderer->CreateViewInstance(&renderer, mode)) {
            // The view's caption goes in place of "%1" in the message.
            MessageBoxId(kStrSetInstanceFailed, caption);
            return 0;
        }
    } catch (...) {
        // Puts back the given object in case the call had already written into renderer.
        renderer = previous;
        MessageBoxId(kStrCantInitByxObject);
        return 0;
    }
    if (renderer != previous) ownsRenderer_ = true;
    // A call that reports success but leaves no object falls back to the given one and reports
    // failure.
    if (!renderer) {
        renderer = previous;
        return 0;
    }
    // The view's object comes from the object it was given: that one's
    // library tells whether it keeps pictures.
    keepsScenes_ = (GetRendererCaps(previous) & kByxCapsKeptScene) != 0;
    // The new object has drawn nothing yet, so a kept picture cannot be reused.
    kept_.valid = false;
    initialized_ = true;
    return 1;
}

void CZIVView::SetRendererGrid() {
    CEditorPrefs& e = gSettings.editor;
    const int mode = kind == kView3D ? e.grid3DMode : e.grid2DMode;
    WithRenderer([&](IViewRenderer& r) { r.SetGrid(mode, &e.gridSize, &e.gridHi, &e.gridAutoSize, 15); });
}

void CZIVView::JoinOpenLevel() {
    const CZIVDoc* doc = ZivDocument();
    if (!doc || !doc->levelReady || !renderer) return;
    try {
        OnViewRendererInstalled(this, renderer);
    } catch (...) {
        RendererFailed();
    }
}

bool CZIVView::SetUpRenderer(float depth) {
    if (!renderer) return false;
    try {
        // Size and position come first so the object has the window's geometry when it attaches.
        renderer->Resize(clientWidth, clientHeight);
        renderer->Move(windowX, windowY);
    } catch (...) {
        RendererFailed();
        return false;
    }
    if (!AttachRenderer()) return false;
    WithRenderer([&](IViewRenderer& r) {
        r.SetZoom(zoom);
        // A depth of 0 leaves the object's own depth; InstallDefaultAfterCrash always passes 0.
        if (depth != 0.0f) r.SetViewDepth(depth);
    });
    SetRendererGrid();
    WithRenderer([&](IViewRenderer& r) { r.SetCamera(eye, target, up); });
    // Any WithRenderer step above may have dropped the object after an exception, so this is
    // checked before the document is told.
    if (!renderer) return false;
    try {
        OnViewRendererInstalled(this, renderer);
    } catch (...) {
        RendererFailed();
        return false;
    }
    return renderer != nullptr;
}

int CZIVView::ReplaceRenderer(IViewRenderer* object) {
    float depth = 0.0f;
    // The depth is carried over only from an object made for this view; that object is then
    // deleted.
    if (HasOwnRenderer()) {
        try {
            depth = renderer->ChangeViewDepth(0.0f);
        } catch (...) {
            depth = 0.0f;
        }
        DropRenderer();
    }
    // A shared object is only released and reported as removed, never deleted.
    if (renderer && !ownsRenderer_) {
        // The view held a shared object directly: it only lets go of it.
        IViewRenderer* shared = renderer;
        renderer = nullptr;
        try {
            OnViewRendererRemoved(this, shared);
        } catch (...) {
        }
    }
    renderer = object;
    ownsRenderer_ = false;
    if (!SetUpRenderer(depth)) return 0;
    // A crash handled during the first frame changes crashCount_. In that case the result is 0
    // even when SafeRefresh itself returned 1.
    const int crashes = crashCount_;
    return SafeRefresh() && crashCount_ == crashes ? 1 : 0;
}

void CZIVView::InstallDefaultAfterCrash() {
    // The shared default, not owned; a failed set-up is not reported.
    renderer = DefaultRenderer();
    ownsRenderer_ = false;
    SetUpRenderer(0.0f);
}

// --- Drawing.

void CZIVView::Present() {
    WithRenderer([](IViewRenderer& r) { r.Present(); });
    // Presenting the frame covered the rectangle, so the flag is cleared and the rectangle is
    // drawn again over the new frame.
    if (rubberShown) {
        rubberShown = 0;
        DrawRubberBand(1);
    }
}

void CZIVView::Refresh() {
    // Blocks re-entry while a redraw is already running.
    if (refreshing) return;
    refreshing = 1;
    Redraw();
    Present();
    refreshing = 0;
}

int CZIVView::SafeRefresh() {
    try {
        Refresh();
        return 1;
    } catch (...) {
        RendererFailed();
        return 0;
    }
}

// --- Window events.

void CZIVView::OnSize(int width, int height) {
    // Before initialization, only the size is kept; SetUpRenderer sends it when the object is
    // attached.
    if (initialized_) WithRenderer([&](IViewRenderer& r) { r.Resize(width, height); });
    clientWidth = width;
    clientHeight = height;
    Redraw();
}

void CZIVView::OnMove(int x, int y) {
    if (initialized_) WithRenderer([&](IViewRenderer& r) { r.Move(x, y); });
    windowX = x;
    windowY = y;
}

void CZIVView::OnActivateView(int activate) {
    if (activate) {
        gViews.activeView = this;
        ApplyAxisRestriction();
        ProjectEditHandles();
        FrameSetStatusPaneText(kViewStatusPane, caption);
        if (gSettings.general.attachActionToView) RestoreAttachedMode();
    } else if (gViews.activeView == this) {
        gViews.activeView = nullptr;
    }
    // Runs on activation and on deactivation alike.
    UpdateAllCommands();
    if (initialized_) WithRenderer([&](IViewRenderer& r) { r.Activate(activate); });
}

void CZIVView::OnMessage(const plat::Message& message) {
    HandleViewMessage(message.id);
}

int CZIVView::HandleViewMessage(unsigned message) {
    if (message != kMsgViewCommitCamera && message != kMsgViewRedraw && message != kMsgViewResizeRedraw)
        return 0;
    // messageBusy is shared by all views, so a message for any view that arrives during handling
    // is dropped but still counted as taken (1).
    if (gViews.messageBusy) return 1;
    gViews.messageBusy = 1;
    if (message == kMsgViewCommitCamera) {
        // A camera posted by another thread is taken here, on the view's own
        // thread, before it is committed.
        CVec3 postedEye, postedTarget, postedUp;
        bool pending = false;
        {
            std::lock_guard<std::mutex> lock(postedCamera_.mutex);
            pending = postedCamera_.pending;
            postedCamera_.pending = false;
            postedEye = postedCamera_.eye;
            postedTarget = postedCamera_.target;
            postedUp = postedCamera_.up;
        }
        // Arguments go in SetCamera's order: target, eye, up, no commit. With nothing pending,
        // CommitCamera still commits the current camera.
        if (pending) SetCamera(postedTarget, postedEye, postedUp, 0);
        CommitCamera();
    } else {
        // Only 0x8007 resizes, using the stored client size, before the redraw.
        if (message == kMsgViewResizeRedraw && initialized_)
            WithRenderer([&](IViewRenderer& r) { r.Resize(clientWidth, clientHeight); });
        Refresh();
    }
    gViews.messageBusy = 0;
    return 1;
}

// --- The camera from other threads.

void CZIVView::PostCamera(const CVec3& newTarget, const CVec3& newEye, const CVec3& newUp) {
    {
        // Two posts before the view handles either keep only the second camera. The second 0x8005
        // then finds nothing pending and only commits.
        std::lock_guard<std::mutex> lock(postedCamera_.mutex);
        postedCamera_.pending = true;
        postedCamera_.eye = newEye;
        postedCamera_.target = newTarget;
        postedCamera_.up = newUp;
    }
    plat::PostMessage(Port(), kMsgViewCommitCamera);
}

void CZIVView::PostedCamera(CVec3& outEye, CVec3& outTarget, CVec3& outUp) const {
    // Reads the box whether or not a camera is pending.
    std::lock_guard<std::mutex> lock(postedCamera_.mutex);
    outEye = postedCamera_.eye;
    outTarget = postedCamera_.target;
    outUp = postedCamera_.up;
}

void CZIVView::SeedPostedCamera() {
    std::lock_guard<std::mutex> lock(postedCamera_.mutex);
    // Not pending, so a later 0x8005 does not apply the seed as if it had been posted.
    postedCamera_.pending = false;
    postedCamera_.eye = eye;
    postedCamera_.target = target;
    postedCamera_.up = up;
}

// --- Camera.

void CZIVView::SetZoom(float newZoom, int redraw) {
    // Written as a negated range test so that NaN is rejected as well.
    if (!(newZoom >= kMinViewZoom && newZoom <= kMaxViewZoom)) return;
    zoom = newZoom;
    WithRenderer([&](IViewRenderer& r) { r.SetZoom(zoom); });
    if (redraw) Refresh();
}

void CZIVView::Zoom(InputPoint point, InputPoint previous) {
    // The step per pixel is zoom * zoom * 0.004. For example, zoom 2 with the mouse 10 pixels
    // lower gives 2 - 10 * 0.4 / 50 = 1.92.
    const float next = zoom - float(point.y - previous.y) * 0.4f / (100.0f / zoom);
    if (!(next >= kMinViewZoom && next <= kMaxViewZoom)) return;
    SetZoom(next, 1);
    // GetView moves the cursor on itself; the walk ends at a null view or a negative cursor.
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        if (view != this && view->number == number && Follows(*view)) view->SetZoom(next, 1);
    }
}

void CZIVView::SyncLinkedViews(const CVec3& point) {
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        if (view != this && view->number == number && Follows(*view)) view->MoveTo(point, 1);
    }
}

void CZIVView::ApplyRenderSettings() {
    renderFlags = theSettings.render.gouraud2D ? kRenderWireframe | kRenderSmooth : kRenderWireframe;
    // The zoom is sent again only once an object is attached.
    if (initialized_) WithRenderer([&](IViewRenderer& r) { r.SetZoom(zoom); });
    if (HasWindow()) Refresh();
}

int CZIVView::ApplyAxisRestriction() {
    // The base frees all three axes; kinds may restrict them.
    gAxisFreedom[0] = gAxisFreedom[1] = gAxisFreedom[2] = 1;
    return 1;
}

void CZIVView::MoveTo(const CVec3&, int) {}
void CZIVView::Pan(InputPoint, InputPoint, int) {}
void CZIVView::Walk(InputPoint, InputPoint) {}
void CZIVView::SetPosition2D(int32_t, int32_t, float, int, int, int) {}
void CZIVView::SetCamera(const CVec3&, const CVec3&, const CVec3&, int) {}
void CZIVView::LookAt(const CVec3&, const CVec3&) {}

int CZIVView::ScreenToPlane(int, int, CVec3&, const CVec3&) {
    return 0;
}

int CZIVView::ScreenToWorld(int, int, CVec3&) {
    return 0;
}

CVec3 CZIVView::GetViewOrigin() const {
    CVec3 origin;
    // eyeOffset is eye minus the look-at point, so for a 2-D kind this gives the look-at point.
    return origin.SetDiff(eye, eyeOffset);
}

CVec3 CZIVView::GetViewAngles() const {
    CVec3 direction, angles;
    // The direction runs from target to eye here, but from eye to target in GetViewMatrix.
    direction.SetDiff(eye, target);
    return angles.SetAnglesFromAxes(direction, up);
}

CMat4 CZIVView::GetViewMatrix() const {
    CVec3 direction, angles;
    direction.SetDiff(target, eye);
    angles.SetAnglesFromUnitAxes(direction, up);
    CMat4 m;
    // The inverse of placing the camera at the eye with these angles and unit scale maps world to
    // view.
    CMat4::InverseTransform(m, eye, angles, CVec3(1.0f, 1.0f, 1.0f));
    return m;
}

CMat4 CZIVView::GetCameraMatrix() const {
    CMat4 m = GetViewMatrix();
    m.Invert();
    return m;
}

int CZIVView::CursorToWorld(CVec3& out) {
    const InputPoint p = gViewInput.currentPoint;
    // (0, 0) counts as no mouse point at all.
    if (p.x == 0 && p.y == 0) return 0;
    return ScreenToWorld(p.x, p.y, out);
}

void CZIVView::DrawCameraMarker() {
    // Only the 2-D kinds (1, 2, 4) pass; the 3-D kind is 8.
    if (!(kind & 7) || !renderer) return;
    IViewRenderer& r = *renderer;
    r.SetWorldMatrix(CMat4());
    // Only the low byte of the palette index is used as the colour.
    r.SetColor(uint32_t(gSettings.colors.rows[kColorLookAtPoint].paletteIndex) & 0xFF);
    // Draws the shared 3-D camera from gViews, not this view's camera: look-at point, then the
    // eye-to-target line, then the eye.
    r.DrawPoint(gViews.cameraTarget, 4);
    r.SetColor(uint32_t(gSettings.colors.rows[kColorEyePoint].paletteIndex) & 0xFF);
    r.DrawLine(gViews.cameraEye, gViews.cameraTarget);
    r.DrawPoint(gViews.cameraEye, 6);
}
