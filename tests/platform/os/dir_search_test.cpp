/*
 * Tests folder searching. MatchWildcard matches names against * and ? ignoring case. FindEntries
 * turns a plain path into at most one entry and a wildcard path into the matching entries of a
 * folder, sorted by name, with the folder part also found ignoring case. MakeDirectory makes one
 * level, and GetFileIdentity compares files through links.
 */
#include "platform/os/dir_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteText;

std::vector<std::string> Names(const std::vector<plat::DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

TEST(DirSearch, MatchWildcardTable) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "*.*" and "name.*" also match names with no dot, "?" needs exactly one character, and an
    // empty pattern matches only an empty name.
    const Case cases[] = {
        {"*", "anything", true},
        {"*.*", "noext", true},
        {"*.*", "a.b", true},
        {"*.wad", "A.WAD", true},
        {"*.wad", "a.wadx", false},
        {"tex*", "texture", true},
        {"tex*", "mytex", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"name.*", "name", true},
        {"name.*", "name.txt", true},
        {"name.*", "other", false},
        {"*a", "banana", true},
        {"", "", true},
        {"", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DirSearch, PlainPathFindsTheEntryIgnoringCase) {
    TempDir dir;
    WriteText(dir.file("Data.bin"), "12345");
    fs::create_directories(dir.path() / "Sub");
    // The entry takes its on-disk name and its size of 5 bytes, and its write time gives nonzero
    // ticks.
    auto found = plat::FindEntries(dir.file("DATA.BIN"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Data.bin");
    EXPECT_FALSE(found[0].is_directory);
    EXPECT_EQ(found[0].size, 5u);
    EXPECT_NE(plat::FileTimeTicks(found[0].write_time), 0u);

    found = plat::FindEntries(dir.file("sub"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].is_directory);
    EXPECT_TRUE(plat::FindEntries(dir.file("missing")).empty());
    EXPECT_TRUE(plat::FindEntries("").empty());
}

TEST(DirSearch, WildcardsListMatchingEntriesSorted) {
    TempDir dir;
    for (const char* name : {"c.wad", "A.WAD", "b.txt", "noext"}) WriteText(dir.file(name), "x");
    // "A.WAD" sorts before "b.txt" and "c.wad", and files not matching the pattern are left out.
    EXPECT_EQ(Names(plat::FindEntries(dir.file("*.wad"))), (std::vector<std::string>{"A.WAD", "c.wad"}));
    EXPECT_EQ(Names(plat::FindEntries(dir.file("*.*"))),
              (std::vector<std::string>{"A.WAD", "b.txt", "c.wad", "noext"}));
    EXPECT_TRUE(plat::FindEntries(dir.file("*.pcx")).empty());
    // The folder part is found without regard to case as well.
    fs::create_directories(dir.path() / "Pics");
    WriteText((dir.path() / "Pics" / "x.pcx").string(), "x");
    EXPECT_EQ(Names(plat::FindEntries(dir.path().string() + "/PICS/*.PCX")),
              (std::vector<std::string>{"x.pcx"}));
}

TEST(DirSearch, EmptyFolderHasNoWildcardEntries) {
    TempDir dir;
    // Even "*" returns nothing in an empty folder, so no "." or ".." entries appear.
    EXPECT_TRUE(plat::FindEntries(dir.file("*")).empty());
}

TEST(DirSearch, MakeDirectoryCreatesOneLevel) {
    TempDir dir;
    EXPECT_TRUE(plat::MakeDirectory(dir.file("one")));
    EXPECT_TRUE(fs::is_directory(dir.path() / "one"));
    // Making the same folder twice fails, and "x/y" fails because x does not exist.
    EXPECT_FALSE(plat::MakeDirectory(dir.file("one")));
    EXPECT_FALSE(plat::MakeDirectory(dir.file("x/y")));
    // An existing level in other case is used.
    EXPECT_TRUE(plat::MakeDirectory(dir.file("ONE/two")));
    EXPECT_TRUE(fs::is_directory(dir.path() / "one" / "two"));
}

TEST(DirSearch, FileIdentitySeesThroughLinks) {
    TempDir dir;
    fs::create_directories(dir.path() / "a" / "b");
    // up is a link from a/b back to a. "A/B/UP" resolves both case and link to the same identity
    // as a, while a/b differs.
    fs::create_directory_symlink(dir.path() / "a", dir.path() / "a" / "b" / "up");
    plat::FileIdentity a, up, b;
    ASSERT_TRUE(plat::GetFileIdentity(dir.file("a"), &a));
    ASSERT_TRUE(plat::GetFileIdentity(dir.file("A/B/UP"), &up));
    ASSERT_TRUE(plat::GetFileIdentity(dir.file("a/b"), &b));
    EXPECT_EQ(a, up);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(plat::GetFileIdentity(dir.file("missing"), &a));
    EXPECT_FALSE(plat::GetFileIdentity("", &a));
}

}  // namespace
