/*
 * Tests how the program's own folder and the user's folders are found. ProgramPath must match
 * /proc/self/exe. The XDG lookups take absolute environment values with trailing slashes trimmed
 * and otherwise fall back to HOME-based or fixed defaults. MakeFolderPath creates missing parents,
 * and IsFolderWritable is checked by actually creating a file.
 */
#include "platform/os/config_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(ConfigPaths, ProgramFolderHoldsTheRunningProgram) {
    std::string program = plat::ProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(fs::path(program), fs::read_symlink("/proc/self/exe"));
    EXPECT_EQ(plat::ProgramFolder(), fs::path(program).parent_path().string());
}

TEST(ConfigPaths, UserFoldersFollowTheEnvironment) {
    ScopedEnv env;
    env.Set("HOME", "/home/tester");

    env.Set("XDG_CONFIG_HOME", "/cfg/home/");
    // The trailing slash is trimmed.
    EXPECT_EQ(plat::XdgConfigHome(), "/cfg/home");
    EXPECT_EQ(plat::UserConfigFolder("ZIVS"), "/cfg/home/ZIVS");
    // Relative or empty values are ignored.
    env.Set("XDG_CONFIG_HOME", "relative/cfg");
    EXPECT_EQ(plat::XdgConfigHome(), "/home/tester/.config");
    env.Set("XDG_CONFIG_HOME", "");
    EXPECT_EQ(plat::XdgConfigHome(), "/home/tester/.config");
    env.Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(plat::UserConfigFolder("ZIVS"), "/home/tester/.config/ZIVS");

    env.Unset("XDG_DATA_HOME");
    EXPECT_EQ(plat::XdgDataHome(), "/home/tester/.local/share");
    env.Set("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(plat::XdgDataHome(), "/data/home");
}

TEST(ConfigPaths, SearchListsDropRelativeAndEmptyEntries) {
    ScopedEnv env;
    // Empty and relative entries are dropped, and "/two//" is trimmed to "/two".
    env.Set("XDG_DATA_DIRS", "/one/::relative:/two//");
    EXPECT_EQ(plat::XdgDataDirs(), (std::vector<std::string>{"/one", "/two"}));
    env.Unset("XDG_DATA_DIRS");
    // These are the defaults when the variables are unset.
    EXPECT_EQ(plat::XdgDataDirs(), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
    env.Unset("XDG_CONFIG_DIRS");
    EXPECT_EQ(plat::XdgConfigDirs(), (std::vector<std::string>{"/etc/xdg"}));
    env.Set("XDG_CONFIG_DIRS", "/a:/b");
    EXPECT_EQ(plat::XdgConfigDirs(), (std::vector<std::string>{"/a", "/b"}));
}

TEST(ConfigPaths, MakeFolderPathCreatesParents) {
    TempDir dir;
    std::string deep = dir.file("a/b/c");
    EXPECT_TRUE(plat::MakeFolderPath(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(plat::MakeFolderPath(deep));  // already there
    testing_support::WriteText(dir.file("file"), "x");
    // A plain file is not a folder, nothing can be made beneath it, and an empty path fails.
    EXPECT_FALSE(plat::MakeFolderPath(dir.file("file")));
    EXPECT_FALSE(plat::MakeFolderPath(dir.file("file/below")));
    EXPECT_FALSE(plat::MakeFolderPath(""));
}

TEST(ConfigPaths, WritableFoldersAreTriedForReal) {
    TempDir dir;
    EXPECT_TRUE(plat::IsFolderWritable(dir.path().string()));
    // The writability test leaves no entry behind in the folder.
    EXPECT_EQ(dir.EntryCount(), 0u);  // the scratch file is gone again
    EXPECT_FALSE(plat::IsFolderWritable(dir.file("missing")));
    testing_support::WriteText(dir.file("plain"), "x");
    EXPECT_FALSE(plat::IsFolderWritable(dir.file("plain")));
    EXPECT_FALSE(plat::IsFolderWritable(""));
    // Not even the super-user can create files here.
    EXPECT_FALSE(plat::IsFolderWritable("/proc"));
    // The check is skipped for root, which ignores permission bits. The mode is restored
    // afterwards so TempDir can remove the folder.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        EXPECT_FALSE(plat::IsFolderWritable(dir.path().string()));
        chmod(dir.path().c_str(), 0755);
    }
}

}  // namespace
