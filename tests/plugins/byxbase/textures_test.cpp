// Textures handed to the renderer: created from the four picture formats,
// drawn on textured faces, shared by the views of one default object, and
// released.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/plugins/byxbase/byx_test_support.h"

using namespace byx_test;

namespace {

// A 2 x 2 picture: red, green / blue, white, in each format.
std::vector<uint8_t> Picture(int bits) {
    const uint8_t rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    std::vector<uint8_t> out;
    for (const auto& c : rgb) {
        switch (bits) {
            case 8:
                out.push_back(uint8_t(c[0] / 5 + c[1] / 3 + c[2] / 2 % 7));  // some level palette index
                break;
            case 16: {
                const uint16_t w = uint16_t((c[0] & 0xF8) << 8 | (c[1] & 0xFC) << 3 | c[2] >> 3);
                out.push_back(uint8_t(w));
                out.push_back(uint8_t(w >> 8));
                break;
            }
            case 24:
                out.insert(out.end(), {c[0], c[1], c[2]});
                break;
            default:
                out.insert(out.end(), {0x5A, c[0], c[1], c[2]});
                break;
        }
    }
    return out;
}

uint32_t Expected(int bits, int texel) {
    const std::vector<uint8_t> p = Picture(8);
    if (bits == 8) return LevelRgb(p[size_t(texel)]);
    const uint32_t colors[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    if (bits == 16) return colors[texel] & 0xF8FCF8;  // 5:6:5 drops low bits
    return colors[texel];
}

// Packed textured-polygon records: handle, offsets, scales, rotation,
// vertex count, then u, v per vertex.
std::vector<uint8_t> Record(uint32_t handle, const std::vector<float>& uv) {
    std::vector<uint8_t> out(4 * (7 + uv.size()));
    const float one = 1.0f;
    const int32_t count = int32_t(uv.size() / 2);
    std::memcpy(out.data(), &handle, 4);
    std::memcpy(out.data() + 12, &one, 4);
    std::memcpy(out.data() + 16, &one, 4);
    std::memcpy(out.data() + 24, &count, 4);
    std::memcpy(out.data() + 28, uv.data(), 4 * uv.size());
    return out;
}

class ByxTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        def = NewDefault();
        view = NewView(*def, surface, kRendererMode2D);
        ASSERT_TRUE(view);
        palette = MakePalette();
        view->SetPalette(&palette);
        view->SetZoom(8.0f);  // a texel of one world unit is 8 x 8 pixels
    }

    // Draws the square (0, 0)..(2, 2) with u = x and v = 2 - y (texel rows
    // top-down), each texel one unit.
    void DrawTextured(IViewRenderer& renderer, uint32_t handle) {
        ASSERT_EQ(renderer.BeginScene(CVec3(), CVec3()), 1);
        renderer.SetRenderMode(kRenderTextured);
        renderer.SetFill(nullptr);
        renderer.SetColor(90);
        Square square(0, 0, 2, 2, 0);
        const std::vector<uint8_t> records = Record(handle, {0, 2, 2, 2, 2, 0, 0, 0});
        renderer.DrawTexturedPolygons(4, 1, square.vertices.data(), square.polygons.data(), &square.plane,
                                      records.data());
        renderer.EndScene();
    }

    // Texel colour at the centre of each quarter of the square: columns 32..47
    // and rows 16..31 of the 64 x 64 surface.
    uint32_t At(int texelX, int texelY) const { return surface.Pixel(36 + 8 * texelX, 20 + 8 * texelY); }

    TestSurface surface{64, 64, 32};
    RendererPtr def, view;
    RenderPalette palette;
};

}  // namespace

TEST_F(ByxTextureTest, EveryPictureFormatDrawsItsTexels) {
    for (int bits : {8, 16, 24, 32}) {
        const std::vector<uint8_t> pixels = Picture(bits);
        uint32_t handle = 0;
        ASSERT_EQ(view->CreateTexture(&handle, pixels.data(), 0, 2, 2, bits), 1) << bits;
        ASSERT_NE(handle, 0u);
        DrawTextured(*view, handle);
        EXPECT_EQ(At(0, 0), Expected(bits, 0)) << bits;
        EXPECT_EQ(At(1, 0), Expected(bits, 1)) << bits;
        EXPECT_EQ(At(0, 1), Expected(bits, 2)) << bits;
        EXPECT_EQ(At(1, 1), Expected(bits, 3)) << bits;
        view->ReleaseTexture(&handle);
        EXPECT_EQ(handle, 0u);
    }
}

TEST_F(ByxTextureTest, TexturesRepeatBeyondTheirSize) {
    const std::vector<uint8_t> pixels = Picture(24);
    uint32_t handle = 0;
    ASSERT_EQ(view->CreateTexture(&handle, pixels.data(), 0, 2, 2, 24), 1);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetRenderMode(kRenderTextured);
    Square square(0, 0, 2, 2, 0);
    // u from 4 to 6 and v from -2 to 0: whole repeats later, same picture.
    const std::vector<uint8_t> records = Record(handle, {4, 0, 6, 0, 6, -2, 4, -2});
    view->DrawTexturedPolygons(4, 1, square.vertices.data(), square.polygons.data(), &square.plane,
                               records.data());
    view->EndScene();
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
}

TEST_F(ByxTextureTest, AllViewsOfTheDefaultShareTheHandles) {
    TestSurface other(64, 64, 32);
    RendererPtr second = NewView(*def, other, kRendererMode2D);
    second->SetPalette(&palette);
    second->SetZoom(8.0f);
    const std::vector<uint8_t> pixels = Picture(32);
    uint32_t handle = 0;
    ASSERT_EQ(view->CreateTexture(&handle, pixels.data(), 0, 2, 2, 32), 1);
    DrawTextured(*second, handle);
    EXPECT_EQ(other.Pixel(36, 20), 0xFF0000u);

    // Another default object does not know them: the face takes its colour.
    RendererPtr otherDefault = NewDefault();
    TestSurface third(64, 64, 32);
    RendererPtr stranger = NewView(*otherDefault, third, kRendererMode2D);
    stranger->SetPalette(&palette);
    stranger->SetZoom(8.0f);
    DrawTextured(*stranger, handle);
    EXPECT_EQ(third.Pixel(36, 20), WorkingRgb(90));
    view->ReleaseTexture(&handle);
}

TEST_F(ByxTextureTest, AReleasedHandleDrawsTheFaceColour) {
    const std::vector<uint8_t> pixels = Picture(24);
    uint32_t handle = 0, kept = 0;
    ASSERT_EQ(view->CreateTexture(&handle, pixels.data(), 0, 2, 2, 24), 1);
    const uint32_t stale = handle;
    view->ReleaseTexture(&handle);
    EXPECT_EQ(handle, 0u);
    // A handle is not given out again, so a stale one finds nothing.
    ASSERT_EQ(view->CreateTexture(&kept, pixels.data(), 0, 2, 2, 24), 1);
    EXPECT_NE(kept, stale);
    DrawTextured(*view, stale);
    EXPECT_EQ(At(0, 0), WorkingRgb(90));
    EXPECT_EQ(At(1, 1), WorkingRgb(90));
    uint32_t unknown = 12345;
    view->ReleaseTexture(&unknown);  // nothing held under it: just cleared
    EXPECT_EQ(unknown, 0u);
    view->ReleaseTexture(nullptr);
    view->ReleaseTexture(&kept);
}

TEST_F(ByxTextureTest, PicturesItCannotTakeAreRefused) {
    const std::vector<uint8_t> pixels = Picture(32);
    const struct {
        const char* what;
        const void* pixels;
        int width, height, bits;
    } cases[] = {
        {"no pixels", nullptr, 2, 2, 32},
        {"no width", pixels.data(), 0, 2, 32},
        {"negative height", pixels.data(), 2, -2, 32},
        {"12 bits", pixels.data(), 2, 2, 12},
        {"too wide", pixels.data(), 100000, 1, 32},
    };
    for (const auto& c : cases) {
        uint32_t handle = 77;
        EXPECT_EQ(view->CreateTexture(&handle, c.pixels, 0, c.width, c.height, c.bits), 0) << c.what;
        EXPECT_EQ(handle, 0u) << c.what;
    }
    EXPECT_EQ(view->CreateTexture(nullptr, pixels.data(), 0, 2, 2, 32), 0);
}

TEST_F(ByxTextureTest, RecordsThatDoNotFitTheirFaceAreNotUsed) {
    const std::vector<uint8_t> pixels = Picture(24);
    uint32_t handle = 0;
    ASSERT_EQ(view->CreateTexture(&handle, pixels.data(), 0, 2, 2, 24), 1);
    ASSERT_EQ(view->BeginScene(CVec3(), CVec3()), 1);
    view->SetRenderMode(kRenderTextured);
    view->SetColor(90);
    Square square(0, 0, 2, 2, 0);
    // A record for a triangle on a four-sided face: the face is drawn in its
    // colour, without reading u, v pairs it does not have.
    const std::vector<uint8_t> records = Record(handle, {0, 0, 1, 0, 1, 1});
    view->DrawTexturedPolygons(4, 1, square.vertices.data(), square.polygons.data(), &square.plane,
                               records.data());
    view->EndScene();
    EXPECT_EQ(At(0, 0), WorkingRgb(90));
    view->ReleaseTexture(&handle);
}
