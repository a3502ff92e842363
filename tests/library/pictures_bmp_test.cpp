/*
 * Tests the BMP saver, file loader, header sizer and memory reader, using files the saver writes
 * and files built field by field with MakeBmp. Round-trip tests save with pictures_SaveBMP, check
 * bytes of the written file, then load it back through picture_test::Load. Decoding tests build a
 * file in memory and pass it to ReadMemory, which asks pictures_SizeBMP for a buffer size before
 * calling pictures_ReadBMP. Refusal tests derive each bad header from the default BmpFields
 * through Refusals and expect both the sizer and the reader to give 0.
 */
#include "library/pictures_bmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/library/picture_test_util.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace picture_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The defaults describe a valid 2x2, 8-bit, uncompressed picture with a 40-byte info header and a
// full 256-entry palette, so each test changes only the fields it is about.
struct BmpFields {
    unsigned info_size = 40;
    int width = 2;
    int height = 2;
    unsigned planes = 1;
    unsigned bits = 8;
    unsigned compression = 0;
    unsigned colours = 0;
    int palette_entries = 256;  // entries written after the info header (8 bits)
    long data_offset = -1;      // -1: right after the palette
};

// A BMP written field by field; rows are given bottom row first, already padded.
Bytes MakeBmp(const BmpFields& f, const Bytes& rows) {
    // The output holds the 14-byte file header plus exactly info_size info bytes, so a short or
    // long info header moves where the palette and rows start.
    Bytes out(14 + f.info_size, 0);
    out[0] = 'B';
    out[1] = 'M';
    // The scratch header is at least 40 bytes, so the fixed offsets up to 35 stay in range even
    // when info_size is 16; only the first info_size bytes are copied out.
    Bytes info(std::max(40u, f.info_size), 0);
    Put32(info, 0, f.info_size);
    Put32(info, 4, static_cast<unsigned>(f.width));
    Put32(info, 8, static_cast<unsigned>(f.height));
    Put16(info, 12, f.planes);
    Put16(info, 14, f.bits);
    Put32(info, 16, f.compression);
    Put32(info, 32, f.colours);
    std::copy(info.begin(), info.begin() + f.info_size, out.begin() + 14);
    // Only 8-bit files get palette entries, each written blue, green, red and a fourth byte; for
    // 24 bits the rows follow the info header directly.
    if (f.bits == 8) {
        for (int i = 0; i < f.palette_entries; ++i) {
            const palentry_t e = TestPalette()[static_cast<size_t>(i)];
            out.insert(out.end(), {e.blue, e.green, e.red, 0x99});
        }
    }
    // A given offset is written as it is, wherever the rows land.
    Put32(out, 10, static_cast<unsigned>(f.data_offset < 0 ? static_cast<long>(out.size()) : f.data_offset));
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

int SizeOf(const Bytes& file) {
    return pictures_SizeBMP(file.data(), static_cast<int>(file.size()));
}

// Binds the BMP sizer and reader, so tests pass only the file bytes.
Decoded ReadMemory(const Bytes& file) {
    return picture_test::ReadMemory(pictures_SizeBMP, pictures_ReadBMP, file);
}

// A width of 5 at one byte per pixel pads each row to 8 bytes, so 3 rows take 24 bytes after a
// 1078-byte head: 14 file header, 40 info header and 256 * 4 palette bytes.
TEST(PicturesBmp, EightBitPictureRoundTrips) {
    TempDir dir;
    const std::string path = dir.file("p8.bmp");
    const Bytes pixels = Pattern(5 * 3, 1);
    const auto palette = TestPalette();
    ASSERT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, palette.data(), 5, 3, 1), 1);

    const Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 1078u + 3 * 8);  // rows of 5 bytes padded to 8
    // The file size field must be 1078 + 24 = 1102; only its three low bytes are compared.
    EXPECT_EQ(file[2] | file[3] << 8 | file[4] << 16, 1078 + 24);
    EXPECT_EQ(file[10] | file[11] << 8, 1078);
    EXPECT_EQ(file[14], 40);
    EXPECT_EQ(file[28], 8);
    EXPECT_EQ(file[34] | file[35] << 8, 24);  // image size
    EXPECT_EQ(file[38] | file[39] << 8, 3780);
    EXPECT_EQ(file[46] | file[47] << 8, 256);
    // TestPalette entry 0 is (0, 255, 0), so stored blue, green, red it reads 0, 255, 0, and the
    // saver's fourth byte is 0.
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 58), (Bytes{palette[0].blue, palette[0].green, 0, 0}));
    // The bottom row comes first, padded with zeros.
    EXPECT_EQ(Bytes(file.begin() + 1078, file.begin() + 1086),
              (Bytes{pixels[10], pixels[11], pixels[12], pixels[13], pixels[14], 0, 0, 0}));

    // The loader hands back unpadded rows top first, so size is 5 * 3 = 15 and the pixels match
    // what was saved.
    const Loaded got = Load(pictures_LoadBMP, path);
    ASSERT_EQ(got.result, 1);
    EXPECT_EQ(got.width, 5);
    EXPECT_EQ(got.height, 3);
    EXPECT_EQ(got.bytes_per_pixel, 1);
    EXPECT_EQ(got.size, 15);
    EXPECT_EQ(got.pixels, pixels);
    // The loaded palette comes back in red, green, blue order, the layout PaletteBytes produces.
    EXPECT_EQ(got.palette, PaletteBytes(palette));
}

TEST(PicturesBmp, RgbPictureRoundTrips) {
    TempDir dir;
    const std::string path = dir.file("rgb.bmp");
    const Bytes pixels = Pattern(3 * 4 * 3, 2);
    // Three bytes per pixel are saved without a palette, and the loader is expected to hand none
    // out.
    ASSERT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, nullptr, 4, 3, 3), 1);
    const Loaded got = Load(pictures_LoadBMP, path);
    ASSERT_EQ(got.result, 1);
    EXPECT_EQ(got.bytes_per_pixel, 3);
    EXPECT_EQ(got.pixels, pixels);
    EXPECT_FALSE(got.palette_given);
}

TEST(PicturesBmp, ThreeByOneRgbFileLayout) {
    TempDir dir;
    const std::string path = dir.file("3x1.bmp");
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The file must match byte for byte even though the third argument is 999 here.
    ASSERT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 999, nullptr, 3, 1, 3), 1);
    Bytes expected(54, 0);
    expected[0] = 'B';
    expected[1] = 'M';
    // 66 = 54 header bytes + one row of 9 pixel bytes padded to 12.
    Put32(expected, 2, 66);
    Put32(expected, 10, 54);
    Put32(expected, 14, 40);
    Put32(expected, 18, 3);
    Put32(expected, 22, 1);
    Put16(expected, 26, 1);
    Put16(expected, 28, 24);
    Put32(expected, 34, 12);
    Put32(expected, 38, 3780);
    Put32(expected, 42, 3780);
    // Each pixel's three bytes are stored in reverse order, 1,2,3 becoming 3,2,1, then three zero
    // bytes pad the row to a multiple of 4.
    expected.insert(expected.end(), {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0});
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(PicturesBmp, SixteenBitPixelsBecomeTwentyFourBitFile) {
    TempDir dir;
    const std::string path = dir.file("565.bmp");
    Bytes pixels(4);
    // In 0xF81F the top five bits and bottom five bits are 31 and the middle six are 0; each field
    // is shifted to the top of a byte, so 31 becomes 0xF8, and the six-bit 63 of 0x07E0 becomes
    // 0xFC.
    Put16(pixels, 0, 0xF81F);
    Put16(pixels, 2, 0x07E0);
    ASSERT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, nullptr, 2, 1, 2), 1);
    const Loaded got = Load(pictures_LoadBMP, path);
    ASSERT_EQ(got.result, 1);
    EXPECT_EQ(got.pixels, (Bytes{0xF8, 0, 0xF8, 0, 0xFC, 0}));
}

TEST(PicturesBmp, DecodesBottomUpRowsAndSwapsBlueAndRed) {
    BmpFields f;
    f.bits = 24;
    f.width = 1;
    f.height = 2;
    const Bytes rows = {1, 2, 3, 0, 4, 5, 6, 0};  // bottom row (1,2,3), top row (4,5,6)
    const Decoded d = ReadMemory(MakeBmp(f, rows));
    ASSERT_EQ(d.result, 1);
    // The top row comes out first and each stored pixel is reversed, so bottom (1,2,3) and top
    // (4,5,6) give 6,5,4 then 3,2,1.
    EXPECT_EQ(d.pixels, (Bytes{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(d.size, 6);
    EXPECT_EQ(d.bpp, 3);
    EXPECT_EQ(d.palette[0].red, 1);  // untouched for 24 bits
}

// A colour count of 16 limits the palette read to 16 entries, which is all MakeBmp writes; entries
// 16 to 255 must come out zero rather than the (1, 2, 3) ReadMemory filled in, so the reader
// clears them.
TEST(PicturesBmp, ColourCountLimitsThePalette) {
    BmpFields f;
    f.colours = 16;
    f.palette_entries = 16;
    const Bytes rows = {1, 2, 0, 0, 3, 4, 0, 0};
    const Decoded d = ReadMemory(MakeBmp(f, rows));
    ASSERT_EQ(d.result, 1);
    const auto expected = TestPalette();
    for (int i = 0; i < kPaletteEntries; ++i) {
        SCOPED_TRACE(i);
        const palentry_t want = i < 16 ? expected[static_cast<size_t>(i)] : palentry_t{0, 0, 0};
        EXPECT_EQ(d.palette[static_cast<size_t>(i)].red, want.red);
        EXPECT_EQ(d.palette[static_cast<size_t>(i)].green, want.green);
        EXPECT_EQ(d.palette[static_cast<size_t>(i)].blue, want.blue);
    }
    // Rows of two pixels pad to 4 bytes; the top row (3, 4) comes out first.
    EXPECT_EQ(d.pixels, (Bytes{3, 4, 1, 2}));
}

// A 16-byte info header ends after the bit count, so compression and colour count are absent and
// must count as 0; with 24 bits and no palette the row starts at offset 30.
TEST(PicturesBmp, ShortInfoHeaderCountsMissingFieldsAsZero) {
    BmpFields f;
    f.info_size = 16;  // size, width, height, planes, bits
    f.bits = 24;
    f.width = 1;
    f.height = 1;
    const Decoded d = ReadMemory(MakeBmp(f, {7, 8, 9, 0}));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.pixels, (Bytes{9, 8, 7}));
}

TEST(PicturesBmp, HeaderTestRefusals) {
    const Bytes rows(8, 1);
    // The unchanged 2x2 header sizes to 4, one byte per pixel, so each refusal below comes from
    // its single change.
    ASSERT_EQ(SizeOf(MakeBmp(BmpFields{}, rows)), 4);
    Refusals<BmpFields> refusals(BmpFields{});
    refusals.Add("run-length compressed", [](BmpFields& f) { f.compression = 1; });
    refusals.Add("4 bits", [](BmpFields& f) { f.bits = 4; });
    refusals.Add("32 bits", [](BmpFields& f) { f.bits = 32; });
    refusals.Add("2 planes", [](BmpFields& f) { f.planes = 2; });
    refusals.Add("info header of 12 bytes", [](BmpFields& f) { f.info_size = 12; });
    refusals.Add("info header of 41 bytes", [](BmpFields& f) { f.info_size = 41; });
    refusals.Add("zero width", [](BmpFields& f) { f.width = 0; });
    refusals.Add("negative width", [](BmpFields& f) { f.width = -2; });
    refusals.Add("top-down rows", [](BmpFields& f) { f.height = -2; });
    // Even counted unpadded, 5 rows of 2 bytes take 10 bytes while only 8 follow the header.
    refusals.Add("pixels beyond the data", [](BmpFields& f) { f.height = 5; });
    refusals.Add("data offset beyond the data", [](BmpFields& f) { f.data_offset = 100000; });
    refusals.Add("larger than any buffer", [](BmpFields& f) {
        f.width = 0x7FFFFFFF;
        f.height = 0x7FFFFFFF;
    });
    for (const auto& [what, f] : refusals.cases()) {
        SCOPED_TRACE(what);
        const Bytes file = MakeBmp(f, rows);
        EXPECT_EQ(SizeOf(file), 0);
        EXPECT_EQ(ReadMemory(file).result, 0);
    }
    // Beyond the fields, a negative length, 17 bytes (too few for both headers) and a second magic
    // byte other than 'M' are refused.
    Bytes file = MakeBmp(BmpFields{}, rows);
    EXPECT_EQ(pictures_SizeBMP(file.data(), -1), 0);
    EXPECT_EQ(pictures_SizeBMP(file.data(), 17), 0);
    file[1] = 'A';
    EXPECT_EQ(SizeOf(file), 0);
}

TEST(PicturesBmp, HugeSidesDoNotOverflowTheSize) {
    // Found by fuzzing: 24 bits x 0x73001602 x 0x780017E8 does not fit 64 bits.
    const Bytes file = {0x42, 0x4d, 0x0,  0x0, 0x0, 0x0, 0x0,  0x0, 0x0,  0x0,  0x1e, 0x0, 0x0,
                        0x0,  0x10, 0x0,  0x0, 0x0, 0x2, 0x16, 0x0, 0x73, 0xe8, 0x17, 0x0, 0x78,
                        0x1,  0x0,  0x18, 0x0, 0x1, 0x2, 0x3,  0x4, 0x5,  0x6,  0x20, 0x0};
    EXPECT_EQ(SizeOf(file), 0);
    EXPECT_EQ(ReadMemory(file).result, 0);
    // The same overflow built by field: 24-bit sides of 0x7FFFFFFF each must be refused by the
    // sizer.
    BmpFields f;
    f.bits = 24;
    f.width = 0x7FFFFFFF;
    f.height = 0x7FFFFFFF;
    EXPECT_EQ(SizeOf(MakeBmp(f, Bytes(16, 0))), 0);
}

TEST(PicturesBmp, MissingRowPaddingOrPaletteFailsTheDecode) {
    BmpFields f;
    f.bits = 24;
    f.width = 1;
    f.height = 2;
    // The header test counts unpadded rows; the decoder needs the pad of the last row too.
    EXPECT_EQ(ReadMemory(MakeBmp(f, {1, 2, 3, 0, 4, 5, 6})).result, 0);

    BmpFields g;
    g.palette_entries = 0;
    g.data_offset = 54;  // pixels right after the info header; the 256-entry palette runs past the end
    const Bytes file = MakeBmp(g, Bytes(8, 1));
    // The header alone may size, but the decode has to fail once the palette runs off the end.
    EXPECT_EQ(ReadMemory(file).result, 0);
}

// Bytes per pixel of 4 and 5, a missing palette at one byte per pixel, missing pixels, zero width
// and a 100000 by 100000 RGB picture are all refused, and none may leave the file or a .part file
// behind.
TEST(PicturesBmp, SaveRefusesWhatItCannotWrite) {
    TempDir dir;
    const std::string path = dir.file("bad.bmp");
    const Bytes pixels(64, 1);
    const auto palette = TestPalette();
    EXPECT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, palette.data(), 2, 2, 4), 0);
    EXPECT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, palette.data(), 2, 2, 5), 0);
    EXPECT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, nullptr, 2, 2, 1), 0);  // no palette
    EXPECT_EQ(pictures_SaveBMP(path.c_str(), nullptr, 0, palette.data(), 2, 2, 1), 0);
    EXPECT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, palette.data(), 0, 2, 1), 0);
    EXPECT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, palette.data(), 100000, 100000, 3), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // An existing file must survive a refused save unchanged.
    WriteBytes(path, {9});
    EXPECT_EQ(pictures_SaveBMP(path.c_str(), pixels.data(), 0, nullptr, 2, 2, 1), 0);
    EXPECT_EQ(ReadBytes(path), Bytes{9});
}

}  // namespace
