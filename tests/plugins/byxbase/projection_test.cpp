// Projecting world points to pixels and pixels back to rays, in the three
// 2-D views and the 3-D view; each view has an object of its own.

#include <gtest/gtest.h>

#include <cmath>

#include "level/math/line.h"
#include "tests/plugins/byxbase/byx_test_support.h"

using namespace byx_test;

namespace {

// One orthographic view. The eye lies at target + eyeOffset. screenRight and screenDown are the
// world directions in which pixel x and pixel y grow.
struct ViewCase {
    const char* name;
    CVec3 eyeOffset;  // eye - target
    CVec3 up;
    CVec3 screenRight;  // world direction of screen right
    CVec3 screenDown;
};

// Each eyeOffset is a unit vector, so the ray direction expected in the unproject test is unit
// length too. Top: the eye is on +z with +y up, so world +y is screen up.
const ViewCase kTwoDViews[] = {
    {"top", CVec3(0, 0, 1), CVec3(0, 1, 0), CVec3(1, 0, 0), CVec3(0, -1, 0)},
    {"side", CVec3(1, 0, 0), CVec3(0, 0, 1), CVec3(0, 1, 0), CVec3(0, 0, -1)},
    {"front", CVec3(0, -1, 0), CVec3(0, 0, 1), CVec3(1, 0, 0), CVec3(0, 0, -1)},
};

// The distance is not rescaled: it counts in units of the ray's direction, which is unit length in
// every view these tests use.
CVec3 Along(const CLine3& ray, float distance) {
    return CVec3(ray.point.x + ray.direction.x * distance, ray.point.y + ray.direction.y * distance,
                 ray.point.z + ray.direction.z * distance);
}

}  // namespace

TEST(ByxProjection, TwoDViewsMapWorldAxesAndZoomToPixels) {
    for (const ViewCase& c : kTwoDViews) {
        for (float zoom : {1.0f, 2.0f, 0.5f}) {
            TestSurface surface(120, 80, 32);
            RendererPtr def = NewDefault();
            RendererPtr view = NewView(*def, surface, kRendererMode2D);
            const CVec3 target(30, -20, 10);
            view->SetCamera(
                CVec3(target.x + c.eyeOffset.x, target.y + c.eyeOffset.y, target.z + c.eyeOffset.z), target,
                c.up);
            view->SetZoom(zoom);
            int x = -1, y = -1;
            ASSERT_EQ(view->Project(target, &x, &y), 1) << c.name;
            // The target always lands on the centre of the 120 x 80 surface, whatever the zoom.
            EXPECT_EQ(x, 60) << c.name;
            EXPECT_EQ(y, 40) << c.name;
            // Ten units to screen right and four down.
            const CVec3 p(target.x + 10 * c.screenRight.x + 4 * c.screenDown.x,
                          target.y + 10 * c.screenRight.y + 4 * c.screenDown.y,
                          target.z + 10 * c.screenRight.z + 4 * c.screenDown.z);
            ASSERT_EQ(view->Project(p, &x, &y), 1) << c.name;
            // The offset scales with zoom and is truncated to an int. At zoom 0.5 the point lands
            // on (65, 42).
            EXPECT_EQ(x, 60 + int(10 * zoom)) << c.name << " zoom " << zoom;
            EXPECT_EQ(y, 40 + int(4 * zoom)) << c.name << " zoom " << zoom;
        }
    }
}

TEST(ByxProjection, ProjectingAnUnprojectedPixelGivesThePixelBack) {
    const int pixels[][2] = {{0, 0}, {63, 47}, {32, 24}, {5, 40}, {50, 3}};
    for (const ViewCase& c : kTwoDViews) {
        TestSurface surface(64, 48, 16);
        RendererPtr def = NewDefault();
        RendererPtr view = NewView(*def, surface, kRendererMode2D);
        // The camera target is the origin, with the eye one unit away along eyeOffset.
        view->SetCamera(c.eyeOffset, CVec3(), c.up);
        view->SetZoom(2.5f);
        for (const auto& px : pixels) {
            CLine3 ray;
            float farDistance = -1, nearDistance = -1;
            ASSERT_EQ(view->Unproject(px[0], px[1], &ray, &farDistance, &nearDistance), 1);
            // Parallel rays run along the view direction through the whole shown depth.
            EXPECT_FLOAT_EQ(ray.direction.x, -c.eyeOffset.x) << c.name;
            EXPECT_FLOAT_EQ(ray.direction.y, -c.eyeOffset.y) << c.name;
            EXPECT_FLOAT_EQ(ray.direction.z, -c.eyeOffset.z) << c.name;
            EXPECT_LT(nearDistance, farDistance);
            // In a parallel view, points at the near distance, at the middle and at the far
            // distance all project back onto the pixel they came from.
            for (float d : {nearDistance, 0.5f * (nearDistance + farDistance), farDistance}) {
                int x = -1, y = -1;
                EXPECT_EQ(view->Project(Along(ray, d), &x, &y), 1);
                EXPECT_EQ(x, px[0]) << c.name;
                EXPECT_EQ(y, px[1]) << c.name;
            }
        }
    }
}

TEST(ByxProjection, ThreeDRaysStartAtTheEyeAndProjectBackToTheirPixel) {
    TestSurface surface(80, 60, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode3D);
    const CVec3 eye(250, -250, 250);
    view->SetCamera(eye, CVec3(0, 0, 0), CVec3(0, 0, 1));
    const int pixels[][2] = {{40, 30}, {0, 0}, {79, 59}, {12, 50}};
    for (const auto& px : pixels) {
        CLine3 ray;
        float farDistance = 0, nearDistance = 0;
        ASSERT_EQ(view->Unproject(px[0], px[1], &ray, &farDistance, &nearDistance), 1);
        // Only x and z are checked against the eye. y is not compared.
        EXPECT_FLOAT_EQ(ray.point.x, eye.x);
        EXPECT_FLOAT_EQ(ray.point.z, eye.z);
        EXPECT_NEAR(ray.direction.Dot(ray.direction), 1.0f, 1e-5f);
        EXPECT_GT(nearDistance, 0.0f);
        EXPECT_GT(farDistance, nearDistance);
        // 433 is about the distance from the eye to the target. 2000 lies well beyond it.
        for (float d : {nearDistance + 1.0f, 100.0f, 433.0f, 2000.0f}) {
            int x = -1, y = -1;
            EXPECT_EQ(view->Project(Along(ray, d), &x, &y), 1);
            EXPECT_EQ(x, px[0]);
            EXPECT_EQ(y, px[1]);
        }
    }
    // The centre pixel looks at the target.
    CLine3 ray;
    float farDistance = 0, nearDistance = 0;
    ASSERT_EQ(view->Unproject(40, 30, &ray, &farDistance, &nearDistance), 1);
    // The eye is (250, -250, 250), so its distance to the origin is sqrt(3 * 250^2), about 433.01.
    const float toTarget = std::sqrt(3.0f) * 250.0f;
    EXPECT_NEAR(Along(ray, toTarget).x, 0.0f, 0.05f);
    EXPECT_NEAR(Along(ray, toTarget).z, 0.0f, 0.05f);
}

TEST(ByxProjection, PointsOffScreenOrBehindTheEyeAreReported) {
    TestSurface surface(64, 64, 32);
    RendererPtr def = NewDefault();
    RendererPtr flat = NewView(*def, surface, kRendererMode2D);
    int x = 0, y = 0;
    // With the default camera and zoom 1, the centre of the 64-wide surface is 32. The point lands
    // at x = 132, off screen, so Project answers 0 and still writes the position.
    EXPECT_EQ(flat->Project(CVec3(100, 0, 0), &x, &y), 0);
    EXPECT_EQ(x, 132);  // still where it would be
    EXPECT_EQ(flat->Project(CVec3(0, 0, 0), &x, &y), 1);

    RendererPtr deep = NewView(*def, surface, kRendererMode3D);
    deep->SetCamera(CVec3(0, -100, 0), CVec3(0, 0, 0), CVec3(0, 0, 1));
    // The eye is at y = -100 looking toward +y. y = -150 lies behind it.
    EXPECT_EQ(deep->Project(CVec3(0, -150, 0), &x, &y), 0);
    EXPECT_EQ(deep->Project(CVec3(0, 0, 0), &x, &y), 1);
    // With null output pointers Unproject answers 0.
    EXPECT_EQ(deep->Unproject(1, 1, nullptr, nullptr, nullptr), 0);
}

TEST(ByxProjection, WithoutASizeThereIsNothingToProject) {
    RendererPtr def = NewDefault();
    IViewRenderer* slot = def.get();
    // The view comes from the default object with no surface attached, so there is no size to
    // project into yet.
    ASSERT_EQ(def->CreateViewInstance(&slot, kRendererMode2D), 1);
    RendererPtr view(slot);
    int x = 0, y = 0;
    CLine3 ray;
    EXPECT_EQ(view->Project(CVec3(), &x, &y), 0);
    EXPECT_EQ(view->Unproject(0, 0, &ray, nullptr, nullptr), 0);
    view->Resize(10, 10);  // the client size serves until a surface is attached
    EXPECT_EQ(view->Project(CVec3(), &x, &y), 1);
    // The Resize to 10 x 10 puts the centre at pixel 5.
    EXPECT_EQ(x, 5);
}

TEST(ByxViewObjects, EachViewGetsAnObjectOfItsOwn) {
    RendererPtr def = NewDefault();
    TestSurface a(40, 40, 32), b(40, 40, 32);
    RendererPtr viewA = NewView(*def, a, kRendererMode2D);
    RendererPtr viewB = NewView(*def, b, kRendererMode2D);
    ASSERT_TRUE(viewA && viewB);
    EXPECT_NE(viewA.get(), def.get());
    EXPECT_NE(viewA.get(), viewB.get());

    // Cameras, zooms and surfaces stay apart.
    viewA->SetZoom(2.0f);
    viewB->SetCamera(CVec3(10, 0, 1), CVec3(10, 0, 0), CVec3(0, 1, 0));
    int x = 0, y = 0;
    viewA->Project(CVec3(5, 0, 0), &x, &y);
    // viewA at zoom 2: the surface centre is 20, so 20 + 5 * 2 = 30.
    EXPECT_EQ(x, 30);
    viewB->Project(CVec3(5, 0, 0), &x, &y);
    // viewB is centred on x = 10 at zoom 1, so x = 5 lies five pixels left of the centre, at 15.
    EXPECT_EQ(x, 15);
    ASSERT_EQ(viewA->BeginScene(CVec3(), CVec3()), 1);
    viewA->EndScene();
    viewA->Present();
    EXPECT_EQ(a.presents, 1);
    EXPECT_EQ(b.presents, 0);

    // A view object asked again keeps serving its view.
    IViewRenderer* slot = viewA.get();
    // A view object passed in its own slot answers 1 and leaves the slot unchanged, even when
    // asked for another mode.
    EXPECT_EQ(viewA->CreateViewInstance(&slot, kRendererMode3D), 1);
    EXPECT_EQ(slot, viewA.get());
    // Mode 5 is refused with 0.
    EXPECT_EQ(def->CreateViewInstance(&slot, 5), 0);

    // The default object hands its surface to the view and keeps none.
    def->Present();
    EXPECT_EQ(b.presents, 0);
}

TEST(ByxViewObjects, ViewDepthIsKeptPerViewAndLimitsWhatIsShown) {
    RendererPtr def = NewDefault();
    TestSurface surface(32, 32, 32);
    RendererPtr view = NewView(*def, surface, kRendererMode3D);
    // ChangeViewDepth adds its delta and returns the resulting depth, so a delta of 0 only reads
    // the current depth.
    const float start = view->ChangeViewDepth(0);
    EXPECT_GT(start, 1000.0f);
    EXPECT_FLOAT_EQ(view->ChangeViewDepth(-5), start - 5);
    EXPECT_FLOAT_EQ(view->SetViewDepth(150), 150);
    EXPECT_FLOAT_EQ(view->SetViewDepth(0), 150);  // 0 is no depth: kept
    // From 150, a delta of -1000 stops at 1 instead of going negative.
    EXPECT_FLOAT_EQ(view->ChangeViewDepth(-1000), 1);
    view->SetViewDepth(150);

    // A face 200 ahead lies beyond the depth and is not drawn; at 100 it is.
    const RenderPalette palette = MakePalette();
    view->SetPalette(&palette);
    view->SetCamera(CVec3(0, 0, 200), CVec3(0, 0, 0), CVec3(0, 1, 0));
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    // The render mode and colour are set once. The second frame draws with them without setting
    // them again.
    view->SetRenderMode(kRenderFlat);
    view->SetColor(70);
    Square far(-50, -50, 50, 50, 0), near(-10, -10, 10, 10, 100);
    view->DrawPolygons(4, 1, far.vertices.data(), far.polygons.data(), &far.plane);
    view->EndScene();
    // Only the square beyond the depth was drawn, so no pixel has colour 70. The next frame adds
    // the nearer square, which does show.
    EXPECT_EQ(surface.Count(WorkingRgb(70)), 0);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->DrawPolygons(4, 1, far.vertices.data(), far.polygons.data(), &far.plane);
    view->DrawPolygons(4, 1, near.vertices.data(), near.polygons.data(), &near.plane);
    view->EndScene();
    EXPECT_GT(surface.Count(WorkingRgb(70)), 0);
}
