/*
 * Tests the pixel helpers and CTexImage from texture_fixtures.h pictures and 768-byte RGB
 * palettes. The 5:6:5 expand and pack rules and the 5:5:5 display packing are pinned by worked
 * words. The weighted nearest-palette search is checked for its tie rules and its exclusion mask.
 * Images are checked for their level sizes, copy and move, mips built per depth, conversion of
 * 8-bit levels to 16 bits, and for the helpers that turn pixels into RGB24, blit them into a
 * display, and convert imported rows in place.
 */
#include "editor/document/textures/tex_image.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/editor/document/textures/texture_fixtures.h"

using namespace texture_tests;

// Expansion puts each channel's bits at the top of the byte and leaves the low bits zero, so
// packing gives the word back. For example, 0x8410 holds red 10000, green 100000 and blue 10000,
// which expand to 0x80, 0x80 and 0x80.
TEST(PixelRules, SixteenBitWordsExpandByTheirChannelRules) {
    struct Case {
        uint16_t word;
        uint8_t r, g, b;
    } cases[] = {
        {0xF800, 0xF8, 0x00, 0x00}, {0x07E0, 0x00, 0xFC, 0x00}, {0x001F, 0x00, 0x00, 0xF8},
        {0xFFFF, 0xF8, 0xFC, 0xF8}, {0x8410, 0x80, 0x80, 0x80},
    };
    for (const Case& c : cases) {
        uint8_t rgb[3];
        Expand565(c.word, rgb);
        EXPECT_EQ(rgb[0], c.r) << std::hex << c.word;
        EXPECT_EQ(rgb[1], c.g) << std::hex << c.word;
        EXPECT_EQ(rgb[2], c.b) << std::hex << c.word;
        EXPECT_EQ(Pack565(rgb[0], rgb[1], rgb[2]), c.word);
    }
}

// A display pixel keeps the top five bits of each byte. For example, green 0x0F is 00001111, whose
// top five bits 00001 become 1 << 5 = 0x20.
TEST(PixelRules, DisplayPixelsAreFiveFiveFive) {
    EXPECT_EQ(PackDisplayPixel(255, 255, 255), 0x7FFF);
    EXPECT_EQ(PackDisplayPixel(0x18, 0x18, 0x18), kDisplayBackground);
    EXPECT_EQ(PackDisplayPixel(0xF8, 0, 0), 0x7C00);
    EXPECT_EQ(PackDisplayPixel(0x07, 0x07, 0x07), 0x0000);  // the three low bits go
    EXPECT_EQ(PackDisplayPixel(0, 0x0F, 0), 0x0020);        // bit 3 of green stays
    // 5:6:5 to 5:5:5 drops the lowest green bit.
    EXPECT_EQ(Pixel565To555(0xFFFF), 0x7FFF);
    // Green 63 becomes 31 and moves down one place: 31 << 5 = 0x03E0. A green of 1 becomes 0, and
    // red and blue keep their five bits.
    EXPECT_EQ(Pixel565To555(0x07E0), 0x03E0);
    EXPECT_EQ(Pixel565To555(0x0020), 0x0000);
    EXPECT_EQ(Pixel565To555(0xF81F), 0x7C1F);
}

TEST(NearestColour, FirstExactMatchWinsAndLaterEntryWinsTies) {
    // All other entries are white (255, 255, 255), so they stay far from every colour asked for
    // below.
    std::vector<uint8_t> palette(768, 255);
    SetEntry(palette, 10, 100, 50, 25);
    SetEntry(palette, 20, 100, 50, 25);
    // Both entries are exact matches, and the lower index wins even though later entries win ties
    // that are not exact.
    EXPECT_EQ(NearestPaletteIndex(palette.data(), 100, 50, 25), 10);

    // (10,0,0) and (30,0,0) are both 0.3 x 100 away from (20,0,0).
    SetEntry(palette, 5, 10, 0, 0);
    SetEntry(palette, 7, 30, 0, 0);
    // Entry 7 wins as the later of the two entries at equal distance.
    EXPECT_EQ(NearestPaletteIndex(palette.data(), 20, 0, 0), 7);
    // Green weighs more than blue: (0,10,0) is farther than (0,0,10).
    SetEntry(palette, 30, 0, 10, 0);
    SetEntry(palette, 40, 0, 0, 10);
    // By the weights in the comments, each of the four entries lies 10 away in a single channel.
    // That gives red 30, green 59 and blue 11, so the blue entry 40 is nearest.
    EXPECT_EQ(NearestPaletteIndex(palette.data(), 0, 0, 0), 40);
    // Excluded entries take no part: without (0,0,10) the red (10,0,0) at
    // 30 is nearer than the green (0,10,0) at 59.
    uint8_t excluded[256] = {};
    excluded[40] = 1;
    // A nonzero byte at an entry's index removes that entry from the search.
    EXPECT_EQ(NearestPaletteIndex(palette.data(), 0, 0, 0, excluded), 5);
    excluded[5] = 1;
    // With entries 40 and 5 excluded, green at 59 beats entry 7, which lies 0.3 x 20² = 120 away.
    EXPECT_EQ(NearestPaletteIndex(palette.data(), 0, 0, 0, excluded), 30);
}

TEST(TexImage, CreateRefusesSizesAndDepthsItCannotHold) {
    CTexImage image;
    // Zero or negative sizes, a depth other than those tested and a size of 100000 x 100000 x 4
    // bytes all return 0. Level 0's pixels stay null after these failures.
    EXPECT_EQ(image.Create(0, 4, 8), 0);
    EXPECT_EQ(image.Create(4, -1, 8), 0);
    EXPECT_EQ(image.Create(4, 4, 12), 0);
    EXPECT_EQ(image.Create(100000, 100000, 32), 0);
    EXPECT_EQ(image.levels[0].pixels, nullptr);
    // Each mip level halves both sides of the one before, giving four levels in all.
    ASSERT_EQ(image.CreateWithMips(16, 8, 16), 1);
    const int sizes[4][2] = {{16, 8}, {8, 4}, {4, 2}, {2, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(image.levels[k].width, sizes[k][0]);
        EXPECT_EQ(image.levels[k].height, sizes[k][1]);
        EXPECT_NE(image.levels[k].pixels, nullptr);
    }
    // Level 1 is 8 x 4 pixels of 2 bytes.
    EXPECT_EQ(image.LevelBytes(1), 8u * 4u * 2u);
    image.SetName("a_name_longer_than_fifteen");
    // Only the first 15 characters of the name are kept.
    EXPECT_STREQ(image.GetName(), "a_name_longer_t");
    image.Clear();
    EXPECT_EQ(image.bitsPerPixel, 0);
    EXPECT_EQ(image.levels[0].width, 0);
}

TEST(TexImage, CopyAndMoveKeepNameDepthAndLevels) {
    CTexImage source;
    // Pixel (x, y) holds x + 4y, so the last pixel of level 0 holds 15.
    MakeImage(source, "brick", 4, 4, 8, true, [](int x, int y, uint8_t* p) { p[0] = uint8_t(x + 4 * y); });
    source.levels[1].pixels[3] = 77;

    CTexImage copy;
    copy.CopyFrom(source);
    EXPECT_STREQ(copy.name, "brick");
    EXPECT_EQ(copy.bitsPerPixel, 8);
    // The copy has its own pixel buffers, and the mip levels are copied too.
    EXPECT_NE(copy.levels[0].pixels, source.levels[0].pixels);
    EXPECT_EQ(copy.levels[0].pixels[15], 15);
    EXPECT_EQ(copy.levels[1].pixels[3], 77);

    uint8_t* buffer = source.levels[0].pixels;
    CTexImage moved;
    moved.MoveFrom(source);
    EXPECT_EQ(moved.levels[0].pixels, buffer);
    EXPECT_STREQ(moved.name, "brick");
    // A move takes the buffers themselves and leaves the source empty with depth 0.
    EXPECT_EQ(source.levels[0].pixels, nullptr);
    EXPECT_EQ(source.bitsPerPixel, 0);

    int w = 0, h = 0, bits = 0;
    uint8_t* pixels = moved.GetPixels(&w, &h, &bits);
    EXPECT_EQ(pixels, buffer);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(bits, 8);
    moved.ReleasePixels(pixels);  // level 0's own buffer stays
    EXPECT_EQ(moved.levels[0].pixels, buffer);
}

TEST(TexImage, EightBitMipsAverageThroughThePaletteAndTakeTheNearestColour) {
    const std::vector<uint8_t> palette = GreyPalette();
    CTexImage8 image;
    MakeImage(image, "ramp", 4, 4, 8, true,
              [](int x, int y, uint8_t* p) { p[0] = uint8_t(10 * x + 40 * y); });
    ASSERT_EQ(image.BuildMips(1, palette.data()), 1);
    ASSERT_EQ(image.BuildMips(2, palette.data()), 1);
    // Blocks (0,10,40,50), (20,30,60,70), (80,90,120,130), (100,110,140,150).
    const uint8_t* level1 = image.levels[1].pixels;
    // The first block averages to (0 + 10 + 40 + 50) / 4 = 25.
    EXPECT_EQ(level1[0], 25);
    EXPECT_EQ(level1[1], 45);
    EXPECT_EQ(level1[2], 105);
    EXPECT_EQ(level1[3], 125);
    // 75 is the mean of the whole picture and also of the four level-1 values.
    EXPECT_EQ(image.levels[2].pixels[0], 75);
    // Level 3 of a 4 x 4 picture holds no pixel.
    EXPECT_EQ(image.BuildMips(3, palette.data()), 0);

    // Averages are truncated: (0 + 0 + 0 + 3) / 4 = 0.
    CTexImage8 small;
    // Only pixel (1, 1) is 3.
    MakeImage(small, "t", 2, 2, 8, true, [](int x, int y, uint8_t* p) { p[0] = uint8_t(x && y ? 3 : 0); });
    small.BuildMips(1, palette.data());
    EXPECT_EQ(small.levels[1].pixels[0], 0);
}

TEST(TexImage, MipGoldenTables) {
    const std::vector<uint8_t> palette = GoldenPalette();
    CTexImage8 eight;
    MakeImage(eight, "g8", 8, 8, 8, true, [](int x, int y, uint8_t* p) { p[0] = GoldenIndex(x, y); });
    for (int k = 1; k <= 3; ++k) {
        ASSERT_EQ(eight.BuildMips(k, palette.data()), 1) << k;
        // An 8 x 8 picture gives levels of 4 x 4, 2 x 2 and 1 x 1, which match the 16, 4 and 1
        // bytes of the golden rows.
        EXPECT_EQ(std::vector<uint8_t>(eight.levels[k].pixels, eight.levels[k].pixels + eight.LevelBytes(k)),
                  kGoldenMips8[size_t(k - 1)])
            << k;
    }
    CTexImage sixteen;
    MakeImage(sixteen, "g16", 4, 4, 16, true, [](int x, int y, uint8_t* p) {
        p[0] = uint8_t(GoldenWord(x, y));
        p[1] = uint8_t(GoldenWord(x, y) >> 8);
    });
    for (int k = 1; k <= 2; ++k) {
        // 16-bit mips need no palette, so nullptr is passed.
        ASSERT_EQ(sixteen.BuildMips(k, nullptr), 1) << k;
        std::vector<uint16_t> words;
        for (size_t i = 0; i < sixteen.LevelBytes(k) / 2; ++i)
            words.push_back(Word(sixteen.levels[k].pixels + 2 * i));
        EXPECT_EQ(words, kGoldenMips16[size_t(k - 1)]) << k;
    }
    // Level 0 is left as it was.
    EXPECT_EQ(Word(sixteen.levels[0].pixels + 2 * 5), GoldenWord(1, 1));
}

TEST(TexImage, SixteenBitMipsAverageChannelsAndPackAsFiveSixFive) {
    CTexImage image;
    // Two red and two black pixels, then a block of pure green.
    MakeImage(image, "rg", 4, 2, 16, true, [](int x, int y, uint8_t* p) {
        // The left 2 x 2 block is black at (0,0), red at (1,0), red at (0,1) and black at (1,1).
        // The right block is all green.
        const uint16_t word = x < 2 ? ((x + y) % 2 ? 0xF800 : 0x0000) : 0x07E0;
        p[0] = uint8_t(word);
        p[1] = uint8_t(word >> 8);
    });
    ASSERT_EQ(image.BuildMips(1, nullptr), 1);
    // 0xF8 + 0xF8 = 496, and 496 / 4 = 124. Packing keeps the top five bits, 15, and 15 << 11 =
    // 0x7800.
    EXPECT_EQ(Word(image.levels[1].pixels), 0x7800);  // red (0xF8 x 2) / 4 = 124 -> 120
    EXPECT_EQ(Word(image.levels[1].pixels + 2), 0x07E0);
}

TEST(TexImage, MipsOfTrueColourImagesAreLeftAsTheyAre) {
    for (int bits : {24, 32}) {
        CTexImage image;
        MakeImage(image, "tc", 4, 4, bits, true, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 200; });
        // Level 1 is filled with 0xAB first, so the check can see that BuildMips did not write to
        // it.
        std::fill(image.levels[1].pixels, image.levels[1].pixels + image.LevelBytes(1), 0xAB);
        EXPECT_EQ(image.BuildMips(1, nullptr), 0);
        EXPECT_EQ(image.levels[1].pixels[0], 0xAB) << bits;
    }
}

TEST(TexImage, ConvertTo16KeepsAllFourLevelsOnlyWhenAllAreStored) {
    std::vector<uint8_t> palette = GreyPalette();
    SetEntry(palette, 9, 255, 0, 0);
    CTexImage8 full;
    MakeFlat8(full, "full", 8, 8, 9);
    for (int k = 1; k < 4; ++k) full.BuildMips(k, palette.data());
    // Entry 9 is (255, 0, 0), and on every level it becomes 0xF800 in 5:6:5.
    ASSERT_EQ(full.ConvertTo16(palette.data()), 1);
    EXPECT_EQ(full.bitsPerPixel, 16);
    EXPECT_STREQ(full.name, "full");
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(full.levels[k].pixels, nullptr) << k;
        EXPECT_EQ(Word(full.levels[k].pixels), 0xF800) << k;
    }
    // A 4 x 4 picture has no level 3: only level 0 is converted.
    CTexImage8 partial;
    MakeFlat8(partial, "partial", 4, 4, 9);
    ASSERT_EQ(partial.ConvertTo16(palette.data()), 1);
    // Byte 30 is pixel 15, the last pixel of the 4 x 4 level.
    EXPECT_EQ(Word(partial.levels[0].pixels + 30), 0xF800);
    // Levels 1 and 2 were allocated but are gone after the conversion.
    EXPECT_EQ(partial.levels[1].pixels, nullptr);
    // Only 8-bit images convert.
    EXPECT_EQ(full.ConvertTo16(palette.data()), 0);
}

TEST(PixelHelpers, ToRgb24FollowsEachDepth) {
    std::vector<uint8_t> palette = GreyPalette();
    SetEntry(palette, 3, 1, 2, 3);
    const uint8_t eight[2] = {3, 4};
    // The returned buffer is owned by the caller and is freed here through unique_ptr<uint8_t[]>.
    // Index 3 reads the set entry (1, 2, 3), and index 4 reads grey (4, 4, 4).
    std::unique_ptr<uint8_t[]> rgb(ToRgb24(palette.data(), eight, 2, 1, 8));
    EXPECT_EQ(std::vector<uint8_t>(rgb.get(), rgb.get() + 6), (std::vector<uint8_t>{1, 2, 3, 4, 4, 4}));
    const uint8_t sixteen[2] = {0x1F, 0xF8};  // 0xF81F
    rgb.reset(ToRgb24(nullptr, sixteen, 1, 1, 16));
    EXPECT_EQ(std::vector<uint8_t>(rgb.get(), rgb.get() + 3), (std::vector<uint8_t>{0xF8, 0, 0xF8}));
    const uint8_t thirtyTwo[4] = {9, 10, 20, 30};
    // For a 32-bit pixel the first byte is skipped, and the next three bytes are the result.
    rgb.reset(ToRgb24(nullptr, thirtyTwo, 1, 1, 32));
    EXPECT_EQ(std::vector<uint8_t>(rgb.get(), rgb.get() + 3), (std::vector<uint8_t>{10, 20, 30}));
    // Any depth the conversion does not handle gives white.
    rgb.reset(ToRgb24(nullptr, thirtyTwo, 1, 1, 12));
    EXPECT_EQ(std::vector<uint8_t>(rgb.get(), rgb.get() + 3), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(ToRgb24(nullptr, thirtyTwo, 0, 1, 8), nullptr);
}

TEST(PixelHelpers, BlitReversesRowsOrMirrorsThemAndFillsWhenSizesDiffer) {
    // A 2 x 2 source of one-byte pixels into a 3 x 3 target.
    const uint8_t source[4] = {1, 2, 3, 4};
    uint8_t target[9] = {};
    // Where the sizes differ, uncovered bytes are 0xFF and the rows are reversed. The source's
    // last row lands on target row 1 and its first row on row 2, so the top row holds only fill.
    BlitToDisplay(true, target, 3, 3, 3, source, 2, 2, 2, 1);
    EXPECT_EQ(std::vector<uint8_t>(target, target + 9),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 3, 4, 0xFF, 1, 2, 0xFF}));

    uint8_t same[4] = {};
    BlitToDisplay(false, same, 2, 2, 2, source, 2, 2, 2, 1);
    // With the flag false and equal sizes, each row is mirrored left to right.
    EXPECT_EQ(std::vector<uint8_t>(same, same + 4), (std::vector<uint8_t>{2, 1, 4, 3}));
}

TEST(PixelHelpers, RowsOfImportedPicturesBecomeFiveSixFive) {
    uint8_t row24[6] = {255, 0, 0, 0, 255, 0};
    // Each 3-byte pixel is overwritten in place by its 2-byte 5:6:5 word, with the first byte read
    // as red.
    Copy24To16Row(row24, 2);
    EXPECT_EQ(Word(row24), 0xF800);
    EXPECT_EQ(Word(row24 + 2), 0x07E0);
    // As in ToRgb24, the first byte of each 32-bit pixel is ignored, so (7, 0, 0, 255) is pure
    // blue.
    uint8_t row32[8] = {7, 0, 0, 255, 7, 255, 255, 255};
    Copy32To16Row(row32, 2);
    EXPECT_EQ(Word(row32), 0x001F);
    EXPECT_EQ(Word(row32 + 2), 0xFFFF);
}
