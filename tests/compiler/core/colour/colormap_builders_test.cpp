// The colormap's light and shade halves on palettes where the right answer
// can be worked out by hand: a grey ramp (entry i is grey i), its reverse,
// and palettes with repeated colours.
#include "compiler/core/colour/colormap_builders.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler/core/colour/color_spaces.h"
#include "tests/compiler/core/color_test_support.h"

namespace {

using color_test::GreyRamp;

const std::vector<ColorRange> kAll{{0, 256}};
const ColorWeights kUnit{1, 1, 1};

int At(const std::vector<uint8_t>& colormap, int row, int color) {
    return colormap[ColormapIndex(row, color)];
}

struct Expected {
    int row, color, index;
};

void ExpectEntries(const std::vector<uint8_t>& colormap, std::initializer_list<Expected> entries) {
    for (const Expected& e : entries)
        EXPECT_EQ(At(colormap, e.row, e.color), e.index) << "row " << e.row << " colour " << e.color;
}

TEST(ColormapBuilders, RgbHalvesOnAGreyRamp) {
    std::vector<uint8_t> colormap;
    BuildLightHalfRgb(&colormap, GreyRamp(), kAll, kUnit);
    BuildShadeHalfRgb(&colormap, GreyRamp(), kAll, kUnit);
    ASSERT_EQ(colormap.size(), kColormapBytes);
    ExpectEntries(colormap, {
                                // Light row 31 - j: v + trunc(v x 0.007 x (3j + 3)), at most 255.
                                {31, 100, 102},  // 100 x 0.021 = 2.1: already a little lighter
                                {31, 10, 10},    // 0.21 truncates to nothing
                                {0, 100, 167},   // 100 x 0.672 = 67.2
                                {16, 100, 133},  // j = 15: 100 x 0.336 = 33.6
                                {0, 200, 255},   // 334 is cut to white
                                {0, 0, 0},       // black stays black
                                                 // Shade row 32 + j: v - trunc(v x 0.0322 x j).
                                {32, 100, 100},  // the colour itself
                                {33, 100, 97},   // 3.22
                                {63, 100, 1},    // 99.82
                                {63, 255, 1},    // 254.54
                                {47, 200, 104},  // j = 15: 200 x 0.483 = 96.6
                            });
}

TEST(ColormapBuilders, ColoursOutsideTheRangesKeepTheirIndex) {
    const std::vector<ColorRange> low{{0, 16}};
    std::vector<uint8_t> colormap;
    BuildLightHalfRgb(&colormap, GreyRamp(), low, kUnit);
    BuildShadeHalfRgb(&colormap, GreyRamp(), low, kUnit);
    for (int row = 0; row < kColormapRows; ++row)
        for (int c = 16; c < 256; ++c) ASSERT_EQ(At(colormap, row, c), c) << row << " " << c;
    EXPECT_EQ(At(colormap, 0, 15), 25);  // 15 + trunc(10.08)
    EXPECT_EQ(At(colormap, 63, 15), 1);  // 15 - trunc(14.97)

    // Two ranges: colours in either change.
    const std::vector<ColorRange> two{{10, 1}, {200, 56}};
    BuildShadeHalfRgb(&colormap, GreyRamp(), two, kUnit);
    EXPECT_EQ(At(colormap, 63, 10), 1);
    EXPECT_EQ(At(colormap, 63, 11), 11);
    EXPECT_EQ(At(colormap, 63, 199), 199);
    EXPECT_EQ(At(colormap, 63, 200), 1);
}

TEST(ColormapBuilders, HslHalvesOnAGreyRamp) {
    HsxTable hsl{};
    BuildHslTable(GreyRamp(), &hsl);
    std::vector<uint8_t> colormap;
    BuildLightHalfHsx(&colormap, hsl, kAll, kUnit);
    BuildShadeHalfHsx(&colormap, hsl, kAll, kUnit);
    // Grey 128 has lightness 120. Light row 0 (j = 31): 120 + 31 x min(90,
    // 120) / 32 = 207.19 -> 207, which only grey 220 has (207.06).
    EXPECT_EQ(At(colormap, 0, 128), 220);
    // Row 31 (j = 0) searches for its own lightness, starting from itself.
    EXPECT_EQ(At(colormap, 31, 128), 128);
    // Shade row 62 (j = 30): trunc(120 / 32) = 3, only grey 4 (3.76).
    EXPECT_EQ(At(colormap, 62, 128), 4);
    // Row 63: lightness 0, which greys 0 and 1 share: the search from grey 4
    // takes the first of them.
    EXPECT_EQ(At(colormap, 63, 128), 0);
    // White: 240 + 0 stays 240 in every light row; the only grey of
    // lightness 240 is 255.
    EXPECT_EQ(At(colormap, 0, 255), 255);
}

TEST(ColormapBuilders, HsxSearchesKeepThePreviousColourOnATie) {
    // Entry 20 is a second copy of grey 10.
    Palette palette = GreyRamp();
    palette[60] = palette[61] = palette[62] = 10;
    HsxTable hsv{};
    BuildHsvTable(palette, &hsv);
    std::vector<uint8_t> colormap;
    BuildLightHalfHsx(&colormap, hsv, kAll, kUnit);
    // Row 31 starts at the colour itself, and the equal entry 10 does not
    // replace it.
    EXPECT_EQ(At(colormap, 31, 20), 20);
    EXPECT_EQ(At(colormap, 31, 10), 10);
    // The RGB search has no start: the lower index wins.
    BuildShadeHalfRgb(&colormap, palette, kAll, kUnit);
    EXPECT_EQ(At(colormap, 32, 20), 10);
}

TEST(ColormapBuilders, LightHalfByRangeWalksTowardTheBrighterEnd) {
    std::vector<uint8_t> colormap(kColormapBytes, 0xEE);
    BuildLightHalfByRange(&colormap, GreyRamp(), {{0, 256}});
    // Grey 255 is the brighter end: c + i x (255 - c) / 32.
    EXPECT_EQ(At(colormap, 31, 100), 100);  // i = 0
    EXPECT_EQ(At(colormap, 0, 100), 250);   // 100 + 4805 / 32
    EXPECT_EQ(At(colormap, 15, 100), 177);  // i = 16: 100 + 2480 / 32
    // The shade half is not touched.
    EXPECT_EQ(At(colormap, 32, 100), 0xEE);

    // A reversed ramp: the first entry of the range is the brighter one.
    Palette reversed{};
    for (int i = 0; i < 256; ++i) reversed[3 * i] = reversed[3 * i + 1] = reversed[3 * i + 2] = 255 - i;
    BuildLightHalfByRange(&colormap, reversed, {{50, 100}});
    EXPECT_EQ(At(colormap, 0, 100), 52);  // 100 - 31 x (100 - 50) / 32 = 100 - 48
    EXPECT_EQ(At(colormap, 0, 49), 49);   // outside the range
    EXPECT_EQ(At(colormap, 0, 150), 150);
    // The first range that holds a colour counts.
    BuildLightHalfByRange(&colormap, GreyRamp(), {{0, 64}, {32, 64}});
    EXPECT_EQ(At(colormap, 0, 40), 62);  // 40 + 31 x 23 / 32 = 40 + 22
    EXPECT_EQ(At(colormap, 0, 70), 94);  // 70 + 31 x 25 / 32 = 70 + 24 (second range, up to 95)
}

}  // namespace
