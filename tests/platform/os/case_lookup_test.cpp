/*
 * Tests path lookup on a case-sensitive file system. ResolvePath gives each existing component its
 * on-disk case, turns backslashes into slashes and keeps missing parts as written. WriteTargetPath
 * follows symbolic links to the file a write should reach and reports ELOOP through an optional
 * error out-parameter. NamesEqualIgnoringCase folds only ASCII letters. Each test builds its own
 * tree inside a TempDir.
 */
#include "platform/os/case_lookup.h"

#include <gtest/gtest.h>

#include <cerrno>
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
    // Backslashes become slashes, and each component takes its on-disk case.
    EXPECT_EQ(plat::ResolvePath(base + "\\SUB\\deeper\\FILE.TXT"), base + "/sub/Deeper/file.txt");
}

TEST(CaseLookup, MissingTailIsKeptAsWritten) {
    TempDir dir;
    fs::create_directories(dir.path() / "sub");
    const std::string base = dir.path().string();
    // From the first missing component ("New") on, every part is kept as written.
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
    // The trailing slash is dropped and ".." is kept rather than collapsed, while each "A" takes
    // its on-disk case "a".
    EXPECT_EQ(plat::ResolvePath(base + "/A/../A/"), base + "/a/../a");
}

// A name to write is exact, and a link leads to the file it names (through
// links of links, relative and absolute); a missing target is still named.
TEST(CaseLookup, WriteTargetsAreExactAndFollowLinks) {
    TempDir dir;
    fs::create_directories(dir.path() / "shared" / "deep");
    fs::create_directories(dir.path() / "work");
    WriteText(dir.file("castle.lvx"), "other level");
    WriteText(dir.file("shared/deep/real.lvx"), "level");
    // hop.lvx is a relative link to deep/real.lvx, and level.lvx is an absolute link to hop. The
    // tree also holds a dangling link, a link to itself, and a two-link cycle.
    fs::create_symlink("deep/real.lvx", dir.path() / "shared" / "hop.lvx");
    fs::create_symlink(dir.file("shared/hop.lvx"), dir.path() / "work" / "level.lvx");
    fs::create_symlink("../shared/gone.lvx", dir.path() / "work" / "dangling.lvx");
    fs::create_symlink("loop.lvx", dir.path() / "work" / "loop.lvx");
    fs::create_symlink("loop3.lvx", dir.path() / "work" / "loop2.lvx");
    fs::create_symlink("loop2.lvx", dir.path() / "work" / "loop3.lvx");
    const std::string base = dir.path().string();
    // A name to write is not case-folded: "Castle.lvx" stays as written even though castle.lvx
    // exists.
    EXPECT_EQ(plat::WriteTargetPath(base + "/Castle.lvx"), base + "/Castle.lvx");
    EXPECT_EQ(plat::WriteTargetPath(base + "\\castle.lvx"), base + "/castle.lvx");
    EXPECT_EQ(plat::WriteTargetPath(base + "/work/level.lvx"), base + "/shared/deep/real.lvx");
    // For a dangling link, the link text is joined to the link's folder without resolving "..".
    EXPECT_EQ(plat::WriteTargetPath(base + "/work/dangling.lvx"), base + "/work/../shared/gone.lvx");
    // "Level.lvx" does not exactly name the link, so no link is followed.
    EXPECT_EQ(plat::WriteTargetPath(base + "/work/Level.lvx"), base + "/work/Level.lvx");
    // Links that lead round in a loop name no file to write.
    for (const char* name : {"/work/level.lvx", "/work/dangling.lvx", "/work/loop.lvx", "/work/loop2.lvx"}) {
        // Starting at -1 shows that the call writes the error: 0 for names that resolve and ELOOP
        // for the loops.
        int error = -1;
        plat::WriteTargetPath(base + name, &error);
        EXPECT_EQ(error, std::string(name).find("loop") != std::string::npos ? ELOOP : 0) << name;
    }
}

TEST(CaseLookup, NamesEqualIgnoringCaseIsAscii) {
    EXPECT_TRUE(plat::NamesEqualIgnoringCase("Tex.WAD", "tex.wad"));
    EXPECT_FALSE(plat::NamesEqualIgnoringCase("tex.wad", "tex.wa"));
    // '_' and DEL differ only in bit 0x20, the bit that separates ASCII upper and lower case
    // letters, yet they must compare unequal because only letters fold.
    EXPECT_FALSE(plat::NamesEqualIgnoringCase("a_", "a\x7f"));
}

}  // namespace
