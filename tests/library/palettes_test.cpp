/*
 * Checks the palette loaders, which accept only files of exactly 768 bytes, and the height-map
 * loader, which turns 257 × 257 one-byte samples into a 256 × 256 grey RGB picture. Files are
 * written into a TempDir and read back through the picture_test helpers.
 */
#include "library/palettes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "library/heightmap.h"
#include "tests/library/picture_test_util.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace picture_test;
using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(Palettes, LoadsExactly768Bytes) {
    TempDir dir;
    const Bytes bytes = PaletteBytes(TestPalette());
    WriteBytes(dir.file("level.raw"), bytes);
    // Both the RAW and LMP loaders must return the 768 file bytes unchanged. The palette comes
    // back from malloc and is released with std::free.
    for (auto loader : {pictures_LoadpalRAW, pictures_LoadpalLMP}) {
        palentry_t* palette = nullptr;
        ASSERT_EQ(loader(dir.file("level.raw").c_str(), &palette), 1);
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(
            Bytes(reinterpret_cast<unsigned char*>(palette), reinterpret_cast<unsigned char*>(palette) + 768),
            bytes);
        std::free(palette);
    }
    // Without an output the palette is read and dropped.
    EXPECT_EQ(pictures_LoadpalRAW(dir.file("LEVEL.RAW").c_str(), nullptr), 1);
}

TEST(Palettes, OtherSizesAreRefused) {
    TempDir dir;
    WriteBytes(dir.file("767.lmp"), Bytes(767, 1));
    WriteBytes(dir.file("769.lmp"), Bytes(769, 1));
    WriteBytes(dir.file("0.lmp"), {});
    for (const char* name : {"767.lmp", "769.lmp", "0.lmp", "missing.lmp"}) {
        SCOPED_TRACE(name);
        // The output starts as a non-null dummy value, so the check proves the loader sets it to
        // null on refusal.
        palentry_t* palette = reinterpret_cast<palentry_t*>(1);
        EXPECT_EQ(pictures_LoadpalLMP(dir.file(name).c_str(), &palette), 0);
        EXPECT_EQ(palette, nullptr);
    }
}

TEST(HeightMap, AveragesFourSamplesIntoGrey) {
    TempDir dir;
    // 66049 is 257 × 257. Each of the 256 × 256 output pixels averages the four corner samples of
    // its square and repeats the result in three channels, giving 196608 bytes.
    WriteBytes(dir.file("flat.raw"), Bytes(66049, 10));
    const Loaded flat = Load(pictures_LoadRaw_257x257, dir.file("flat.raw"));
    ASSERT_EQ(flat.result, 1);
    EXPECT_EQ(flat.size, 196608);
    EXPECT_EQ(flat.width, 256);
    EXPECT_EQ(flat.height, 256);
    EXPECT_EQ(flat.bytes_per_pixel, 3);
    EXPECT_EQ(flat.pixels, Bytes(196608, 10));

    Bytes ramp(66049, 0);
    for (size_t j = 0; j < 257; ++j) ramp[257 + j] = 4;  // row 0 all 0, row 1 all 4
    ramp[2 * 257 + 1] = 255;                             // truncation: (4 + 4 + 0 + 255) / 4 = 65
    ramp[2 * 257] = 0;
    WriteBytes(dir.file("ramp.raw"), ramp);
    const Loaded got = Load(pictures_LoadRaw_257x257, dir.file("ramp.raw"));
    ASSERT_EQ(got.result, 1);
    // Every pixel in output row 0 is (0 + 0 + 4 + 4) / 4 = 2, across 256 × 3 = 768 bytes.
    EXPECT_EQ(Bytes(got.pixels.begin(), got.pixels.begin() + 768), Bytes(768, 2));
    // Output row 1, column 0 averages samples (1,0), (1,1), (2,0) and (2,1).
    EXPECT_EQ(got.pixels[256 * 3], 65);
    EXPECT_EQ(got.pixels[256 * 3 + 1], 65);
    EXPECT_EQ(got.pixels[256 * 3 + 3], 65);  // the same sample is in the next square too
}

TEST(HeightMap, SizeOnlyAndRefusals) {
    TempDir dir;
    WriteBytes(dir.file("h.raw"), Bytes(66049, 1));
    long size = 0, width = 0, height = 0;
    int bpp = 0;
    // With a null pixel pointer, the loader reports only size, width, height and bytes per pixel.
    EXPECT_EQ(
        pictures_LoadRaw_257x257(dir.file("h.raw").c_str(), nullptr, &size, nullptr, &width, &height, &bpp),
        1);
    EXPECT_EQ(size, 196608);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(bpp, 3);

    WriteBytes(dir.file("short.raw"), Bytes(66048, 1));
    WriteBytes(dir.file("long.raw"), Bytes(66050, 1));
    // One sample short, one too many, or no file at all are each refused without pixels.
    for (const char* name : {"short.raw", "long.raw", "missing.raw"}) {
        SCOPED_TRACE(name);
        const Loaded got = Load(pictures_LoadRaw_257x257, dir.file(name));
        EXPECT_EQ(got.result, 0);
        EXPECT_FALSE(got.pixels_given);
    }
}

}  // namespace
