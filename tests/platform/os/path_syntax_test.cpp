/*
 * Checks the path helpers that accept both slash kinds. They cover separator and absolute-path
 * tests, conversion to the native form, splitting off the last component and its parent, and
 * wildcard detection. They also cover reading the current folder and setting it with a
 * case-insensitive lookup.
 */
#include "platform/os/path_syntax.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

TEST(PathSyntax, BothSlashesSeparate) {
    EXPECT_TRUE(plat::IsPathSeparator('/'));
    EXPECT_TRUE(plat::IsPathSeparator('\\'));
    EXPECT_FALSE(plat::IsPathSeparator(':'));
    EXPECT_TRUE(plat::IsAbsolutePath("/a"));
    EXPECT_TRUE(plat::IsAbsolutePath("\\a"));
    EXPECT_FALSE(plat::IsAbsolutePath("a/b"));
    EXPECT_FALSE(plat::IsAbsolutePath(""));
}

TEST(PathSyntax, NativePathCollapsesRunsAndTurnsBackslashes) {
    // Each run of separators of either kind collapses to one forward slash, so two backslashes
    // before a become a single slash.
    EXPECT_EQ(plat::ToNativePath("\\\\a\\\\b/\\c"), "/a/b/c");
    EXPECT_EQ(plat::ToNativePath("x"), "x");
    EXPECT_EQ(plat::ToNativePath(""), "");
}

TEST(PathSyntax, LastComponentAndParent) {
    struct Case {
        const char* path;
        const char* last;
        const char* parent;
    };
    // A trailing slash is ignored, the root is its own last component with no parent, and a bare
    // name has an empty parent.
    const Case cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b"},
        {"a\\b", "b", "a"},
        {"/a", "a", "/"},
        {"x", "x", ""},
        {"/a/b/", "b", "/a"},
        {"/", "/", ""},
        {"", "", ""},
        {"a//b", "b", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::LastComponent(c.path), c.last) << c.path;
        EXPECT_EQ(plat::ParentPart(c.path), c.parent) << c.path;
    }
}

TEST(PathSyntax, WildcardsAndCurrentFolder) {
    EXPECT_TRUE(plat::HasWildcards("a*"));
    EXPECT_TRUE(plat::HasWildcards("a?"));
    EXPECT_FALSE(plat::HasWildcards("a.b"));
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    // CurrentDirectory must match getcwd exactly.
    EXPECT_EQ(plat::CurrentDirectory(), buffer);
}

TEST(PathSyntax, SetCurrentDirectoryFindsTheFolderInAnyCase) {
    const std::string before = plat::CurrentDirectory();
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.path() / "Work");
    // WORK finds the folder created as Work, and the current folder then reads back in its on-disk
    // case, as canonical gives it.
    EXPECT_TRUE(plat::SetCurrentDirectory(dir.file("WORK")));
    EXPECT_EQ(plat::CurrentDirectory(), std::filesystem::canonical(dir.path() / "Work").string());
    EXPECT_FALSE(plat::SetCurrentDirectory(dir.file("missing")));
    // A failed change leaves the current folder where it was.
    EXPECT_EQ(plat::CurrentDirectory(), std::filesystem::canonical(dir.path() / "Work").string());
    EXPECT_FALSE(plat::SetCurrentDirectory(""));
    // Restores the starting folder so later tests run where they expect.
    ASSERT_TRUE(plat::SetCurrentDirectory(before));
}

}  // namespace
