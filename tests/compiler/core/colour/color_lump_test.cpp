// Lump 0 of the compiled level and "color.log".
#include "compiler/core/colour/color_lump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/core/colour/color_error.h"
#include "compiler/core/colour/color_log.h"
#include "compiler/core/colour/color_spaces.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "tests/compiler/core/color_test_support.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_test_level.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::TempDir;

// Tables whose every byte tells where it came from.
ColorTables MarkedTables() {
    // The colormap byte at index i is i / 256, so each of the 64 rows of 256 bytes is filled with
    // its own row number. The mix and conversion maps get the constant fills 0x11 and 0x22, so any
    // slice the encoder puts in the wrong place shows up as a wrong value.
    ColorTables tables;
    tables.palette = color_test::Distinct();
    tables.colormap.resize(kColormapBytes);
    for (size_t i = 0; i < kColormapBytes; ++i)
        tables.colormap[i] = static_cast<uint8_t>(i / 256);  // the row
    tables.mixMap.assign(kMixMapBytes, 0x11);
    tables.conversionMap.assign(kConversionMapBytes, 0x22);
    return tables;
}

// Copies the bytes in [offset, offset + length). The iterators are not checked, so callers must
// keep offset + length within bytes.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
    return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + length);
}

// The offsets below add up: a 16-byte header, the palette at 16 (768 bytes, ends at 784), the
// colormap (16384, ends at 17168), the mix map (65536, ends at 82704), four fog slots of 8192 (end
// at 115472), the conversion map (65536, ends at 181008) and 512 bytes of fog colours, for 181520
// in all.
TEST(ColorLump, LayoutWithoutFog) {
    const ColorTables tables = MarkedTables();
    const std::vector<uint8_t> lump = EncodeColorLump(tables);
    // Stopping here keeps the slices below from reading past the end of a short lump.
    ASSERT_EQ(lump.size(), 181520u);
    EXPECT_EQ(LoadU32(&lump[0]), 0u);
    EXPECT_EQ(LoadU32(&lump[4]), 0u);
    // The word at byte 8 is 7 here and also in the fog test below, so it does not depend on fog.
    EXPECT_EQ(LoadU32(&lump[8]), 7u);
    EXPECT_EQ(LoadU32(&lump[12]), 0u);
    EXPECT_EQ(Slice(lump, 16, 768), color_test::Bytes(tables.palette));
    EXPECT_EQ(Slice(lump, 784, 16384), tables.colormap);
    EXPECT_EQ(Slice(lump, 17168, 65536), tables.mixMap);
    // Every fog slot holds the shade half (rows 32-63).
    const std::vector<uint8_t> shade = Slice(tables.colormap, 8192, 8192);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Slice(lump, 82704 + 8192 * slot, 8192), shade) << slot;
    EXPECT_EQ(Slice(lump, 115472, 65536), tables.conversionMap);
    // With no fog colour set, all 512 fog-colour bytes stay zero.
    EXPECT_EQ(Slice(lump, 181008, 512), std::vector<uint8_t>(512, 0));
}

TEST(ColorLump, OnlyTheUsedFogSlotHoldsAFogMap) {
    ColorTables tables = MarkedTables();
    tables.fogMaps[1].assign(kFogMapBytes, 0x77);
    SetFogColorEntry(&tables, 1, 400, 300, 2);  // a doubled (200, 150, 1)
    const std::vector<uint8_t> lump = EncodeColorLump(tables);
    const std::vector<uint8_t> shade = Slice(tables.colormap, 8192, 8192);
    EXPECT_EQ(Slice(lump, 82704, 8192), shade);
    // Slot 1 starts 8192 after slot 0 (82704 + 8192 = 90896). Only that slot changes, and slots 0,
    // 2 and 3 still copy the shade half.
    EXPECT_EQ(Slice(lump, 90896, 8192), tables.fogMaps[1]);
    EXPECT_EQ(Slice(lump, 99088, 8192), shade);
    EXPECT_EQ(Slice(lump, 107280, 8192), shade);
    // Entry 1: blue, green, red and 0, the low bytes.
    std::vector<uint8_t> colours(512, 0);
    // Entries are 4 bytes wide, so entry 1 starts at byte 4. Here 2 stays 2, 300 & 0xFF = 44 and
    // 400 & 0xFF = 144.
    colours[4] = 2;
    colours[5] = 300 & 0xFF;
    colours[6] = 400 & 0xFF;
    EXPECT_EQ(Slice(lump, 181008, 512), colours);
    EXPECT_EQ(LoadU32(&lump[8]), 7u);
}

// The global level and the recorded colour error are reset both before and after each test, so a
// failing test leaves neither behind for the next one.
class WriteColorLumpTest : public ::testing::Test {
protected:
    WriteColorLumpTest() {
        gLevel.Reset();
        ClearColorError();
    }
    ~WriteColorLumpTest() override {
        gLevel.Reset();
        ClearColorError();
    }
    LogCapture log_;
    TempDir dir_;
};

// The level is written inside its own block, so the LvcFile is gone before WriteColorLump opens
// the same path.
TEST_F(WriteColorLumpTest, ReplacesLumpZeroAndKeepsTheRestOfTheLevel) {
    const std::string path = dir_.file("level.lvc");
    auto original = lvc_test::SyntheticLevel();
    {
        LvcFile file(path.c_str(), *original);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.WriteAll());
    }
    const std::vector<uint8_t> before = ReadBytes(path);
    // The old header is kept so each other lump is compared by content at its own old and new
    // offsets, which lets the rewrite move lumps without failing the test.
    const LvcHeader oldHeader = LvcHeader::Decode(before.data());

    const ColorTables tables = MarkedTables();
    ASSERT_TRUE(WriteColorLump(path, tables));
    EXPECT_FALSE(ColorErrorSet());

    const std::vector<uint8_t> after = ReadBytes(path);
    const LvcHeader header = LvcHeader::Decode(after.data());
    ASSERT_EQ(header.length[kLumpColorTables], kColorLumpSize);
    EXPECT_EQ(Slice(after, header.offset[kLumpColorTables], kColorLumpSize), EncodeColorLump(tables));
    for (int lump = 0; lump < kLvcLumpCount; ++lump) {
        if (lump == kLumpColorTables) continue;
        ASSERT_EQ(header.length[lump], oldHeader.length[lump]) << lump;
        EXPECT_EQ(Slice(after, header.offset[lump], header.length[lump]),
                  Slice(before, oldHeader.offset[lump], oldHeader.length[lump]))
            << lump;
    }
    // No temporary file is left beside the level.
    EXPECT_EQ(dir_.EntryCount(), 1u);
}

// Three kinds of failure are tried: a missing path, a zero-length file and the temp directory
// itself. The message text has one space before the colon and two after it.
TEST_F(WriteColorLumpTest, AMissingOrEmptyLevelIsNotCreated) {
    const std::string missing = dir_.file("missing.lvc");
    EXPECT_FALSE(WriteColorLump(missing, MarkedTables()));
    EXPECT_EQ(ColorErrorText(), " could not open file :  " + missing);
    EXPECT_FALSE(fs::exists(missing));

    // Clearing the error between cases lets each case's text be checked on its own.
    ClearColorError();
    const std::string empty = dir_.file("empty.lvc");
    testing_support::WriteBytes(empty, {});
    EXPECT_FALSE(WriteColorLump(empty, MarkedTables()));
    EXPECT_EQ(ColorErrorText(), " could not open file :  " + empty);
    EXPECT_EQ(fs::file_size(empty), 0u);

    ClearColorError();
    // For a directory only the fact that an error was recorded is checked, not its text.
    EXPECT_FALSE(WriteColorLump(dir_.path().string(), MarkedTables()));
    EXPECT_TRUE(ColorErrorSet());
}

// The header is 26 bytes and is followed by an empty line, so the first 28 bytes are the header
// plus one more CRLF.
TEST(ColorLog, HeaderAndLinesAsTheToolsReadThem) {
    Palette palette = color_test::GreyRamp();
    // Only the red byte changes, so green and blue stay at the ramp's 200.
    palette[3 * 200] = 255;  // entry 200: (255, 200, 200)
    HsxTable hsl{}, hsv{};
    BuildHslTable(palette, &hsl);
    BuildHsvTable(palette, &hsv);
    const std::string text = FormatColorLog(hsl, hsv, palette);

    const std::string header = "offs\tH\tS\tL\t\tH\tS\tV\t\tR\tG\tB\r\n";
    ASSERT_EQ(header.size(), 26u);
    EXPECT_EQ(text.substr(0, 28), header + "\r\n");
    // Grey 7: lightness and value 7 x 240 / 255 = 6.59 -> 6.
    EXPECT_NE(text.find("\r\n7   :\t0\t0\t6\t|\t0\t0\t6\t|\t7\t7\t7\r\n"), std::string::npos);
    // (255, 200, 200): hue 240; HSL S = (55/255) / (2 - 455/255) = 55/55 -> 240,
    // L = 455/510 x 240 = 214.1; HSV S = 55/255 x 240 = 51.76, V = 240.
    EXPECT_NE(text.find("\r\n200 :\t240\t240\t214\t|\t240\t51\t240\t|\t255\t200\t200\r\n"),
              std::string::npos);
    // The index column is padded to four characters before the colon, as in "0   :", "7   :" and
    // "200 :".
    EXPECT_NE(text.find("\r\n0   :\t"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Header, empty line, 256 lines.
    size_t lines = 0;
    // Every CRLF is counted: 258 is the header, the empty line and 256 entry lines. The check
    // above shows the text ends on a CRLF.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 258u);
}

// Zeroed HSL and HSV tables are enough here, because the file is only compared with what
// FormatColorLog gives for the same input.
TEST(ColorLog, WrittenWholeOrRecordedAsAnError) {
    TempDir dir;
    LogCapture log;
    ClearColorError();
    HsxTable hsl{}, hsv{};
    const Palette palette = color_test::GreyRamp();
    const std::string path = dir.file("color.log");
    ASSERT_TRUE(WriteColorLog(path, hsl, hsv, palette));
    EXPECT_EQ(ReadText(path), FormatColorLog(hsl, hsv, palette));

    // Folders that do not exist are not created, so the write fails and records the path.
    const std::string nowhere = dir.file("no/such/folder/color.log");
    EXPECT_FALSE(WriteColorLog(nowhere, hsl, hsv, palette));
    EXPECT_EQ(ColorErrorText(), " could not create file :  " + nowhere);

    // A link in the log's place is not followed to somewhere else.
    ClearColorError();
    const std::string target = dir.file("elsewhere.txt");
    testing_support::WriteText(target, "keep");
    const std::string link = dir.file("linked.log");
    // This needs a file system that allows symbolic links (POSIX symlink).
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(WriteColorLog(link, hsl, hsv, palette));
    EXPECT_EQ(ColorErrorText(), " could not create file :  " + link);
    // The target still reads "keep", so nothing was written through the link.
    EXPECT_EQ(ReadText(target), "keep");
    ClearColorError();
}

}  // namespace
