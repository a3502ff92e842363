/*
 * Tests LevelLineScanner, a cursor over one line of text. Its readers (Vector, Real, Int, Word,
 * Bits, Hex, Literal, Char) skip leading blanks, read one field and move Position past it. In
 * every failing case shown, they leave both the position and the caller's value as they were. The
 * tables give, for each input, whether the field reads, the value, and how far Position moved.
 * Separate checks cover WordsLeft, AtEnd and CopyLevelField, which cuts a copy to its buffer and
 * terminates it.
 */
#include "level/files/level_line_scanner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "level/math/vec.h"

namespace {

TEST(LevelLineScanner, VectorsAreThreeRealsInParentheses) {
    // Blanks are allowed inside the parentheses but not required between vectors. 3e1 reads as 30.
    LevelLineScanner s("\t(1 -2.5 3e1) ( 4\t5 6 )(7 8 9)");
    CVec3 v;
    ASSERT_TRUE(s.Vector(v));
    EXPECT_EQ(v, CVec3(1.0f, -2.5f, 30.0f));
    ASSERT_TRUE(s.Vector(v));
    EXPECT_EQ(v, CVec3(4.0f, 5.0f, 6.0f));
    ASSERT_TRUE(s.Vector(v));
    EXPECT_EQ(v, CVec3(7.0f, 8.0f, 9.0f));
    EXPECT_TRUE(s.AtEnd());
}

TEST(LevelLineScanner, AVectorThatIsNotThereLeavesPositionAndValue) {
    // Cases: two numbers, no closing parenthesis, no opening one, a non-number, nan refused, and
    // empty text.
    for (const char* text : {"(1 2)", "(1 2 3", "1 2 3)", "(1 x 3)", "(nan 2 3)", ""}) {
        LevelLineScanner s(text);
        CVec3 v(9.0f, 9.0f, 9.0f);
        EXPECT_FALSE(s.Vector(v)) << text;
        // Position points into the text, so equality means nothing was consumed.
        EXPECT_EQ(s.Position(), text) << text;
        EXPECT_EQ(v, CVec3(9.0f, 9.0f, 9.0f)) << text;
    }
}

// Each case: the text, whether the field reads, the value, and how many
// characters it takes (blanks before the field included).

TEST(LevelLineScanner, Reals) {
    // Reading stops where a number stops. "2e" and "2e+" take only the 2 because an exponent needs
    // digits. "1,5" stops at the comma, and "0x10" reads only the 0. inf, nan and values beyond
    // float range are refused, not clamped. Line ends count as blanks: "\t\r\n4" takes 4.
    const struct {
        const char* text;
        bool reads;
        float value;
        size_t taken;
    } cases[] = {
        {"2.5", true, 2.5f, 3},     {"  -3", true, -3.0f, 4},  {"+.125 x", true, 0.125f, 5},
        {"7.", true, 7.0f, 2},      {"1e3", true, 1000.0f, 3}, {"1.5E-1", true, 0.15f, 6},
        {"2e", true, 2.0f, 1},      {"2e+", true, 2.0f, 1},    {"1,5", true, 1.0f, 1},
        {"\t\r\n4", true, 4.0f, 4}, {"0x10", true, 0.0f, 1},   {"-", false, 0, 0},
        {".", false, 0, 0},         {"inf", false, 0, 0},      {"nan", false, 0, 0},
        {"3.5e39", false, 0, 0},    {"-1e39", false, 0, 0},    {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        LevelLineScanner s(c.text);
        float value = 99.0f;
        EXPECT_EQ(s.Real(value), c.reads) << c.text;
        // A refused field must leave the 99 in place.
        EXPECT_EQ(value, c.reads ? c.value : 99.0f) << c.text;
        EXPECT_EQ(size_t(s.Position() - c.text), c.taken) << c.text;
    }
}

TEST(LevelLineScanner, IntegersAreHeldAtTheLimitsOf32Bits) {
    // Out-of-range values are held at INT_MIN or INT_MAX, yet the whole digit run is taken: 20
    // nines take 20 characters. Reading also stops at a point or a letter, so "3.9" gives 3 after
    // one character.
    const struct {
        const char* text;
        bool reads;
        int32_t value;
        size_t taken;
    } cases[] = {
        {"42", true, 42, 2},
        {" +7", true, 7, 3},
        {"-0", true, 0, 2},
        {"12ab", true, 12, 2},
        {"2147483647", true, INT_MAX, 10},
        {"2147483648", true, INT_MAX, 10},
        {"-2147483648", true, INT_MIN, 11},
        {"-2147483649", true, INT_MIN, 11},
        {"99999999999999999999", true, INT_MAX, 20},
        {"-99999999999999999999", true, INT_MIN, 21},
        {"3.9", true, 3, 1},
        {"-", false, 0, 0},
        {"x1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        LevelLineScanner s(c.text);
        int32_t value = 99;
        EXPECT_EQ(s.Int(value), c.reads) << c.text;
        EXPECT_EQ(value, c.reads ? c.value : 99) << c.text;
        EXPECT_EQ(size_t(s.Position() - c.text), c.taken) << c.text;
    }
}

TEST(LevelLineScanner, WordsAreCutToTheirFieldButTakenWhole) {
    const struct {
        // size is the buffer size, terminator included, so a word is cut to size - 1 characters
        // while Position still moves past all of it. "  abcdefg" with size 4 gives "abc" and takes
        // 9. Size 1 gives an empty string. Braces are ordinary word characters.
        const char* text;
        size_t size;
        bool reads;
        const char* word;
        size_t taken;
    } cases[] = {
        {"stone rest", 32, true, "stone", 5},
        {"  abcdefg rest", 4, true, "abc", 9},
        {"abc", 4, true, "abc", 3},
        {"abcd", 4, true, "abc", 4},
        {"x{y}\tz", 32, true, "x{y}", 4},
        {"word", 1, true, "", 4},
        {"   ", 8, false, "-", 0},
        {"", 8, false, "-", 0},
    };
    for (const auto& c : cases) {
        LevelLineScanner s(c.text);
        // 32 bytes holds every size in the table.
        char field[32];
        std::strcpy(field, "-");
        EXPECT_EQ(s.Word(field, c.size), c.reads) << c.text;
        EXPECT_STREQ(field, c.word) << c.text;
        EXPECT_EQ(size_t(s.Position() - c.text), c.taken) << c.text;
    }
}

TEST(LevelLineScanner, BitsAndHex) {
    const std::string ones(32, '1');
    const std::string long1 = "1" + std::string(32, '0');
    const struct {
        // Bits reads a run of 0 and 1 digits: "0101" is 5 and "00010010" is 0x12. Hex takes an
        // optional 0x. In "0xg" only the 0 is read, in one character. Nine F digits are 2^36 - 1,
        // which wraps to 0xFFFFFFFF.
        std::string text;
        bool hex;
        bool reads;
        uint32_t value;
        size_t taken;
    } cases[] = {
        {"0101", false, true, 5u, 4},
        {" 00010010 x", false, true, 0x12u, 9},
        {ones, false, true, 0xFFFFFFFFu, 32},
        {long1, false, true, 0u, 33},  // only the last 32 digits count
        {"10x1", false, true, 1u, 4},  // read back from the end of the word
        {"", false, false, 0u, 0},
        {"ff", true, true, 0xFFu, 2},
        {" 0x1F", true, true, 0x1Fu, 5},
        {"0xg", true, true, 0u, 1},
        {"FFFFFFFFF", true, true, 0xFFFFFFFFu, 9},  // modulo 2^32
        {"g", true, false, 0u, 0},
    };
    for (const auto& c : cases) {
        LevelLineScanner s(c.text.c_str());
        uint32_t value = 99;
        // The same table drives both readers. hex picks which one runs.
        EXPECT_EQ(c.hex ? s.Hex(value) : s.Bits(value), c.reads) << c.text;
        EXPECT_EQ(value, c.reads ? c.value : 99u) << c.text;
        EXPECT_EQ(size_t(s.Position() - c.text.c_str()), c.taken) << c.text;
    }
}

TEST(LevelLineScanner, LiteralsCharactersAndWhatIsLeft) {
    LevelLineScanner s("  : a b\tc ");
    // The words left from the start are ":", "a", "b" and "c".
    EXPECT_EQ(s.WordsLeft(), 4);
    EXPECT_FALSE(s.Literal('x'));
    // The terminator never matches as a literal.
    EXPECT_FALSE(s.Literal('\0'));
    EXPECT_TRUE(s.Literal(':'));
    char c = 0;
    // Char takes the next non-blank character.
    EXPECT_TRUE(s.Char(c));
    EXPECT_EQ(c, 'a');
    // Only "b" and "c" remain.
    EXPECT_EQ(s.WordsLeft(), 2);
    EXPECT_FALSE(s.AtEnd());
    const char* word;
    size_t length;
    // This Word overload hands back a pointer into the line and a length, without copying.
    EXPECT_TRUE(s.Word(word, length));
    EXPECT_TRUE(s.Word(word, length));
    EXPECT_EQ(std::string(word, length), "c");
    EXPECT_TRUE(s.AtEnd());
    // At the end there is no character to take.
    EXPECT_FALSE(s.Char(c));
    EXPECT_EQ(s.WordsLeft(), 0);
}

TEST(LevelLineScanner, CopiedFieldsAreCutAndTerminated) {
    char field[6];
    // A 6-byte field holds five characters and the terminator.
    CopyLevelField(field, sizeof field, "abcdefgh");
    EXPECT_STREQ(field, "abcde");
    // The optional count limits how much of the source is copied.
    CopyLevelField(field, sizeof field, "abcdefgh", 3);
    EXPECT_STREQ(field, "abc");
    // A null source yields an empty string.
    CopyLevelField(field, sizeof field, nullptr);
    EXPECT_STREQ(field, "");
}

}  // namespace
