// Plain textures: the name rules, the thumbnail (which level, how it is
// fitted and sampled), the name bitmap and the flat shade colours.
#include "editor/document/textures/texture.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/document/textures/text_label.h"
#include "editor/document/textures/view_palette.h"
#include "tests/editor/document/textures/texture_fixtures.h"

using namespace texture_tests;

namespace {

using TextureRules = TextureTest;

TEST(FrameNames, APlusSignAndDigitsGiveTheNumberAndTheRest) {
    struct Case {
        const char* name;
        int number;
        const char* rest;
    } cases[] = {
        {"+0water", 0, "water"}, {"+12lava", 12, "lava"}, {"+7", 7, ""},
        {"+x1", -1, "+x1"},      {"water", -1, "water"},  {"", -1, ""},
        {"*lava", -1, "*lava"},  {"1+2", -1, "1+2"},
    };
    for (const Case& c : cases) {
        const char* rest = nullptr;
        EXPECT_EQ(ParseAnimFrameName(c.name, &rest), c.number) << c.name;
        EXPECT_STREQ(rest, c.rest) << c.name;
    }
    const char* rest = nullptr;
    EXPECT_EQ(ParseAnimFrameName(nullptr, &rest), -1);
    EXPECT_STREQ(rest, "");
    EXPECT_TRUE(HasSkyPrefix("SKYline"));
    EXPECT_FALSE(HasSkyPrefix("sk"));
}

TEST_F(TextureRules, RenamingAPlainTextureTellsWhenItsKindMustChange) {
    struct Case {
        const char* name;
        int changes;
    } cases[] = {
        {"*lava", 1}, {"sky1", 1}, {"SKYline", 1}, {"sky", 0},  {"+1a", 1},
        {"+1", 0},    {"+a1", 0},  {"brick", 0},   {"sk*y", 0},
    };
    for (const Case& c : cases) {
        CTexture texture;
        texture.CTexImage::SetName("old");
        EXPECT_EQ(texture.SetName(c.name), c.changes) << c.name;
        EXPECT_STREQ(texture.name, c.name);
    }
    CTexture texture;
    texture.CTexImage::SetName("old");
    EXPECT_EQ(texture.SetName(""), 0);
    EXPECT_EQ(texture.SetName(nullptr), 0);
    EXPECT_STREQ(texture.name, "old");
    // Plain textures have one frame, themselves, and never step.
    EXPECT_EQ(texture.GetFrameCount(), 1);
    EXPECT_EQ(texture.GetFrame(0), &texture);
    EXPECT_EQ(texture.GetFrame(1), nullptr);
    EXPECT_EQ(texture.GetCyclePeriod(), 1);
    EXPECT_EQ(texture.Advance(5), 0);
}

// A 12 x 6 picture in an 8 x 8 display: scaled to 8 x 4 (aspect kept),
// centred at (0, 2), sampled every 1.5 pixels (columns 0, 1, 3, 4, 6, 7, 9,
// 10 and rows 0, 1, 3, 4), the rest background. Entry p of the palette is
// (8 x (p % 32), 8 x (p / 32), 0), so each display pixel shows which source
// pixel p = x + 12 y was taken.
TEST_F(TextureRules, ThumbnailGoldenTable) {
    SetDisplayFormat(8, 8, 16);
    std::vector<uint8_t> palette(768);
    for (int p = 0; p < 256; ++p) SetEntry(palette, p, 8 * (p % 32), 8 * (p / 32), 0);
    CTexture texture;
    MakeImage(texture, "pic", 12, 6, 8, false, [](int x, int y, uint8_t* p) { p[0] = uint8_t(x + 12 * y); });
    texture.PrepareDisplay(palette.data());
    const uint16_t golden[8][8] = {
        {0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63},
        {0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63},
        {0x0000, 0x0400, 0x0C00, 0x1000, 0x1800, 0x1C00, 0x2400, 0x2800},
        {0x3000, 0x3400, 0x3C00, 0x4000, 0x4800, 0x4C00, 0x5400, 0x5800},
        {0x1020, 0x1420, 0x1C20, 0x2020, 0x2820, 0x2C20, 0x3420, 0x3820},
        {0x4020, 0x4420, 0x4C20, 0x5020, 0x5820, 0x5C20, 0x6420, 0x6820},
        {0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63},
        {0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63, 0x0C63},
    };
    ASSERT_NE(texture.displayPixels, nullptr);
    EXPECT_EQ(texture.displaySize, 8 * 8 * 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(ThumbAt(texture, x, y), golden[y][x]) << x << "," << y;
    EXPECT_EQ(std::vector<int>(texture.drawnRect, texture.drawnRect + 4), (std::vector<int>{0, 2, 8, 4}));
}

TEST_F(TextureRules, ThumbnailComesFromTheLevelNearestTheDisplayHeight) {
    // 256 x 128: level 1 (128 x 64) is at distance 0, level 2 farther; it is
    // drawn as 64 x 32 at (0, 16), every second pixel of level 1.
    CTexture wide;
    MakeShowing16(wide, "wide", 256, 128, true, [](int, int) { return 0x7FFF; });
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint16_t word = WordShowing(y * 128 + x);
            wide.levels[1].pixels[2 * (y * 128 + x)] = uint8_t(word);
            wide.levels[1].pixels[2 * (y * 128 + x) + 1] = uint8_t(word >> 8);
        }
    wide.PrepareDisplay(nullptr);
    EXPECT_EQ(std::vector<int>(wide.drawnRect, wide.drawnRect + 4), (std::vector<int>{0, 16, 64, 32}));
    const struct {
        int x, y;
        uint16_t value;
    } wideCases[] = {{0, 16, 0},     {1, 16, 2},      {63, 16, 126},   {0, 17, 256},
                     {63, 47, 8062}, {0, 15, 0x0C63}, {0, 48, 0x0C63}, {63, 0, 0x0C63}};
    for (const auto& c : wideCases) EXPECT_EQ(ThumbAt(wide, c.x, c.y), c.value) << c.x << "," << c.y;

    // A 16 x 16 picture fits: drawn at its own size, centred at (24, 24).
    CTexture small;
    MakeShowing16(small, "small", 16, 16, true, [](int x, int y) { return 1 + x + 16 * y; });
    small.PrepareDisplay(nullptr);
    EXPECT_EQ(std::vector<int>(small.drawnRect, small.drawnRect + 4), (std::vector<int>{24, 24, 16, 16}));
    EXPECT_EQ(ThumbAt(small, 24, 24), 1);
    EXPECT_EQ(ThumbAt(small, 39, 39), 256);
    for (auto [x, y] : {std::pair{23, 24}, {24, 23}, {40, 39}, {39, 40}, {0, 0}, {63, 63}})
        EXPECT_EQ(ThumbAt(small, x, y), kDisplayBackground) << x << "," << y;

    // Equal distances move on to the smaller level: with a 60-pixel display,
    // 80 and 40 are both 20 away.
    SetDisplayFormat(60, 60, 16);
    CTexture even;
    MakeShowing16(even, "even", 80, 80, true, [](int, int) { return 0x7FFF; });
    even.PrepareDisplay(nullptr);
    EXPECT_EQ(std::vector<int>(even.drawnRect, even.drawnRect + 4), (std::vector<int>{10, 10, 40, 40}));
}

TEST_F(TextureRules, ThumbnailBufferFollowsTheDisplayFormat) {
    CTexture texture;
    MakeShowing16(texture, "t", 4, 4, false, [](int, int) { return 0x1234; });
    texture.PrepareDisplay(nullptr);
    EXPECT_EQ(texture.displaySize, 64 * 64 * 2);
    // 32 bits: each pixel is 0, R, G, B.
    SetDisplayFormat(8, 8, 32);
    texture.PrepareDisplay(nullptr);
    ASSERT_EQ(texture.displaySize, 8 * 8 * 4);
    const uint8_t* pixel = texture.displayPixels + 4 * (2 * 8 + 2);
    uint8_t rgb[3];
    Expand565(WordShowing(0x1234), rgb);
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, rgb[0], rgb[1], rgb[2]}));
    // A format no thumbnail can have drops it.
    SetDisplayFormat(8, 8, 12);
    texture.PrepareDisplay(nullptr);
    EXPECT_EQ(texture.displayPixels, nullptr);
    EXPECT_EQ(texture.displaySize, 0);
}

TEST_F(TextureRules, TheNameBitmapIsMadeOnceWhiteOnBlack) {
    CTexture texture;
    MakeFlat8(texture, "brick", 8, 8, 0);
    texture.PrepareDisplay(DefaultViewPalette());
    ASSERT_NE(texture.nameBitmap, nullptr);
    // Five characters of 6 pixels, rounded up to a multiple of 4.
    EXPECT_EQ(texture.nameWidth, 32);
    EXPECT_EQ(texture.nameHeight, kLabelCharHeight);
    int white = 0, black = 0;
    for (int i = 0; i < texture.nameWidth * texture.nameHeight; ++i) {
        white += texture.nameBitmap[i] == 0x7FFF;
        black += texture.nameBitmap[i] == 0x0000;
    }
    EXPECT_GT(white, 10);
    EXPECT_EQ(white + black, texture.nameWidth * texture.nameHeight);
    // The columns past the text (30, 31) are background.
    for (int y = 0; y < texture.nameHeight; ++y) EXPECT_EQ(texture.nameBitmap[y * 32 + 31], 0) << y;
    const uint16_t* first = texture.nameBitmap;
    texture.PrepareDisplay(DefaultViewPalette());
    EXPECT_EQ(texture.nameBitmap, first);

    uint16_t* pixels = reinterpret_cast<uint16_t*>(1);
    int width = 5, height = 5;
    EXPECT_EQ(RenderTextLabel("", 0xFFFFFF, 0, &pixels, &width, &height), 0);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(RenderTextLabel(nullptr, 0xFFFFFF, 0, &pixels, &width, &height), 0);
    // Colours are 0x00BBGGRR.
    ASSERT_EQ(RenderTextLabel("I", 0x0000FF, 0xFF0000, &pixels, &width, &height), 1);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(pixels[0], 0x001F);              // background: blue
    EXPECT_EQ(pixels[1 * width + 2], 0x7C00);  // the top bar of the I: red
    delete[] pixels;
}

// The shade colours' cube here holds index % 251 in every cell, so each
// shade shows which cell was taken.
CViewPalette CubeOfIndices(const std::vector<uint8_t>& levelPalette) {
    CViewPalette palette;
    palette.SetPalette(levelPalette.data());
    for (int i = 0; i < 4096; ++i) palette.colorCube[i] = uint8_t(i % 251);
    return palette;
}

TEST_F(TextureRules, ShadeColoursFromTheFirstRow) {
    std::vector<uint8_t> level(768, 0);
    SetEntry(level, 1, 100, 50, 0);
    SetEntry(level, 2, 250, 250, 250);
    const CViewPalette palette = CubeOfIndices(level);
    using Shades = std::vector<uint8_t>;
    auto shadesOf = [&](CTexImage& image) {
        CTexture texture;
        texture.MoveFrom(image);
        texture.ComputeShades(palette);
        return Shades(texture.shades, texture.shades + 8);
    };

    // A black first row counts as (194, 194, 194); later rows do not count.
    CTexImage black;
    MakeImage(black, "b", 4, 2, 8, false, [](int, int y, uint8_t* p) { p[0] = y ? 2 : 0; });
    EXPECT_EQ(shadesOf(black), (Shades{13, 220, 198, 176, 154, 132, 88, 66}));

    // (100, 50, 0): all below 200, brightened to (200, 100, 0). Of an 8-bit
    // row only the first 512 pixels count.
    CTexImage wide;
    MakeImage(wide, "w", 1024, 1, 8, false, [](int x, int, uint8_t* p) { p[0] = x < 512 ? 1 : 2; });
    EXPECT_EQ(shadesOf(wide), (Shades{156, 135, 130, 104, 83, 78, 57, 31}));

    // 16 bits: red 248 and green 252 alternate, average (124, 126, 0).
    CTexImage sixteen;
    MakeImage(sixteen, "s", 4, 1, 16, false, [](int x, int, uint8_t* p) {
        const uint16_t word = x % 2 ? 0x07E0 : 0xF800;
        p[0] = uint8_t(word);
        p[1] = uint8_t(word >> 8);
    });
    EXPECT_EQ(shadesOf(sixteen), (Shades{1, 231, 205, 168, 147, 126, 100, 63}));

    // 24 bits: (250, 10, 10) has a channel of 200 or more and stays.
    CTexImage rgb;
    MakeImage(rgb, "r", 2, 1, 24, false, [](int, int, uint8_t* p) { p[0] = 250, p[1] = 10, p[2] = 10; });
    EXPECT_EQ(shadesOf(rgb), (Shades{75, 70, 60, 50, 45, 35, 30, 20}));

    // 32 bits: the alpha byte is skipped.
    CTexImage argb;
    MakeImage(argb, "a", 2, 1, 32, false,
              [](int, int, uint8_t* p) { p[0] = 9, p[1] = 16, p[2] = 32, p[3] = 48; });
    EXPECT_EQ(shadesOf(argb), (Shades{160, 138, 121, 98, 81, 80, 58, 40}));
}

}  // namespace
