#pragma once
// The window of an editing view: a widget that owns the view's pixel surface
// (32-bit, the size of its client area), hands it to the renderer object and
// shows what the renderer drew. It can live in any parent; the child frame
// that holds it reads the frame caption from the widget's window title.
//
// Creation is in two steps, as with the framework's views: the kind's
// constructor, then Create, which marks the window as existing and runs the
// initial update (renderer attached, camera taken from the saved view state,
// first frame drawn). CreateZivView (view_factory.h) does both.
//
// Size and position changes go to the renderer; keys go to the editor's key
// filter before anything else; focus makes the view the active view.

#include <QWidget>
#include <cstdint>

#include "editor/document/ziv_view.h"
#include "level/services/settings_records.h"
#include "platform/ui/surface_widget.h"

class CZIVViewWidget;

// What the views need of the child frames that hold them; the main frame
// installs these. Unset hooks do nothing (a view without a frame).
struct ViewFrameHookSet {
    // Moves the view's child frame to the layout slot's rectangle.
    void (*placeFrame)(CZIVViewWidget* view, const LayoutSlot& slot) = nullptr;
    // The child frame's window style and placement rectangle; 0 when the
    // view has no frame.
    int (*framePlacement)(CZIVViewWidget* view, uint32_t* style, int32_t* left, int32_t* top, int32_t* right,
                          int32_t* bottom) = nullptr;
};

extern ViewFrameHookSet ViewFrameHooks;

class CZIVViewWidget : public plat::SurfaceWidget, public CZIVView {
public:
    CZIVViewWidget(int32_t kind, QWidget* parent);
    ~CZIVViewWidget() override;

    // The window exists from now on; runs OnInitialUpdate.
    void Create();
    // The kind's set-up, then (base) the frame placed at the layout slot's
    // rectangle, the frame caption, the first frame.
    virtual void OnInitialUpdate();
    // This view becomes the active view; the previous one is deactivated.
    void ActivateView();

    RenderSurface* Surface() override { return &surface_; }
    // The widget's window title.
    void SetFrameCaption(const char* text) override;

    // --- Mouse messages (view_input.cpp): the classic handlers, with the
    // key-state word (kNudgeKeyState for the keyboard nudge's), the client
    // point and the cursor's screen position.
    void OnLButtonDown(uint32_t flags, InputPoint point, InputPoint screen);
    void OnRButtonDown(uint32_t flags, InputPoint point, InputPoint screen);
    void OnLButtonUp(uint32_t flags, InputPoint point, InputPoint screen);
    void OnRButtonUp(uint32_t flags, InputPoint point, InputPoint screen);
    void OnMouseMove(uint32_t flags, InputPoint point);
    void OnMouseWheel(int delta);

    // --- The view input's window operations.
    void ShowContextMenu() override;
    void HideCursor() override;
    void PlaceCursorAt(const CVec3& point) override;
    void RestoreCursor(int toDragPoint) override;
    void CaptureMouse(int on, int cursorId) override;
    void TrackDrag(int on) override;
    void SetDragCursor(int cursorId) override;
    void KeyNudge(unsigned message, int direction) override;
    void DrawRubberBand(int show) override;

    // The client point in screen coordinates.
    InputPoint ClientToScreen(InputPoint point) const;

protected:
    // The renderer object learns the client size and window position (before
    // it is attached).
    void SizeRenderer();

    void OnSurfaceResized(int width, int height) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The rubber band over the picture.
    void PaintOverlay(QPainter& painter) override;

private:
    void ButtonDown(bool left, uint32_t flags, InputPoint point, InputPoint screen);
    void ButtonUp(bool left, uint32_t flags, InputPoint point, InputPoint screen);
    void DispatchMove(InputPoint point);
    // The status text of the cursor's world position (no button held).
    void ShowCursorPosition(InputPoint point);

    RenderSurface surface_;
};
