/*
 * Tests the PCX saver, loader, header sizer and memory reader. Round-trip tests save with
 * pictures_SavePCX, check header bytes and the run-length coded body of the written file, then
 * read it back with picture_test::Load. Decoding tests join a PcxHeader built field by field with
 * hand-written coded data and, for 8 bits, a PaletteTail, then read it through ReadMemory, which
 * sizes the buffer with pictures_SizePCX before calling pictures_ReadPCX. Refusal tests change one
 * field of a good header each through Refusals and expect both the sizer and the reader to give 0.
 * Loader tests cover fetching the palette alone, names differing in case, and failures that must
 * hand out no buffers.
 */
#include "library/pictures_pcx.h"

#include <gtest/gtest.h>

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

// The defaults are a version 5, run-length coded, 8-bit, single-plane header; the picture is xmax
// - xmin + 1 wide and ymax - ymin + 1 high, so each test sets the maxima and bytes_per_line
// itself.
struct PcxFields {
    int version = 5;
    int encoding = 1;
    int bits = 8;
    int planes = 1;
    unsigned xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    unsigned bytes_per_line = 0;
};

// A PCX header written field by field.
Bytes PcxHeader(const PcxFields& f) {
    // The header is always 128 bytes, so coded data starts at offset 128; fields not set here stay
    // 0.
    Bytes h(128, 0);
    h[0] = 10;
    h[1] = static_cast<unsigned char>(f.version);
    h[2] = static_cast<unsigned char>(f.encoding);
    h[3] = static_cast<unsigned char>(f.bits);
    Put16(h, 4, f.xmin);
    Put16(h, 6, f.ymin);
    Put16(h, 8, f.xmax);
    Put16(h, 10, f.ymax);
    h[65] = static_cast<unsigned char>(f.planes);
    Put16(h, 66, f.bytes_per_line);
    return h;
}

// The marker byte and a palette, as they end an 8-bit PCX.
Bytes PaletteTail() {
    // The reader expects these 769 bytes, 0x0C and 768 palette bytes, to end an 8-bit file.
    return Join(Bytes{0x0C}, PaletteBytes(TestPalette()));
}

Decoded ReadMemory(const Bytes& file) {
    return picture_test::ReadMemory(pictures_SizePCX, pictures_ReadPCX, file);
}

// Width 5 gives xmax 4 and a line of 6 bytes, since single-plane lines are rounded up to an even
// length, yet the loaded picture has 10 pixel bytes with the pad dropped.
TEST(PicturesPcx, EightBitPictureRoundTripsWithEvenLineLength) {
    TempDir dir;
    const std::string path = dir.file("five.pcx");
    const Bytes pixels = {1, 2, 3, 4, 5, 200, 201, 202, 203, 204};
    const auto palette = TestPalette();
    ASSERT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, palette.data(), 5, 2, 1), 1);

    const Bytes file = ReadBytes(path);
    ASSERT_GE(file.size(), 128u + 769u);
    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[2], 1);
    EXPECT_EQ(file[3], 8);
    EXPECT_EQ(file[8] | file[9] << 8, 4);    // xmax
    EXPECT_EQ(file[10] | file[11] << 8, 1);  // ymax
    EXPECT_EQ(file[12] | file[13] << 8, 150);
    EXPECT_EQ(file[14] | file[15] << 8, 150);
    EXPECT_EQ(file[65], 1);
    EXPECT_EQ(file[66] | file[67] << 8, 6);  // bytes per line rounded up to even
    EXPECT_EQ(file[68] | file[69] << 8, 1);  // palette type
    // The palette marker sits exactly 769 bytes before the end of the file.
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    const Loaded got = Load(pictures_LoadPCX, path);
    ASSERT_EQ(got.result, 1);
    EXPECT_EQ(got.width, 5);
    EXPECT_EQ(got.height, 2);
    EXPECT_EQ(got.bytes_per_pixel, 1);
    EXPECT_EQ(got.size, 10);
    EXPECT_EQ(got.pixels, pixels);
    EXPECT_EQ(got.palette, PaletteBytes(palette));
}

TEST(PicturesPcx, RgbPictureRoundTripsThroughThreePlanes) {
    TempDir dir;
    const std::string path = dir.file("rgb.pcx");
    // Three pixels across, two lines, three bytes each: 18 bytes, which the saver splits into red,
    // green and blue plane lines of 3 bytes.
    const Bytes pixels = Pattern(3 * 3 * 2, 4);
    ASSERT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 3, 2, 3), 1);
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(file[66] | file[67] << 8, 3);  // not rounded up for three planes
    // The palette type field is 0 when no palette is written.
    EXPECT_EQ(file[68] | file[69] << 8, 0);

    const Loaded got = Load(pictures_LoadPCX, path);
    ASSERT_EQ(got.result, 1);
    EXPECT_EQ(got.bytes_per_pixel, 3);
    EXPECT_EQ(got.size, 18);
    EXPECT_EQ(got.pixels, pixels);
    EXPECT_FALSE(got.palette_given);
}

TEST(PicturesPcx, SixteenBitPixelsAreWrittenAsTheirChannelHighBits) {
    TempDir dir;
    const std::string path = dir.file("565.pcx");
    // 5:6:5 values: pure red, pure green, pure blue, white.
    Bytes pixels(8);
    // Each field is shifted to the top of its byte, red 31 to 0xF8 and green 63 to 0xFC, so white
    // comes back as 0xF8, 0xFC, 0xF8, not 0xFF.
    Put16(pixels, 0, 0xF800);
    Put16(pixels, 2, 0x07E0);
    Put16(pixels, 4, 0x001F);
    Put16(pixels, 6, 0xFFFF);
    ASSERT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 4, 1, 2), 1);
    const Loaded got = Load(pictures_LoadPCX, path);
    ASSERT_EQ(got.result, 1);
    EXPECT_EQ(got.pixels, (Bytes{0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8, 0xF8, 0xFC, 0xF8}));
}

// Each case saves one line, 1 pixel high, at one byte per pixel with no palette, and compares
// everything after the 128-byte header; a count byte is 0xC0 plus the run length, at most 63
// (0xFF).
TEST(PicturesPcx, RunLengthBytesPerLine) {
    struct Case {
        Bytes line;
        Bytes code;
    };
    // In the last case 130 bytes split into runs of 63, 63 and 4, the final 0xC4; the value 0xC0
    // always needs a count byte before it.
    const std::vector<Case> cases = {
        {Bytes(64, 0x07), {0xFF, 0x07, 0x07}},  // 63 and a lone byte
        {{0xC5, 0x01}, {0xC1, 0xC5, 0x01}},     // a lone byte from 0xC0 up needs a count
        {{0x10, 0x10, 0x20, 0x20}, {0xC2, 0x10, 0xC2, 0x20}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{9, 9, 9, 9, 9}, {0xC5, 0x09, 0x00}},  // odd width: a zero pad byte
        {Bytes(130, 0xC0), {0xFF, 0xC0, 0xFF, 0xC0, 0xC4, 0xC0}},
    };
    TempDir dir;
    const std::string path = dir.file("line.pcx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.size());
        ASSERT_EQ(
            pictures_SavePCX(path.c_str(), c.line.data(), 0, nullptr, static_cast<long>(c.line.size()), 1, 1),
            1);
        const Bytes file = ReadBytes(path);
        EXPECT_EQ(Bytes(file.begin() + 128, file.end()), c.code);
    }
}

// Two lines of two 0x05 bytes code as two runs of 2, not one run of 4.
TEST(PicturesPcx, RunsNeverCrossLines) {
    TempDir dir;
    const std::string path = dir.file("lines.pcx");
    const Bytes pixels(4, 0x05);
    ASSERT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 2, 2, 1), 1);
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), (Bytes{0xC2, 0x05, 0xC2, 0x05}));
}

// Unencoded lines are read bytes_per_line at a time, so the fourth byte of each, 99, is dropped;
// xmax 2 and ymax 1 make the picture 3 by 2.
TEST(PicturesPcx, DecodesUnencodedLinesSkippingTheirPad) {
    PcxFields f;
    f.encoding = 0;
    f.xmax = 2;
    f.ymax = 1;
    f.bytes_per_line = 4;
    const Bytes file = Join(Join(PcxHeader(f), {1, 2, 3, 99, 4, 5, 6, 99}), PaletteTail());
    const Decoded d = ReadMemory(file);
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.pixels, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(PaletteBytes(d.palette), PaletteBytes(TestPalette()));
    EXPECT_EQ(d.size, 6);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.bpp, 1);
}

// With three planes each picture line is stored as a red, a green and a blue plane line, and the
// reader interleaves them into RGB pixels.
TEST(PicturesPcx, DecodesThreePlanesDroppingPadColumnsAndEmptyRuns) {
    PcxFields f;
    f.planes = 3;
    f.xmax = 1;
    f.ymax = 0;
    f.bytes_per_line = 3;  // one pad column per plane line
    // Red line 10 11 pad; green 20 20 pad (a run of three over the pad); blue 30 31 pad.
    // 0xC0 0x77 is a run of length 0 and gives nothing.
    const Bytes data = {10, 11, 0x55, 0xC0, 0x77, 0xC3, 20, 30, 31, 0x55, 0x66};
    // The trailing 0x66 is left over; with three planes no palette is read, so ReadMemory's (1, 2,
    // 3) entries stay as filled.
    const Decoded d = ReadMemory(Join(PcxHeader(f), data));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.pixels, (Bytes{10, 20, 30, 11, 20, 31}));
    EXPECT_EQ(d.bpp, 3);
    EXPECT_EQ(PaletteBytes(d.palette),
              PaletteBytes(std::vector<palentry_t>(kPaletteEntries, palentry_t{1, 2, 3})));
}

// The good header is 2x2 with lines of 2 bytes; its body is one run of four 1s (0xC4 0x01) then
// the palette tail, and it sizes to 4 bytes.
TEST(PicturesPcx, HeaderTestRefusals) {
    PcxFields good;
    good.xmax = 1;
    good.ymax = 1;
    good.bytes_per_line = 2;
    const Bytes body = Join(Bytes{0xC4, 0x01}, PaletteTail());
    ASSERT_EQ(pictures_SizePCX(Join(PcxHeader(good), body).data(), 128 + static_cast<int>(body.size())), 4);

    Refusals<PcxFields> refusals(good);
    refusals.Add("version 3", [](PcxFields& f) { f.version = 3; });
    refusals.Add("4 bits", [](PcxFields& f) { f.bits = 4; });
    refusals.Add("encoding 2", [](PcxFields& f) { f.encoding = 2; });
    refusals.Add("2 planes", [](PcxFields& f) { f.planes = 2; });
    refusals.Add("3 planes unencoded", [](PcxFields& f) {
        f.planes = 3;
        f.encoding = 0;
    });
    refusals.Add("line shorter than width", [](PcxFields& f) { f.bytes_per_line = 1; });
    refusals.Add("xmax below xmin", [](PcxFields& f) {
        f.xmin = 5;
        f.xmax = 3;
    });
    refusals.Add("ymax below ymin", [](PcxFields& f) {
        f.ymin = 1;
        f.ymax = 0;
    });
    refusals.Add("larger than any buffer", [](PcxFields& f) {
        f.planes = 3;
        f.xmax = 0xFFFF;
        f.ymax = 0xFFFF;
        f.bytes_per_line = 0xFFFF;
    });
    // The body stays the same short one, far too little to code 2000 by 2000 pixels, and both the
    // sizer and the reader must refuse it.
    refusals.Add("more pixels than the data can code", [](PcxFields& f) {
        f.xmax = 1999;
        f.ymax = 1999;
        f.bytes_per_line = 2000;
    });
    for (const auto& [what, f] : refusals.cases()) {
        SCOPED_TRACE(what);
        const Bytes file = Join(PcxHeader(f), body);
        EXPECT_EQ(pictures_SizePCX(file.data(), static_cast<int>(file.size())), 0);
        EXPECT_EQ(ReadMemory(file).result, 0);
    }

    // Besides the fields: a first byte other than 10, 127 bytes (short of the header), a negative
    // length, a null buffer, and a reader call with a negative length and null outputs all give 0.
    const Bytes file = Join(PcxHeader(good), body);
    Bytes bad_magic = file;
    bad_magic[0] = 11;
    EXPECT_EQ(pictures_SizePCX(bad_magic.data(), static_cast<int>(bad_magic.size())), 0);
    EXPECT_EQ(pictures_SizePCX(file.data(), 127), 0);
    EXPECT_EQ(pictures_SizePCX(file.data(), -1), 0);
    EXPECT_EQ(pictures_SizePCX(nullptr, 1000), 0);
    Bytes pixels(4);
    EXPECT_EQ(pictures_ReadPCX(file.data(), -1, pixels.data(), nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
}

// The code 0xC4 0x01 fills the 2x2 picture; with the last palette byte dropped only 768 bytes
// follow it and the read fails, while the full 769-byte tail succeeds.
TEST(PicturesPcx, EightBitPictureNeedsAFullPaletteBehindItsPixels) {
    PcxFields f;
    f.xmax = 1;
    f.ymax = 1;
    f.bytes_per_line = 2;
    const Bytes pixels_code = {0xC4, 0x01};
    Bytes short_tail = PaletteTail();
    short_tail.pop_back();  // 768 bytes after the pixels
    EXPECT_EQ(ReadMemory(Join(Join(PcxHeader(f), pixels_code), short_tail)).result, 0);
    EXPECT_EQ(ReadMemory(Join(Join(PcxHeader(f), pixels_code), PaletteTail())).result, 1);
}

// Three planes of 4-byte lines need 12 bytes: 0xC8 7 gives eight 7s covering the red and green
// lines, then 0xC4 9 gives the blue line.
TEST(PicturesPcx, TruncatedRunLengthDataIsRefused) {
    PcxFields f;
    f.planes = 3;
    f.xmax = 3;
    f.ymax = 0;
    f.bytes_per_line = 4;
    const Bytes header = PcxHeader(f);
    EXPECT_EQ(ReadMemory(Join(header, {0xC8, 7, 0xC4})).result, 0);     // the last run lacks its value
    EXPECT_EQ(ReadMemory(Join(header, {0xC8, 7, 0xC3, 9})).result, 0);  // one pixel byte short
    const Decoded d = ReadMemory(Join(header, {0xC8, 7, 0xC4, 9}));
    ASSERT_EQ(d.result, 1);
    // Every pixel gets red and green 7 and blue 9, interleaved from the three plane lines.
    EXPECT_EQ(d.pixels, (Bytes{7, 7, 9, 7, 7, 9, 7, 7, 9, 7, 7, 9}));
}

// All outputs but the palette are null, so the loader hands out only a palette buffer, which the
// caller must free.
TEST(PicturesPcx, LoaderHandsOutOnlyWhatIsAskedFor) {
    TempDir dir;
    const std::string path = dir.file("PalOnly.pcx");
    const Bytes pixels = {3, 1, 4, 1};
    const auto palette = TestPalette();
    ASSERT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, palette.data(), 2, 2, 1), 1);

    palentry_t* pal = nullptr;
    ASSERT_EQ(pictures_LoadPCX(path.c_str(), nullptr, nullptr, &pal, nullptr, nullptr, nullptr), 1);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(PaletteBytes(std::vector<palentry_t>(pal, pal + kPaletteEntries)), PaletteBytes(palette));
    std::free(pal);
    // Found without regard to case, as level files name their pictures.
    EXPECT_EQ(pictures_LoadPCX(dir.file("palonly.PCX").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr),
              1);
}

// Load starts both output pointers non-null, so a missing file, an empty file, and a 10x10 header
// followed by a single run of 63 must each give 0 and set both pointers to null.
TEST(PicturesPcx, LoaderFailuresHandOutNothing) {
    TempDir dir;
    WriteBytes(dir.file("empty.pcx"), {});
    PcxFields f;
    f.xmax = 9;
    f.ymax = 9;
    f.bytes_per_line = 10;
    WriteBytes(dir.file("short.pcx"), Join(PcxHeader(f), {0xFF, 1}));
    for (const char* name : {"missing.pcx", "empty.pcx", "short.pcx"}) {
        SCOPED_TRACE(name);
        const Loaded got = Load(pictures_LoadPCX, dir.file(name));
        EXPECT_EQ(got.result, 0);
        EXPECT_FALSE(got.pixels_given);
        EXPECT_FALSE(got.palette_given);
    }
    // A directory named like a picture is refused too.
    std::filesystem::create_directory(dir.file("folder.pcx"));
    EXPECT_EQ(Load(pictures_LoadPCX, dir.file("folder.pcx")).result, 0);
}

// Bytes per pixel of 4 and 0, missing pixels, zero width, negative height and a width of 70000 are
// refused without creating the file, as is a path in a folder that does not exist.
TEST(PicturesPcx, SaveRefusesWhatItCannotWrite) {
    TempDir dir;
    const std::string path = dir.file("bad.pcx");
    const Bytes pixels(64, 1);
    EXPECT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 2, 2, 4), 0);
    EXPECT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 2, 2, 0), 0);
    EXPECT_EQ(pictures_SavePCX(path.c_str(), nullptr, 0, nullptr, 2, 2, 1), 0);
    EXPECT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 0, 2, 1), 0);
    EXPECT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 2, -1, 1), 0);
    EXPECT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 70000, 1, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(pictures_SavePCX(dir.file("no/such/folder/x.pcx").c_str(), pixels.data(), 0, nullptr, 2, 2, 1),
              0);

    // A refused save leaves the previous file as it was.
    WriteBytes(path, {1, 2, 3});
    EXPECT_EQ(pictures_SavePCX(path.c_str(), pixels.data(), 0, nullptr, 2, 2, 4), 0);
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace
