// The colour stage's input files: the four palette forms, colormap and mix
// map files, and files that are damaged, cut short or lie about their sizes.
#include "compiler/core/colour/palette_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/core/colour/color_error.h"
#include "tests/compiler/core/color_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using color_test::Bytes;
using color_test::Chunk;
using color_test::Distinct;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Fixture that clears the shared colour error on entry and exit, so an error left by one test
// cannot leak into the next; each test's files go into the fixture's own temporary folder.
class PaletteFilesTest : public ::testing::Test {
protected:
    PaletteFilesTest() { ClearColorError(); }
    ~PaletteFilesTest() override { ClearColorError(); }

    // Returns the full path as well as writing the bytes, because the readers' error text ends
    // with that path and the checks compare against it.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir_.file(name);
        WriteBytes(path, bytes);
        return path;
    }

    // Reads the file with the palette kind's reader; the recorded error
    // message (without the file name), or "" and the palette.
    std::string Read(PaletteKind kind, const std::vector<uint8_t>& bytes, Palette* palette = nullptr) {
        // Cleared first because Read is called many times in one test, and the checks below read
        // whatever error is recorded at that moment.
        ClearColorError();
        // Every call reuses the name "palette", so each case writes to the same path in the
        // folder.
        const std::string path = Write("palette", bytes);
        Palette read{};
        const bool ok = ReadPalette(kind, path, &read);
        // The return value and the recorded error must agree: a false return with nothing
        // recorded, or a true return with an error set, fails here.
        EXPECT_EQ(ok, !ColorErrorSet());
        if (!ok) {
            // The recorded text is the message, then " :  " with two spaces, then the path; for
            // example " not valid palette file :  <path>" passes the suffix check and returns "
            // not valid palette file".
            const std::string suffix = " :  " + path;
            EXPECT_EQ(ColorErrorText().substr(ColorErrorText().size() - suffix.size()), suffix);
            return ColorErrorText().substr(0, ColorErrorText().size() - suffix.size());
        }
        // The palette is copied out only on success, so after a failed read the caller's palette
        // keeps what it held.
        if (palette) *palette = read;
        return "";
    }

    TempDir dir_;
};

TEST_F(PaletteFilesTest, EachFormReadsThePalette) {
    struct Case {
        PaletteKind kind;
        std::vector<uint8_t> file;
    };
    // The same palette is written in every form, so each reader must give back identical bytes.
    const Palette expected = Distinct();
    const Case cases[] = {
        {kPaletteRaw, Bytes(expected)},
        {kPalettePcx, color_test::PcxFile(expected)},
        {kPaletteBmp, color_test::BmpFile(expected)},
        {kPaletteBmp, color_test::BmpFile(expected, 8, 124)},  // a version 5 header is skipped whole
        {kPaletteLbm, color_test::LbmFile(expected)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Palette palette{};
        // ASSERT ends the test at the first form that fails, since comparing the palette after a
        // refused read would mean nothing.
        ASSERT_EQ(Read(c.kind, c.file, &palette), "");
        EXPECT_EQ(palette, expected);
    }
}

// ANNO has three bytes, so the CMAP after it is found only if the reader steps over the pad byte
// that keeps chunks at even lengths.
TEST_F(PaletteFilesTest, LbmSkipsOtherChunksPaddedToEvenLengths) {
    const Palette expected = Distinct();
    const std::vector<uint8_t> file =
        color_test::LbmFile({Chunk("BMHD", std::vector<uint8_t>(20, 1)), Chunk("ANNO", {'o', 'd', 'd'}),
                             Chunk("CMAP", Bytes(expected))});
    Palette palette{};
    ASSERT_EQ(Read(kPaletteLbm, file, &palette), "");
    EXPECT_EQ(palette, expected);
}

TEST_F(PaletteFilesTest, BadFilesAreRefusedWithTheirReason) {
    const Palette p = Distinct();
    // Takes the bytes by value and shortens the copy, so one built file can be cut at several
    // lengths.
    auto cut = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // Bytes 16 to 19 are the first chunk's length field, after the 12-byte FORM header and the
    // 4-byte chunk name; all 0xFF must be refused as unreadable instead of skipped.
    std::vector<uint8_t> hugeChunk = color_test::LbmFile({Chunk("BMHD", {})});
    hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF;  // 4 GB of BMHD
    // Bytes 14 to 17 hold the info header's size, just after the 14-byte file header; set to all
    // 0xFF, skipping that header would land far beyond the end of the file.
    std::vector<uint8_t> hugeInfo = color_test::BmpFile(p);
    hugeInfo[14] = hugeInfo[15] = hugeInfo[16] = hugeInfo[17] = 0xFF;  // the info header's size

    struct Case {
        const char* what;
        PaletteKind kind;
        std::vector<uint8_t> file;
        const char* error;
    };
    // A raw palette must be exactly 768 bytes: one more, one fewer or none at all are each refused
    // as a bad palette. Cuts at 128 + 767 and 14 + 40 + 1000 bytes leave too little for a 768-byte
    // PCX palette or a 1024-byte BMP colour table.
    const Case cases[] = {
        {"raw of 769 bytes", kPaletteRaw, std::vector<uint8_t>(769, 1), kColorBadPalette},
        {"raw of 767 bytes", kPaletteRaw, std::vector<uint8_t>(767, 1), kColorBadPalette},
        {"empty raw", kPaletteRaw, {}, kColorBadPalette},
        {"pcx manufacturer", kPalettePcx, color_test::PcxFile(p, 8, 11), kColorBadImage},
        {"pcx of 4 bits", kPalettePcx, color_test::PcxFile(p, 4), kColorNot256},
        {"pcx header cut", kPalettePcx, cut(color_test::PcxFile(p), 100), kColorCannotRead},
        {"pcx without room for a palette", kPalettePcx, cut(color_test::PcxFile(p), 128 + 767),
         kColorCannotRead},
        {"bmp magic", kPaletteBmp, color_test::BmpFile(p, 8, 40, "MB"), kColorBadImage},
        {"bmp info header of 12 bytes", kPaletteBmp, color_test::BmpFile(p, 8, 12), kColorBadImage},
        {"bmp of 24 bits", kPaletteBmp, color_test::BmpFile(p, 24), kColorNot256},
        {"bmp file header cut", kPaletteBmp, cut(color_test::BmpFile(p), 10), kColorCannotRead},
        {"bmp info header cut", kPaletteBmp, cut(color_test::BmpFile(p), 20), kColorCannotRead},
        {"bmp colour table cut", kPaletteBmp, cut(color_test::BmpFile(p), 14 + 40 + 1000), kColorCannotRead},
        {"bmp info header beyond the file", kPaletteBmp, hugeInfo, kColorCannotRead},
        {"lbm not a form", kPaletteLbm, {'F', 'O', 'R', 'X', 0, 0, 0, 4, 'P', 'B', 'M', ' '}, kColorBadImage},
        {"lbm interleaved", kPaletteLbm, color_test::LbmFile({Chunk("CMAP", Bytes(p))}, "ILBM"),
         kColorBadImage},
        {"lbm header cut", kPaletteLbm, {'F', 'O', 'R', 'M'}, kColorCannotRead},
        {"lbm without a colour map", kPaletteLbm, color_test::LbmFile({Chunk("BMHD", {1, 2})}),
         kColorCannotRead},
        {"lbm colour map cut", kPaletteLbm, cut(color_test::LbmFile(p), 60), kColorCannotRead},
        {"lbm chunk longer than the file", kPaletteLbm, hugeChunk, kColorCannotRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.kind, c.file), c.error);
    }
}

// Each of the four palette readers, and the colormap reader, must record a cannot-open error for a
// path that does not exist.
TEST_F(PaletteFilesTest, MissingFilesCannotBeOpened) {
    const std::string missing = dir_.file("no-such.pcx");
    Palette palette{};
    std::vector<uint8_t> table;
    for (PaletteKind kind : {kPaletteRaw, kPalettePcx, kPaletteBmp, kPaletteLbm}) {
        ClearColorError();
        EXPECT_FALSE(ReadPalette(kind, missing, &palette));
        EXPECT_EQ(ColorErrorText(), std::string(kColorCannotOpen) + " :  " + missing);
    }
    // Cleared again because the loop leaves the last reader's error recorded.
    ClearColorError();
    EXPECT_FALSE(ReadColormapFile(missing, &table));
    EXPECT_EQ(ColorErrorText(), " could not open file :  " + missing);
    // A folder opens but reads nothing.
    ClearColorError();
    // Only checks that some error is recorded, not which one.
    EXPECT_FALSE(ReadPalette(kPalettePcx, dir_.path().string(), &palette));
    EXPECT_TRUE(ColorErrorSet());
}

// Colormap and mix map files are accepted only at their exact sizes: one byte too many or one too
// few is refused.
TEST_F(PaletteFilesTest, ColormapAndMixtabFilesMustHaveTheirExactSizes) {
    std::vector<uint8_t> colormap(kColormapBytes);
    // Fills with varied bytes, wrapping modulo 256 through the cast, so a read that returns zeros
    // does not match.
    for (size_t i = 0; i < colormap.size(); ++i) colormap[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> mixtab(kMixMapBytes);
    for (size_t i = 0; i < mixtab.size(); ++i) mixtab[i] = static_cast<uint8_t>(i * 13);

    // One vector is reused for both reads, so a successful read must replace its contents, not
    // append.
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadColormapFile(Write("c.lmp", colormap), &read));
    EXPECT_EQ(read, colormap);
    ASSERT_TRUE(ReadMixtabFile(Write("m.lmp", mixtab), &read));
    EXPECT_EQ(read, mixtab);

    colormap.push_back(0);
    const std::string longColormap = Write("c2.lmp", colormap);
    EXPECT_FALSE(ReadColormapFile(longColormap, &read));
    EXPECT_EQ(ColorErrorText(), " not valid colormap file :  " + longColormap);
    mixtab.pop_back();
    const std::string shortMixtab = Write("m2.lmp", mixtab);
    EXPECT_FALSE(ReadMixtabFile(shortMixtab, &read));
    EXPECT_EQ(ColorErrorText(), " not valid mixtab file :  " + shortMixtab);
}

// The error text is the message, " :  ", then the file name; clearing the error empties the text
// and resets the flag.
TEST(ColorError, PrintedOnceWithItsFileName) {
    ClearColorError();
    EXPECT_FALSE(ColorErrorSet());
    SetColorError(kColorBadPalette, "pal.lmp");
    EXPECT_TRUE(ColorErrorSet());
    EXPECT_EQ(ColorErrorText(), " not valid palette file :  pal.lmp");
    ClearColorError();
    EXPECT_FALSE(ColorErrorSet());
    EXPECT_EQ(ColorErrorText(), "");
}

}  // namespace
