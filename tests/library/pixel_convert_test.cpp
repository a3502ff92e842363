/*
 * Checks the 16-bit pixel conversions. CopyPixel_24to16 packs red, green and blue into a
 * little-endian RGB565 value by keeping their top 5, 6 and 5 bits, and CopyPixel_16to24 shifts
 * them back with zero low bits. CopyPixel_8to16 looks the index up in a palette first.
 * pictures_ConvertTo_16bpp is run on malloc'd buffers, as the loaders hand them out, for palette,
 * 24-bit and 32-bit input and for the arguments it refuses. A BMP save and load checks that the
 * BMP code reads 16-bit pixels the same way.
 */
#include "library/pixel_convert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "library/pictures_bmp.h"
#include "tests/library/picture_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace picture_test;

// Reads two bytes as a 16-bit value, low byte first.
unsigned Value16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

TEST(PixelConvert, TwentyFourToSixteenIsRgb565) {
    struct Case {
        unsigned char r, g, b;
        unsigned value;
    };
    // The last case traces as 0x12>>3 = 2, 0x34>>2 = 13 and 0x56>>3 = 10, giving 2<<11 | 13<<5 |
    // 10 = 0x11AA.
    const std::vector<Case> cases = {
        {0xFF, 0x01, 0x00, 0xF800},  // green's low bits are dropped, not kept in bit 5
        {0x00, 0x04, 0x00, 0x0020},  // the lowest green bit kept is bit 2 of green
        {0x00, 0x03, 0x00, 0x0000},
        {0xFF, 0xFF, 0xFF, 0xFFFF},
        {0x00, 0x00, 0x00, 0x0000},
        {0x08, 0x00, 0x00, 0x0800},
        {0x00, 0xFC, 0x00, 0x07E0},
        {0x00, 0x00, 0xF8, 0x001F},
        {0x12, 0x34, 0x56, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | 0x56 >> 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.r} << "," << int{c.g} << "," << int{c.b});
        const unsigned char rgb[3] = {c.r, c.g, c.b};
        // The output is prefilled with 0xAA so that a byte the converter failed to write would
        // show up.
        unsigned char out[2] = {0xAA, 0xAA};
        CopyPixel_24to16(out, rgb);
        EXPECT_EQ(Value16(out), c.value);
        EXPECT_EQ(out[0], c.value & 0xFF);  // low byte first
    }
}

TEST(PixelConvert, SixteenToTwentyFourExpandsEachChannel) {
    struct Case {
        unsigned value;
        unsigned char r, g, b;
    };
    // Expansion leaves the low bits zero rather than filling them, so white 0xFFFF comes back as
    // F8,FC,F8 and not FF,FF,FF.
    const std::vector<Case> cases = {
        {0xFFFF, 0xF8, 0xFC, 0xF8}, {0xF800, 0xF8, 0x00, 0x00}, {0x07E0, 0x00, 0xFC, 0x00},
        {0x0020, 0x00, 0x04, 0x00}, {0x001F, 0x00, 0x00, 0xF8}, {0x0000, 0x00, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const unsigned char in[2] = {static_cast<unsigned char>(c.value),
                                     static_cast<unsigned char>(c.value >> 8)};
        unsigned char out[3];
        CopyPixel_16to24(out, in);
        EXPECT_EQ(out[0], c.r);
        EXPECT_EQ(out[1], c.g);
        EXPECT_EQ(out[2], c.b);
    }
}

TEST(PixelConvert, RoundTripKeepsEachChannelsHighBits) {
    // This samples every seventh 16-bit value. Going 16 to 24 to 16 must give back the same value,
    // because all 16 bits land in the channels' high bits and blue's 5 bits move to bits 3-7 by v
    // << 3.
    for (unsigned v = 0; v < 0x10000; v += 7) {
        const unsigned char in[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        unsigned char rgb[3];
        unsigned char back[2];
        CopyPixel_16to24(rgb, in);
        CopyPixel_24to16(back, rgb);
        ASSERT_EQ(Value16(back), v);
        // The same expansion the texture code uses.
        ASSERT_EQ(rgb[0], (v >> 8) & 0xF8);
        ASSERT_EQ(rgb[1], (v >> 3) & 0xFC);
        ASSERT_EQ(rgb[2], (v << 3) & 0xFF);
    }
}

TEST(PixelConvert, PaletteIndexToSixteen) {
    const Bytes palette = PaletteBytes(TestPalette());
    unsigned char out[2];
    CopyPixel_8to16(out, 200, palette.data());
    unsigned char direct[2];
    // The test expects entry 200 of TestPalette to be red 200, green 55 and blue 200*7 kept to 8
    // bits, which is 1400 - 1280 = 120.
    const unsigned char rgb[3] = {200, 55, static_cast<unsigned char>(200 * 7)};
    CopyPixel_24to16(direct, rgb);
    EXPECT_EQ(Value16(out), Value16(direct));
}

// A malloc'd copy, as the loaders hand pictures out.
unsigned char* Owned(const Bytes& b) {
    auto* p = static_cast<unsigned char*>(std::malloc(b.size()));
    std::memcpy(p, b.data(), b.size());
    return p;
}

TEST(PixelConvert, ConvertEightBitThroughTheOwnedPalette) {
    const auto palette = TestPalette();
    // The given palette is all black, so pixels that match TestPalette show the owned palette was
    // used instead of it.
    std::vector<palentry_t> other(kPaletteEntries, palentry_t{0, 0, 0});
    unsigned char* pixels = Owned({0, 1, 254, 255, 7, 8});
    auto* owned = static_cast<palentry_t*>(std::malloc(kPaletteBytes));
    std::memcpy(owned, palette.data(), kPaletteBytes);
    long size = 6;
    int bpp = 1;
    // Six indices in a 3x2 picture become 12 bytes, bpp goes from 1 to 2, and the owned palette
    // pointer is cleared.
    ASSERT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, other.data(), &owned, 3, 2, &bpp), 1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(bpp, 2);
    EXPECT_EQ(size, 12);
    const Bytes table = PaletteBytes(palette);
    for (int i = 0; i < 6; ++i) {
        unsigned char want[2];
        CopyPixel_8to16(want, Bytes{0, 1, 254, 255, 7, 8}[static_cast<size_t>(i)], table.data());
        EXPECT_EQ(Value16(pixels + 2 * i), Value16(want)) << i;
    }
    std::free(pixels);

    // Without an owned palette the given one is used and nothing else is touched.
    pixels = Owned({5});
    bpp = 1;
    // A null size pointer and a null owned palette are accepted, and the given palette supplies
    // the colours.
    ASSERT_EQ(pictures_ConvertTo_16bpp(&pixels, nullptr, palette.data(), nullptr, 1, 1, &bpp), 1);
    unsigned char want[2];
    CopyPixel_8to16(want, 5, table.data());
    EXPECT_EQ(Value16(pixels), Value16(want));
    std::free(pixels);
}

TEST(PixelConvert, ConvertTrueColourInPlace) {
    unsigned char* rgb = Owned({0xFF, 0x01, 0x00, 0x00, 0x04, 0x00, 0x12, 0x34, 0x56});
    unsigned char* const original = rgb;
    long size = 0;
    int bpp = 3;
    // The pointer stays the same, so 24-bit pixels are rewritten in place. Size starts at 0 and is
    // set to 6, so the old size is overwritten rather than checked.
    ASSERT_EQ(pictures_ConvertTo_16bpp(&rgb, &size, nullptr, nullptr, 3, 1, &bpp), 1);
    EXPECT_EQ(rgb, original);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(Value16(rgb), 0xF800u);
    EXPECT_EQ(Value16(rgb + 2), 0x0020u);
    EXPECT_EQ(Value16(rgb + 4), unsigned{(0x12 >> 3) << 11 | (0x34 >> 2) << 5 | 0x56 >> 3});
    std::free(rgb);

    // Alpha first, then red, green, blue, as the TGA loader stores them.
    unsigned char* argb = Owned({0x80, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8});
    bpp = 4;
    ASSERT_EQ(pictures_ConvertTo_16bpp(&argb, &size, nullptr, nullptr, 2, 1, &bpp), 1);
    EXPECT_EQ(Value16(argb), 0xF800u);
    EXPECT_EQ(Value16(argb + 2), 0x001Fu);
    std::free(argb);
}

TEST(PixelConvert, ConvertRefusalsChangeNothing) {
    const auto palette = TestPalette();
    unsigned char* pixels = Owned({1, 2, 3, 4});
    long size = 4;
    int bpp = 2;
    // Already 16 bits: 1 and nothing changes.
    ASSERT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, nullptr, nullptr, 1, 1, &bpp), 1);
    EXPECT_EQ(bpp, 2);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(Value16(pixels), 0x0201u);

    unsigned char* null_pixels = nullptr;
    bpp = 1;
    // Each of these calls is refused: a null pixel holder, null pixels, a null bpp, zero width,
    // negative height, 8-bit without a palette, 100000 squared pixels, LONG_MAX dimensions, and an
    // unknown bpp of 5. Afterwards bpp and size are unchanged.
    EXPECT_EQ(pictures_ConvertTo_16bpp(nullptr, &size, palette.data(), nullptr, 1, 1, &bpp), 0);
    EXPECT_EQ(pictures_ConvertTo_16bpp(&null_pixels, &size, palette.data(), nullptr, 1, 1, &bpp), 0);
    EXPECT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, palette.data(), nullptr, 1, 1, nullptr), 0);
    EXPECT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, palette.data(), nullptr, 0, 1, &bpp), 0);
    EXPECT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, palette.data(), nullptr, 1, -1, &bpp), 0);
    EXPECT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, nullptr, nullptr, 1, 1, &bpp), 0);  // no palette
    EXPECT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, palette.data(), nullptr, 100000, 100000, &bpp), 0);
    EXPECT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, palette.data(), nullptr, LONG_MAX, LONG_MAX, &bpp), 0);
    bpp = 5;
    EXPECT_EQ(pictures_ConvertTo_16bpp(&pixels, &size, palette.data(), nullptr, 1, 1, &bpp), 0);
    EXPECT_EQ(bpp, 5);
    EXPECT_EQ(size, 4);
    std::free(pixels);
}

TEST(PixelConvert, BmpWriterReadsSixteenBitPixelsAsTheConverterWrites) {
    testing_support::TempDir dir;
    Bytes pixels(2 * 16);
    for (int i = 0; i < 16; ++i)
        Put16(pixels, 2 * static_cast<size_t>(i), static_cast<unsigned>(i * 4099 + 3));
    const std::string path = dir.file("x.bmp");
    ASSERT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, nullptr, 4, 4, 2), 1);
    unsigned char* rgb = nullptr;
    // The null out-pointers ask for pixels only, which come back 3 bytes each and must equal
    // CopyPixel_16to24 of the saved value.
    ASSERT_EQ(pictures_LoadBMP(path.c_str(), &rgb, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    for (int i = 0; i < 16; ++i) {
        unsigned char want[3];
        CopyPixel_16to24(want, pixels.data() + 2 * i);
        EXPECT_EQ(Bytes(rgb + 3 * i, rgb + 3 * i + 3), Bytes(want, want + 3)) << i;
    }
    std::free(rgb);
}

}  // namespace
