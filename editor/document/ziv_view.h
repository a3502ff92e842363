#pragma once
// CZIVView, the common base of the four editing views, as the rest of the
// editor sees it: the view's camera, its place in the view table, its
// renderer object and the painting order of the level through that object.
// Nothing here knows the toolkit. The window side (the pixel surface, the
// frame caption, key and mouse messages) is the view widget's
// (editor/ui/views/view_widget.h), which implements the window operations
// below; the kinds (top, side, front, 3-D) fill in the camera operations.
//
// A view registers itself in the view table when it is constructed and
// stores its camera under (kind, number) when it is destroyed, so a view of
// the same kind and number opened later starts where it was left.
//
// Other threads reach a view only through its message port: 0x8005 commits
// the camera, 0x8006 redraws, 0x8007 resizes the renderer and redraws.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/document/modes/view_input.h"
#include "editor/document/scene_key.h"
#include "level/math/matrix.h"
#include "level/math/vec.h"
#include "level/objects/view_renderer.h"

namespace plat {
class MessagePort;
class MessageWindow;
struct Message;
}  // namespace plat

struct EditHandle;
class CLevelObj;
struct ToolMode;

// The views' private messages.
inline constexpr unsigned kMsgViewCommitCamera = 0x8005;
inline constexpr unsigned kMsgViewRedraw = 0x8006;
inline constexpr unsigned kMsgViewResizeRedraw = 0x8007;

// The status-bar pane that shows the view's caption and the cursor position.
inline constexpr int kViewStatusPane = 32935;

// The cursors a view shows while it holds the mouse.
inline constexpr int kCursorArrow = 0;
inline constexpr int kCursorCopy = 182;

// The range of the 2-D scale factor.
inline constexpr float kMinViewZoom = 0.005f;
inline constexpr float kMaxViewZoom = 10.0f;

class CZIVView {
public:
    static constexpr int kCaptionSize = 32;

    // Takes the kind's default renderer and registers in the view table's
    // pending slot (a slot that is out of range or taken is replaced by a
    // free one of the kind; with none free the view stays unregistered).
    explicit CZIVView(int32_t kind);
    // Stores the view state, leaves the table, deletes an object of its own.
    virtual ~CZIVView();
    CZIVView(const CZIVView&) = delete;
    CZIVView& operator=(const CZIVView&) = delete;

    // --- Fields.
    int32_t kind = 0;    // 1 top, 2 side, 4 front, 8 3-D
    int32_t number = 0;  // 1-based among the registered views of the kind
    CVec3 eyeOffset;     // eye - look-at point of the 2-D kinds
    CVec3 eye;
    CVec3 target;
    CVec3 up;
    float zoom = 1.0f;    // 2-D scale, kMinViewZoom..kMaxViewZoom
    int32_t scrollX = 0;  // 2-D centre: world coordinates truncated, scrollY negated
    int32_t scrollY = 0;
    int32_t gridX = 0;  // grid spacing reported for the last frame (0: none)
    int32_t gridY = 0;
    char caption[kCaptionSize] = {};
    int32_t slot = -1;  // view-table slot (= layout slot), -1 when unregistered
    int32_t windowX = 0;
    int32_t windowY = 0;
    int32_t clientWidth = 0;  // 0 until the first size
    int32_t clientHeight = 0;
    int drawing = 0;
    int refreshing = 0;
    IViewRenderer* renderer = nullptr;  // the kind's default, or an object of the view's own
    uint32_t renderFlags = kRenderWireframe;
    // View input (mouse drags, rubber band, remembered tool mode).
    InputPoint pressCursor;
    InputPoint releaseCursor;
    int cursorWrap = 0;
    InputPoint wrapOffset;
    void* savedCursor = nullptr;
    int32_t rubberBand[4] = {0, 0, 0, 0};
    int rubberShown = 0;
    ToolMode* attachedMode = nullptr;

    // --- The kinds' operations (the base does what is said).
    // Frees X, Y and Z; returns 1.
    virtual int ApplyAxisRestriction();
    // Draws the 3-D camera's marker (the 2-D kinds).
    virtual void DrawCameraMarker();
    // View input: the window's (the view widget's) cursor, capture and
    // context menu; nothing in the base.
    virtual void ShowContextMenu() {}
    // Hides the cursor (and remembers it) unless a nudge runs or it is
    // hidden already.
    virtual void HideCursor() {}
    // The cursor to the screen position of the world point (when it is on
    // screen) or else back where the button was pressed, shown again.
    virtual void PlaceCursorAt(const CVec3& point) { (void)point; }
    // The cursor to the current point (toDragPoint) or back where the button
    // was pressed, shown again.
    virtual void RestoreCursor(int toDragPoint) { (void)toDragPoint; }
    // The mouse to this view (on, with the cursor of the id when it is not
    // 0) or given back; ends a tracked drag first.
    virtual void CaptureMouse(int on, int cursorId) {
        (void)on;
        (void)cursorId;
    }
    // A navigation drag without a button held (walk-through): capture,
    // cursor wrap and a hidden cursor (on), all given back (off).
    virtual void TrackDrag(int on) { (void)on; }
    // The cursor the view shows while it holds the mouse (kCursorCopy,
    // kCursorArrow).
    virtual void SetDragCursor(int cursorId) { (void)cursorId; }
    // The keyboard nudge of the Move, Rotate and Scale modes: message 0x201
    // begins, 0x200 steps in the direction (1 left, 2 right, 3 up, 4 down),
    // anything else ends.
    virtual void KeyNudge(unsigned message, int direction) {
        (void)message;
        (void)direction;
    }
    // Camera operations: nothing in the base, except the 2-D zoom.
    virtual void MoveTo(const CVec3& point, int redraw);
    virtual void Pan(InputPoint point, InputPoint previous, int redraw);
    virtual void Walk(InputPoint point, InputPoint previous);
    virtual void Orbit() {}
    virtual void TurnHead() {}
    virtual void Zoom(InputPoint point, InputPoint previous);
    virtual void SetPosition2D(int32_t newScrollX, int32_t newScrollY, float newZoom, int unused1,
                               int unused2, int redraw);
    virtual void SetCamera(const CVec3& newTarget, const CVec3& newEye, const CVec3& newUp, int commit);
    virtual void LookAt(const CVec3& newTarget, const CVec3& newEye);
    virtual void CommitCamera() {}
    // World point under a client point: 0 in the base.
    virtual int ScreenToPlane(int x, int y, CVec3& out, const CVec3& reference);
    virtual int ScreenToWorld(int x, int y, CVec3& out);
    // Render flags from the settings (the base: wireframe, smooth with
    // CRenderPrefs::gouraud2D), the renderer's zoom, a redraw when the
    // window exists.
    virtual void ApplyRenderSettings();
    // Shows (1) or hides (0) the selection rectangle between the press and
    // the current point; a shown rectangle stays over new frames.
    virtual void DrawRubberBand(int show) { (void)show; }
    // On activation and before the handles are drawn: the edit handles'
    // screen positions in this view, (-1, -1) when off screen.
    virtual void ProjectEditHandles();
    // On activation: the tool mode remembered for the view comes back.
    virtual void RestoreAttachedMode();

    // --- View input without the window (ziv_view_input.cpp).
    // Lets the cursor wrap at the view's borders for the current drag
    // (unless a nudge runs).
    void EnableCursorWrap();
    // The client point lies inside the view.
    bool ContainsClientPoint(InputPoint point) const;
    // The object under the current point (type mask, -1 any): a repeated
    // click within 3 pixels of the last pick cycles through the objects
    // under it; during a nudge the nudged object.
    CLevelObj* PickObject(int typeMask);
    // The next entry of the pick list after the current object.
    CLevelObj* NextPicked(int typeMask);
    // The selected object under the current point: a member of the multiple
    // selection, or the current object; during a nudge the nudged object.
    CLevelObj* PickSelected();
    // PickObject, then selects it (Ctrl held and allowToggle: toggles it in
    // the selection); the document's answer, 0 without a document.
    CLevelObj* PickAndSelect(int allowToggle, int typeMask);
    // The edit handle under the current point becomes the picked one (the
    // views redraw when that changed); null when none or no handles shown.
    EditHandle* PickEditHandle();
    // The picked handle when it is still under the current point.
    EditHandle* PickEditHandleAtCursor();
    // Selects the objects inside the rectangle (type mask); 0 when none is
    // shown or there is no level.
    int SelectInRubberBand(int typeMask);
    // Move Camera: grabs the look-at point (0) or the eye (1) when its
    // projection lies within 8 pixels of the current point (2-D views);
    // 1 when one was grabbed.
    int HitCameraHandle();
    void ReleaseCameraHandle();
    // The grabbed handle to the world point under the cursor, the 3-D view
    // aimed anew; -1 without a grabbed handle.
    int DragCameraHandle();
    // The navigation drags' steps with the current and previous points.
    void PanByMouse();
    void ZoomByMouse();
    void WalkByMouse();

    // --- The camera from other threads (the fly-through).
    // Any thread: keeps the camera and posts 0x8005, on which the view takes
    // it (SetCamera without commit) and commits it.
    void PostCamera(const CVec3& newTarget, const CVec3& newEye, const CVec3& newUp);
    // Any thread: the camera last posted, or the one seeded.
    void PostedCamera(CVec3& outEye, CVec3& outTarget, CVec3& outUp) const;
    // The view's camera as the start of the posted ones.
    void SeedPostedCamera();

    // --- The window (the view widget implements these).
    // The pixels the renderer draws into; null without a window.
    virtual RenderSurface* Surface() { return nullptr; }
    // The child frame's caption (the base keeps the text).
    virtual void SetFrameCaption(const char* text);
    const std::string& FrameCaption() const { return frameCaption_; }
    // Set by the window once it exists.
    bool HasWindow() const { return windowCreated_; }
    void SetWindowCreated(bool created) { windowCreated_ = created; }
    // True once the initial update attached a renderer object.
    bool IsInitialized() const { return initialized_; }

    // --- Drawing.
    // Paints the level, the edit handles and the camera marker into the
    // renderer's frame (see the source for the order).
    void Redraw();
    // Shows the last frame.
    void Present();
    // Redraw and Present, not from within itself.
    void Refresh();
    // Refresh under a guard: a plug-in exception leaves the view without a
    // renderer object (61422); 0 then.
    int SafeRefresh();
    // Between the press of a drag and its first step, called as a step is
    // (gViews.dragStep raised): the frame is drawn as the step draws it,
    // keeping the picture of what the drag does not move, so that the
    // first step draws only the selection over it. The frame is not shown:
    // the screen changes with the step. False when nothing was drawn: the
    // object keeps no pictures, one is kept already, or the camera moved
    // since the last frame.
    bool KeepPictureForDrag();
    // A press ended: the kept picture serves no later frame, and a frame
    // KeepPictureForDrag drew and no step showed goes from the surface.
    void DropKeptPicture();

    // --- The renderer object.
    // Attach and CreateViewInstance (mode 1 for the 3-D kind, else 2).
    int AttachRenderer();
    // Puts the object in place of the current one (an object of the
    // view's own is handed back and deleted) and sets it up; SafeRefresh's
    // result, 0 when it could not be attached or crashed in its first frame
    // (the view then goes on with the kind's default).
    int ReplaceRenderer(IViewRenderer* object);
    // The kind's default object (null before one is installed).
    IViewRenderer* DefaultRenderer() const;
    // The object is one the renderer made for this view (CreateViewInstance);
    // the view deletes only such objects.
    bool HasOwnRenderer() const { return renderer && ownsRenderer_; }

    // --- Window events.
    void OnSize(int width, int height);
    void OnMove(int x, int y);
    void OnActivateView(int activate);
    // The three private messages (0x8005, 0x8006, 0x8007); others are not
    // taken (0). A message arriving while one is handled is dropped.
    int HandleViewMessage(unsigned message);
    // The address other threads post the private messages to.
    const std::shared_ptr<plat::MessagePort>& Port() const;

    // --- Camera helpers.
    void SetZoom(float newZoom, int redraw);
    // Every other view of the same number that follows this one (2-D views
    // while lockViews is on, 3-D views while lock3DView is on) moves there.
    void SyncLinkedViews(const CVec3& point);
    // The centre of a 2-D view, the eye of the 3-D view.
    CVec3 GetViewOrigin() const;
    CVec3 GetViewAngles() const;
    CMat4 GetViewMatrix() const;
    CMat4 GetCameraMatrix() const;
    // ScreenToWorld at the last mouse point; 0 when that is (0, 0).
    int CursorToWorld(CVec3& out);
    // 1-based position among the registered views of the kind before this
    // view's slot.
    int GetKindNumber() const;

protected:
    // Runs the operation on the renderer object, when there is one; an
    // exception out of the plug-in is RendererFailed.
    template <typename Operation>
    void WithRenderer(Operation operation);
    // 61422, and the view is left without a renderer object.
    void RendererFailed();
    // Sizes, attaches and sets up the current object (zoom, the depth when
    // not 0, grid, camera) and tells the document; false when the view has
    // no object afterwards or it could not be attached.
    bool SetUpRenderer(float depth);
    // The kind's grid settings to the renderer.
    void SetRendererGrid();
    // A view made after a level was set up gets what the set-up gave every
    // view then: the palette and the view colours, and in 3-D the level's
    // textures (OnViewRendererInstalled). Nothing while the level loads.
    void JoinOpenLevel();
    // A failed SafeRefresh or a second crash: the object goes (an object of
    // the view's own is deleted) and the view is left without one.
    void DropRenderer();
    // After a crash: the kind's default object set up again for this view.
    void InstallDefaultAfterCrash();

private:
    void Register();
    void Unregister();
    // A frame: the level without its selection (kept during a drag, or
    // taken from the kept picture), then the selection, the edit handles and
    // the camera marker.
    void DrawFrame(IViewRenderer& r);
    // drawAside: the selection inside groups drawn aside (a drag step).
    void DrawUnselected(IViewRenderer& r, bool selection, bool drawAside);
    void DrawSelection(IViewRenderer& r, bool selection);
    // The renderer's visibility answers for the kept picture's objects
    // drawn aside, asked anew.
    std::vector<uint8_t> ProbeAside(IViewRenderer& r);
    void ProjectEditHandlesWith(IViewRenderer& r);
    void OnMessage(const plat::Message& message);

    std::string frameCaption_;
    bool windowCreated_ = false;
    bool initialized_ = false;
    bool ownsRenderer_ = false;
    // The object's library keeps pictures (kByxCapsKeptScene).
    bool keepsScenes_ = false;
    KeptViewScene kept_;
    // The surface's pixels as shown before KeepPictureForDrag drew over
    // them (held while no frame followed).
    std::vector<uint8_t> shownFrame_;
    bool shownFrameHeld_ = false;
    int crashCount_ = 0;
    // Set when a crash made the view fall back to the default; a crash in
    // the next frame leaves the view without a renderer.
    bool recovering_ = false;
    std::unique_ptr<plat::MessageWindow> messages_;
    // The camera other threads post (PostCamera).
    struct PostedCameraBox {
        mutable std::mutex mutex;
        bool pending = false;
        CVec3 eye, target, up;
    };
    PostedCameraBox postedCamera_;
};

template <typename Operation>
void CZIVView::WithRenderer(Operation operation) {
    if (!renderer) return;
    try {
        operation(*renderer);
    } catch (...) {
        RendererFailed();
    }
}

// The Euler angles (degrees: pitch about x, roll about y, yaw about z)
// applied to a vector: about x, then y, then z.
CVec3 RotateByViewAngles(const CVec3& anglesDegrees, const CVec3& v);
