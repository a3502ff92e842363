/*
 * Tests the recent-file list: four slots kept newest first, names turned into full normalized
 * paths, and a name that is already listed moved to the top. Removing an entry shifts the later
 * ones up, and out-of-range indexes read as empty. The list goes into a profile file and back, and
 * long paths are shortened for the menu.
 */
#include "platform/os/recent_file_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/os/path_syntax.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Copies every slot in index order, empty ones included, so a test can compare the whole list at
// once.
std::vector<std::string> Slots(const plat::RecentFileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.size(); ++i) names.push_back(list[i]);
    return names;
}

TEST(RecentFileList, KeepsFourNewestFirst) {
    plat::RecentFileList list;
    ASSERT_EQ(list.size(), 4);
    // Five names go into four slots, so the oldest, a.lvx, falls off the end.
    for (const char* name : {"/l/a.lvx", "/l/b.lvx", "/l/c.lvx", "/l/d.lvx", "/l/e.lvx"}) list.Add(name);
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"/l/e.lvx", "/l/d.lvx", "/l/c.lvx", "/l/b.lvx"}));
    EXPECT_EQ(list[4], "");
    EXPECT_EQ(list[-1], "");
}

TEST(RecentFileList, ReAddedFileMovesToTheTop) {
    plat::RecentFileList list;
    for (const char* name : {"/l/a.lvx", "/l/b.lvx", "/l/c.lvx"}) list.Add(name);
    list.Add("/l/a.lvx");
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"/l/a.lvx", "/l/c.lvx", "/l/b.lvx", ""}));
    // The same file written another way is the same entry.
    list.Add("/l/./x/../b.lvx");
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"/l/b.lvx", "/l/a.lvx", "/l/c.lvx", ""}));
    // An empty name is ignored, and the top slot keeps b.lvx.
    list.Add("");
    EXPECT_EQ(list[0], "/l/b.lvx");
}

TEST(RecentFileList, RelativeNamesBecomeFullPaths) {
    plat::RecentFileList list;
    // A backslash is taken as a separator, and the relative name is joined to the current
    // directory.
    list.Add("levels\\a.lvx");
    EXPECT_EQ(list[0], plat::CurrentDirectory() + "/levels/a.lvx");
}

TEST(RecentFileList, RemoveMovesTheRestUp) {
    plat::RecentFileList list;
    for (const char* name : {"/l/a.lvx", "/l/b.lvx", "/l/c.lvx"}) list.Add(name);
    list.Remove(0);
    EXPECT_EQ(Slots(list), (std::vector<std::string>{"/l/b.lvx", "/l/a.lvx", "", ""}));
    // An index past the slots removes nothing.
    list.Remove(7);
    EXPECT_EQ(list[0], "/l/b.lvx");
}

TEST(RecentFileList, SurvivesAReloadThroughTheProfile) {
    TempDir dir;
    plat::ProfileFile profile(dir.file("ZIV.ini"));
    // The stale File4 must be gone after WriteList; only the three filled slots get keys.
    profile.WriteString("Recent File List", "File4", "/stale.lvx");
    plat::RecentFileList list;
    for (const char* name : {"/l/a.lvx", "/l/b.lvx", "/l/c.lvx"}) list.Add(name);
    list.WriteList(profile);
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(profile.Entries("Recent File List"), (std::vector<std::string>{"File1", "File2", "File3"}));

    plat::ProfileFile reread(dir.file("ZIV.ini"));
    ASSERT_TRUE(reread.Load());
    plat::RecentFileList again;
    again.ReadList(reread);
    EXPECT_EQ(Slots(again), Slots(list));
}

TEST(RecentFileList, MenuTextsShortenLongPaths) {
    plat::RecentFileList list;
    list.Add("/home/user/levels/deep/a.lvx");
    list.Add("/work/R&D/b.lvx");
    list.Add("/x/averyveryverylongfilename.lvx");
    // Slot 2 holds the first name added. At 20 characters the middle folders collapse to "..."; at
    // 40 the whole path fits.
    EXPECT_EQ(list.DisplayName(2, "/elsewhere", 20), "/home/.../deep/a.lvx");
    EXPECT_EQ(list.DisplayName(2, "/elsewhere", 40), "/home/user/levels/deep/a.lvx");
    // Inside the current folder, only the file name is shown.
    EXPECT_EQ(list.DisplayName(2, "/home/user/levels/deep/", 20), "a.lvx");
    EXPECT_EQ(list.DisplayName(0, "/", 20), "averyveryverylongfilename.lvx");
    // Numbering starts at 1 with an & mnemonic, and any & in the path is doubled so it is
    // displayed; an empty slot gives no text.
    EXPECT_EQ(list.MenuText(1, "/"), "&2 /work/R&&D/b.lvx");
    EXPECT_EQ(list.MenuText(3, "/"), "");
}

}  // namespace
