/*
 * Tests for copying resource files into the work folder, setting the work folder and the folders
 * derived from it, changing directory and finding files. The fixture starts up a project from a
 * small data archive. CopyResourceFile must keep every byte and the file time, and leave no
 * ".part" file. CopyFileToPath is checked with a reader that stops short, a missing target folder,
 * and a stream moved to its middle. Both the searchpath functions and the ones reached through the
 * level model's service are called.
 */
#include "editor/document/resources/resource_files.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/editor/document/resources/resource_fixture.h"

namespace {

namespace fs = std::filesystem;
using resource_test::ResourceTest;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class ResourceFilesTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        PackDataArchive({{"a.txt", "a"}});
        ASSERT_TRUE(StartUp());
    }
};

// A disk file that stops delivering before its end.
class ShortReadFile : public file_t {
public:
    // Asks for 10 fewer items than requested when more than 10 are asked for, so the copy sees a
    // short read.
    long Read(void* buffer, long size, long count) override {
        return file_t::Read(buffer, size, count > 10 ? count - 10 : count);
    }
};

FILETIME OldTime() {
    return plat::FileTimeFromUnix(946684800 + 12345, 123456700);  // 2000-01-01 03:25:45.1234567
}

TEST_F(ResourceFilesTest, CopyResourceFileCopiesEveryByteAndTheTimeIntoTheWorkFolder) {
    // 65537 bytes from a fixed seed of 31, so every run compares the same contents.
    std::vector<uint8_t> bytes(65537);
    std::mt19937 random(31);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    Write("elsewhere/Palette.RAW", "");
    WriteBytes(At("elsewhere/Palette.RAW"), bytes);
    const FILETIME old = OldTime();
    ASSERT_TRUE(file_t::set_file_time(At("elsewhere/Palette.RAW").c_str(), &old));

    ASSERT_TRUE(searchpath::CopyResourceFile(At("elsewhere/Palette.RAW").c_str()));
    const std::string copy = At("work/Palette.RAW");
    EXPECT_EQ(ReadBytes(copy), bytes);
    FILETIME time;
    ASSERT_TRUE(file_t::get_file_time(copy.c_str(), &time));
    // The full tick count is compared, so the fraction of a second must survive the copy too.
    EXPECT_EQ(plat::FileTimeTicks(time), plat::FileTimeTicks(old));
    EXPECT_FALSE(fs::exists(copy + ".part"));

    // One of that name is there already (in any case): nothing is copied.
    testing_support::WriteText(copy, "changed");
    Write("other/palette.raw", "other");
    // Returns true although nothing is copied, and the existing file keeps "changed".
    EXPECT_TRUE(searchpath::CopyResourceFile(At("other/palette.raw").c_str()));
    EXPECT_EQ(testing_support::ReadText(copy), "changed");

    // A missing source returns false and leaves no file in the work folder.
    EXPECT_FALSE(searchpath::CopyResourceFile(At("missing.raw").c_str()));
    EXPECT_FALSE(fs::exists(At("work/missing.raw")));
}

TEST_F(ResourceFilesTest, LevelModelCopiesThroughItsService) {
    Write("elsewhere/tree.mdl", "mdl");
    ::CopyResourceFile(At("elsewhere/tree.mdl").c_str());
    EXPECT_EQ(testing_support::ReadText(At("work/tree.mdl")), "mdl");
}

TEST_F(ResourceFilesTest, AFailedCopyLeavesTheOldFile) {
    Write("source.bin", std::string(100, 's'));
    Write("target.bin", "old");
    ShortReadFile shortRead;
    ASSERT_TRUE(shortRead.OpenRead(At("source.bin").c_str()));
    // The short read makes the copy fail. The target keeps "old" and no ".part" file stays behind.
    EXPECT_FALSE(CopyFileToPath(&shortRead, At("target.bin").c_str()));
    EXPECT_EQ(testing_support::ReadText(At("target.bin")), "old");
    EXPECT_FALSE(fs::exists(At("target.bin.part")));

    file_t source;
    ASSERT_TRUE(source.OpenRead(At("source.bin").c_str()));
    // A target folder that does not exist makes the copy fail.
    EXPECT_FALSE(CopyFileToPath(&source, At("no/such/folder/target.bin").c_str()));
    // Read from wherever the stream stood: the copy starts at the beginning.
    source.Seek(50, SEEK_SET);
    EXPECT_TRUE(CopyFileToPath(&source, At("target.bin").c_str()));
    EXPECT_EQ(testing_support::ReadText(At("target.bin")), std::string(100, 's'));
}

TEST_F(ResourceFilesTest, SetWorkFolderDerivesTheResourceFolders) {
    CFolderPrefs& f = theSettings.folders;
    CopySettingsText(f.soundsFolder, "snd");
    f.soundsValid = 1;
    CopySettingsText(f.spritesFolder, "/abs/sprites");
    f.spritesValid = 1;
    CopySettingsText(f.modelsFolder, "stale");  // not set: follows the work folder
    // Folders not marked valid follow the work folder. The valid relative "snd" becomes absolute
    // under the current directory, and the absolute sprites folder stays as it is.
    searchpath::SetWorkFolder("/levels/a");
    EXPECT_STREQ(f.workFolder, "/levels/a");
    EXPECT_STREQ(f.modelsFolder, "/levels/a");
    EXPECT_EQ(f.modelsValid, 0);
    EXPECT_STREQ(f.terrainsFolder, "/levels/a");
    EXPECT_STREQ(f.lvcsFolder, "/levels/a");
    EXPECT_STREQ(f.soundsFolder, At("snd").c_str());
    EXPECT_STREQ(f.spritesFolder, "/abs/sprites");
    // The buffer itself may be passed; a set folder that is absolute stays.
    searchpath::SetWorkFolder(f.workFolder);
    EXPECT_STREQ(f.soundsFolder, At("snd").c_str());
    // The level model changes it through its service.
    ::SetWorkFolder("/levels/b");
    EXPECT_STREQ(GetResourceFolder(kSourceTerrains), "/levels/b");
    EXPECT_STREQ(GetResourceFolder(kSourceSounds), At("snd").c_str());
    const std::string longPath(400, 'p');
    searchpath::SetWorkFolder(longPath.c_str());
    // A 400-character path is cut to its first 259 characters.
    EXPECT_EQ(std::string(f.workFolder), longPath.substr(0, 259));
}

TEST_F(ResourceFilesTest, ChangeDirectoryAndFileExists) {
    Write("Levels/Town/town.LVX", "level");
    // Folder names are matched without regard to case, and the current directory then has the
    // spelling on disk.
    EXPECT_TRUE(searchpath::ChangeDirectory(At("levels/TOWN").c_str()));
    EXPECT_EQ(plat::CurrentDirectory(), At("Levels/Town"));
    EXPECT_TRUE(searchpath::ChangeDirectory(At("Levels/Town").c_str()));
    // A missing folder returns 0 and leaves the current directory where it was.
    EXPECT_EQ(::ChangeDirectory(At("missing").c_str()), 0);
    EXPECT_EQ(plat::CurrentDirectory(), At("Levels/Town"));

    std::string full;
    int archived = -1;
    FILETIME time;
    // Found without regard to case. The result gives the on-disk full path, 0 for a file on disk
    // rather than in an archive, and a nonzero time.
    ASSERT_TRUE(FileExists("TOWN.lvx", &full, &archived, &time));
    EXPECT_EQ(full, At("Levels/Town/town.LVX"));
    EXPECT_EQ(archived, 0);
    EXPECT_NE(time.dwHighDateTime, 0u);
    EXPECT_FALSE(FileExists("..\\*.*"));  // only a folder there
    Write("Levels/ReadMe.txt", "r");
    // A relative wildcard with a backslash separator matches the file in the parent folder.
    ASSERT_TRUE(FileExists("..\\*.*", &full));
    EXPECT_EQ(full, At("Levels/ReadMe.txt"));
    EXPECT_FALSE(FileExists(At("Levels").c_str()));  // a folder is no file
    // An empty name finds nothing.
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(At("levels/town/*.lvx").c_str(), &full));
    EXPECT_EQ(full, At("Levels/Town/town.LVX"));
}

}  // namespace
