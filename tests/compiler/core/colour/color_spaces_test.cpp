// The palette in HSL and HSV, and the three nearest-colour searches.
#include "compiler/core/colour/color_spaces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/compiler/core/color_test_support.h"

namespace {

struct Entry {
    uint8_t r, g, b;
    uint8_t h, s, l;    // HSL
    uint8_t vh, vs, v;  // HSV
};

Palette PaletteOf(std::initializer_list<Entry> entries) {
    Palette palette{};
    int i = 0;
    for (const Entry& e : entries) {
        palette[3 * i] = e.r;
        palette[3 * i + 1] = e.g;
        palette[3 * i + 2] = e.b;
        ++i;
    }
    return palette;
}

TEST(ColorSpaces, HslAndHsvOfHandCheckedColours) {
    // Hue runs red 240 (the circle's end), yellow 40, green 80, cyan 120,
    // blue 160, magenta 200, in sixths of the circle times 40.
    const std::initializer_list<Entry> entries = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {255, 255, 255, 0, 0, 240, 0, 0, 240},
        {255, 0, 0, 240, 240, 120, 240, 240, 240},
        {255, 255, 0, 40, 240, 120, 40, 240, 240},
        {0, 255, 0, 80, 240, 120, 80, 240, 240},
        {0, 255, 255, 120, 240, 120, 120, 240, 240},
        {0, 0, 255, 160, 240, 120, 160, 240, 240},
        {255, 0, 255, 200, 240, 120, 200, 240, 240},
        // Orange: hue 1 - (1 - 128/255) = 0.502 sixths -> 20.
        {255, 128, 0, 20, 240, 120, 20, 240, 240},
        // Grey 128: lightness and value 128/255 x 240 = 120.47 -> 120.
        {128, 128, 128, 0, 0, 120, 0, 0, 120},
        // Dark red (128, 0, 0): L = 64/255 -> 60.2 -> 60, S = 1; V = 120.
        {128, 0, 0, 240, 240, 60, 240, 240, 120},
        // (255, 0, 0) lightened to pink (255, 128, 128): L = 0.751 -> 180;
        // S = (127/255) / (2 - 383/255) = 127/127 = 1 -> 240; HSV S = 127/255 -> 119.
        {255, 128, 128, 240, 240, 180, 240, 119, 240},
    };
    const Palette palette = PaletteOf(entries);
    HsxTable hsl{}, hsv{};
    BuildHslTable(palette, &hsl);
    BuildHsvTable(palette, &hsv);
    int i = 0;
    for (const Entry& e : entries) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hsl[3 * i], e.h);
        EXPECT_EQ(hsl[3 * i + 1], e.s);
        EXPECT_EQ(hsl[3 * i + 2], e.l);
        EXPECT_EQ(hsv[3 * i], e.vh);
        EXPECT_EQ(hsv[3 * i + 1], e.vs);
        EXPECT_EQ(hsv[3 * i + 2], e.v);
        ++i;
    }
}

TEST(ColorSpaces, NearestColorTakesTheFirstExactMatchAndTheLowestOfEqualDistances) {
    Palette palette = color_test::GreyRamp();
    // Entry 200 is a second copy of grey 100.
    palette[600] = palette[601] = palette[602] = 100;
    EXPECT_EQ(NearestColor(palette, 100, 100, 100), 100);
    EXPECT_EQ(NearestColor(palette, 37, 37, 37), 37);
    // (100, 101, 102) is 2 from grey 101 and 5 from greys 100 and 102.
    EXPECT_EQ(NearestColor(palette, 100, 101, 102), 101);
    // Equally far from grey 100 and its copy at 200: the lower wins.
    EXPECT_EQ(NearestColor(palette, 100, 100, 101), 100);
    // Targets outside 0..255, as doubled fog colours give.
    EXPECT_EQ(NearestColor(palette, 400, 400, 400), 255);
    EXPECT_EQ(NearestColor(palette, -50, -50, -50), 0);
    const int64_t huge = 2 * static_cast<int64_t>(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(NearestColor(palette, huge, huge, huge), 255);
    EXPECT_EQ(NearestColor(palette, -huge, -huge, -huge), 0);
}

TEST(ColorSpaces, NearestColorRgbWeighsTheComponents) {
    // 1 is off in red, 2 in blue, by the same amount.
    Palette palette{};
    const uint8_t colours[3][3] = {{0, 0, 0}, {110, 100, 100}, {100, 100, 110}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) palette[3 * i + k] = colours[i][k];
    for (int i = 3; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = 0;
    const ColorTriple target{100, 100, 100};
    EXPECT_EQ(NearestColorRgb(target, palette, {1, 1, 1}), 1);  // a tie: the lower index
    EXPECT_EQ(NearestColorRgb(target, palette, {2, 1, 1}), 2);  // red differences count double
    EXPECT_EQ(NearestColorRgb(target, palette, {1, 1, 2}), 1);
    // Black copies after index 0 never replace it.
    EXPECT_EQ(NearestColorRgb(ColorTriple{0, 0, 0}, palette, {1, 1, 1}), 0);
}

// A table of (h, s, x) entries; the rest copies the first.
HsxTable Table(std::initializer_list<ColorTriple> entries) {
    HsxTable table{};
    int i = 0;
    for (const ColorTriple& e : entries) {
        table[3 * i] = static_cast<uint8_t>(e.c1);
        table[3 * i + 1] = static_cast<uint8_t>(e.c2);
        table[3 * i + 2] = static_cast<uint8_t>(e.c3);
        ++i;
    }
    for (; i < 256; ++i)
        for (int k = 0; k < 3; ++k) table[3 * i + k] = table[k];
    return table;
}

TEST(ColorSpaces, NearestColorHsxWeightsDependOnTheTarget) {
    const ColorWeights unit{1, 1, 1};
    // Target (40, 240, 100): hue weight 3 - 1 = 2; brightness weight 3 (240 -
    // 400 is below 3) x ((0 - 60) / 240 + 1) = 2.25; saturation weight 3.
    // Entry 1 is 9 off in brightness: 2.25 x 81 = 182.25; entry 2 is 10 off
    // in hue: 2 x 100 = 200.
    HsxTable table = Table({{0, 0, 0}, {40, 240, 109}, {50, 240, 100}});
    EXPECT_EQ(NearestColorHsx({40, 240, 100}, table, 0, unit), 1);
    // Weighting the brightness by 1.2 tips it (218.7 > 200).
    EXPECT_EQ(NearestColorHsx({40, 240, 100}, table, 0, {1, 1, 1.2}), 2);

    // A bright target (40, 80, 200): brightness weight 2.25 x 5 x 2 = 22.5,
    // saturation 1 x 3 x 3 = 9, hue 3. One off in brightness (22.5) beats two
    // off in saturation (36) and four off in hue (48).
    table = Table({{0, 0, 0}, {44, 80, 200}, {40, 82, 200}, {40, 80, 201}});
    EXPECT_EQ(NearestColorHsx({40, 80, 200}, table, 0, unit), 3);

    // A dark target (40, 160, 4): brightness 224 x 0.75 x 1.5 x 2 = 504,
    // saturation 2 / 1.1 x 1.3 = 2.36, hue 3 / 1.2 / 3 = 0.83. Twelve off in
    // hue (120) beats one off in brightness (504); seven off in saturation
    // (115.8) beats both.
    table = Table({{0, 0, 0}, {40, 160, 5}, {52, 160, 4}});
    EXPECT_EQ(NearestColorHsx({40, 160, 4}, table, 0, unit), 2);
    table = Table({{0, 0, 0}, {40, 160, 5}, {52, 160, 4}, {40, 167, 4}});
    EXPECT_EQ(NearestColorHsx({40, 160, 4}, table, 0, unit), 3);
}

TEST(ColorSpaces, NearestColorHsxKeepsTheStartOnATie) {
    // Entries 3 and 10 are the same colour.
    HsxTable table = Table({{100, 100, 100}, {0, 0, 0}, {10, 10, 10}, {50, 60, 70}});
    table[30] = 50;
    table[31] = 60;
    table[32] = 70;
    EXPECT_EQ(NearestColorHsx({50, 60, 70}, table, 10, {1, 1, 1}), 10);
    EXPECT_EQ(NearestColorHsx({50, 60, 70}, table, 3, {1, 1, 1}), 3);
    // From elsewhere the lowest of the equal entries is found.
    EXPECT_EQ(NearestColorHsx({50, 60, 70}, table, 0, {1, 1, 1}), 3);
}

}  // namespace
