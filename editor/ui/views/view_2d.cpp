/*
 * The top, side and front views share one implementation, set up by a View2DAxes record that maps
 * screen right, screen up and depth to world axes. CentreOf and ScrollOf convert between the
 * integer scroll values and a world centre, negating the vertical axis. CenterOn is the common
 * step: it sets the scroll values, eye, look-at point and up, and hands the camera to the
 * renderer. MoveTo, Pan and SetPosition2D keep the depth from the view's linked point and write
 * the new centre back into it after centring.
 */
#include "editor/ui/views/view_2d.h"

#include <cmath>
#include <cstdio>

#include "editor/document/view_globals.h"
#include "level/editing/snapping.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"

namespace {

// Looks down from +z: screen right is x, screen up is y, depth is z.
const View2DAxes kTopAxes{kViewTop, "Top (XY)", CVec3(0, 0, 1), CVec3(0, 1, 0), 0, 1, 2};
// Eye offset along +x: screen right is y, screen up is z, depth is x.
const View2DAxes kSideAxes{kViewSide, "Side (YZ)", CVec3(1, 0, 0), CVec3(0, 0, 1), 1, 2, 0};
// Eye offset along -y: screen right is x, screen up is z, depth is y.
const View2DAxes kFrontAxes{kViewFront, "Back (XZ)", CVec3(0, -1, 0), CVec3(0, 0, 1), 0, 2, 1};

// Any index other than 0 or 1 selects z.
float& Axis(CVec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

float Axis(const CVec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Truncation towards zero that stays within int32 for any float.
int32_t TruncToInt(double value) {
    // NaN and infinities give 0; for example, 3e9 gives 2147483647 and -7.9 gives -7.
    if (!std::isfinite(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 2147483647.0) return 2147483647;
    if (t <= -2147483648.0) return int32_t(-2147483647 - 1);
    return int32_t(t);
}

// Rounding to the nearest integer, halves away from zero, within int32.
int32_t RoundToInt(double value) {
    if (!std::isfinite(value)) return 0;
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double r = std::round(value);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return int32_t(-2147483647 - 1);
    return int32_t(r);
}

int32_t AddClamped(int32_t a, int32_t b) {
    // Summed in 64 bits, so 2147483647 + 5 clamps to 2147483647 instead of wrapping.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(sum > 2147483647 ? 2147483647 : sum < -2147483648LL ? -2147483648LL : sum);
}

}  // namespace

// The returned pointer is to a namespace-scope constant, so it stays valid for the whole run.
const View2DAxes* View2DAxesOf(int32_t kind) {
    switch (kind) {
        case kViewTop:
            return &kTopAxes;
        case kViewSide:
            return &kSideAxes;
        case kViewFront:
            return &kFrontAxes;
        default:
            return nullptr;
    }
}

// axes_ is a reference, so the record passed must outlive the view; the three subclasses pass the
// static tables.
CZIVView2D::CZIVView2D(const View2DAxes& axes, QWidget* parent)
    : CZIVViewWidget(axes.kind, parent), axes_(axes) {
    // snprintf cuts a caption that is too long for the buffer and always terminates it.
    std::snprintf(caption, sizeof caption, "%s", axes.caption);
    eyeOffset = axes.eyeOffset;
    up = axes.up;
}

CZIVView_Top::CZIVView_Top(QWidget* parent) : CZIVView2D(kTopAxes, parent) {}
CZIVView_Side::CZIVView_Side(QWidget* parent) : CZIVView2D(kSideAxes, parent) {}
CZIVView_Front::CZIVView_Front(QWidget* parent) : CZIVView2D(kFrontAxes, parent) {}

void CZIVView2D::ScrollOf(const CVec3& centre, int32_t& outScrollX, int32_t& outScrollY) const {
    // Example for the top view: the centre (10.7, -3.2, 5) gives scrollX 10 and scrollY -(-3) = 3.
    outScrollX = TruncToInt(Axis(centre, axes_.horizontal));
    outScrollY = -TruncToInt(Axis(centre, axes_.vertical));
}

CVec3 CZIVView2D::CentreOf(int32_t x, int32_t y, float depthCoordinate) const {
    CVec3 c;
    Axis(c, axes_.horizontal) = float(x);
    // The inverse of ScrollOf: scrollY 3 gives a vertical coordinate of -3. The fraction lost to
    // truncation is not restored.
    Axis(c, axes_.vertical) = -float(y);
    Axis(c, axes_.depth) = depthCoordinate;
    return c;
}

void CZIVView2D::OnInitialUpdate() {
    eye = eyeOffset;
    target = CVec3();
    up = axes_.up;
    SizeRenderer();
    // Without a renderer the rest, including the base's initial update, is skipped.
    if (!AttachRenderer()) return;
    // The zoom goes to the renderer before the saved state is read, so it has a scale even when no
    // state is found.
    WithRenderer([this](IViewRenderer& r) { r.SetZoom(zoom); });
    if (ViewState* state = gSettings.viewState.FindViewState(kind, number)) {
        // The saved values go through TruncToInt, so out-of-range values are clamped and
        // non-finite ones become 0.
        scrollX = TruncToInt(state->scrollX);
        scrollY = TruncToInt(state->scrollY);
        const CVec3 c = CentreOf(scrollX, scrollY, 0.0f);
        target = c;
        eye.SetSum(c, eyeOffset);
        // Only the linked point's horizontal and vertical coordinates are overwritten; its depth
        // stays.
        CVec3& link = LinkedPoint(number);
        Axis(link, axes_.horizontal) = Axis(c, axes_.horizontal);
        Axis(link, axes_.vertical) = Axis(c, axes_.vertical);
        // A saved zoom outside the allowed range is ignored and the current zoom kept.
        if (state->zoom >= kMinViewZoom && state->zoom <= kMaxViewZoom) {
            zoom = state->zoom;
            WithRenderer([this](IViewRenderer& r) { r.SetZoom(zoom); });
        }
        // The renderer's return value is written back, so the saved depth is the one the renderer
        // took.
        if (state->viewDepth != 0.0f)
            WithRenderer([state](IViewRenderer& r) { state->viewDepth = r.SetViewDepth(state->viewDepth); });
    }
    SetRendererGrid();
    WithRenderer([this](IViewRenderer& r) { r.SetCamera(eye, target, up); });
    CZIVViewWidget::OnInitialUpdate();
}

void CZIVView2D::CenterOn(const CVec3& point, int redraw) {
    ScrollOf(point, scrollX, scrollY);
    // The eye is the point plus the kind's offset. The scroll values truncate, but eye and look-at
    // point use the exact point.
    eye.SetSum(point, eyeOffset);
    target = point;
    up = axes_.up;
    WithRenderer([this](IViewRenderer& r) { r.SetCamera(eye, target, up); });
    if (redraw) Refresh();
}

void CZIVView2D::MoveTo(const CVec3& point, int redraw) {
    CVec3& link = LinkedPoint(number);
    CVec3 q = point;
    // The depth comes from the linked point, so a move in one 2-D view keeps the depth shared with
    // its linked views.
    Axis(q, axes_.depth) = Axis(link, axes_.depth);
    CenterOn(q, redraw);
    link = q;
}

void CZIVView2D::Pan(InputPoint point, InputPoint previous, int redraw) {
    // Example: the mouse moves 10 pixels right at zoom 4; 10 / 4 = 2.5 rounds to 3 units added to
    // scrollX.
    scrollX = AddClamped(scrollX, RoundToInt(double(point.x - previous.x) / zoom));
    scrollY = AddClamped(scrollY, RoundToInt(double(point.y - previous.y) / zoom));
    CVec3& link = LinkedPoint(number);
    const CVec3 q = CentreOf(scrollX, scrollY, Axis(link, axes_.depth));
    CenterOn(q, redraw);
    link = q;
    // The linked point is updated before SyncLinkedViews passes it on.
    SyncLinkedViews(link);
}

void CZIVView2D::SetPosition2D(int32_t newScrollX, int32_t newScrollY, float newZoom, int, int, int redraw) {
    scrollX = newScrollX;
    scrollY = newScrollY;
    // Redraw 0 here, so CenterOn redraws at most once.
    SetZoom(newZoom, 0);
    CVec3& link = LinkedPoint(number);
    const CVec3 q = CentreOf(scrollX, scrollY, Axis(link, axes_.depth));
    CenterOn(q, redraw);
    link = q;
}

int CZIVView2D::ScreenToPlane(int x, int y, CVec3& out, const CVec3& reference) {
    CLine3 ray;
    float farDistance = 0.0f, nearDistance = 0.0f;
    int hit = 0;
    WithRenderer([&](IViewRenderer& r) { hit = r.Unproject(x, y, &ray, &farDistance, &nearDistance); });
    if (!hit) return 0;
    // Only the depth of the ray's origin is replaced; its other two coordinates are used as the
    // renderer returned them.
    out = ray.point;
    Axis(out, axes_.depth) = Axis(reference, axes_.depth);
    return 1;
}

int CZIVView2D::ScreenToWorld(int x, int y, CVec3& out) {
    // The result lies in the linked point's depth plane.
    return ScreenToPlane(x, y, out, LinkedPoint(number));
}

int CZIVView2D::ApplyAxisRestriction() {
    // gAxisFreedom is indexed by world axis. The screen flags go to the two mapped axes and depth
    // is always 0; the method always returns 0.
    gAxisFreedom[axes_.horizontal] = gViews.axisHorizontal;
    gAxisFreedom[axes_.vertical] = gViews.axisVertical;
    gAxisFreedom[axes_.depth] = 0;
    return 0;
}
