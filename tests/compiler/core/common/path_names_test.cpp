/*
 * Tests the path helpers, where '/' and '\' both end a folder name, and only a dot in the last
 * name, past the path's first character, marks an extension.
 */
#include "compiler/core/common/path_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathNames, DefaultExtension) {
    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {"a/b", "a/b.$$M"},
        {"a.b/c", "a.b/c.$$M"},
        {"a.b\\c", "a.b\\c.$$M"},  // '\' separates folders as '/' does
        {"z.lvc", "z.lvc"},
        {"a/b.c", "a/b.c"},
        {".hidden", ".hidden.$$M"},  // a dot at the first character is no extension
        {"", ".$$M"},
        {"dir/", "dir/.$$M"},
        {"a.", "a."},
    };
    // "a." already counts as having an extension. An empty path, or one ending in a separator,
    // simply gets ".$$M" appended.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        DefaultExtension(path, ".$$M");
        EXPECT_EQ(path, c.expected);
    }
}

TEST(PathNames, StripExtension) {
    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {"x.y/z", "x.y/z"},       {"x.y\\z", "x.y\\z"}, {"z.lvc", "z"},   {"a.b.c", "a.b"},
        {"maps/x.old", "maps/x"}, {".lvc", ".lvc"},     {"a/.lvc", "a/"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        // The last dot goes with what follows it: "a.b.c" keeps "a.b". A lone ".lvc" is kept
        // whole, but "a/.lvc" loses it.
        StripExtension(path);
        EXPECT_EQ(path, c.expected);
    }
}

TEST(PathNames, NormalizeSeparators) {
    EXPECT_EQ(NormalizeSeparators("a\\b/c\\"), "a/b/c/");
    EXPECT_TRUE(IsPathSeparator('/'));
    EXPECT_TRUE(IsPathSeparator('\\'));
    EXPECT_FALSE(IsPathSeparator('.'));
}

}  // namespace
