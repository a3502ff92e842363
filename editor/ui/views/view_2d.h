#pragma once
// The top, side and front views: the level in parallel projection along one
// world axis (z is up). Their camera is a centre held as two integers
// (scrollX, scrollY; scrollY is the negated vertical world coordinate) and a
// scale; the third, depth coordinate is shared with the other 2-D views of
// the same number through the linked points.

#include <QWidget>
#include <cstdint>

#include "editor/ui/views/view_widget.h"

// One kind's axes: world axis indices 0 x, 1 y, 2 z.
struct View2DAxes {
    int32_t kind;
    const char* caption;
    CVec3 eyeOffset;  // eye - look-at point
    CVec3 up;
    int horizontal;  // world axis of screen right
    int vertical;    // world axis of screen up
    int depth;       // the axis the view looks along
};

class CZIVView2D : public CZIVViewWidget {
public:
    CZIVView2D(const View2DAxes& axes, QWidget* parent);

    const View2DAxes& Axes() const { return axes_; }
    // The scroll values of a centre point (coordinates truncated towards 0).
    void ScrollOf(const CVec3& centre, int32_t& outScrollX, int32_t& outScrollY) const;
    // The centre of scroll values with a depth coordinate.
    CVec3 CentreOf(int32_t x, int32_t y, float depthCoordinate) const;

    // Attaches the renderer, takes the saved view state of (kind, number),
    // hands grid and camera to the renderer, then the base's initial update.
    void OnInitialUpdate() override;
    // The view centred on the point: scroll values, eye, look-at point, up.
    void CenterOn(const CVec3& point, int redraw);

    // The point with this view's depth (its linked point's), centred on.
    void MoveTo(const CVec3& point, int redraw) override;
    // The centre moves by the mouse movement over the zoom, rounded to whole
    // units (halves away from zero); the linked views follow.
    void Pan(InputPoint point, InputPoint previous, int redraw) override;
    void SetPosition2D(int32_t newScrollX, int32_t newScrollY, float newZoom, int unused1, int unused2,
                       int redraw) override;
    // The ray's origin under the client point, with the reference point's
    // depth coordinate.
    int ScreenToPlane(int x, int y, CVec3& out, const CVec3& reference) override;
    int ScreenToWorld(int x, int y, CVec3& out) override;
    // Screen flags to the view's two world axes; the depth axis is locked.
    int ApplyAxisRestriction() override;

private:
    const View2DAxes& axes_;
};

class CZIVView_Top : public CZIVView2D {
public:
    explicit CZIVView_Top(QWidget* parent = nullptr);
};

class CZIVView_Side : public CZIVView2D {
public:
    explicit CZIVView_Side(QWidget* parent = nullptr);
};

// Kind 4, captioned "Back (XZ)".
class CZIVView_Front : public CZIVView2D {
public:
    explicit CZIVView_Front(QWidget* parent = nullptr);
};

// The axes of kind 1, 2 or 4 (null for others).
const View2DAxes* View2DAxesOf(int32_t kind);
