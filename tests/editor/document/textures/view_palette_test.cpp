// The view palette: the built-in palette's named rows, nearest colours, the
// merge pairs, the rebuild that frees entries 200 to 249 for the editor's
// colours without losing the level's, the colour cube and its keep rule, the
// index map, and the reserved entries filled by AddColor.

#include "editor/document/textures/view_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tests/editor/document/textures/texture_fixtures.h"

using namespace texture_tests;

namespace {

PaletteColor Color(int r, int g, int b) {
    return {uint8_t(r), uint8_t(g), uint8_t(b)};
}

bool Same(PaletteColor a, PaletteColor b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A grey ramp with two equal colours that appear nowhere else (50 and 180).
std::vector<uint8_t> PaletteWithTwins() {
    std::vector<uint8_t> p = GreyPalette();
    SetEntry(p, 50, 0, 128, 255);
    SetEntry(p, 180, 0, 128, 255);
    return p;
}

class ViewPaletteTest : public testing::Test {
protected:
    void SetUp() override { ResetTextureGlobals(); }
    void TearDown() override { ResetTextureGlobals(); }
    CViewPalette palette;
};

}  // namespace

TEST_F(ViewPaletteTest, TheBuiltInPaletteHasItsNamedRows) {
    const uint8_t greys[16] = {0, 15, 31, 47, 63, 75, 91, 107, 123, 139, 155, 171, 187, 203, 219, 235};
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(Same(palette.LevelColor(i), Color(greys[i], greys[i], greys[i]))) << i;
    EXPECT_TRUE(Same(palette.LevelColor(16), Color(15, 11, 7)));
    EXPECT_TRUE(Same(palette.LevelColor(31), Color(143, 111, 35)));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(Same(palette.LevelColor(64 + i), Color(7 + 8 * i, 0, 0))) << i;
    EXPECT_TRUE(Same(palette.LevelColor(208), Color(0, 0, 255)));
    EXPECT_TRUE(Same(palette.LevelColor(255), Color(159, 91, 83)));
    EXPECT_EQ(std::memcmp(palette.levelPalette, palette.workingPalette, 768), 0);
    EXPECT_EQ(palette.nextReserved, 200);
    EXPECT_EQ(std::memcmp(TheViewPalette().levelPalette, DefaultViewPalette(), 768), 0);
}

TEST_F(ViewPaletteTest, NearestIndexWeighsChannelsAndSkipsExcludedEntries) {
    std::vector<uint8_t> p(768, 0);
    SetEntry(p, 1, 100, 0, 0);
    SetEntry(p, 2, 0, 100, 0);
    SetEntry(p, 3, 0, 0, 100);
    SetEntry(p, 4, 100, 0, 0);  // the same colour again
    SetEntry(p, 5, 90, 0, 0);
    SetEntry(p, 6, 110, 0, 0);  // as far from 100 as entry 5
    for (int i = 7; i < 256; ++i) SetEntry(p, i, 255, 255, 255);
    palette.SetPalette(p.data());
    uint8_t excluded[256] = {};
    struct Case {
        PaletteColor colour;
        int excludedEntry;  // -1 none
        int expected;
    };
    const Case cases[] = {
        {Color(100, 0, 0), -1, 1},  // the first exact match wins at once
        {Color(100, 0, 0), 1, 4},   // unless it is excluded
        {Color(100, 5, 0), -1, 4},  // among equal distances the later entry
        {Color(100, 0, 0), 4, 1},
        {Color(0, 40, 60), -1, 3},  // 1120 from blue, 1340 from black, 2520 from green
        {Color(0, 60, 40), -1, 2},  // green weighs more than blue
        {Color(100, 1, 0), -1, 4},
        {Color(95, 0, 0), -1, 5},  // 5 and 1/4 tie at 5 units: the later of the best wins
    };
    for (const Case& c : cases) {
        std::memset(excluded, 0, sizeof excluded);
        if (c.excludedEntry >= 0) excluded[c.excludedEntry] = 1;
        EXPECT_EQ(palette.NearestIndex(c.colour, excluded), c.expected)
            << int(c.colour.red) << " " << int(c.colour.green) << " " << int(c.colour.blue);
    }
    std::memset(excluded, 1, sizeof excluded);
    EXPECT_EQ(palette.NearestIndex(Color(1, 2, 3), excluded), 0) << "all excluded";
    EXPECT_EQ(palette.NearestIndex(Color(255, 255, 255), nullptr), 7);
}

TEST_F(ViewPaletteTest, MergePairsTakeEqualColoursFirstAndKeepTheLaterEntry) {
    const std::vector<uint8_t> p = PaletteWithTwins();
    palette.SetPalette(p.data());
    palette.FindClosestPairs();
    EXPECT_EQ(palette.pairs[0][0], 180);
    EXPECT_EQ(palette.pairs[0][1], 50);
    EXPECT_EQ(palette.pairs[1][0], 33);
    EXPECT_EQ(palette.pairs[1][1], 32);
    EXPECT_EQ(palette.pairs[2][0], 35);
    EXPECT_EQ(palette.pairs[2][1], 34);
    // 64 pairs of entries 32 to 199, no entry twice.
    std::array<int, 256> uses{};
    for (const auto& pair : palette.pairs) {
        EXPECT_LT(pair[1], pair[0]);
        for (int e : {int(pair[0]), int(pair[1])}) {
            EXPECT_GE(e, 32);
            EXPECT_LE(e, 199);
            ++uses[size_t(e)];
        }
    }
    for (int e = 0; e < 256; ++e) EXPECT_LE(uses[size_t(e)], 1) << e;
}

TEST_F(ViewPaletteTest, ARebuildReservesTwoHundredToTwoFortyNineAndKeepsTheLevelColours) {
    std::vector<uint8_t> p = PaletteWithTwins();
    for (int i = 200; i < 250; ++i) SetEntry(p, i, i, 255 - i, 17);  // colours found nowhere else
    palette.SetPalette(p.data());
    palette.Build();

    EXPECT_EQ(std::memcmp(palette.levelPalette, p.data(), 768), 0) << "the level palette never changes";
    EXPECT_EQ(palette.mergesUsed, 50);
    EXPECT_EQ(palette.nextReserved, 200);
    for (int e = 200; e < 250; ++e) {
        EXPECT_TRUE(Same(palette.WorkingColor(e), Color(0, 0, 0))) << e;
        EXPECT_EQ(palette.excluded[e], 1) << e;
        EXPECT_EQ(palette.entryFlags[e], 1) << e;
        // The level's colour moved into the entry the merge freed, and the
        // index map finds it there.
        const int freed = palette.pairs[e - 200][1];
        EXPECT_TRUE(Same(palette.WorkingColor(freed), palette.LevelColor(e))) << e;
        EXPECT_EQ(palette.indexMap[e], freed) << e;
    }
    EXPECT_EQ(palette.excluded[199] + palette.excluded[250], 0);
    // Nothing maps to a reserved entry; a freed entry's level colour is
    // served by its partner.
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(palette.indexMap[i] < 200 || palette.indexMap[i] >= 250) << i;
    for (int m = 0; m < 3; ++m) EXPECT_EQ(palette.indexMap[palette.pairs[m][1]], palette.pairs[m][0]) << m;
    for (int cell = 0; cell < 4096; ++cell)
        EXPECT_TRUE(palette.colorCube[cell] < 200 || palette.colorCube[cell] >= 250) << cell;
    EXPECT_EQ(palette.colorCube[0], 0);
    // A light grey finds the nearest entry outside the reserved range: the
    // grey 240 is reserved, 250 is next.
    EXPECT_EQ(palette.CubeIndex(240, 240, 240), 250);

    // Building again (a new document rebuilds the palette) gives the same
    // working palette: the level's colours 200 to 249 are not lost to the
    // black of the previous build.
    std::vector<uint8_t> first(palette.workingPalette, palette.workingPalette + 768);
    palette.Build();
    EXPECT_EQ(std::memcmp(palette.workingPalette, first.data(), 768), 0);
}

TEST_F(ViewPaletteTest, AddColorFillsTheReservedEntriesAndThenKeepsWritingEntry250) {
    const std::vector<uint8_t> p = GreyPalette();
    palette.SetPalette(p.data());
    palette.Build();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(palette.AddColor(i, 2 * i, 3 * i), 200 + i);
        EXPECT_TRUE(Same(palette.WorkingColor(200 + i), Color(i, 2 * i, 3 * i)));
    }
    EXPECT_EQ(palette.nextReserved, 250);
    EXPECT_EQ(palette.AddColor(1, 2, 3), 250);
    EXPECT_EQ(palette.AddColor(4, 5, 6), 250);
    EXPECT_TRUE(Same(palette.WorkingColor(250), Color(4, 5, 6)));
    EXPECT_EQ(palette.nextReserved, 250);
}

TEST_F(ViewPaletteTest, ReservingStopsAfterSixtyThreeMergesAndOutsideThePalette) {
    const std::vector<uint8_t> p = PaletteWithTwins();
    palette.SetPalette(p.data());
    palette.FindClosestPairs();
    palette.ReserveEntry(Color(1, 2, 3), 256, 0);
    palette.ReserveEntry(Color(1, 2, 3), -1, 0);
    EXPECT_EQ(palette.mergesUsed, 0);
    for (int i = 0; i < 70; ++i) palette.ReserveEntry(Color(9, 9, 9), 10, i % 2);
    EXPECT_EQ(palette.mergesUsed, 63);
    EXPECT_EQ(palette.entryFlags[10], 1) << "the last reservation that ran did not keep the entry";
    // One merge in detail: pair (180, 50) frees 50 for the level colour of 7.
    palette.SetPalette(p.data());
    palette.FindClosestPairs();
    palette.ReserveEntry(Color(200, 100, 50), 7, 0);
    EXPECT_TRUE(Same(palette.WorkingColor(7), Color(200, 100, 50)));
    EXPECT_TRUE(Same(palette.WorkingColor(50), Color(7, 7, 7)));
    EXPECT_EQ(palette.indexMap[7], 50);
    EXPECT_EQ(palette.indexMap[50], 180);
    EXPECT_EQ(palette.entryFlags[7], 1);
    EXPECT_EQ(palette.CubeIndex(7, 7, 7), 50);
    EXPECT_EQ(palette.CubeIndex(0, 128, 255), 180);
}

TEST_F(ViewPaletteTest, TheCubeKeepsAPlacedCellOnlyWhenItsIndexSharesABitWithEachChannelStep) {
    const std::vector<uint8_t> p = GreyPalette();
    palette.SetPalette(p.data());
    EXPECT_EQ(std::count(palette.colorCube, palette.colorCube + 4096, 0), 4096) << "empty until a build";
    auto cell = [this](int r, int g, int b) -> uint8_t& { return palette.colorCube[r * 256 + g * 16 + b]; };
    cell(3, 5, 7) = 1;   // 1 & 3 & 5 & 7 = 1: kept
    cell(2, 3, 3) = 1;   // 1 & 2 & 3 & 3 = 0: computed again
    cell(0, 5, 5) = 7;   // a channel step of 0: computed again
    cell(7, 7, 7) = 13;  // 13 & 7 = 5: kept
    palette.BuildCube();
    EXPECT_EQ(cell(3, 5, 7), 1);
    EXPECT_EQ(cell(7, 7, 7), 13);
    EXPECT_EQ(cell(2, 3, 3), palette.NearestIndex(Color(32, 48, 48), palette.excluded));
    EXPECT_EQ(cell(0, 5, 5), palette.NearestIndex(Color(0, 80, 80), palette.excluded));
    EXPECT_EQ(cell(15, 15, 15), 240);
    EXPECT_EQ(cell(0, 0, 0), 0);
    // The cube colour of an index is the last colour whose cell it got.
    EXPECT_EQ(palette.cubeColors[3 * 240], 240);
}
