// The data archive, the work folder and the file dialogs in their least form.

#include "editor/document/resource_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "library/lod.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteText;

// The folders are cleared before the base TearDown, so an archive opened in one test is not still
// open in the next.
class ResourceFoldersTest : public doc_test::DocTest {
protected:
    void TearDown() override {
        ClearResourceFolders();
        doc_test::DocTest::TearDown();
    }
};

// The archive is copied from the build folder and the test moves into the temporary folder. The
// relative work folder "work" is then made absolute under the program folder, and a successful
// start must show no message box.
TEST_F(ResourceFoldersTest, TheDataArchiveIsOpenedFromTheCurrentFolder) {
    fs::copy_file(testing_support::BuildDir() + "/ziv/ZIVS.DAT", dir.path() / "ZIVS.DAT");
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    CopySettingsText(theSettings.folders.programFolder, dir.path().string().c_str());
    CopySettingsText(theSettings.folders.workFolder, "work");
    doc_test::BoxRecorder boxes;
    EXPECT_TRUE(InitResourceFolders());
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_NE(GetDataArchive(), nullptr);
    EXPECT_GT(GetDataArchive()->NumEntries(), 0);
    EXPECT_EQ(GetWorkFolderPath(), dir.file("work")) << "made absolute below the program folder";
    // The level model finds files of the archive through its services.
    file_t* shape = OpenResourceFile("light.gem", 1, nullptr);
    ASSERT_NE(shape, nullptr);
    delete shape;
    // Clearing drops the archive, so GetDataArchive returns null again.
    ClearResourceFolders();
    EXPECT_EQ(GetDataArchive(), nullptr);
}

TEST_F(ResourceFoldersTest, NoEditorWithoutItsDataArchive) {
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // A missing archive and one of bad bytes both refuse to start with the same message. The empty
    // entry writes nothing, so the file stays removed.
    for (const char* bytes : {"", "not an archive"}) {
        fs::remove(dir.path() / "ZIVS.DAT");
        if (*bytes) WriteText(dir.file("ZIVS.DAT"), bytes);
        doc_test::BoxRecorder boxes;
        EXPECT_FALSE(InitResourceFolders());
        EXPECT_EQ(GetDataArchive(), nullptr);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"File not found 'ZIVS.DAT'"});
    }
}

TEST_F(ResourceFoldersTest, FilesAreFoundWithTheirFullNames) {
    WriteText(dir.file("Wall.pcx"), "x");
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    std::string full;
    // The optional second argument receives the full path. A wildcard pattern matches, and an
    // empty name does not.
    EXPECT_TRUE(FileExists("Wall.pcx", &full));
    EXPECT_EQ(full, dir.file("Wall.pcx"));
    EXPECT_TRUE(FileExists("*.pcx"));
    EXPECT_FALSE(FileExists("missing.pcx", &full));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(ChangeDirectoryTo(dir.path().string().c_str()));
    // Changing to a folder that does not exist reports false.
    EXPECT_FALSE(ChangeDirectoryTo(dir.file("none").c_str()));
}

// A chosen file's folder, here /maps/castle, becomes the start folder for every kind in its group.
// A save dialog starts in the work folder and offers the default name without its folder.
TEST_F(ResourceFoldersTest, DialogsRememberTheFolderOfTheirGroup) {
    std::vector<plat::FileDialogRequest> asked;
    std::vector<std::string> answer = {"/maps/castle/keep.lvx"};
    plat::ScopedFileDialogAnswerer answerer([&](const plat::FileDialogRequest& r) {
        asked.push_back(r);
        return answer;
    });
    EXPECT_EQ(FileOpenDialog(kFileKindLevels, "/start"), "/maps/castle/keep.lvx");
    EXPECT_EQ(asked[0].initialFolder, "/start");
    EXPECT_TRUE(asked[0].flags & plat::OFN_FILEMUSTEXIST);
    // Kind 9 shares the level group; kind 12 remembers nothing.
    FileOpenDialog(9, nullptr);
    EXPECT_EQ(asked[1].initialFolder, "/maps/castle");
    FileSaveDialog(kFileKindSaveLevel, "/a/b/untitled.lvx", nullptr);
    EXPECT_EQ(asked[2].initialFolder, GetWorkFolderPath());
    EXPECT_EQ(asked[2].fileName, "untitled.lvx") << "the default name without its folder";
    EXPECT_TRUE(asked[2].save);
    // Cancel keeps the remembered folder; several files append to the list.
    answer = {};
    // A cancel returns an empty path and leaves the remembered folder unchanged, as the kind-1
    // open further down shows.
    EXPECT_EQ(FileOpenDialog(1, "/elsewhere"), "");
    answer = {"/w/a.wad", "/w/b.wad"};
    std::vector<std::string> chosen = {"/kept"};
    // The chosen paths are appended after "/kept" rather than replacing the list.
    EXPECT_EQ(FileOpenDialog(11, "/w", &chosen), "/kept");
    EXPECT_EQ(chosen, (std::vector<std::string>{"/kept", "/w/a.wad", "/w/b.wad"}));
    EXPECT_TRUE(asked.back().multiSelect());
    FileOpenDialog(1, nullptr);
    EXPECT_EQ(asked.back().initialFolder, "/maps/castle");
    // Kind 99 gets kind 0's all-files filter.
    EXPECT_STREQ(FileDialogFilter(99), "All Files (*.*)|*.*||") << "an unknown kind is kind 0";
}

}  // namespace
