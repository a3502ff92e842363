/*
 * Drives the file dialogs through a scripted answerer instead of a real window. Each test installs
 * a ScopedFileDialogAnswerer whose callback records every FileDialogRequest and returns fixed
 * paths. The tests then check the request's start folder, flags, filter and file name, and which
 * folder each kind remembers afterwards. Settings and remembered folders are reset before and
 * after every test, so a folder chosen in one test never becomes the start folder of the next.
 */
#include "editor/document/resources/file_dialogs.h"

#include <gtest/gtest.h>

#include "editor/document/settings/settings_store.h"
#include "platform/ui/file_dialog.h"

namespace {

class FileDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSettingsForTests();
        ResetRememberedDialogFolders();
    }
    void TearDown() override {
        ResetSettingsForTests();
        ResetRememberedDialogFolders();
    }

    // Answers every dialog with the given paths and keeps the requests.
    plat::FileDialogAnswerer Answer(std::vector<std::string> paths) {
        // The lambda captures the paths by value and gives the same list to every dialog. The
        // requests vector it fills belongs to the fixture, so it outlives any answerer made in a
        // test.
        return [this, paths](const plat::FileDialogRequest& request) {
            requests.push_back(request);
            return paths;
        };
    }

    std::vector<plat::FileDialogRequest> requests;
};

// Open dialogs get these four flags; the save dialog below gets the same set without
// OFN_FILEMUSTEXIST.
constexpr unsigned kOpenFlags =
    plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_FILEMUSTEXIST | plat::OFN_NOCHANGEDIR;

TEST_F(FileDialogsTest, KindsOfAGroupShareTheirRememberedFolder) {
    {
        plat::ScopedFileDialogAnswerer answer(Answer({"/levels/town/town.lvx"}));
        EXPECT_EQ(FileOpenDialog(1, "/start"), "/levels/town/town.lvx");
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].initialFolder, "/start");
    EXPECT_EQ(requests[0].flags, kOpenFlags);
    EXPECT_EQ(requests[0].filter,
              "K5 Files (*.lvx)|*.lvx|Level Files (*.map *.qle *.$$m)|*.qle;*.$$m;*.map||");
    EXPECT_EQ(requests[0].defaultExtension, "");
    EXPECT_EQ(requests[0].fileName, "");
    // The remembered folder is the chosen file's folder, and kinds 1 and 9 share it.
    EXPECT_STREQ(RememberedDialogFolder(1), "/levels/town");
    EXPECT_STREQ(RememberedDialogFolder(9), "/levels/town");

    // Kind 9 opens where kind 1 chose; a cancel remembers nothing.
    {
        plat::ScopedFileDialogAnswerer answer(Answer({}));
        EXPECT_EQ(FileOpenDialog(9, "/elsewhere"), "");
    }
    EXPECT_EQ(requests[1].initialFolder, "/levels/town");
    EXPECT_STREQ(RememberedDialogFolder(9), "/levels/town");

    // Other groups are untouched; kinds without a group remember nothing and
    // start in the start folder or else the work folder.
    EXPECT_STREQ(RememberedDialogFolder(4), "");
    EXPECT_EQ(RememberedDialogFolder(2), nullptr);
    {
        plat::ScopedFileDialogAnswerer answer(Answer({"/scripts/a.skr"}));
        FileOpenDialog(2, nullptr);
        FileOpenDialog(2, "/s");
        FileOpenDialog(4, "");
    }
    // Both a null and an empty start folder fall back to "work". An explicit "/s" is used as
    // given.
    EXPECT_EQ(requests[2].initialFolder, "work");
    EXPECT_EQ(requests[3].initialFolder, "/s");
    EXPECT_EQ(requests[4].initialFolder, "work");
    EXPECT_EQ(RememberedDialogFolder(2), nullptr);
    // Kind 4's choice of /scripts/a.skr is remembered under kind 5, so the two share a group.
    EXPECT_STREQ(RememberedDialogFolder(5), "/scripts");
}

TEST_F(FileDialogsTest, MultiSelectAppendsEveryChoice) {
    std::vector<std::string> paths{"/kept/earlier.wav"};
    {
        plat::ScopedFileDialogAnswerer answer(Answer({"/snd/a.wav", "/snd/b.wav", "/snd/c.ogg"}));
        // With a list given, the request allows multi-select, every chosen path is appended after
        // the existing entry, and the first chosen path is returned.
        EXPECT_EQ(FileOpenDialog(6, "/snd", &paths), "/snd/a.wav");
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/kept/earlier.wav", "/snd/a.wav", "/snd/b.wav", "/snd/c.ogg"}));
    EXPECT_EQ(requests[0].flags, kOpenFlags | plat::OFN_ALLOWMULTISELECT);
    EXPECT_STREQ(RememberedDialogFolder(6), "/snd");
    // Without an array one path comes back, even when the answer held more.
    plat::ScopedFileDialogAnswerer answer(Answer({"/snd/x.wav", "/snd/y.wav"}));
    EXPECT_EQ(FileOpenDialog(6, nullptr), "/snd/x.wav");
}

TEST_F(FileDialogsTest, SaveDialogOffersTheDefaultNameWithoutFolder) {
    plat::ScopedFileDialogAnswerer answer(Answer({"/out/wads/new.wad"}));
    EXPECT_EQ(FileSaveDialog(11, "C:\\old\\textures.wad", "/out"), "/out/wads/new.wad");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    // The folder is stripped even when written with backslashes, so "C:\\old\\textures.wad" offers
    // "textures.wad".
    EXPECT_EQ(requests[0].fileName, "textures.wad");
    EXPECT_EQ(requests[0].flags, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_NOCHANGEDIR);
    EXPECT_EQ(requests[0].filter, "Wad Files (*.wad)|*.wad||");
    EXPECT_STREQ(RememberedDialogFolder(11), "/out/wads");
}

// Kind 13 has its own filter, while -1 and 14 fall outside the table and get the all-files filter.
// Kind 99 remembers nothing, so it reads as null.
TEST_F(FileDialogsTest, KindsOutsideTheTableAreAllFiles) {
    EXPECT_STREQ(FileDialogFilter(-1), "All Files (*.*)|*.*||");
    EXPECT_STREQ(FileDialogFilter(14), "All Files (*.*)|*.*||");
    EXPECT_STREQ(FileDialogFilter(13), "*.exe *.com|*.exe;*.com||");
    EXPECT_EQ(RememberedDialogFolder(99), nullptr);
    // Every filter splits into pairs the dialog can show.
    for (int kind = 0; kind < kFileDialogKindCount; ++kind)
        EXPECT_FALSE(plat::ParseFileFilter(FileDialogFilter(kind)).empty()) << kind;
    // Kind 3's filter splits into four description and pattern pairs.
    EXPECT_EQ(plat::ParseFileFilter(FileDialogFilter(3)).size(), 4u);
}

}  // namespace
