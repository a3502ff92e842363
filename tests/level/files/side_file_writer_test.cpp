/*
 * Tests the editor side-file writer through LevelWriterTest. WriteEditorFile takes the level path
 * and writes only the matching .ziv file beside it, and that file's sections are checked as exact
 * text. EmptyDocument clears the document's own lists, so the output shrinks to the panel section
 * plus the views section when views are saved. The other tests change one setting or one fixture
 * value and then look for the text that changes.
 */
#include "level/files/side_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level/files/level_text_file.h"
#include "tests/level/level_writer_fixture.h"

namespace writer_test {
namespace {

using testing_support::ReadText;

class SideFileWriterTest : public LevelWriterTest {
protected:
    // Returns the side file's text. A failed write counts as an EXPECT failure, and the read then
    // sees whatever file is already there.
    std::string WriteSide() {
        const std::string level = temp_.file("castle.lvx");
        EXPECT_TRUE(WriteEditorFile(level.c_str()));
        return ReadText(temp_.file("castle.ziv"));
    }
    // A document with nothing of its own to keep.
    void EmptyDocument() {
        // Clearing materials, bookmarks and saved views, and hiding the objects tree, removes the
        // mtrl, bookmarks, vlist and objects sections checked below.
        doc_->materials.clear();
        doc_->bookmarks.clear();
        doc_->savedViews.clear();
        doc_->objectsTreeShown = 0;
    }
};

TEST_F(SideFileWriterTest, SideFileMatchesGolden) {
    const std::string level = temp_.file("castle.lvx");
    ASSERT_TRUE(WriteEditorFile(level.c_str()));
    ExpectGolden(temp_.file("castle.ziv"), "castle.ziv");
    // Only the side file: the level itself is not written.
    EXPECT_FALSE(std::filesystem::exists(level));
}

TEST_F(SideFileWriterTest, AnEmptyDocumentKeepsOnlyThePanelsAndTheViews) {
    EmptyDocument();
    const std::string text = WriteSide();
    EXPECT_EQ(
        text.rfind("\r\ntexview {\r\n\t0 0 0 0 0 3\r\n\t1 120 300\r\n\t0 64 200\r\n}\r\n\r\nview {\r\n", 0),
        0u);
    // The views section comes last, so the file ends with its closing brace and an empty line.
    EXPECT_EQ(text.substr(text.size() - 7), "\r\n}\r\n\r\n");
    for (const char* section : {"mtrl {", "bookmarks {", "vlist {", "objects {"})
        EXPECT_EQ(text.find(section), std::string::npos) << section;
}

TEST_F(SideFileWriterTest, TheViewsStayOutWhenTheSwitchIsOffOrNoViewIsOpen) {
    EmptyDocument();
    // With window positions not saved, only the panel section is written. With them saved but no
    // view open, the views section is left out as well.
    gSettings.general.saveWinPositions = 0;
    EXPECT_EQ(WriteSide(), "\r\ntexview {\r\n\t0 0 0 0 0 3\r\n\t1 120 300\r\n\t0 64 200\r\n}\r\n\r\n");
    gSettings.general.saveWinPositions = 1;
    for (bool& open : services_.viewOpen) open = false;
    EXPECT_EQ(WriteSide().find("\nview {"), std::string::npos);
}

TEST_F(SideFileWriterTest, ViewsOfAnUnknownKindAreSkipped) {
    EmptyDocument();
    // A kind of 16 is not one the writer knows, so view 3 and its caption are dropped while the
    // other views stay.
    services_.views[3].kind = 16;
    const std::string text = WriteSide();
    EXPECT_EQ(text.find("3D View"), std::string::npos);
    EXPECT_NE(text.find("\t\"Top (XY)\":2"), std::string::npos);
}

TEST_F(SideFileWriterTest, ObjectEntriesBreakTheirLinesAtEightyTwoCharacters) {
    // Every object marked: 35 entries.
    root_->ForEach(
        [](CLevelObj* object, void*) {
            // Locking every object gives each of the 35 objects an entry in the objects section.
            // Returning 1 keeps the walk going.
            object->flags |= kObjLocked;
            return 1;
        },
        nullptr);
    const std::string text = WriteSide();
    const size_t start = text.find("objects {\r\n\t35\r\n\t");
    ASSERT_NE(start, std::string::npos);
    const size_t end = text.find("\r\n}\r\n", start);
    // 17 is the length of the matched prefix "objects {\r\n\t35\r\n\t", so body starts at the
    // first entry and stops before the closing brace's line.
    std::string body = text.substr(start + 17, end - start - 17);
    int lines = 0, entries = 0;
    size_t pos = 0;
    // Lines are separated by CRLF plus a tab. pos moves 3 past each separator, and the last line
    // runs to the end of the body.
    while (pos <= body.size()) {
        size_t next = body.find("\r\n\t", pos);
        const std::string line = body.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        ++lines;
        // A line is broken once it has reached 82 characters, so it is at
        // most 81 plus one entry long.
        EXPECT_LT(line.size(), 82u + 20u) << line;
        if (next != std::string::npos) {
            EXPECT_GE(line.size(), 82u) << line;
        }
        // Each entry ends with ';', so counting semicolons counts entries.
        for (char c : line) entries += c == ';';
        if (next == std::string::npos) break;
        pos = next + 3;
    }
    EXPECT_EQ(entries, 35);
    EXPECT_GT(lines, 1);
    EXPECT_NE(body.find("0 0 2097152 ; 1 1 2097152 ; "), std::string::npos);
}

TEST_F(SideFileWriterTest, MaterialValuesAreRoundedToThousandths) {
    doc_->materials.resize(1);
    // 33.3336 rounds to 33.334000, and flags of -1 are printed as the unsigned value 4294967295.
    doc_->materials[0].apply.angle = 33.3336f;
    doc_->materials[0].apply.flags = -1;
    const std::string text = WriteSide();
    EXPECT_NE(text.find("\t#default (#default  3.700000 -2.200000 2.000000 2.000000 33.334000  5.000000 "
                        "45.000000 4294967295)\r\n"),
              std::string::npos);
}

TEST_F(SideFileWriterTest, QuotedNamesCannotCloseTheirQuotesOrSections) {
    // Quotes, CR, LF and braces all become underscores. For example, "My \"best\"\n{view}" becomes
    // My _best___view_, which can close neither its quotes nor its section.
    CopyNameField(doc_->savedViews[0].name, "My \"best\"\n{view}", sizeof doc_->savedViews[0].name);
    services_.views[0].caption = "Top\r\n\"XY\"";
    const std::string text = WriteSide();
    EXPECT_NE(text.find("\t\"My _best___view_\" {\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t\"Top___XY_\":1 "), std::string::npos);
}

TEST_F(SideFileWriterTest, FailsWithoutDocumentAndKeepsTheOldFileOnAWriteError) {
    const std::string level = temp_.file("castle.lvx");
    testing_support::WriteText(temp_.file("castle.ziv"), "old side file");
    // With the write failing, the existing .ziv keeps its old content.
    CLevelTextFile::SetStreamOpener([](const char*) { return std::fopen("/dev/full", "wb"); });
    EXPECT_FALSE(WriteEditorFile(level.c_str()));
    CLevelTextFile::SetStreamOpener(nullptr);
    EXPECT_EQ(ReadText(temp_.file("castle.ziv")), "old side file");
    CLevelDocument* document = theDocument;
    theDocument = nullptr;
    EXPECT_FALSE(WriteEditorFile(level.c_str()));
    theDocument = document;
    EXPECT_EQ(ReadText(temp_.file("castle.ziv")), "old side file");
    // A level path without extension gets the side file's extension added.
    ASSERT_TRUE(WriteEditorFile(temp_.file("plain").c_str()));
    EXPECT_TRUE(std::filesystem::exists(temp_.file("plain.ziv")));
}

}  // namespace
}  // namespace writer_test
