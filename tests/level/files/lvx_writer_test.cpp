/*
 * Tests the level source writer through the shared LevelWriterTest fixture. Whole-level and prefab
 * writes are compared with reference files, or split on CRLF by Lines and searched line by line
 * with HasLine. Settings in gSettings.session switch between the vertex-list and three-point face
 * forms and set the version digits. Tests that change globals such as theDocument,
 * gLevelState.root or the stream opener put them back before their last checks. Failure cases
 * check that nothing is left at the target path and that an existing file and its side file keep
 * their content.
 */
#include "level/files/lvx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "level/files/level_text_file.h"
#include "library/lex.h"
#include "tests/level/level_writer_fixture.h"

namespace writer_test {
namespace {

using testing_support::ReadText;

// Splits on CRLF only, so a bare LF stays inside a line. A text ending in CRLF gives no empty last
// line, because the loop stops once start reaches the size. For example, "a\r\nb\r\n" gives
// {"a","b"}, while "a\r\n\r\nb" gives {"a","","b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The match is on the whole line, so a tab prefix or a trailing comment makes it a different line.
bool HasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : Lines(text))
        if (l == line) return true;
    return false;
}

class LvxWriterTest : public LevelWriterTest {
protected:
    // Writes the fixture level to a fresh temporary path and returns that path. A failed write is
    // recorded with EXPECT, so the test still goes on to read whatever is at the path.
    std::string WriteSource(const std::string& name = "castle.lvx") {
        const std::string path = temp_.file(name);
        EXPECT_TRUE(WriteLevelSource(path.c_str()));
        return path;
    }
};

TEST_F(LvxWriterTest, LevelSourceWithVertexListsMatchesGolden) {
    ExpectGolden(WriteSource(), "castle.lvx");
}

TEST_F(LvxWriterTest, LevelSourceWithThreePointFacesMatchesGolden) {
    // 0 selects the three-point face form instead of the vertex lists that the default test
    // writes.
    gSettings.session.writeSourceVersion = 0;
    ExpectGolden(WriteSource(), "castle_3pt.lvx");
}

TEST_F(LvxWriterTest, PrefabOfAGroupMatchesGolden) {
    const std::string path = temp_.file("hall.lvx");
    // Child 0 of the root is the hall group. Mode 1 is the only mode the prefab writer accepts, as
    // PrefabOnlyKnowsModeOne shows.
    ASSERT_TRUE(WritePrefabSource(path.c_str(), root_->GetChild(0), 1));
    ExpectGolden(path, "hall_prefab.lvx");
    // A prefab keeps no side file.
    EXPECT_FALSE(std::filesystem::exists(temp_.file("hall.ziv")));
}

TEST_F(LvxWriterTest, EveryLineEndsInCrLf) {
    const std::string text = ReadText(WriteSource());
    ASSERT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
        }
    // The file ends with an empty line after its last record, so the last four bytes are two
    // CRLFs.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

TEST_F(LvxWriterTest, TheLevelSourceWritesItsSideFileToo) {
    WriteSource("keep.lvx");
    EXPECT_TRUE(std::filesystem::exists(temp_.file("keep.ziv")));
}

TEST_F(LvxWriterTest, PrefabEntitiesKeepTheirNumbersAndTheRootIsNeutral) {
    // Child 6 of the fixture root is the group of many objects. Its prefab keeps the entity
    // numbers but writes the group's own placement as neutral, never with its level offset of (0 0
    // -64).
    CGroupObj* many = dynamic_cast<CGroupObj*>(root_->GetChild(6));
    ASSERT_NE(many, nullptr);
    const std::string path = temp_.file("many.lvx");
    ASSERT_TRUE(WritePrefabSource(path.c_str(), many, 1));
    const std::string text = ReadText(path);
    EXPECT_TRUE(HasLine(text, "blocks 0"));
    EXPECT_TRUE(HasLine(text, "entities 1"));
    EXPECT_TRUE(HasLine(text, "objects 26"));
    EXPECT_TRUE(HasLine(text, "sound 0 {"));
    EXPECT_TRUE(HasLine(text, "\tsound 0"));
    EXPECT_TRUE(HasLine(text, "\t(0 0 0) (0 0 0) (1 1 1)"));
    EXPECT_FALSE(HasLine(text, "\t(0 0 -64) (0 0 0) (1 1 1)"));
    EXPECT_FALSE(HasLine(text, "level 0 {"));
    EXPECT_FALSE(HasLine(text, "\tlevel 0"));
    // Object numbers are listed ten per line, so the 25 children of object 0 give lines of 10, 10
    // and 5.
    EXPECT_TRUE(HasLine(text, "\tobject 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"));
    EXPECT_TRUE(HasLine(text, "\tobject 11, 12, 13, 14, 15, 16, 17, 18, 19, 20"));
    EXPECT_TRUE(HasLine(text, "\tobject 21, 22, 23, 24, 25"));
}

TEST_F(LvxWriterTest, PrefabOfASingleBlock) {
    CGroupObj* hall = dynamic_cast<CGroupObj*>(root_->GetChild(0));
    const std::string path = temp_.file("block.lvx");
    // Child 1 of the hall group is a single block. As a prefab it becomes object 0 holding block
    // 0, and no object 1 follows.
    ASSERT_TRUE(WritePrefabSource(path.c_str(), hall->GetChild(1), 1));
    const std::string text = ReadText(path);
    EXPECT_TRUE(HasLine(text, "blocks 1"));
    EXPECT_TRUE(HasLine(text, "entities 0"));
    EXPECT_TRUE(HasLine(text, "objects 1"));
    EXPECT_NE(text.find("object 0 {\r\n\t(0 0 0) (0 0 0) (1 1 1)\r\n\tblock 0\r\n}\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("object 1 {"), std::string::npos);
}

TEST_F(LvxWriterTest, PrefabOnlyKnowsModeOne) {
    // Both mode 0 and a null object fail before anything is created at the path.
    EXPECT_FALSE(WritePrefabSource(temp_.file("x.lvx").c_str(), root_, 0));
    EXPECT_FALSE(WritePrefabSource(temp_.file("x.lvx").c_str(), nullptr, 1));
    EXPECT_FALSE(std::filesystem::exists(temp_.file("x.lvx")));
}

TEST_F(LvxWriterTest, WithoutWadFilesTheEditorSectionHoldsOnlyThePalette) {
    // With no WAD list, the editor section closes right after the palette's inner block, and the
    // first block record comes next.
    doc_->wads.clear();
    const std::string text = ReadText(WriteSource());
    EXPECT_EQ(text.find("wad {"), std::string::npos);
    EXPECT_NE(text.find("\t}\r\n}\r\n\r\nblock 0 {"), std::string::npos);
}

TEST_F(LvxWriterTest, NamesThatOnlyDifferInCaseFromTheTypeGetNoComment) {
    CGroupObj* hall = dynamic_cast<CGroupObj*>(root_->GetChild(0));
    // Each new name equals its record's type keyword apart from case, so the header line gets no
    // trailing name comment.
    hall->SetName("GROUP");
    hall->GetChild(0)->SetName("bLoCk");
    root_->GetChild(4)->SetName("START");
    const std::string text = ReadText(WriteSource());
    EXPECT_TRUE(HasLine(text, "block 0 {"));
    EXPECT_TRUE(HasLine(text, "object 1 {"));
    EXPECT_TRUE(HasLine(text, "start 4 {"));
}

TEST_F(LvxWriterTest, FaceFlagBitsEightToElevenOnlySurviveInVertexLists) {
    const std::string lists = ReadText(WriteSource());
    // 0x00012305: bits 8 and 9 set.
    EXPECT_NE(lists.find(" : 00000000000000010010001100000101 12.5 40 glow"), std::string::npos);
    // In the three-point form only the low four flag bits are written, as 0101, bits 8 to 11 are
    // lost, and no version line appears.
    gSettings.session.writeSourceVersion = 0;
    const std::string points = ReadText(WriteSource());
    EXPECT_NE(points.find(" : 0101 12.5 40 glow ndef 0.0 0010000000000001"), std::string::npos);
    EXPECT_EQ(points.find("version"), std::string::npos);
}

TEST_F(LvxWriterTest, BrokenNamesAreWrittenSoTheRecordsStillRead) {
    // Newlines and braces in names, and spaces in entity and property names, become underscores.
    // In the header comment the second slash of // also becomes _, so "x//y{" is written as
    // "x/_y_".
    root_->GetChild(4)->SetName("a\nb}c");
    dynamic_cast<CStartEntity*>(root_->GetChild(4))->entityName = "two words{";
    dynamic_cast<CGroupObj*>(root_->GetChild(0))->GetChild(0)->SetName("x//y{");
    dynamic_cast<CBlockObj*>(dynamic_cast<CGroupObj*>(root_->GetChild(0))->GetChild(0))
        ->SetPropertyName("p q");
    const std::string text = ReadText(WriteSource());
    EXPECT_TRUE(HasLine(text, "start 4 {   // a_b_c"));
    EXPECT_TRUE(HasLine(text, "\ttwo_words_"));
    EXPECT_TRUE(HasLine(text, "block 0 {   // x/_y_"));
    EXPECT_TRUE(HasLine(text, "\t\tp_q"));
    // Every brace block the lexer measures still closes where it should:
    // each record's opening line finds its own closing line.
    const std::vector<std::string> lines = Lines(text);
    int records = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // Only record headers are measured, that is, unindented lines holding an opening brace.
        // Indented lines and blank lines are skipped.
        if (l.empty() || l[0] == '\t' || l.find('{') == std::string::npos) continue;
        std::string rest;
        for (size_t j = i; j < lines.size(); ++j) rest += lines[j] + "\n";
        // rest runs from the header to the end of the text. Counting the newlines inside the span
        // the lexer measures gives how many lines after i the closing line sits.
        const long end = CLex::GetDefinitionBlockSize(rest.data(), long(rest.size()));
        ASSERT_GT(end, 0) << l;
        const size_t closeLine = i + size_t(std::count(rest.begin(), rest.begin() + end, '\n'));
        EXPECT_EQ(lines[closeLine], "}") << l;
        ++records;
    }
    EXPECT_EQ(records, 2 + 1 + 6 + 35 + 1);  // blocks, level, entities, objects, editor section
}

TEST_F(LvxWriterTest, FailsWithoutDocumentLevelPaletteOrRoot) {
    const std::string path = temp_.file("x.lvx");
    // Each missing precondition is tried alone and restored before the next one, so each failure
    // has a single cause.
    doc_->hasLevelPath = false;
    EXPECT_FALSE(WriteLevelSource(path.c_str()));
    doc_->hasLevelPath = true;
    doc_->palette.clear();
    EXPECT_FALSE(WriteLevelSource(path.c_str()));
    doc_->palette = "castle.pcx";
    gLevelState.root = nullptr;
    EXPECT_FALSE(WriteLevelSource(path.c_str()));
    gLevelState.root = root_;
    CLevelDocument* document = theDocument;
    theDocument = nullptr;
    EXPECT_FALSE(WriteLevelSource(path.c_str()));
    theDocument = document;
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder that does not exist also fails, while the fully restored state then succeeds at the
    // plain path.
    EXPECT_FALSE(WriteLevelSource(temp_.file("missing/x.lvx").c_str()));
    EXPECT_TRUE(WriteLevelSource(path.c_str()));
}

TEST_F(LvxWriterTest, AWriteFailureFailsTheSaveAndLeavesTheOldFile) {
    const std::string path = temp_.file("castle.lvx");
    testing_support::WriteText(path, "old level");
    // Every stream opened for writing goes to /dev/full, where writes fail for lack of space, so
    // the save fails after its output is opened.
    CLevelTextFile::SetStreamOpener([](const char*) { return std::fopen("/dev/full", "wb"); });
    EXPECT_FALSE(WriteLevelSource(path.c_str()));
    // Puts the default opener back before the check, so later writes are not sent to /dev/full.
    CLevelTextFile::SetStreamOpener(nullptr);
    EXPECT_EQ(ReadText(path), "old level");
}

// The side file's object flags belong to the level saved with it: when the
// level cannot be put in place, the side file stays as it was too.
TEST_F(LvxWriterTest, AFailedSaveLeavesTheSideFileAlone) {
    const std::string path = temp_.file("castle.lvx");
    // A folder stands where the level goes: the new file cannot replace it.
    std::filesystem::create_directories(temp_.file("castle.lvx/inside"));
    testing_support::WriteText(temp_.file("castle.ziv"), "previous side file");
    EXPECT_FALSE(WriteLevelSource(path.c_str()));
    EXPECT_EQ(ReadText(temp_.file("castle.ziv")), "previous side file");
    // Only the folder castle.lvx and castle.ziv remain, so the failed save leaves no other file
    // behind.
    EXPECT_EQ(temp_.EntryCount(), 2u);
}

// BuildVersionText appends to the text it is given. With vertex lists the second digit is 1, and
// the third digit is 1 only when extras and the export form are both on. Without vertex lists both
// digits are 0. For example, (1, 1, true) gives v511, while (1, 1, false) gives v510.
TEST_F(LvxWriterTest, VersionDigits) {
    const struct {
        int vertexList, axes;
        bool exportForm;
        const char* text;
    } cases[] = {
        {1, 0, false, "v510"}, {1, 1, false, "v510"}, {1, 0, true, "v510"},
        {1, 1, true, "v511"},  {0, 1, true, "v500"},  {0, 0, false, "v500"},
    };
    for (const auto& c : cases) {
        gSettings.session.writeSourceVersion = c.vertexList;
        gSettings.session.writeSourceExtras = c.axes;
        std::string text = "v";
        BuildVersionText(text, c.exportForm);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
}  // namespace writer_test
