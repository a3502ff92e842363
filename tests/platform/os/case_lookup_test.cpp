#include "platform/os/case_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(CaseLookup, ExactPathIsKept) {
    TempDir dir;
    WriteText(dir.file("a.txt"), "x");
    EXPECT_EQ(plat::ResolvePath(dir.file("a.txt")), dir.file("a.txt"));
}

TEST(CaseLookup, FindsEveryComponentIgnoringCase) {
    TempDir dir;
    fs::create_directories(dir.path() / "sub" / "Deeper");
    WriteText((dir.path() / "sub" / "Deeper" / "file.txt").string(), "x");
    const std::string base = dir.path().string();
    EXPECT_EQ(plat::ResolvePath(base + "\\SUB\\deeper\\FILE.TXT"), base + "/sub/Deeper/file.txt");
}

TEST(CaseLookup, MissingTailIsKeptAsWritten) {
    TempDir dir;
    fs::create_directories(dir.path() / "sub");
    const std::string base = dir.path().string();
    EXPECT_EQ(plat::ResolvePath(base + "/SUB/New/Name.txt"), base + "/sub/New/Name.txt");
}

TEST(CaseLookup, ExactSpellingWinsOverOtherCase) {
    TempDir dir;
    WriteText(dir.file("File.txt"), "1");
    WriteText(dir.file("file.txt"), "2");
    WriteText(dir.file("FILE.TXT"), "3");
    EXPECT_EQ(plat::ResolvePath(dir.file("file.txt")), dir.file("file.txt"));
    // Without an exact match the choice is stable: the first name by byte order.
    EXPECT_EQ(plat::ResolvePath(dir.file("fILE.txt")), dir.file("FILE.TXT"));
}

TEST(CaseLookup, RelativePathsAndDots) {
    EXPECT_EQ(plat::ResolvePath(""), "");
    EXPECT_EQ(plat::ResolvePath("."), ".");
    TempDir dir;
    fs::create_directories(dir.path() / "a");
    const std::string base = dir.path().string();
    EXPECT_EQ(plat::ResolvePath(base + "/A/../A/"), base + "/a/../a");
}

TEST(CaseLookup, NamesEqualIgnoringCaseIsAscii) {
    EXPECT_TRUE(plat::NamesEqualIgnoringCase("Tex.WAD", "tex.wad"));
    EXPECT_FALSE(plat::NamesEqualIgnoringCase("tex.wad", "tex.wa"));
    EXPECT_FALSE(plat::NamesEqualIgnoringCase("a_", "a\x7f"));
}

}  // namespace
