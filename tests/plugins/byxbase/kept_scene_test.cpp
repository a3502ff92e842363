// A frame's picture kept for the frames after it: it comes back with its
// depth, so what is drawn over it shows as over a frame drawn anew, and it
// is refused once anything it was drawn from has changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/math/matrix.h"
#include "tests/plugins/byxbase/byx_test_support.h"

using namespace byx_test;

namespace {

const CVec3 kNoBox(0, 0, 0);

class ByxKeptSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        def = NewDefault();
        ASSERT_TRUE(def);
        view = NewView(*def, surface, kRendererMode3D);
        ASSERT_TRUE(view);
        palette = MakePalette();
        view->SetPalette(&palette);
        view->SetCamera(CVec3(0, -100, 0), CVec3(0, 0, 0), CVec3(0, 0, 1));
    }

    // A square across the view at the distance y from the origin, facing the
    // camera, filled with the shades of the palette entry.
    void Fill(float y, uint8_t entry) {
        const std::vector<RenderVertex> vertices = {Vertex(-20, y, -20), Vertex(20, y, -20),
                                                    Vertex(20, y, 20), Vertex(-20, y, 20)};
        const int32_t polygon[] = {4, 0, 1, 2, 3};
        CPlane plane;
        plane.normal = CVec3(0, -1, 0);
        plane.point = CVec3(0, y, 0);
        plane.d = -y;
        const uint8_t shades[8] = {entry, entry, entry, entry, entry, entry, entry, entry};
        view->SetRenderMode(kRenderFlat);
        view->SetFill(shades);
        view->SetWorldMatrix(CMat4());
        view->DrawPolygons(4, 1, vertices.data(), polygon, &plane);
    }

    // A frame begins as a view begins it: the style first.
    int Begin(bool kept) {
        view->SetRenderMode(kRenderFlat);
        return kept ? view->BeginKeptScene(kNoBox, kNoBox) : view->BeginScene(kNoBox, kNoBox);
    }

    // A frame of the far square, kept, with the near one drawn after.
    void KeepFarSquare() {
        ASSERT_EQ(Begin(false), 1);
        Fill(10, 30);
        ASSERT_EQ(view->KeepScene(), 1);
        Fill(-10, 40);
        view->EndScene();
    }

    TestSurface surface{48, 40, 32};
    RendererPtr def, view;
    RenderPalette palette;
};

}  // namespace

TEST_F(ByxKeptSceneTest, AKeptFrameComesBackWithItsDepth) {
    // Drawn anew: the far square, then one behind it, which it hides, and a
    // small one in front.
    ASSERT_EQ(Begin(false), 1);
    Fill(10, 30);
    Fill(30, 50);
    view->EndScene();
    const std::vector<uint8_t> fresh = surface.bytes;
    ASSERT_GT(surface.Count(WorkingRgb(30)), 0);
    EXPECT_EQ(surface.Count(WorkingRgb(50)), 0);

    KeepFarSquare();
    ASSERT_EQ(Begin(true), 1);
    Fill(30, 50);
    view->EndScene();
    EXPECT_EQ(surface.bytes, fresh);
}

TEST_F(ByxKeptSceneTest, AnythingThePictureWasDrawnFromRefusesIt) {
    const RenderPalette otherPalette = [] {
        RenderPalette p = MakePalette();
        p.workingPalette[3 * 30] ^= 0xFF;
        return p;
    }();
    const EditorColor otherBack = Row(0x102030);
    uint32_t texture = 0;
    const uint8_t texels[4] = {1, 2, 3, 4};
    ASSERT_EQ(view->CreateTexture(&texture, texels, 0, 2, 2, 8), 1);
    const struct Case {
        std::string change;
        std::function<void(IViewRenderer&, TestSurface&)> apply;
        int kept;
    } cases[] = {
        {"nothing", [](IViewRenderer&, TestSurface&) {}, 1},
        {"a camera set as it was",
         [](IViewRenderer& r, TestSurface&) {
             r.SetCamera(CVec3(0, -100, 0), CVec3(0, 0, 0), CVec3(0, 0, 1));
         },
         1},
        {"the camera",
         [](IViewRenderer& r, TestSurface&) {
             r.SetCamera(CVec3(1, -100, 0), CVec3(0, 0, 0), CVec3(0, 0, 1));
         },
         0},
        {"the depth shown", [](IViewRenderer& r, TestSurface&) { r.SetViewDepth(500.0f); }, 0},
        {"the grid",
         [](IViewRenderer& r, TestSurface&) {
             float size = 32.0f;
             int hi = 8, autoSize = 1;
             r.SetGrid(1, &size, &hi, &autoSize, 15);
         },
         0},
        {"the palette", [&](IViewRenderer& r, TestSurface&) { r.SetPalette(&otherPalette); }, 0},
        {"the background", [&](IViewRenderer& r, TestSurface&) { r.SetBackColor(&otherBack); }, 0},
        {"the surface's size",
         [](IViewRenderer& r, TestSurface& s) {
             s.surface.width -= 8;
             r.Resize(s.surface.width, s.surface.height);
         },
         0},
        {"a texture released", [&](IViewRenderer& r, TestSurface&) { r.ReleaseTexture(&texture); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        KeepFarSquare();
        c.apply(*view, surface);
        EXPECT_EQ(Begin(true), c.kept);
        view->EndScene();
        // Whatever the case changed comes back for the next.
        surface.surface.width = 48;
        view->Resize(48, 40);
    }
    view->DropKeptScene();
    EXPECT_EQ(Begin(true), 0);
}
