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

protected:
    // The renderer object learns the client size and window position (before
    // it is attached).
    void SizeRenderer();

    void OnSurfaceResized(int width, int height) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    RenderSurface surface_;
};
