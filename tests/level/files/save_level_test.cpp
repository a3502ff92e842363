#include "level/files/save_level.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "level/files/compiler_export.h"
#include "level/files/level_text_file.h"
#include "tests/level/level_writer_fixture.h"
#include "tests/support/ended_process.h"

namespace writer_test {
namespace {

using testing_support::ReadText;
using testing_support::WriteText;
using namespace std::string_literals;

class SaveLevelTest : public LevelWriterTest {
protected:
    std::string Listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(temp_.path()))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& n : names) out += n + ";";
        return out;
    }
    static bool IsLevelSource(const std::string& text) { return text.rfind("// LVX2\r\n", 0) == 0; }
};

class FullDisk {
public:
    FullDisk() {
        CLevelTextFile::SetStreamOpener([](const char*) { return std::fopen("/dev/full", "wb"); });
    }
    ~FullDisk() { CLevelTextFile::SetStreamOpener(nullptr); }
};

TEST_F(SaveLevelTest, SavingOverALevelKeepsThePreviousVersionAsBackup) {
    const std::string path = temp_.file("castle.lvx");
    WriteText(path, "previous level");
    WriteText(temp_.file("castle.bak"), "older level");
    ASSERT_TRUE(SaveLevel(path.c_str()));
    const std::string first = ReadText(path);
    EXPECT_TRUE(IsLevelSource(first));
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), "previous level");
    EXPECT_EQ(Listing(), "castle.bak;castle.lvx;castle.ziv;");

    services_.palette[0] ^= 1;  // another level
    ASSERT_TRUE(SaveLevel(path.c_str()));
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), first);
}

// A file that already holds the level (its date apart) is not written again,
// so Save without a change keeps the backup it has.
TEST_F(SaveLevelTest, AnUnchangedLevelLeavesItsFileAndBackupAlone) {
    // (The level names its WAD files relative to the work folder, which a
    // save makes the level's own.)
    services_.workFolder = temp_.path().string();
    const std::string path = temp_.file("castle.lvx");
    ASSERT_TRUE(SaveLevel(path.c_str()));
    const std::string saved = ReadText(path);
    WriteText(temp_.file("castle.bak"), "older level");
    const auto written = std::filesystem::last_write_time(path);
    LevelFileServices.GetDateText = [] { return std::string("15.12.2026"); };
    ASSERT_TRUE(SaveLevel(path.c_str()));
    EXPECT_EQ(ReadText(path), saved);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), "older level");
    EXPECT_EQ(Listing(), "castle.bak;castle.lvx;castle.ziv;");
}

// A folder put where the level was is never moved aside as the backup nor
// replaced: the save fails and leaves it with what it holds.
TEST_F(SaveLevelTest, AFolderAtTheLevelsPathStaysAsItIs) {
    std::filesystem::create_directories(temp_.file("castle.lvx/inside"));
    WriteText(temp_.file("castle.lvx/inside/note.txt"), "kept");
    EXPECT_FALSE(SaveLevel(temp_.file("castle.lvx").c_str()));
    EXPECT_EQ(Listing(), "castle.lvx;");
    EXPECT_EQ(ReadText(temp_.file("castle.lvx/inside/note.txt")), "kept");
}

// Temporary files that a killed save left beside the level or its side file
// go with the next save; those of an editor still writing stay, and so do
// other files: the leftovers of the export too, which only the level's saves
// look for.
TEST_F(SaveLevelTest, ASaveRemovesTheTemporaryFilesOfKilledSavesOnly) {
    const pid_t dead = testing_support::EndedProcessId();
    ASSERT_GT(dead, 0);
    const std::string killed = "castle.lvx.~" + std::to_string(dead) + "-1";
    const std::string live = "castle.lvx.~" + std::to_string(getppid()) + "-4";
    const std::string sideFile = "castle.ziv.~" + std::to_string(dead) + "-2";
    const std::string exported = "castle.$$M.~" + std::to_string(dead) + "-3";
    for (const std::string& name :
         {killed, live, "castle.lvx.~x-1"s, "keep.lvx.~" + std::to_string(dead) + "-1", sideFile, exported})
        WriteText(temp_.file(name), "half a level");
    ASSERT_TRUE(SaveLevel(temp_.file("castle.lvx").c_str()));
    ASSERT_TRUE(WriteBuildExport(temp_.file("castle.$$M").c_str()));
    EXPECT_EQ(Listing(), "castle.$$M;" + exported + ";castle.lvx;" + live +
                             ";castle.lvx.~x-1;castle.ziv;keep.lvx.~" + std::to_string(dead) + "-1;");
}

// Either separator divides folders.
TEST_F(SaveLevelTest, BothSeparatorsNameFolders) {
    std::filesystem::create_directories(temp_.file("maps/sub"));
    const std::string path = temp_.path().string() + "/maps\\sub\\lvl.lvx";
    ASSERT_TRUE(SaveLevel(path.c_str()));
    EXPECT_EQ(Listing(), "maps;");
    EXPECT_TRUE(IsLevelSource(ReadText(temp_.file("maps/sub/lvl.lvx"))));
    EXPECT_TRUE(std::filesystem::exists(temp_.file("maps/sub/lvl.ziv")));
    EXPECT_TRUE(WriteBuildExport((temp_.path().string() + "\\maps/sub\\lvl.$$M").c_str()));
    EXPECT_TRUE(std::filesystem::exists(temp_.file("maps/sub/lvl.$$M")));
}

// A name given to write is exact: another level whose name differs only in
// case, its side file and its backup stay as they are, also over a second
// save that makes a backup. The side file and the backup take the case of
// the level's extension, so that names differing only there keep theirs
// apart.
TEST_F(SaveLevelTest, SavingUnderAnotherCaseLeavesTheOtherLevelAlone) {
    WriteText(temp_.file("castle.lvx"), "other level");
    WriteText(temp_.file("castle.ziv"), "other side file");
    WriteText(temp_.file("castle.bak"), "other backup");
    const struct {
        const char* level;
        const char* sideFile;
        const char* backup;
    } cases[] = {
        {"CASTLE.LVX", "CASTLE.ZIV", "CASTLE.BAK"},
        {"castle.LVX", "castle.ZIV", "castle.BAK"},
        {"castle.Lvx", "castle.Ziv", "castle.Bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string path = temp_.file(c.level);
        ASSERT_TRUE(SaveLevel(path.c_str()));
        EXPECT_STREQ(doc_->levelPath.GetFullPath(), path.c_str());
        services_.palette[0] ^= 1;  // another level
        ASSERT_TRUE(SaveLevel(path.c_str()));
        EXPECT_TRUE(IsLevelSource(ReadText(path)));
        EXPECT_TRUE(IsLevelSource(ReadText(temp_.file(c.backup))));
        EXPECT_TRUE(std::filesystem::exists(temp_.file(c.sideFile)));
        EXPECT_EQ(ReadText(temp_.file("castle.lvx")), "other level");
        EXPECT_EQ(ReadText(temp_.file("castle.ziv")), "other side file");
        EXPECT_EQ(ReadText(temp_.file("castle.bak")), "other backup");
    }
    EXPECT_EQ(
        Listing(),
        "CASTLE.BAK;CASTLE.LVX;CASTLE.ZIV;castle.BAK;castle.Bak;castle.LVX;castle.Lvx;castle.ZIV;castle.Ziv;"
        "castle.bak;castle.lvx;castle.ziv;");
}

// Links that lead round in a loop name no file: the save fails and says
// why, and the links, and everything beside them, stay as they are.
TEST_F(SaveLevelTest, ALinkLoopIsNotWrittenOver) {
    namespace fs = std::filesystem;
    fs::create_symlink("loop2.lvx", temp_.file("loop.lvx"));
    fs::create_symlink("loop.lvx", temp_.file("loop2.lvx"));
    FileFailure failure;
    EXPECT_FALSE(SaveLevel(temp_.file("loop.lvx").c_str(), kSaveBackup, &failure));
    EXPECT_EQ(failure.error, ELOOP);
    EXPECT_EQ(failure.path, temp_.file("loop.lvx"));
    EXPECT_TRUE(fs::is_symlink(temp_.file("loop.lvx")));
    EXPECT_TRUE(fs::is_symlink(temp_.file("loop2.lvx")));
    EXPECT_EQ(Listing(), "loop.lvx;loop2.lvx;");
}

// Through a symbolic link (relative, of a link), the file it points to is
// written, with its backup beside it; the links stay links, the side file's
// too. A hard-linked level is replaced as any other: the other name keeps
// the old level.
TEST_F(SaveLevelTest, SavingThroughALinkWritesTheFileItPointsTo) {
    namespace fs = std::filesystem;
    fs::create_directories(temp_.file("shared"));
    fs::create_directories(temp_.file("work"));
    WriteText(temp_.file("shared/castle.lvx"), "previous level");
    WriteText(temp_.file("shared/castle.ziv"), "previous side file");
    fs::create_symlink("castle.lvx", temp_.file("shared/hop.lvx"));
    fs::create_symlink("../shared/hop.lvx", temp_.file("work/level.lvx"));
    fs::create_symlink(temp_.file("shared/castle.ziv"), temp_.file("work/level.ziv"));
    ASSERT_TRUE(SaveLevel(temp_.file("work/level.lvx").c_str()));
    EXPECT_TRUE(fs::is_symlink(temp_.file("work/level.lvx")));
    EXPECT_TRUE(fs::is_symlink(temp_.file("shared/hop.lvx")));
    EXPECT_TRUE(fs::is_symlink(temp_.file("work/level.ziv")));
    EXPECT_TRUE(IsLevelSource(ReadText(temp_.file("shared/castle.lvx"))));
    EXPECT_EQ(ReadText(temp_.file("shared/castle.bak")), "previous level");
    EXPECT_NE(ReadText(temp_.file("shared/castle.ziv")), "previous side file");
    std::vector<std::string> names;
    for (const char* folder : {"shared", "work"})
        for (const auto& e : fs::directory_iterator(temp_.file(folder)))
            names.push_back(std::string(folder) + "/" + e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"shared/castle.bak", "shared/castle.lvx", "shared/castle.ziv",
                                               "shared/hop.lvx", "work/level.lvx", "work/level.ziv"}));
    EXPECT_STREQ(doc_->levelPath.GetFullPath(), temp_.file("work/level.lvx").c_str());

    WriteText(temp_.file("hard.lvx"), "previous hard");
    fs::create_hard_link(temp_.file("hard.lvx"), temp_.file("other.lvx"));
    ASSERT_TRUE(SaveLevel(temp_.file("hard.lvx").c_str()));
    EXPECT_TRUE(IsLevelSource(ReadText(temp_.file("hard.lvx"))));
    EXPECT_EQ(ReadText(temp_.file("other.lvx")), "previous hard");
    EXPECT_EQ(ReadText(temp_.file("hard.bak")), "previous hard");
}

TEST_F(SaveLevelTest, ASavedLevelBecomesTheDocumentsLevelAndFolder) {
    const std::string path = temp_.file("Castle.LVX");
    ASSERT_TRUE(SaveLevel(path.c_str()));
    EXPECT_STREQ(doc_->levelPath.GetFullPath(), path.c_str());
    EXPECT_EQ(services_.workFolder, temp_.path().string());
    ASSERT_EQ(services_.changedTo.size(), 1u);
    EXPECT_EQ(services_.changedTo[0], temp_.path().string());
    // Without an earlier file there is nothing to back up.
    EXPECT_EQ(Listing(), "Castle.LVX;Castle.ZIV;");
}

TEST_F(SaveLevelTest, APathWithoutExtensionIsWrittenAsLevelSourceUnderThatName) {
    const std::string path = temp_.file("level");
    WriteText(path, "previous");
    ASSERT_TRUE(SaveLevel(path.c_str()));
    EXPECT_TRUE(IsLevelSource(ReadText(path)));
    EXPECT_EQ(ReadText(temp_.file("level.bak")), "previous");
}

TEST_F(SaveLevelTest, WithoutBackupTheOldFileIsSimplyReplaced) {
    const std::string path = temp_.file("castle.lvx");
    WriteText(path, "previous");
    ASSERT_TRUE(SaveLevel(path.c_str(), 0));
    EXPECT_TRUE(IsLevelSource(ReadText(path)));
    EXPECT_FALSE(std::filesystem::exists(temp_.file("castle.bak")));
}

TEST_F(SaveLevelTest, ARefusedExtensionTouchesNothing) {
    WriteText(temp_.file("castle.txt"), "text");
    WriteText(temp_.file("castle.bak"), "backup");
    const std::string before = Listing();
    for (const char* name : {"castle.txt", "castle.lvc", "castle.$$w"})
        EXPECT_FALSE(SaveLevel(temp_.file(name).c_str())) << name;
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(ReadText(temp_.file("castle.txt")), "text");
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), "backup");
    EXPECT_STREQ(doc_->levelPath.GetFullPath(), "/levels/castle.lvx");
    EXPECT_TRUE(services_.changedTo.empty());
}

TEST_F(SaveLevelTest, AFullDiskFailsAndLeavesTheOldLevelAndItsBackup) {
    const std::string path = temp_.file("castle.lvx");
    WriteText(path, "previous level");
    WriteText(temp_.file("castle.bak"), "older level");
    {
        FullDisk full;
        EXPECT_FALSE(SaveLevel(path.c_str()));
    }
    EXPECT_EQ(ReadText(path), "previous level");
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), "older level");
    EXPECT_STREQ(doc_->levelPath.GetFullPath(), "/levels/castle.lvx");
    EXPECT_TRUE(services_.changedTo.empty());
    // A second attempt that succeeds still finds the good level to back up.
    ASSERT_TRUE(SaveLevel(path.c_str()));
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), "previous level");
}

TEST_F(SaveLevelTest, AFolderThatCannotBeWrittenFailsWithoutTouchingAnything) {
    EXPECT_FALSE(SaveLevel(temp_.file("missing/castle.lvx").c_str()));
    EXPECT_EQ(Listing(), "");
}

TEST_F(SaveLevelTest, TheBuildExportLeavesTheLevelsBackupAlone) {
    WriteText(temp_.file("castle.lvx"), "level");
    WriteText(temp_.file("castle.bak"), "level backup");
    WriteText(temp_.file("castle.$$M"), "previous export");
    ASSERT_TRUE(SaveLevel(temp_.file("castle.$$M").c_str()));
    EXPECT_EQ(ReadText(temp_.file("castle.$$M")).rfind("// Ziv (5.33.01)\r\n", 0), 0u);
    EXPECT_EQ(ReadText(temp_.file("castle.bak")), "level backup");
    EXPECT_EQ(ReadText(temp_.file("castle.lvx")), "level");
    EXPECT_EQ(Listing(), "castle.$$M;castle.bak;castle.lvx;");
    // An export is no save of the level: the document keeps its level and folder.
    EXPECT_STREQ(doc_->levelPath.GetFullPath(), "/levels/castle.lvx");
    EXPECT_TRUE(services_.changedTo.empty());
    // The extension is recognised in any case.
    EXPECT_TRUE(SaveLevel(temp_.file("other.$$m").c_str()));
}

TEST_F(SaveLevelTest, NothingIsSavedWithoutADocument) {
    CLevelDocument* document = theDocument;
    theDocument = nullptr;
    EXPECT_FALSE(SaveLevel(temp_.file("castle.lvx").c_str()));
    theDocument = document;
    EXPECT_FALSE(SaveLevel(nullptr));
    EXPECT_FALSE(SaveLevel(""));
    EXPECT_EQ(Listing(), "");
}

}  // namespace
}  // namespace writer_test
