/*
 * Tests for reading the "ziv" editor section of level text. Each test builds its text from lines
 * with Lines, then calls ReadSection. ReadSection runs ReadLvxEditorSection over a fresh CLex and
 * records where the lexer stopped. The tests check the palette, wad list, bookmarks and views that
 * land in ReaderEditorSection, and how far the lexer moved. The last test reads the same section
 * through the LvxReaderTest fixture from a level file under ZIV_TEST_DATA.
 */
#include "level/files/lvx_editor_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/files/level_reader_records.h"
#include "library/lex.h"
#include "tests/level/lvx_test_levels.h"

namespace reader_test {
namespace {

// The section of the text, and the line the lexer stands on after it.
struct SectionRead {
    ReaderEditorSection section;
    int nextLine = 0;
};

// The lexer borrows the string's characters, so text must stay alive until the read is done; here
// both live only inside this call.
SectionRead ReadSection(const std::string& text) {
    CLex lex(text.data(), long(text.size()));
    SectionRead out;
    ReadLvxEditorSection(lex, out.section);
    out.nextLine = lex.getLineNum();
    return out;
}

// Builds one palette row of 16 hex entries starting at entry first: red i, green 255-i, blue
// (i*3)&0xFF. For example, first=16 begins with "10 ef 30".
std::string PaletteLine(int first) {
    std::string line = "\t\t";
    char entry[16];
    for (int i = first; i < first + 16; ++i) {
        // Each entry is at most ten characters plus the terminator, which fits in entry[16] as
        // long as i stays within 0..255.
        std::snprintf(entry, sizeof entry, "%02x %02x %02x  ", i, 255 - i, (i * 3) & 0xFF);
        line += entry;
    }
    return line;
}

TEST(LvxEditorSectionTest, PaletteOfSixteenLinesOfSixteenEntries) {
    std::vector<std::string> lines = {"ziv {", "\tpalette {"};
    // Sixteen rows of sixteen entries fill all 256 palette slots with values 0 through 255.
    for (int row = 0; row < 16; ++row) lines.push_back(PaletteLine(row * 16));
    lines.insert(lines.end(), {"\t}", "}", "after"});
    const SectionRead read = ReadSection(Lines(lines));
    const uint8_t* palette = read.section.GetPalette();
    ASSERT_NE(palette, nullptr);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette[3 * i], i);
        EXPECT_EQ(palette[3 * i + 1], 255 - i);
        EXPECT_EQ(palette[3 * i + 2], (i * 3) & 0xFF);
    }
    // The line list holds 21 lines, so the lexer is expected to report 20 once the section's
    // closing brace has been read.
    EXPECT_EQ(read.nextLine, int(lines.size()) - 1);
}

// The first row's second entry has no blue, and the second row has only one entry. Each line still
// moves the write position on by 16 entries.
TEST(LvxEditorSectionTest, ShortPaletteLinesStillMoveSixteenEntriesOn) {
    const SectionRead read =
        ReadSection(Lines({"ziv {", "palette {", "01 02 03  04 05", "10 20 30", "}", "}"}));
    const uint8_t* palette = read.section.GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette[0], 1);
    EXPECT_EQ(palette[2], 3);
    // The second entry lacks its blue; the next line starts at entry 16.
    EXPECT_EQ(palette[3], 4);
    EXPECT_EQ(palette[4], 5);
    EXPECT_EQ(palette[5], 0);
    EXPECT_EQ(palette[6], 0);
    // The second line writes entry 16, which starts at byte 16*3 = 48.
    EXPECT_EQ(palette[48], 0x10);
    EXPECT_EQ(palette[50], 0x30);
}

TEST(LvxEditorSectionTest, EntriesBeyondTheLastAreDropped) {
    std::vector<std::string> lines = {"ziv {", "palette {"};
    // Eighteen rows make 288 entries. The last two rows repeat the first-values of rows 0 and 1,
    // because row*16%256 wraps. Only 256 entries fit, and entry 255 must still hold row 15's last
    // value.
    for (int row = 0; row < 18; ++row) lines.push_back(PaletteLine(row * 16 % 256));
    lines.insert(lines.end(), {"}", "}"});
    const SectionRead read = ReadSection(Lines(lines));
    ASSERT_NE(read.section.GetPalette(), nullptr);
    EXPECT_EQ(read.section.GetPalette()[3 * 255], 255);
}

TEST(LvxEditorSectionTest, APaletteCutOffByTheEndGivesNone) {
    // With no closing brace the palette is incomplete, and no palette is kept.
    const SectionRead read = ReadSection(Lines({"ziv {", "palette {", "01 02 03"}));
    EXPECT_EQ(read.section.GetPalette(), nullptr);
}

TEST(LvxEditorSectionTest, WadListSkipsItsFirstLineAndTrimsNames) {
    // A 300-character name is expected to come back cut to 255 characters.
    const std::string longName(300, 'w');
    const SectionRead read =
        ReadSection(Lines({"ziv {", "\twad {", "\t\t<first.wad> 1", "\t\t<  castle.wad > 1",
                           "\t\t</other/extra wads/Extra.WAD> 7", "\t\tnot an entry", "\t\t<noflag.wad>",
                           "\t\t<" + longName + "> 1", "\t}", "}"}));
    const std::vector<ReaderWadEntry>& wads = read.section.wads;
    // The first line after "wad {" is skipped, and a line without angle brackets is no entry. That
    // leaves castle, extra, noflag and the long name. A missing flag reads as 0, and spaces inside
    // the brackets are trimmed.
    ASSERT_EQ(wads.size(), 4u);
    EXPECT_STREQ(wads[0].name, "castle.wad");
    EXPECT_EQ(wads[0].flag, 1);
    EXPECT_STREQ(wads[1].name, "/other/extra wads/Extra.WAD");
    EXPECT_EQ(wads[1].flag, 7);
    EXPECT_STREQ(wads[2].name, "noflag.wad");
    EXPECT_EQ(wads[2].flag, 0);
    EXPECT_EQ(std::string(wads[3].name), std::string(255, 'w'));
}

TEST(LvxEditorSectionTest, BookmarksReadFieldByFieldUntilOneFails) {
    // The remark line gives no record, so five bookmark lines give five records. In the first line
    // every field is present, and the flags written 0101 are expected as 5.
    const SectionRead read = ReadSection(Lines(
        {"ziv {", "bookmark {", "; a remark", "stone1 8 -4 15.5 0.5 2 0101 12.5 40 glow some_text 3.25 11",
         "brick 1 2 x", std::string(20, 'b') + " 1 2 3", std::string(30, 'n') + " not read",
         "short 1 2 3 4 5 1 6 7 " + std::string(25, 'z') + " " + std::string(140, 't'), "}", "}"}));
    const std::vector<ReaderBookmark>& marks = read.section.bookmarks;
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_STREQ(marks[0].textureName, "stone1");
    EXPECT_EQ(marks[0].xOffset, 8);
    EXPECT_EQ(marks[0].yOffset, -4);
    EXPECT_EQ(marks[0].rotation, 15.5f);
    EXPECT_EQ(marks[0].xScale, 0.5f);
    EXPECT_EQ(marks[0].yScale, 2.0f);
    EXPECT_EQ(marks[0].flags, 5u);
    EXPECT_EQ(marks[0].ambient, 12.5f);
    EXPECT_EQ(marks[0].albedo, 40.0f);
    EXPECT_STREQ(marks[0].name2, "glow");
    EXPECT_STREQ(marks[0].text, "some_text");
    EXPECT_EQ(marks[0].value, 3.25f);
    EXPECT_EQ(marks[0].flags2, 3u);
    // Reading stops at the rotation; what follows stays 0.
    EXPECT_STREQ(marks[1].textureName, "brick");
    EXPECT_EQ(marks[1].yOffset, 2);
    EXPECT_EQ(marks[1].rotation, 0.0f);
    // A first word of 20 characters or more: a record of zeros.
    EXPECT_STREQ(marks[2].textureName, "");
    EXPECT_EQ(marks[2].xOffset, 0);
    EXPECT_STREQ(marks[3].textureName, "");
    // Long words are cut to their fields.
    EXPECT_EQ(std::string(marks[4].name2), std::string(19, 'z'));
    EXPECT_EQ(std::string(marks[4].text), std::string(127, 't'));
}

TEST(LvxEditorSectionTest, ViewsTakeTheirKindFromTheCaption) {
    // The caption before the colon picks the kind, and the number after it is the view id. The
    // "[depth]" and ": frameStyle (left top) (right bottom)" tails are optional. The "3D View"
    // line and the unquoted line are not kept, so four views remain.
    const SectionRead read =
        ReadSection(Lines({"ziv {", "view {",
                           "\"Top (XY)\":1 (16 17 18.5) (0 0 0) (0 0 1) 0.75 (32 -16) (0 0) [4096] : "
                           "1456406528 (0 0) (400 300)",
                           "\"Back (XZ)\":1 (32 33 34.5) (0 0 0) (0 0 1) 0.75 (64 -32) (0 0) [4096]",
                           "\"side view\":2 (1 2 3) (4 5 6) (7 8 9) 2 (3 4) (5 6)",
                           "\"3D View\":1 (1 2 3) (4 5 6) (7 8 9) 2 (3 4)",
                           "\"Front\":3 (1 2 3) (4 5 6) (7 8 9) 1 (0 0) (0 0) [x] : 12 (1 2) (3 4)",
                           "no quote line", "}", "}"}));
    const std::vector<ReaderView>& views = read.section.views;
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0].state.viewKind, kViewTop);
    EXPECT_EQ(views[0].state.viewId, 1);
    EXPECT_EQ(views[0].state.eye.z, 18.5f);
    EXPECT_EQ(views[0].state.up.z, 1.0f);
    EXPECT_EQ(views[0].state.zoom, 0.75f);
    EXPECT_EQ(views[0].state.scrollX, 32.0f);
    EXPECT_EQ(views[0].state.scrollY, -16.0f);
    EXPECT_EQ(views[0].state.viewDepth, 4096.0f);
    EXPECT_EQ(views[0].frameStyle, 1456406528);
    EXPECT_EQ(views[0].right, 400);
    EXPECT_EQ(views[0].bottom, 300);
    EXPECT_EQ(views[1].state.viewKind, kViewFront);
    EXPECT_EQ(views[1].frameStyle, 0);
    EXPECT_EQ(views[1].left, 0);
    EXPECT_EQ(views[2].state.viewKind, kViewSide);
    // The side view's last pair (5 6) lands in reserved1, and with no bracket its depth stays 0.
    EXPECT_EQ(views[2].state.reserved1[1], 6);
    EXPECT_EQ(views[2].state.viewDepth, 0.0f);
    // The 3-D view line lacks its last pair and is passed over.
    EXPECT_EQ(views[3].state.viewKind, kViewFront);
    EXPECT_EQ(views[3].state.viewDepth, 0.0f);
    EXPECT_EQ(views[3].frameStyle, 12);
    EXPECT_EQ(views[3].bottom, 4);
}

TEST(LvxEditorSectionTest, EachSubsectionIsReadOnceAndOthersAreSkipped) {
    // Only the first palette counts; a second "palette {" is ignored. The unknown "extra" block is
    // skipped whole, nested palette included. The wad list skips "x" and keeps one entry.
    const SectionRead read = ReadSection(
        Lines({"ziv {", "palette {", "01 02 03", "}", "extra {", "\tpalette {", "\t\t09 09 09", "\t}", "}",
               "palette {", "05 05 05", "}", "wad {", "x", "<one.wad> 1", "}", "}", "next line"}));
    ASSERT_NE(read.section.GetPalette(), nullptr);
    EXPECT_EQ(read.section.GetPalette()[0], 1);
    ASSERT_EQ(read.section.wads.size(), 1u);
    // The text has 18 lines, and the lexer is expected at 17, the line after the section's closing
    // brace.
    EXPECT_EQ(read.nextLine, 17);
}

TEST(LvxEditorSectionTest, WithoutSectionTheLexerStaysWhereItWas) {
    // With no "ziv" section present, the reader must leave the lexer on the line it started from.
    const std::string text = Lines({"a", "b", "object 0 {", "}"});
    CLex lex(text.data(), long(text.size()));
    lex.getNextLine();
    ReaderEditorSection section;
    // Three stale wad entries check that reading clears the section even when nothing is found.
    section.wads.resize(3);
    ReadLvxEditorSection(lex, section);
    EXPECT_EQ(lex.getLineNum(), 1);
    EXPECT_TRUE(section.wads.empty());
    EXPECT_EQ(section.GetPalette(), nullptr);
}

TEST(LvxEditorSectionTest, BlankLinesOfCrLfTextsAreNoEntries) {
    // Blank lines and lines of spaces in CRLF text give no palette row or wad entry. The wad
    // block's first non-blank line, "0 0 0 0 0", is the one skipped.
    const SectionRead read = ReadSection(
        "ziv {\r\n\tpalette {\r\n\r\n\t\t01 02 03\r\n  \r\n\t}\r\n\twad {\r\n\r\n\t\t0 0 0 0 0\r\n"
        "\t\t<a.wad> 1\r\n\t}\r\n}\r\n");
    ASSERT_NE(read.section.GetPalette(), nullptr);
    EXPECT_EQ(read.section.GetPalette()[0], 1);
    ASSERT_EQ(read.section.wads.size(), 1u);
    EXPECT_STREQ(read.section.wads[0].name, "a.wad");
}

TEST_F(LvxReaderTest, TheGoldenLevelsEditorSectionReadsBack) {
    // The level file comes from the ZIV_TEST_DATA directory. Its palette stores blue as i*7
    // reduced to a byte.
    const char* data = std::getenv("ZIV_TEST_DATA");
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(reader_.Open((std::string(data) + "/level/castle.lvx").c_str()));
    const ReaderEditorSection& section = reader_.GetEditorSection();
    ASSERT_NE(section.GetPalette(), nullptr);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(section.GetPalette()[3 * i], i);
        EXPECT_EQ(section.GetPalette()[3 * i + 1], 255 - i);
        EXPECT_EQ(section.GetPalette()[3 * i + 2], uint8_t(i * 7));
    }
    ASSERT_EQ(section.wads.size(), 3u);
    EXPECT_STREQ(section.wads[0].name, "castle.wad");
    EXPECT_STREQ(section.wads[2].name, "/other/extra wads/Extra.WAD");
    EXPECT_EQ(section.wads[2].flag, 1);
}

}  // namespace
}  // namespace reader_test
