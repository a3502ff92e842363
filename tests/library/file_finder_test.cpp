/*
 * Tests CFileFinder, which takes a wildcard pattern through SetPattern, splits it into a
 * lower-cased name part and extension part with a set of classification flags, and then answers
 * Match for file names. SetPattern resets the next-search index to -1 on success, and null, empty
 * or overlong patterns are refused with 0.
 */
#include "library/file_finder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A fresh finder has no flags and index -1, and matches nothing until a pattern is accepted.
TEST(FileFinder, NewAndEmptyPatternsMatchNothing) {
    CFileFinder finder;
    EXPECT_EQ(finder.GetFlags(), 0u);
    EXPECT_EQ(finder.GetNextIndex(), -1);
    EXPECT_EQ(finder.Match("a.txt"), 0);
    EXPECT_EQ(finder.SetPattern(nullptr), 0);
    EXPECT_EQ(finder.SetPattern(""), 0);
    EXPECT_EQ(finder.Match("a.txt"), 0);
}

TEST(FileFinder, ClassificationTable) {
    struct Case {
        const char* pattern;
        uint32_t flags;
        const char* name;
        const char* ext;
    };
    // Flags are compared as raw values. A leading folder is dropped and the name part lower-cased
    // ("/p/Q*.Z?" gives "q*"), the extension part keeps its dot, and a pattern without wildcards
    // keeps the whole name with an empty extension part ("a.TXT" gives "a.txt").
    const Case cases[] = {
        {"a.TXT", 0x3, "a.txt", ""},      {"dir\\Readme", 0x3, "readme", ""},
        {"*.*", 0x4, "*", ".*"},          {"*", 0x208, "*", ""},
        {"*.wad", 0x201, "*", ".wad"},    {"tex*", 0x48, "tex*", ""},
        {"a?c.txt", 0x81, "a?c", ".txt"}, {"abc.*", 0x102, "abc", ".*"},
        {"a*.w?d", 0x60, "a*", ".w?d"},   {"x.w*", 0x12, "x", ".w*"},
        {"/p/Q*.Z?", 0x60, "q*", ".z?"},  {"*.t*?", 0x230, "*", ".t*?"},
    };
    for (const Case& c : cases) {
        CFileFinder finder;
        // Setting the index to 5 first lets the last check prove that SetPattern resets it to -1.
        finder.SetNextIndex(5);
        EXPECT_EQ(finder.SetPattern(c.pattern), 1) << c.pattern;
        EXPECT_EQ(finder.GetFlags(), c.flags) << c.pattern;
        EXPECT_STREQ(finder.GetNamePattern(), c.name) << c.pattern;
        EXPECT_STREQ(finder.GetExtPattern(), c.ext) << c.pattern;
        EXPECT_EQ(finder.GetNextIndex(), -1);
    }
}

TEST(FileFinder, MatchTable) {
    struct Case {
        const char* pattern;
        const char* file;
        bool match;
    };
    // Matching ignores case and the folder of the file for wildcard patterns; "*" alone matches
    // only names without a dot, "*.*" matches any name, and a null file name never matches.
    const Case cases[] = {
        {"*.wad", "a.WAD", true},
        {"*.wad", "a.wadx", false},
        {"*.wad", "dir\\b.wad", true},
        {"tex*", "tex", true},
        {"tex*", "texture", true},
        {"tex*", "a.tex", false},
        {"tex*", "mytex", false},  // the first segment is anchored at the start
        {"*", "noext", true},
        {"*", "a.txt", false},
        {"*.*", "anything.at.all", true},
        {"*.*", "noext", true},
        {"a?c.txt", "abc.txt", true},
        {"a?c.txt", "abcd.txt", false},
        {"a?c.txt", "ac.txt", false},
        {"A.TXT", "a.txt", true},
        {"a.txt", "dir\\a.txt", false},  // a pattern without wildcards compares the whole name
        {"*abc", "xxabc", true},
        {"*abc", "abcxx", false},  // the last segment is anchored at the end
        {"a*b", "aXXb", true},
        {"a*b", "aXbX", false},
        {"a*b*c", "abc", true},
        {"a*b*c", "acb", false},
        {"ab*ba", "aba", false},  // segments may not overlap
        {"ab*ba", "abba", true},
        {"*mid*", "somemidthing", true},
        {"*mid*", "somethingelse", false},
        {"x.w*", "x.wad", true},
        {"x.w*", "x.awd", false},
        {"x.w*", "x", false},
        {"*.?ad", "level.wad", true},
        {"*.?ad", "level.wadd", false},
        {"abc.*", "ABC.lvx", true},
        {"abc.*", "abcd.lvx", false},
        {"abc.*", "abc", true},
        {"*.wad", nullptr, false},
    };
    for (const Case& c : cases) {
        CFileFinder finder;
        ASSERT_EQ(finder.SetPattern(c.pattern), 1) << c.pattern;
        EXPECT_EQ(finder.Match(c.file), c.match ? 1 : 0) << c.pattern << " " << (c.file ? c.file : "(null)");
    }
}

TEST(FileFinder, OverlongPatternsAreRefused) {
    CFileFinder finder;
    const std::string long_name = std::string(300, 'a') + "*.wad";
    // 305 characters is refused and the flags stay 0.
    EXPECT_EQ(finder.SetPattern(long_name.c_str()), 0);
    EXPECT_EQ(finder.GetFlags(), 0u);
    const std::string long_ext = "*." + std::string(300, 'e');
    EXPECT_EQ(finder.SetPattern(long_ext.c_str()), 0);
    const std::string long_plain = std::string(255, 'p') + ".x";
    // 255 'p' plus ".x" is 257 characters and is refused, while 251 'p' plus ".wad" is 255 and is
    // accepted.
    EXPECT_EQ(finder.SetPattern(long_plain.c_str()), 0);
    // The longest that fits.
    const std::string fits = std::string(251, 'p') + ".wad";
    EXPECT_EQ(finder.SetPattern(fits.c_str()), 1);
    EXPECT_EQ(finder.Match(fits.c_str()), 1);
    // Long file names are tested safely.
    ASSERT_EQ(finder.SetPattern("*.wad"), 1);
    // A 5004-character file name is still compared and matches.
    EXPECT_EQ(finder.Match((std::string(5000, 'n') + ".wad").c_str()), 1);
}

TEST(FileFinder, CopiesAreIndependent) {
    CFileFinder a;
    a.SetPattern("*.wad");
    a.SetNextIndex(3);
    // The copy takes both the pattern and the index; changing its pattern afterwards leaves the
    // original matching "*.wad" with index 3.
    CFileFinder b = a;
    b.SetPattern("*.txt");
    EXPECT_EQ(a.Match("x.wad"), 1);
    EXPECT_EQ(a.GetNextIndex(), 3);
    EXPECT_EQ(b.Match("x.wad"), 0);
}

}  // namespace
