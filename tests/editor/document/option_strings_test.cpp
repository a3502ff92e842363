// Options in the blank-separated option strings of the build settings.

#include "editor/document/option_strings.h"

#include <gtest/gtest.h>

namespace {

// A match ignores case and must be bounded on both sides by a blank or the end of the text. The
// result is the index of its first character, or -1 when there is none. "-notables tables" gives
// 10, after the 9-character word and one blank, and "a  -q" gives 3, past two blanks.
TEST(OptionStrings, TokensAreFoundAsWholeWordsWithoutCase) {
    const struct {
        const char* text;
        const char* token;
        int position;
    } cases[] = {
        {"-close -pal x.raw", "-CLOSE", 0},
        {"-close -pal x.raw", "-pal", 7},
        {"-notables -v", "tables", -1},  // not inside a longer word
        {"tables -notables", "tables", 0},
        {"-notables tables", "tables", 10},
        {"-verbose", "-v", -1},
        {"", "-v", -1},
        {"a  -q", "-q", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindOptionToken(c.text, c.token), c.position) << c.text << " / " << c.token;
}

// Adding trims trailing blanks, appends one blank and the token, and returns 1, so "-close  "
// becomes "-close -v". A token already present, in any case, returns 0 and leaves the text alone.
TEST(OptionStrings, AddingATokenAppendsItOnce) {
    std::string text = "-close  ";
    EXPECT_EQ(EditOptionToken(text, 1, "-v"), 1);
    EXPECT_EQ(text, "-close -v");
    EXPECT_EQ(EditOptionToken(text, 1, "-V"), 0) << "present already (case does not count)";
    EXPECT_EQ(text, "-close -v");
    std::string empty;
    EXPECT_EQ(EditOptionToken(empty, 1, "-q"), 1);
    EXPECT_EQ(empty, " -q") << "an empty text becomes a blank and the token";
}

// Removal drops every whole-word match, then trims the ends and collapses each run of blanks to
// one, so "  -q -close  -q   -x " becomes "-close -x". With no match it returns 0.
TEST(OptionStrings, RemovingATokenRemovesEveryOccurrenceAndTidiesBlanks) {
    std::string text = "  -q -close  -q   -x ";
    EXPECT_EQ(EditOptionToken(text, 0, "-q"), 1);
    EXPECT_EQ(text, "-close -x");
    EXPECT_EQ(EditOptionToken(text, 0, "-q"), 0);
    std::string word = "-notables";
    EXPECT_EQ(EditOptionToken(word, 0, "tables"), 0) << "a longer word is not the option";
    EXPECT_EQ(word, "-notables");
}

// The key must match with its case and the value without it, with any run of blanks between them.
// at is the key's start and length runs to the value's end: "-pal   Level.RAW" is 4 + 3 + 9 = 16.
// "level.raw2" fails because the value must end at a blank or at the end of the text.
TEST(OptionStrings, PairsNeedKeyBlanksAndValue) {
    int at = -1, length = -1;
    EXPECT_EQ(FindOptionPair("-a -pal   Level.RAW -b", "-pal", "level.raw", &at, &length), 1);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(FindOptionPair("-PAL level.raw", "-pal", "level.raw", &at, &length), 0)
        << "the key keeps its case";
    EXPECT_EQ(FindOptionPair("x-pal level.raw", "-pal", "level.raw", &at, &length), 0);
    EXPECT_EQ(FindOptionPair("-pal level.raw2", "-pal", "level.raw", &at, &length), 0);
    // The first "-pal" carries another value, so the match is the second one, at 11.
    EXPECT_EQ(FindOptionPair("-pal other -pal level.raw", "-pal", "level.raw", &at, &length), 1);
    EXPECT_EQ(at, 11);
    EXPECT_EQ(FindOptionPair("", "-pal", "x", &at, &length), 0);
}

// Adding a pair already present returns 0 and leaves the text unchanged, and an empty text becomes
// " -fog 3". Removing takes out both pairs, including "-fog   3" with its three blanks, and leaves
// "-b".
TEST(OptionStrings, EditingPairs) {
    std::string text = "-a -pal x.raw";
    EXPECT_EQ(EditOptionPair(text, 1, "-pal", "x.raw"), 0);
    EXPECT_EQ(text, "-a -pal x.raw");
    std::string empty;
    EXPECT_EQ(EditOptionPair(empty, 1, "-fog", "3"), 1);
    EXPECT_EQ(empty, " -fog 3");
    std::string twice = "-fog 3 -b  -fog   3";
    EXPECT_EQ(EditOptionPair(twice, 0, "-fog", "3"), 1);
    EXPECT_EQ(twice, "-b");
    EXPECT_EQ(EditOptionPair(twice, 0, "-fog", "3"), 0);
}

}  // namespace
