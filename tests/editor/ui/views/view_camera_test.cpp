// The cameras of the views: the 2-D centre and scroll values, pan rounding,
// linked views, saved states, the axis restriction; the 3-D camera with
// SetCamera and LookAt, orbit and turn, zoom, pan and walk, and the points
// under the cursor.

#include <gtest/gtest.h>

#include <cmath>

#include "editor/ui/views/view_2d.h"
#include "editor/ui/views/view_3d.h"
#include "tests/editor/ui/views/views_test_support.h"

using namespace views_test;

namespace {

// Compares the vectors one component at a time, each within the same tolerance. The default of
// 1e-3 suits exact camera positions; callers loosen it where a pixel or an angle is rounded.
void ExpectNear(const CVec3& a, const CVec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// SetDiff fills the temporary with the difference and its result is chained straight into Length,
// so the returned value is the straight-line distance.
float Distance(const CVec3& a, const CVec3& b) {
    CVec3 d;
    return d.SetDiff(a, b).Length();
}

class ViewCameraTest : public ViewWindowTest {
protected:
    // The base setup runs first; the plugins are loaded before the level is made.
    void SetUp() override {
        ViewWindowTest::SetUp();
        LoadDefaultPlugins();
        MakeLevel();
    }

    // The cast is unchecked, so the kind passed must be one of the 2-D kinds.
    CZIVView2D* Open2D(int32_t kind, int slot) { return static_cast<CZIVView2D*>(OpenView(kind, slot)); }
    CZIVView_3d* Open3D(int slot = 3) { return static_cast<CZIVView_3d*>(OpenView(kView3D, slot)); }
};

}  // namespace

TEST_F(ViewCameraTest, CentringSetsScrollValuesEyeAndLookAtPoint) {
    struct Case {
        int32_t kind;
        int32_t scrollX, scrollY;
        CVec3 eye;
    };
    const CVec3 p(10.7f, -3.2f, 5.0f);
    // Each eye sits one unit from the centre along its view axis. The scroll values are the two
    // screen coordinates truncated toward zero, with the second one negated: for the top view, x
    // 10.7 gives 10 and y -3.2 gives 3; for the side view, y -3.2 gives -3 and z 5 gives -5.
    const Case cases[] = {
        {kViewTop, 10, 3, CVec3(10.7f, -3.2f, 6.0f)},
        {kViewSide, -3, -5, CVec3(11.7f, -3.2f, 5.0f)},
        {kViewFront, 10, -5, CVec3(10.7f, -4.2f, 5.0f)},
    };
    // Every case gets its own slot, so the three views stay open side by side.
    int slot = 0;
    for (const Case& c : cases) {
        CZIVView2D* view = Open2D(c.kind, slot++);
        SCOPED_TRACE(view->caption);
        view->CenterOn(p, 1);
        EXPECT_EQ(view->scrollX, c.scrollX);
        EXPECT_EQ(view->scrollY, c.scrollY);
        ExpectNear(view->eye, c.eye);
        ExpectNear(view->target, p);
        ExpectNear(view->GetViewOrigin(), p);
        // The renderer shows the centre in the middle of the view.
        int x = 0, y = 0;
        ASSERT_TRUE(view->renderer->Project(p, &x, &y));
        EXPECT_EQ(x, 160);
        EXPECT_EQ(y, 120);
    }
}

TEST_F(ViewCameraTest, PanMovesTheCentreByPixelsOverZoomRoundedAwayFromZero) {
    struct Case {
        float zoom;
        int dx, dy;
        int32_t moveX, moveY;
    };
    // The move is dx / zoom rounded to the nearest whole number, with halves going away from zero.
    // For example, 5 / 2 = 2.5 gives 3, -5 / 2 gives -3, 3 / 2 = 1.5 gives 2, 2 / 4 = 0.5 gives 1,
    // 1 / 4 = 0.25 gives 0, and at zoom 0.5 a move of 3 becomes 6.
    const Case cases[] = {
        {2.0f, 5, 0, 3, 0}, {2.0f, -5, 0, -3, 0}, {2.0f, 3, 0, 2, 0}, {4.0f, 2, -2, 1, -1},
        {4.0f, 1, 1, 0, 0}, {1.0f, 7, -9, 7, -9}, {0.5f, 3, 1, 6, 2},
    };
    CZIVView2D* top = Open2D(kViewTop, 0);
    for (const Case& c : cases) {
        // The position is reset before every case, so each expected move is measured from (100,
        // -40) and the cases do not add up.
        top->SetPosition2D(100, -40, c.zoom, 0, 0, 0);
        top->Pan(InputPoint{c.dx, c.dy}, InputPoint{0, 0}, 1);
        EXPECT_EQ(top->scrollX, 100 + c.moveX) << c.zoom << " " << c.dx;
        EXPECT_EQ(top->scrollY, -40 + c.moveY) << c.zoom << " " << c.dy;
        // scrollY is the negated world y.
        EXPECT_FLOAT_EQ(top->target.x, float(top->scrollX));
        EXPECT_FLOAT_EQ(top->target.y, float(-top->scrollY));
    }
}

TEST_F(ViewCameraTest, LinkedViewsOfTheSameNumberFollowAndKeepTheirDepth) {
    CZIVView2D* top = Open2D(kViewTop, 0);
    CZIVView2D* front = Open2D(kViewFront, 1);
    CZIVView2D* side = Open2D(kViewSide, 2);
    CZIVView2D* secondTop = Open2D(kViewTop, 4);
    // The top view in slot 4 carries number 2, so it must ignore moves made by the views of the
    // other number.
    ASSERT_EQ(secondTop->number, 2);

    side->MoveTo(CVec3(0, 0, 77), 1);  // the shared point's z
    // The pan gives a world point of (40, 20, 77). The front view shows x and the negated z, so
    // its scroll values are 40 and -77. The side view shows y, so its scrollX is 20.
    top->Pan(InputPoint{40, -20}, InputPoint{0, 0}, 1);
    EXPECT_EQ(top->scrollX, 40);
    EXPECT_EQ(top->scrollY, -20);
    EXPECT_FLOAT_EQ(top->target.z, 77.0f) << "the top view's depth comes from the linked point";
    EXPECT_EQ(front->scrollX, 40) << "the front view follows in x";
    EXPECT_EQ(front->scrollY, -77);
    EXPECT_EQ(side->scrollX, 20) << "the side view follows in y";
    EXPECT_EQ(secondTop->scrollX, 0) << "another number";

    // With lockViews cleared, a pan stays in its own view and the linked views no longer follow.
    gViewSwitches.lockViews = 0;
    top->Pan(InputPoint{10, 0}, InputPoint{0, 0}, 1);
    EXPECT_EQ(front->scrollX, 40);

    // MoveTo keeps the view's depth instead of the point's.
    top->MoveTo(CVec3(0, 0, 0), 1);
    // Moving to z 0 still leaves the depth at 77, while the scroll value takes the new x.
    EXPECT_FLOAT_EQ(top->target.z, 77.0f);
    EXPECT_EQ(top->scrollX, 0);
}

TEST_F(ViewCameraTest, TheScreenPointUnderTheCursorHasTheViewsDepth) {
    CZIVView2D* front = Open2D(kViewFront, 1);
    front->SetPosition2D(32, -16, 2.0f, 0, 0, 1);
    LinkedPoint(front->number).y = -45.0f;
    CVec3 p;
    // The centre pixel maps to x 32 and z 16, the negated scrollY. The offset of 20 and 10 pixels
    // at zoom 2 is 10 units right and 5 down, so the point is (42, y, 11). The y value is the view
    // depth, taken from the linked point. The 0.6 tolerance allows for the pixel being rounded.
    ASSERT_EQ(front->ScreenToWorld(160 + 20, 120 + 10, p), 1);
    ExpectNear(p, CVec3(32 + 10, -45, 16 - 5), 0.6f);
    // Here the depth comes from the given plane point instead of the linked point.
    ASSERT_EQ(front->ScreenToPlane(160, 120, p, CVec3(0, 8, 0)), 1);
    EXPECT_FLOAT_EQ(p.y, 8.0f);
    // The view input's last point, as the tools ask for it.
    gViewInput.currentPoint = InputPoint{160, 120};
    ASSERT_EQ(front->CursorToWorld(p), 1);
    ExpectNear(p, CVec3(32, -45, 16), 0.6f);
    gViewInput.currentPoint = InputPoint{0, 0};
    // A current point of (0, 0) makes CursorToWorld return 0.
    EXPECT_EQ(front->CursorToWorld(p), 0);
}

TEST_F(ViewCameraTest, TheAxisRestrictionFreesTheActiveViewsScreenAxes) {
    struct Case {
        int32_t kind;
        int horizontal, vertical;
        int x, y, z, result;
    };
    // In a 2-D view, horizontal and vertical free the view's two screen axes: x and y for the top
    // view, y and z for the side view, and x and z for the front view. In those views the call
    // returns 0. In the 3-D view all three axes come out free and the call returns 1.
    const Case cases[] = {
        {kViewTop, 1, 1, 1, 1, 0, 0},   {kViewTop, 1, 0, 1, 0, 0, 0},  {kViewTop, 0, 1, 0, 1, 0, 0},
        {kViewSide, 1, 0, 0, 1, 0, 0},  {kViewSide, 0, 1, 0, 0, 1, 0}, {kViewFront, 1, 0, 1, 0, 0, 0},
        {kViewFront, 0, 1, 0, 0, 1, 0}, {kView3D, 1, 0, 1, 1, 1, 1},
    };
    // The table is indexed by the kind value itself, so each kind opens in the same slot it uses
    // in the other tests here.
    const int slots[] = {0, 0, 2, 0, 1, 0, 0, 0, 3};  // by kind
    for (const Case& c : cases) {
        CZIVViewWidget* view = OpenView(c.kind, slots[c.kind]);
        view->ActivateView();
        EXPECT_EQ(SetViewAxisRestriction(c.horizontal, c.vertical), c.result);
        EXPECT_EQ(gAxisFreedom[0], c.x) << view->caption << " " << c.horizontal << c.vertical;
        EXPECT_EQ(gAxisFreedom[1], c.y) << view->caption << " " << c.horizontal << c.vertical;
        EXPECT_EQ(gAxisFreedom[2], c.z) << view->caption << " " << c.horizontal << c.vertical;
        // Closing each view leaves no view active, which the check after the loop relies on.
        CloseView(view);
    }
    EXPECT_EQ(gViews.activeView, nullptr);
    EXPECT_EQ(SetViewAxisRestriction(0, 0), 1) << "without an active view";
    // The level model's "Restrict XYZ" reaches the active view.
    OpenView(kViewSide, 2)->ActivateView();
    // In the side view, a vertical-only restriction frees z alone.
    SetAxisRestriction(0, 1);
    EXPECT_EQ(gAxisFreedom[0] + gAxisFreedom[1], 0);
    EXPECT_EQ(gAxisFreedom[2], 1);
}

TEST_F(ViewCameraTest, ATwoDViewTakesItsSavedStateUnlessTheZoomIsOutOfRange) {
    ViewState state;
    state.viewId = 1;
    state.viewKind = kViewTop;
    state.scrollX = 12.9f;
    state.scrollY = -7.0f;
    state.zoom = 2.5f;
    state.viewDepth = 900.0f;
    gSettings.viewState.StoreViewState(kViewTop, 1, state);
    LinkedPoint(1).z = 33.0f;
    CZIVView2D* top = Open2D(kViewTop, 0);
    // The saved 12.9 is truncated to 12. The saved scrollY of -7 becomes a world y of 7. The
    // linked point takes those x and y values but keeps its own z of 33.
    EXPECT_EQ(top->scrollX, 12);
    EXPECT_EQ(top->scrollY, -7);
    ExpectNear(top->target, CVec3(12, 7, 0));
    ExpectNear(LinkedPoint(1), CVec3(12, 7, 33));
    EXPECT_FLOAT_EQ(top->zoom, 2.5f);
    // Passing a change of 0 reads back the depth without altering it.
    EXPECT_FLOAT_EQ(top->renderer->ChangeViewDepth(0.0f), 900.0f);
    int x = 0, y = 0;
    ASSERT_TRUE(top->renderer->Project(CVec3(12 + 10, 7, 0), &x, &y));
    // At zoom 2.5, ten world units span 25 pixels.
    EXPECT_EQ(x, 160 + 25) << "the renderer has the zoom";

    // Closing stores the camera; the next top view of number 1 starts there.
    top->Pan(InputPoint{20, 0}, InputPoint{0, 0}, 1);
    CloseView(top);
    CZIVView2D* again = Open2D(kViewTop, 0);
    EXPECT_EQ(again->scrollX, 20);
    EXPECT_FLOAT_EQ(again->zoom, 2.5f);
    CloseView(again);

    state.zoom = 20.0f;
    gSettings.viewState.StoreViewState(kViewTop, 1, state);
    CZIVView2D* wild = Open2D(kViewTop, 0);
    // A saved zoom of 20 is rejected and the view falls back to zoom 1. The saved scroll values
    // are still used.
    EXPECT_FLOAT_EQ(wild->zoom, 1.0f);
    EXPECT_EQ(wild->scrollX, 12);
}

TEST_F(ViewCameraTest, ANewThreeDViewLooksFromItsCornerAtTheOrigin) {
    CZIVView_3d* view = Open3D();
    ExpectNear(view->eye, CVec3(250, -250, 250));
    ExpectNear(view->target, CVec3());
    ExpectNear(view->up, CVec3(0, 0, 1));
    ExpectNear(view->angles, CVec3(45, 0, -45));
    ExpectNear(gViews.cameraEye, view->eye);
    EXPECT_EQ(view->renderFlags, kRenderWireframe | kRender3D);
    int x = 0, y = 0;
    ASSERT_TRUE(view->renderer->Project(CVec3(), &x, &y));
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 120);
    // The point under the centre pixel on the plane through the look-at point.
    CVec3 p;
    ASSERT_EQ(view->ScreenToWorld(160, 120, p), 1);
    // The looser 1.5 tolerance allows for the centre pixel being rounded at this distance.
    ExpectNear(p, CVec3(), 1.5f);
}

TEST_F(ViewCameraTest, SetCameraIgnoresAnEyeOnTheLookAtPointAndTurnsABadUpIntoLookAt) {
    CZIVView_3d* view = Open3D();
    // The argument order is target, eye, up. Both of these eyes lie less than 1.4 units from the
    // target, and the camera keeps its old eye in each case.
    view->SetCamera(CVec3(), CVec3(0.5f, 0, 0), CVec3(0, 0, 1), 1);
    ExpectNear(view->eye, CVec3(250, -250, 250));
    view->SetCamera(CVec3(1, 1, 1), CVec3(1.9f, 0.1f, 1.5f), CVec3(0, 0, 1), 1);
    ExpectNear(view->eye, CVec3(250, -250, 250));

    struct Case {
        CVec3 target, eye, up;
        CVec3 angles;
    };
    // An eye on -y gives yaw 0, one on +x gives 270, and one on +y gives 180. An eye raised 45
    // degrees gives pitch 45, and a lowered eye gives -45. Each up is perpendicular to its view
    // line.
    const Case cases[] = {
        {CVec3(), CVec3(0, -100, 0), CVec3(0, 0, 1), CVec3(0, 0, 0)},
        {CVec3(), CVec3(100, 0, 0), CVec3(0, 0, 1), CVec3(0, 0, 270)},
        {CVec3(), CVec3(0, 100, 0), CVec3(0, 0, 1), CVec3(0, 0, 180)},
        {CVec3(10, 0, 0), CVec3(10, -100, 100), CVec3(0, 0.70710678f, 0.70710678f), CVec3(45, 0, 0)},
        {CVec3(), CVec3(0, -100, -100), CVec3(0, -0.70710678f, 0.70710678f), CVec3(-45, 0, 0)},
    };
    for (const Case& c : cases) {
        view->SetCamera(c.target, c.eye, c.up, 1);
        ExpectNear(view->eye, c.eye);
        ExpectNear(view->target, c.target);
        ExpectNear(view->angles, c.angles, 0.01f);
        ExpectNear(gViews.cameraEye, c.eye);
        ExpectNear(gViews.cameraTarget, c.target);
    }

    // An up along the view line: LookAt derives a new up from the angles.
    view->SetCamera(CVec3(), CVec3(0, 0, 100), CVec3(0, 0, 1), 1);
    ExpectNear(view->eye, CVec3(0, 0, 100));
    EXPECT_NEAR(view->angles.x, 90.0f, 0.01f);
    CVec3 line(0, 0, 100);
    EXPECT_NEAR(line.Dot(view->up), 0.0f, 1e-3f);
    EXPECT_NEAR(view->up.Length(), 1.0f, 1e-4f);
}

TEST_F(ViewCameraTest, OrbitClampsThePitchAndKeepsTheDistance) {
    CZIVView_3d* view = Open3D();
    const float distance = Distance(view->eye, view->target);
    gViewInput.previousPoint = InputPoint{0, 0};
    gViewInput.currentPoint = InputPoint{0, 200};
    view->Orbit();
    // Each pixel of vertical movement is one degree of pitch, and pitch is clamped to ±90.
    EXPECT_FLOAT_EQ(view->angles.x, 90.0f) << "45 + 200 stops at 90";
    EXPECT_NEAR(Distance(view->eye, view->target), distance, 0.05f);
    ExpectNear(view->eye, CVec3(0, 0, distance), 0.05f);  // straight above the look-at point
    gViewInput.currentPoint = InputPoint{420, -400};
    view->Orbit();
    EXPECT_FLOAT_EQ(view->angles.x, -90.0f);
    // Yaw wraps into its range, so 375 becomes 15.
    EXPECT_FLOAT_EQ(view->angles.z, 15.0f) << "-45 + 420 loses 360 once";

    // Turning the head moves the look-at point around the eye.
    view->SetCamera(CVec3(), CVec3(0, -100, 0), CVec3(0, 0, 1), 1);
    gViewInput.previousPoint = InputPoint{0, 0};
    gViewInput.currentPoint = InputPoint{90, 0};
    view->TurnHead();
    ExpectNear(view->eye, CVec3(0, -100, 0));
    // A 90-pixel move turns the head 90 degrees. The eye stays put and the target swings from +y
    // to +x, keeping its 100-unit distance.
    ExpectNear(view->target, CVec3(100, -100, 0), 0.01f);
}

TEST_F(ViewCameraTest, ZoomStopsOneUnitBeforeTheLookAtPoint) {
    CZIVView_3d* view = Open3D();
    view->SetCamera(CVec3(), CVec3(0, -100, 0), CVec3(0, 0, 1), 1);
    // Each pixel moves the eye 4 units, and a negative dy moves it toward the target. A move that
    // would end less than 1 unit from the target is refused outright rather than clipped.
    view->Zoom(InputPoint{0, -30}, InputPoint{0, 0});
    ExpectNear(view->eye, CVec3(0, -100, 0));  // 100 - 120 is nearer than 1
    view->Zoom(InputPoint{0, -24}, InputPoint{0, 0});
    ExpectNear(view->eye, CVec3(0, -4, 0));
    view->Zoom(InputPoint{0, 10}, InputPoint{0, 0});
    // A dy of 10 moves the eye 40 units back, from 4 to 44.
    ExpectNear(view->eye, CVec3(0, -44, 0));
    view->Zoom(InputPoint{0, -11}, InputPoint{0, 0});
    // A dy of -11 would move the eye 44 units and land it on the target, so the move is refused.
    ExpectNear(view->eye, CVec3(0, -44, 0));
}

TEST_F(ViewCameraTest, PanAndWalkMoveAlongTheViewAndTheLockedTwoDViewsFollow) {
    CZIVView2D* top = Open2D(kViewTop, 0);
    CZIVView_3d* view = Open3D();
    view->SetCamera(CVec3(), CVec3(0, -100, 0), CVec3(0, 0, 1), 1);
    view->Pan(InputPoint{10, 4}, InputPoint{0, 0}, 0);
    // Each pixel pans 1.5 units. A positive dx moves the view to +x, and a positive dy moves it
    // down in z. The eye and the target move together.
    ExpectNear(view->eye, CVec3(15, -100, -6));
    ExpectNear(view->target, CVec3(15, 0, -6));
    EXPECT_EQ(top->scrollX, 0) << "lock3DView is off";

    gViewSwitches.lock3DView = 1;
    view->Walk(InputPoint{0, -10}, InputPoint{0, 0});
    // Walking moves 1.5 units per pixel along the view line, forward for a negative dy, and the
    // target keeps its offset from the eye.
    ExpectNear(view->eye, CVec3(15, -85, -6));
    ExpectNear(view->target, CVec3(15, 15, -6));
    // With lock3DView set, the top view follows the 3-D target (15, 15), so its scrollY is -15.
    EXPECT_EQ(top->scrollX, 15);
    EXPECT_EQ(top->scrollY, -15);

    view->MoveTo(CVec3(1, 2, 3), 0);
    ExpectNear(view->target, CVec3(1, 2, 3));
    // MoveTo keeps the eye's offset of (0, -100, 0) from the new target.
    ExpectNear(view->eye, CVec3(1, -98, 3));
    ExpectNear(gViews.cameraTarget, CVec3(1, 2, 3));

    // With the camera handles shown every view redraws to move the marker.
    gViews.cameraHandlesShown = 1;
    view->MoveTo(CVec3(0, 0, 0), 0);
    // With the handles shown, the shared camera eye follows the move to the new position.
    ExpectNear(gViews.cameraEye, CVec3(0, -100, 0));
}

TEST_F(ViewCameraTest, AThreeDViewTakesItsSavedCameraAndRenderStyle) {
    ViewState state;
    state.viewId = 1;
    state.viewKind = kView3D;
    state.eye = CVec3(0, -300, 0);
    state.target = CVec3(0, 0, 0);
    state.up = CVec3(0, 0, 1);
    state.zoom = 7.0f;
    state.viewDepth = 5000.0f;
    gSettings.viewState.StoreViewState(kView3D, 1, state);
    SetRenderStyle(theSettings.render, true, kStyleFlat);
    CZIVView_3d* view = Open3D();
    ExpectNear(view->eye, CVec3(0, -300, 0));
    ExpectNear(view->angles, CVec3(0, 0, 0), 0.01f);
    // The saved zoom of 7 is not applied; the 3-D view stays at zoom 1.
    EXPECT_FLOAT_EQ(view->zoom, 1.0f) << "the 3-D view takes no zoom";
    EXPECT_FLOAT_EQ(view->renderer->ChangeViewDepth(0.0f), 5000.0f);
    // The flat style set beforehand replaces wireframe, while the 3-D flag stays set.
    EXPECT_NE(view->renderFlags & kRenderFlat, 0u);
    EXPECT_NE(view->renderFlags & kRender3D, 0u);
    EXPECT_EQ(view->renderFlags & kRenderWireframe, 0u);
}
