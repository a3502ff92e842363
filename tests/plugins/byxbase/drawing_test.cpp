// Pixels the renderer writes: filled and outlined squares in the 2-D views
// at two zooms on 32- and 16-bit surfaces, depth, the 3-D view, surfaces it
// must refuse and lists it must not read past.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/math/matrix.h"
#include "tests/plugins/byxbase/byx_test_support.h"

using namespace byx_test;

namespace {

constexpr int kFill = 10;     // working palette entry of the fill shades
constexpr int kOutline = 20;  // working palette entry of the line colour

struct SquareCase {
    int bits;
    float zoom;
    // Pixel rectangle the square (-10, -10)..(10, 10) covers on a 64 x 64 surface.
    int left, top, right, bottom;
};

class ByxSquareTest : public ::testing::TestWithParam<SquareCase> {
protected:
    void SetUp() override {
        def = NewDefault();
        ASSERT_TRUE(def);
        view = NewView(*def, surface, kRendererMode2D);
        ASSERT_TRUE(view);
        palette = MakePalette();
        view->SetPalette(&palette);
        view->SetZoom(GetParam().zoom);
    }

    TestSurface surface{64, 64, GetParam().bits};
    RendererPtr def, view;
    RenderPalette palette;
    Square square{-10, -10, 10, 10, 0};
};

}  // namespace

TEST_P(ByxSquareTest, AFilledSquareLightsExactlyItsPixels) {
    const SquareCase& c = GetParam();
    ASSERT_EQ(view->BeginScene(CVec3(-10, -10, 0), CVec3(10, 10, 0)), 1);
    view->SetRenderMode(kRenderFlat);
    const uint8_t shades[8] = {kFill,     kFill + 1, kFill + 2, kFill + 3,
                               kFill + 4, kFill + 5, kFill + 6, kFill + 7};
    view->SetFill(shades);
    view->SetWorldMatrix(CMat4());
    view->DrawPolygons(4, 1, square.vertices.data(), square.polygons.data(), &square.plane);
    view->EndScene();

    int l, t, r, b;
    // Facing the viewer: the first shade, on every pixel of the square.
    EXPECT_EQ(surface.Count(WorkingRgb(kFill), &l, &t, &r, &b),
              (c.right - c.left + 1) * (c.bottom - c.top + 1));
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(t, c.top);
    EXPECT_EQ(r, c.right);
    EXPECT_EQ(b, c.bottom);
    EXPECT_EQ(surface.Count(0), 64 * 64 - (c.right - c.left + 1) * (c.bottom - c.top + 1));
    // The padding after each row is never written.
    EXPECT_EQ(surface.bytes[size_t(surface.surface.pitch) - 1], 0xAB);
}

TEST_P(ByxSquareTest, AnOutlinedSquareLightsItsBorderOnly) {
    const SquareCase& c = GetParam();
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetRenderMode(kRenderWireframe);
    view->SetColor(0x1200 | kOutline);  // only the low byte names the colour
    view->SetWorldMatrix(CMat4());
    view->DrawEdges(4, 8, square.vertices.data(), square.edges.data());
    view->EndScene();

    // The outline runs through the corners' pixels, both ends included.
    const int width = c.right - c.left + 2, height = c.bottom - c.top + 2;
    int l, t, r, b;
    EXPECT_EQ(surface.Count(WorkingRgb(kOutline), &l, &t, &r, &b), 2 * width + 2 * height - 4);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(t, c.top);
    EXPECT_EQ(r, c.right + 1);
    EXPECT_EQ(b, c.bottom + 1);
    EXPECT_EQ(surface.Pixel(32, 32), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ByxSquareTest,
    ::testing::Values(SquareCase{32, 1.0f, 22, 22, 41, 41}, SquareCase{32, 2.0f, 12, 12, 51, 51},
                      SquareCase{16, 1.0f, 22, 22, 41, 41}, SquareCase{16, 2.0f, 12, 12, 51, 51}),
    [](const ::testing::TestParamInfo<SquareCase>& info) {
        return "Bits" + std::to_string(info.param.bits) + "Zoom" + std::to_string(int(info.param.zoom));
    });

TEST(ByxDrawing, TheTopViewShowsXToTheRightAndYUp) {
    TestSurface surface(64, 64, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode2D);
    const RenderPalette palette = MakePalette();
    view->SetPalette(&palette);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetRenderMode(kRenderFlat);
    view->SetFill(nullptr);
    view->SetColor(kFill);
    Square square(0, 0, 10, 5, 3);
    view->DrawPolygons(4, 1, square.vertices.data(), square.polygons.data(), nullptr);
    view->EndScene();
    int l, t, r, b;
    EXPECT_EQ(surface.Count(WorkingRgb(kFill), &l, &t, &r, &b), 50);
    EXPECT_EQ(l, 32);
    EXPECT_EQ(r, 41);
    EXPECT_EQ(t, 27);
    EXPECT_EQ(b, 31);
}

TEST(ByxDrawing, TheWorldMatrixPlacesWhatFollows) {
    TestSurface surface(64, 64, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode2D);
    const RenderPalette palette = MakePalette();
    view->SetPalette(&palette);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetRenderMode(kRenderFlat);
    view->SetColor(kFill);
    CMat4 moved;
    moved.Translation(-20, 10, 0);
    view->SetWorldMatrix(moved);
    Square square(0, 0, 4, 4, 0);
    view->DrawPolygons(4, 1, square.vertices.data(), square.polygons.data(), &square.plane);
    view->EndScene();
    int l, t, r, b;
    EXPECT_EQ(surface.Count(WorkingRgb(kFill), &l, &t, &r, &b), 16);
    EXPECT_EQ(l, 12);
    EXPECT_EQ(t, 18);
}

TEST(ByxDrawing, TheNearerFaceWinsWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        TestSurface surface(32, 32, 32);
        RendererPtr def = NewDefault();
        RendererPtr view = NewView(*def, surface, kRendererMode2D);
        const RenderPalette palette = MakePalette();
        view->SetPalette(&palette);
        ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
        view->SetRenderMode(kRenderFlat);
        Square high(-5, -5, 5, 5, 40), low(-8, -8, 8, 8, -40);
        for (int pass = 0; pass < 2; ++pass) {
            const bool drawHigh = (pass == 0) == nearFirst;
            view->SetColor(drawHigh ? 30 : 40);
            const Square& s = drawHigh ? high : low;
            view->DrawPolygons(4, 1, s.vertices.data(), s.polygons.data(), &s.plane);
        }
        view->EndScene();
        EXPECT_EQ(surface.Pixel(16, 16), WorkingRgb(30)) << nearFirst;
        EXPECT_EQ(surface.Count(WorkingRgb(30)), 100) << nearFirst;
        EXPECT_EQ(surface.Count(WorkingRgb(40)), 256 - 100) << nearFirst;
    }
}

TEST(ByxDrawing, FacesAreShadedByHowTheyFaceTheViewer) {
    TestSurface surface(64, 64, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode2D);
    const RenderPalette palette = MakePalette();
    view->SetPalette(&palette);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetRenderMode(kRenderFlat);
    const uint8_t shades[8] = {50, 51, 52, 53, 54, 55, 56, 57};
    view->SetFill(shades);
    // A face whose normal makes cos 0.8 with the view direction: shade
    // (1 - 0.8) x 8 = 1.6, the second; the first for the face seen head on.
    Square square(-4, -4, 4, 4, 0), flat(10, 10, 14, 14, 0);
    CPlane tilted = square.plane;
    tilted.normal = CVec3(0.6f, 0, 0.8f);
    view->DrawPolygons(4, 1, square.vertices.data(), square.polygons.data(), &tilted);
    view->DrawPolygons(4, 1, flat.vertices.data(), flat.polygons.data(), &flat.plane);
    view->EndScene();
    EXPECT_EQ(surface.Pixel(32, 32), WorkingRgb(51));
    EXPECT_EQ(surface.Pixel(44, 20), WorkingRgb(50));
}

TEST(ByxDrawing, TheThreeDViewDrawsInPerspectiveAndCutsAtTheEye) {
    TestSurface surface(64, 64, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode3D);
    ASSERT_TRUE(view);
    const RenderPalette palette = MakePalette();
    view->SetPalette(&palette);
    view->SetCamera(CVec3(0, 0, 100), CVec3(0, 0, 0), CVec3(0, 1, 0));
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetRenderMode(kRenderFlat | kRender3D);
    view->SetColor(kFill);
    // 20 units wide at distance 100 with a 90 degree view: from 32 - 3.2 to
    // 32 + 3.2, pixel centres 29 to 35.
    Square near(-10, -10, 10, 10, 0);
    view->DrawPolygons(4, 1, near.vertices.data(), near.polygons.data(), &near.plane);
    // Behind the eye nothing is drawn; in the eye's plane neither.
    view->SetColor(60);
    Square behind(-5, -5, 5, 5, 150), around(-300, -300, 300, 300, 100);
    view->DrawPolygons(4, 1, behind.vertices.data(), behind.polygons.data(), &behind.plane);
    view->SetRenderMode(kRenderWireframe | kRender3D);
    view->DrawEdges(4, 8, around.vertices.data(), around.edges.data());
    // A line from in front of the eye to behind it is cut where the view begins.
    view->SetColor(kOutline);
    view->DrawLine(CVec3(-10, 20, 0), CVec3(-10, 20, 200));
    view->EndScene();
    int l, t, r, b;
    EXPECT_EQ(surface.Count(WorkingRgb(kFill), &l, &t, &r, &b), 49);
    EXPECT_EQ(l, 29);
    EXPECT_EQ(r, 35);
    EXPECT_EQ(t, 29);
    EXPECT_EQ(b, 35);
    EXPECT_EQ(surface.Count(WorkingRgb(60)), 0);
    EXPECT_EQ(surface.Pixel(29, 26), WorkingRgb(kOutline));
    EXPECT_GT(surface.Count(WorkingRgb(kOutline)), 10);
}

// A frame of many overlapping faces, lines and points that meet the depth
// buffer, in the 3-D view on a surface of many rows: drawn in one go (which
// the renderer may share out between threads, band by band) it leaves the
// pixels it leaves when every call is shown before the next is made.
TEST(ByxDrawing, AFrameDrawnInOneGoMatchesOneShownCallByCall) {
    uint32_t seed = 99;
    const auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return (float(seed >> 8) / float(1u << 24) - 0.5f) * range;
    };
    struct Call {
        int what;  // 0 a face, 1 a line, 2 a point
        std::vector<RenderVertex> corners;
        int color;
    };
    std::vector<Call> calls;
    for (int i = 0; i < 1500; ++i) {
        Call call;
        call.what = i % 7 == 3 ? 1 : i % 11 == 5 ? 2 : 0;
        call.color = 30 + i % 40;
        const float x = next(160.0f), y = next(200.0f), z = next(120.0f), size = 4.0f + next(30.0f) + 15.0f;
        for (int k = 0; k < 4; ++k)
            call.corners.push_back(Vertex(x + (k == 1 || k == 2 ? size : 0.0f) + next(3.0f),
                                          y + (k >= 2 ? size : 0.0f) + next(3.0f), z + next(40.0f)));
        calls.push_back(call);
    }
    const RenderPalette palette = MakePalette();
    const int32_t polygon[] = {4, 0, 1, 2, 3};
    for (int bits : {32, 16}) {
        TestSurface once(180, 240, bits), stepwise(180, 240, bits);
        RendererPtr defOnce = NewDefault(), defStepwise = NewDefault();
        RendererPtr a = NewView(*defOnce, once, kRendererMode3D),
                    b = NewView(*defStepwise, stepwise, kRendererMode3D);
        ASSERT_TRUE(a && b);
        for (IViewRenderer* r : {a.get(), b.get()}) {
            r->SetPalette(&palette);
            r->SetCamera(CVec3(0, 0, 260), CVec3(0, 0, 0), CVec3(0, 1, 0));
            ASSERT_EQ(r->BeginScene(CVec3(), CVec3()), 1);
            r->SetRenderMode(kRenderFlat | kRender3D);
        }
        for (const Call& call : calls) {
            for (IViewRenderer* r : {a.get(), b.get()}) {
                r->SetColor(uint32_t(call.color));
                const uint8_t shades[8] = {uint8_t(call.color),     uint8_t(call.color + 1),
                                           uint8_t(call.color + 2), uint8_t(call.color + 3),
                                           uint8_t(call.color + 4), uint8_t(call.color + 5),
                                           uint8_t(call.color + 6), uint8_t(call.color + 7)};
                r->SetFill(shades);
                if (call.what == 0) r->DrawPolygons(4, 1, call.corners.data(), polygon, nullptr);
                if (call.what == 1) r->DrawLine(call.corners[0].pos, call.corners[2].pos);
                if (call.what == 2) r->DrawPoint(call.corners[0].pos, 3);
            }
            b->Present();  // the picture so far
        }
        a->EndScene();
        b->EndScene();
        EXPECT_EQ(once.bytes, stepwise.bytes) << bits << " bits";
        EXPECT_GT(once.Count(WorkingRgb(30)) + once.Count(WorkingRgb(31)), 20) << bits << " bits";
    }
}

TEST(ByxDrawing, BoxesOutsideTheViewAreSkipped) {
    TestSurface surface(64, 64, 32);
    RendererPtr def = NewDefault();
    RendererPtr flat = NewView(*def, surface, kRendererMode2D);
    ASSERT_EQ(flat->BeginScene(CVec3(), CVec3()), 1);
    EXPECT_EQ(flat->IsBoxVisible(CVec3(-1, -1, -1), CVec3(1, 1, 1)), 1);
    EXPECT_EQ(flat->IsBoxVisible(CVec3(100, -1, -1), CVec3(120, 1, 1)), 0);
    EXPECT_EQ(flat->IsBoxVisible(CVec3(-100, -1, -1), CVec3(120, 1, 1)), 1);  // spans the view
    flat->EndScene();

    TestSurface surface3d(64, 64, 32);
    RendererPtr deep = NewView(*def, surface3d, kRendererMode3D);
    deep->SetCamera(CVec3(0, -100, 0), CVec3(0, 0, 0), CVec3(0, 0, 1));
    ASSERT_EQ(deep->BeginScene(CVec3(), CVec3()), 1);
    EXPECT_EQ(deep->IsBoxVisible(CVec3(-1, -1, -1), CVec3(1, 1, 1)), 1);
    EXPECT_EQ(deep->IsBoxVisible(CVec3(-1, -300, -1), CVec3(1, -200, 1)), 0);  // behind the eye
    EXPECT_EQ(deep->IsBoxVisible(CVec3(500, -1, -1), CVec3(600, 1, 1)), 0);    // far to the right
    deep->EndScene();
}

TEST(ByxDrawing, BeginSceneRefusesSurfacesItCannotDrawInto) {
    RendererPtr def = NewDefault();
    TestSurface good(16, 16, 32);
    RendererPtr view = NewView(*def, good, kRendererMode2D);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->EndScene();

    const struct {
        const char* what;
        void (*spoil)(RenderSurface&);
    } cases[] = {
        {"no pixels", [](RenderSurface& s) { s.pixels = nullptr; }},
        {"no width", [](RenderSurface& s) { s.width = 0; }},
        {"no height", [](RenderSurface& s) { s.height = 0; }},
        {"negative size", [](RenderSurface& s) { s.width = -16; }},
        {"24 bits", [](RenderSurface& s) { s.bitsPerPixel = 24; }},
        {"pitch shorter than a row", [](RenderSurface& s) { s.pitch = 16 * 4 - 1; }},
    };
    for (const auto& c : cases) {
        TestSurface surface(16, 16, 32);
        c.spoil(surface.surface);
        view->Attach(&surface.surface);
        EXPECT_EQ(view->BeginScene(CVec3(), CVec3()), 0) << c.what;
        // Drawing outside a scene writes nothing.
        Square square(-4, -4, 4, 4, 0);
        view->SetRenderMode(kRenderFlat);
        view->DrawPolygons(4, 1, square.vertices.data(), square.polygons.data(), &square.plane);
        view->EndScene();
    }
    view->Attach(nullptr);
    EXPECT_EQ(view->BeginScene(CVec3(), CVec3()), 0) << "no surface";
}

TEST(ByxDrawing, DamagedListsAreNotReadPastTheirVertices) {
    TestSurface surface(32, 32, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode2D);
    const RenderPalette palette = MakePalette();
    view->SetPalette(&palette);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetColor(kFill);
    Square square(-4, -4, 4, 4, 0);
    // Index 9 of four vertices: that polygon is skipped, the next drawn.
    const int32_t polygons[] = {4, 0, 1, 9, 3, 4, 0, 1, 2, 3};
    view->SetRenderMode(kRenderFlat);
    view->DrawPolygons(4, 2, square.vertices.data(), polygons, nullptr);
    view->EndScene();
    EXPECT_EQ(surface.Count(WorkingRgb(kFill)), 64);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->DrawPolygons(4, 2, square.vertices.data(), polygons, nullptr);
    // A vertex count that cannot be right ends the list.
    const int32_t damaged[] = {-3, 0, 1, 2};
    view->DrawPolygons(4, 5, square.vertices.data(), damaged, nullptr);
    const uint16_t edges[] = {0, 1, 1, 77};
    view->SetRenderMode(kRenderWireframe);
    view->DrawEdges(4, 4, square.vertices.data(), edges);
    const uint16_t triangles[] = {0, 1, 500};
    view->DrawTriangles(4, 3, square.vertices.data(), triangles);
    view->DrawEdges(4, 2, nullptr, edges);
    view->EndScene();
    // The one good edge runs along the square's lower side, one row below its
    // pixels (the fill leaves bottom edges to the face below).
    EXPECT_EQ(surface.Count(WorkingRgb(kFill)), 64 + 9);
}

TEST(ByxDrawing, PresentHandsThePixelsToTheView) {
    TestSurface surface(8, 8, 32);
    RendererPtr def = NewDefault();
    RendererPtr view = NewView(*def, surface, kRendererMode2D);
    view->Present();
    view->Present();
    EXPECT_EQ(surface.presents, 2);
}

// Lines drawn without depth (wireframe) take a shorter way than lines tested
// against the depth buffer; over an empty buffer both light the same pixels,
// and both end on the pixels Project gives for the ends.
TEST(ByxLines, WireframeLinesLightThePixelsOfDepthTestedLines) {
    uint32_t seed = 12345;
    const auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return (float(seed >> 8) / float(1u << 24) - 0.5f) * range;
    };
    std::vector<RenderVertex> vertices;
    std::vector<uint16_t> edges;
    for (int i = 0; i < 200; ++i) {
        // Most inside the view, some crossing its border.
        vertices.push_back(Vertex(next(140.0f), next(110.0f), next(40.0f)));
        vertices.push_back(Vertex(next(140.0f), next(110.0f), next(40.0f)));
        edges.push_back(uint16_t(2 * i));
        edges.push_back(uint16_t(2 * i + 1));
    }
    for (int bits : {32, 16}) {
        TestSurface wire(120, 90, bits), tested(120, 90, bits);
        RendererPtr defWire = NewDefault(), defTested = NewDefault();
        RendererPtr a = NewView(*defWire, wire, kRendererMode2D),
                    b = NewView(*defTested, tested, kRendererMode2D);
        ASSERT_TRUE(a && b);
        const RenderPalette palette = MakePalette();
        for (IViewRenderer* r : {a.get(), b.get()}) {
            r->SetPalette(&palette);
            r->SetZoom(1.3f);
        }
        a->SetRenderMode(kRenderWireframe);
        b->SetRenderMode(kRenderFlat);  // lines over faces are tested against depth
        for (IViewRenderer* r : {a.get(), b.get()}) {
            ASSERT_EQ(r->BeginScene(CVec3(-80, -60, -20), CVec3(80, 60, 20)), 1);
            r->SetWorldMatrix(CMat4());
            r->SetColor(kOutline);
            r->DrawEdges(int(vertices.size()), int(edges.size()), vertices.data(), edges.data());
            r->EndScene();
        }
        EXPECT_EQ(wire.bytes, tested.bytes) << bits << " bits";
        int ends = 0;
        for (const RenderVertex& v : vertices) {
            int x = 0, y = 0;
            if (!a->Project(v.pos, &x, &y)) continue;
            ++ends;
            EXPECT_EQ(wire.Pixel(x, y), wire.Stored(WorkingRgb(kOutline))) << x << "," << y;
        }
        EXPECT_GT(ends, 150);
        EXPECT_GT(wire.Count(WorkingRgb(kOutline)), 2000);
    }
}

// A wireframe call draws a line that repeats one of its earlier lines only
// once; the picture is that of every line drawn by a call of its own, and a
// later call draws the same lines again in its colour.
TEST(ByxLines, RepeatedLinesOfACallLightTheSamePixels) {
    std::vector<RenderVertex> vertices;
    for (int i = 0; i < 40; ++i)
        vertices.push_back(Vertex(float((i * 37) % 100 - 50), float((i * 53) % 80 - 40), float(i % 3)));
    std::vector<uint16_t> edges;
    for (int i = 0; i < 300; ++i) {
        // Each pair comes back a few times, in both directions.
        const uint16_t a = uint16_t((i * 7) % 40), b = uint16_t((i * 11 + 3) % 40);
        edges.push_back(i % 2 ? b : a);
        edges.push_back(i % 2 ? a : b);
    }
    TestSurface once(120, 90, 32), each(120, 90, 32);
    RendererPtr defOnce = NewDefault(), defEach = NewDefault();
    RendererPtr a = NewView(*defOnce, once, kRendererMode2D), b = NewView(*defEach, each, kRendererMode2D);
    ASSERT_TRUE(a && b);
    const RenderPalette palette = MakePalette();
    for (IViewRenderer* r : {a.get(), b.get()}) {
        r->SetPalette(&palette);
        r->SetRenderMode(kRenderWireframe);
        ASSERT_EQ(r->BeginScene(CVec3(-60, -45, -5), CVec3(60, 45, 5)), 1);
        r->SetWorldMatrix(CMat4());
        r->SetColor(kOutline);
    }
    a->DrawEdges(int(vertices.size()), int(edges.size()), vertices.data(), edges.data());
    for (size_t i = 0; i < edges.size(); i += 2)
        b->DrawEdges(int(vertices.size()), 2, vertices.data(), &edges[i]);
    a->EndScene();
    b->EndScene();
    EXPECT_EQ(once.bytes, each.bytes);
    EXPECT_GT(once.Count(WorkingRgb(kOutline)), 500);

    ASSERT_EQ(a->BeginScene(CVec3(-60, -45, -5), CVec3(60, 45, 5)), 1);
    a->SetWorldMatrix(CMat4());
    a->SetColor(kOutline);
    a->DrawEdges(int(vertices.size()), int(edges.size()), vertices.data(), edges.data());
    a->SetColor(kFill);
    a->DrawEdges(int(vertices.size()), int(edges.size()), vertices.data(), edges.data());
    a->EndScene();
    EXPECT_EQ(once.Count(WorkingRgb(kOutline)), 0) << "the second call drew every line again";
}

// Lines are written in the order of the calls whatever else is drawn between
// them: at the crossing of a horizontal and an upright line the last of the
// lines, points and faces drawn over it shows, on a narrow surface and on
// one wider than any the renderer gathers lines for.
TEST(ByxLines, TheLastDrawingOverAPixelShows) {
    struct Step {
        char what;  // 'H' horizontal line, 'V' upright line, 'P' point, 'F' filled square
        int color;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int expected;
    };
    const std::vector<Case> cases = {
        {"upright line over horizontal", {{'H', 30}, {'V', 40}}, 40},
        {"horizontal again, a call later", {{'H', 30}, {'V', 40}, {'H', 30}}, 30},
        {"point over line", {{'H', 30}, {'P', 50}}, 50},
        {"line over point", {{'P', 50}, {'H', 30}, {'V', 30}}, 30},
        {"face over lines", {{'H', 30}, {'V', 40}, {'F', 60}}, 60},
        {"line over face", {{'F', 60}, {'V', 40}}, 40},
        {"lines of one colour around another", {{'V', 30}, {'H', 40}, {'V', 30}, {'H', 30}}, 30},
    };
    const std::vector<RenderVertex> vertices = {Vertex(-20, 0, 0), Vertex(20, 0, 0), Vertex(0, -20, 0),
                                                Vertex(0, 20, 0)};
    const uint16_t horizontal[] = {0, 1}, upright[] = {2, 3};
    Square face(-4, -4, 4, 4, 0);
    const RenderPalette palette = MakePalette();
    for (int width : {64, 4200}) {
        for (const Case& c : cases) {
            TestSurface surface(width, 64, 32);
            RendererPtr def = NewDefault();
            RendererPtr view = NewView(*def, surface, kRendererMode2D);
            ASSERT_TRUE(view);
            view->SetPalette(&palette);
            ASSERT_EQ(view->BeginScene(CVec3(-20, -20, 0), CVec3(20, 20, 0)), 1);
            view->SetWorldMatrix(CMat4());
            for (const Step& step : c.steps) {
                view->SetRenderMode(step.what == 'F' ? kRenderFlat : kRenderWireframe);
                view->SetColor(uint32_t(step.color));
                const uint8_t shades[8] = {uint8_t(step.color), uint8_t(step.color), uint8_t(step.color),
                                           uint8_t(step.color), uint8_t(step.color), uint8_t(step.color),
                                           uint8_t(step.color), uint8_t(step.color)};
                if (step.what == 'H') view->DrawEdges(4, 2, vertices.data(), horizontal);
                if (step.what == 'V') view->DrawEdges(4, 2, vertices.data(), upright);
                if (step.what == 'P') view->DrawPoint(CVec3(0, 0, 0), 3);
                if (step.what == 'F') {
                    view->SetFill(shades);
                    view->DrawPolygons(4, 1, face.vertices.data(), face.polygons.data(), &face.plane);
                }
            }
            view->EndScene();
            int x = 0, y = 0;
            ASSERT_TRUE(view->Project(CVec3(0, 0, 0), &x, &y));
            EXPECT_EQ(surface.Pixel(x, y), WorkingRgb(c.expected)) << c.name << ", width " << width;
        }
    }
}
