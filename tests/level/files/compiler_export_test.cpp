/*
 * Tests WriteBuildExport, which writes the fixture's level (doc_, root_) as the text a level
 * compiler reads. Each test either compares the whole output with a golden file or searches it for
 * exact CRLF-terminated record fragments. The fixture helper sets both replacement switches in
 * gLevelState before the write and clears them afterwards. gSettings.session picks the face form,
 * the version line and the extras. The failure test shows that a stream that cannot be written
 * leaves the old file in place, and that a level without a path writes nothing at all.
 */
#include "level/files/compiler_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "level/files/level_text_file.h"
#include "level/files/lvx_entity_writer.h"
#include "tests/level/level_writer_fixture.h"

namespace writer_test {
namespace {

using testing_support::ReadText;

// Fixture that writes castle.$$M into the fixture's temporary folder. The export reads its
// switches from global state, so they must be set before the call.
class CompilerExportTest : public LevelWriterTest {
protected:
    // As a build writes it: both replacement switches on.
    std::string WriteExport(bool buildSwitches = true) {
        // The switches are ints, so each flag maps to 1 or 0.
        gLevelState.replaceUntexturedFaces = buildSwitches ? 1 : 0;
        gLevelState.replaceMissingTextures = buildSwitches ? 1 : 0;
        const std::string path = temp_.file("castle.$$M");
        // EXPECT rather than ASSERT: the helper returns the path either way, so a failed write
        // shows up again as a text or golden mismatch.
        EXPECT_TRUE(WriteBuildExport(path.c_str()));
        // Reset after the write so that a second export in the same test (as in
        // TheBuildSwitchesWriteTheDefaultTexture...) starts with both switches off.
        gLevelState.replaceUntexturedFaces = 0;
        gLevelState.replaceMissingTextures = 0;
        return path;
    }
    std::string ExportText(bool buildSwitches = true) { return ReadText(WriteExport(buildSwitches)); }
};

TEST_F(CompilerExportTest, VertexListExportMatchesGolden) {
    ExpectGolden(WriteExport(), "castle.$$M");
}

TEST_F(CompilerExportTest, VertexListExportWithTextureAxesMatchesGolden) {
    // Extras on: compared against the golden that also holds texture axes.
    gSettings.session.writeSourceExtras = 1;
    ExpectGolden(WriteExport(), "castle_axes.$$M");
}

TEST_F(CompilerExportTest, ThreePointExportMatchesGolden) {
    // Version writing off selects the three-point golden.
    gSettings.session.writeSourceVersion = 0;
    ExpectGolden(WriteExport(), "castle_3pt.$$M");
}

TEST_F(CompilerExportTest, ThreePointExportHasNoVersionLine) {
    gSettings.session.writeSourceVersion = 0;
    gSettings.session.writeSourceExtras = 1;
    const std::string text = ExportText();
    // rfind with position 0 acts as a starts-with check. The text must open with the header
    // comment, two empty lines, and then the level record with its kind 0.
    EXPECT_EQ(text.rfind("// Ziv (5.33.01)\r\n\r\n\r\n{\r\n\t0\r\n", 0), 0u);
    // No line anywhere may carry a version.
    EXPECT_EQ(text.find("version"), std::string::npos);
}

TEST_F(CompilerExportTest, WithoutTheBuildSwitchesFacesKeepWhatTheyHave) {
    const std::string text = ExportText(false);
    // The wedge's faces stay untextured, the missing texture keeps its name.
    EXPECT_NE(text.find("\t\t3  2 0 4\r\n"), std::string::npos);
    // 1234.560059 is what FormatLevelRounded prints for 1234.56f at millionths, because the stored
    // float is printed.
    EXPECT_NE(text.find(" : brick_2 0 0 1234.560059 1 1 : "), std::string::npos);
    EXPECT_EQ(text.find("#default"), std::string::npos);
}

TEST_F(CompilerExportTest, TheBuildSwitchesWriteTheDefaultTextureWithItsMaterial) {
    const std::string text = ExportText();
    // Material "#default": offsets 3.7 and -2.2 truncated, scales 2, angle
    // 90, ambient 5, albedo 45, flags 9.
    EXPECT_NE(text.find("\t\t3  2 0 4 : #default 3 -2 90 2 2 : 1001 5 45 ndef\r\n"), std::string::npos);
    // The missing texture was replaced, so its name is gone.
    EXPECT_EQ(text.find("brick_2"), std::string::npos);
    // Only the second switch: the untextured wedge stays bare.
    gLevelState.replaceMissingTextures = 1;
    const std::string path = temp_.file("only2.$$M");
    // ASSERT so that ReadText below never reads a file that was not written.
    ASSERT_TRUE(WriteBuildExport(path.c_str()));
    const std::string only2 = ReadText(path);
    EXPECT_NE(only2.find("\t\t3  2 0 4\r\n"), std::string::npos);
    EXPECT_EQ(only2.find("brick_2"), std::string::npos);
}

TEST_F(CompilerExportTest, TheDefaultTextureWithoutMaterialTakesTheSurfaceDefaults) {
    // With no materials, #default takes offsets 0, angle 0, scales 1, flags 0000, the value 0,
    // albedo 50 and ndef.
    doc_->materials.clear();
    const std::string text = ExportText();
    EXPECT_NE(text.find("\t\t3  2 0 4 : #default 0 0 0 1 1 : 0000 0 50 ndef\r\n"), std::string::npos);
}

TEST_F(CompilerExportTest, EntitiesOfNoKnownKindWriteNothing) {
    const std::string text = ExportText();
    // The entity holding key1 is of no kind the writer knows, so it leaves no trace.
    EXPECT_EQ(text.find("key1"), std::string::npos);
    // Level, sun, light, model, path, start, sound.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{') - 2 /* blocks */ - 2 /* property blocks */, 7);
}

TEST_F(CompilerExportTest, ALevelWithoutBlocksStillWritesTheLevelAndSunRecords) {
    // The root's first child is the group holding the two blocks. RemoveChild hands the detached
    // child back, and the test deletes it, so two calls empty the group.
    CGroupObj* hall = dynamic_cast<CGroupObj*>(root_->GetChild(0));
    delete hall->RemoveChild(hall->GetChild(0));
    delete hall->RemoveChild(hall->GetChild(0));
    const std::string text = ExportText();
    // Even with no blocks, the level record (kind 0, WAD name from the level's name, palette file)
    // and the sun record (kind 5, two reals) are written.
    EXPECT_NE(text.find("\r\n\r\n{\r\n\t0\r\n\tcastle.$$w\r\n\tcastle.pcx\r\n}\r\n{\r\n\t5\r\n\t45.5\r\n\t30."
                        "25\r\n}\r\n"),
              std::string::npos);
}

TEST_F(CompilerExportTest, PathsCarryNoPlacementLines) {
    const std::string text = ExportText();
    // The path record runs straight from its kind and name into its two reals.
    EXPECT_NE(text.find("{\r\n\t6\r\n\troute\r\n\t2.5\r\n\t3\r\n"), std::string::npos);
}

TEST_F(CompilerExportTest, NestedBlocksAreCommentedWithTheirNumber) {
    const std::string text = ExportText();
    // Nested blocks are marked by their number in a comment. The block's own name is not written.
    EXPECT_NE(text.find("\t{   // 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t{   // 1\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Pillar"), std::string::npos);
}

// The compiler reads each file name as one token: names with blanks are put
// between double quotes, so they reach it whole; the build's WAD keeps the
// level's name.
TEST_F(CompilerExportTest, FileNamesWithBlanksStayOneToken) {
    // The level's base name has a blank. It gives the WAD name my level.$$w, which is quoted in
    // the record.
    doc_->levelPath.Set("/levels/my level.lvx");
    doc_->palette = "/levels/pal/castle pal.pcx";
    // The root's seventh child is a group whose first child is a sound entity.
    auto* many = dynamic_cast<CGroupObj*>(root_->GetChild(6));
    dynamic_cast<CSoundEntity*>(many->GetChild(0))->SetFileName("a b.wav");
    // A double quote cannot sit inside a quoted token, so it becomes an underscore and the name
    // needs no quotes.
    dynamic_cast<CModelEntity*>(root_->GetChild(2))->SetFileName("x\"y.mdl");
    const std::string text = ExportText();
    EXPECT_NE(text.find("{\r\n\t0\r\n\t\"my level.$$w\"\r\n\t\"castle pal.pcx\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t\"a b.wav\"\r\n\t0011\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tx_y.mdl\r\n"), std::string::npos);
    // The WAD name handed to the build has no quotes.
    EXPECT_EQ(LevelBuildWadName(), "my level.$$w");
}

TEST_F(CompilerExportTest, FailsLikeTheLevelSourceAndKeepsNoBackup) {
    const std::string path = temp_.file("castle.$$M");
    testing_support::WriteText(path, "old export");
    testing_support::WriteText(temp_.file("castle.bak"), "level backup");
    // Every stream now opens on /dev/full, where writes fail for lack of space, so the commit must
    // fail.
    CLevelTextFile::SetStreamOpener([](const char*) { return std::fopen("/dev/full", "wb"); });
    EXPECT_FALSE(WriteBuildExport(path.c_str()));
    // nullptr restores the default opener, as OpenerScope does in the text file test.
    CLevelTextFile::SetStreamOpener(nullptr);
    // The failed export left the earlier export untouched.
    EXPECT_EQ(ReadText(path), "old export");
    ASSERT_TRUE(WriteBuildExport(path.c_str()));
    // A successful export does not move anything into castle.bak.
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), "level backup");
    doc_->hasLevelPath = false;
    // Without a level path the export is refused before any file is made.
    EXPECT_FALSE(WriteBuildExport(temp_.file("other.$$M").c_str()));
    EXPECT_FALSE(std::filesystem::exists(temp_.file("other.$$M")));
}

}  // namespace
}  // namespace writer_test
