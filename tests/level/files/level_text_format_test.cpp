/*
 * Tests the free functions that turn values into level text and back. They cover reals in their
 * shortest form, rounding to a given count of decimals, bit strings of four widths, percents of a
 * channel, six fixed decimals, vectors, whole numbers, names mended so they stay one token,
 * case-blind name comparison, and dates. Each check compares exact strings or values.
 */
#include "level/files/level_text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "level/math/vec.h"

namespace {

struct RealCase {
    double value;
    const char* text;
};

TEST(LevelTextFormat, RealsDropTrailingZeros) {
    // Six decimals, then trailing zeros and a bare point are dropped. A value below a millionth
    // prints as 0 but keeps its minus sign. 1e20 is written out with no exponent.
    const RealCase cases[] = {
        {2.5, "2.5"},
        {-3.0, "-3"},
        {0.125, "0.125"},
        {2.0, "2"},
        {0.05, "0.05"},
        {0.0000001, "0"},
        {-0.0000001, "-0"},
        {100.5, "100.5"},
        {1e20, "100000000000000000000"},
        {-0.5, "-0.5"},
        {1.0f / 3.0f, "0.333333"},
    };
    for (const RealCase& c : cases) EXPECT_EQ(FormatLevelReal(c.value), c.text) << c.value;
}

struct RoundCase {
    float value;
    int decimals;
    const char* text;
};

TEST(LevelTextFormat, RoundedRealsFollowTheFilesRule) {
    const RoundCase cases[] = {
        // Single precision after rounding: the stored float is printed.
        {1234.56f, kRoundMillionths, "1234.560059"},
        {0.1f, kRoundMillionths, "0.1"},
        {-2.5f, kRoundMillionths, "-2.5"},
        {0.0f, kRoundMillionths, "0"},
        {-0.0f, kRoundMillionths, "0"},
        // Halves go away from zero.
        {0.0000006f, kRoundMillionths, "0.000001"},
        {-0.0000006f, kRoundMillionths, "-0.000001"},
        {0.0000004f, kRoundMillionths, "0"},
        {-0.0000004f, kRoundMillionths, "0"},
        {63.999996f, kRoundMillionths, "63.999996"},
        {89.99995f, kRoundThousandths, "90"},
        {12.3456f, kRoundThousandths, "12.346"},
        {-12.3454f, kRoundThousandths, "-12.345"},
        {456.789f, kRoundEightDecimals, "456.789001"},
        {1.5f, kRoundEightDecimals, "1.5"},
        // An unknown count leaves the value as it is.
        {0.12345678f, 4, "0.123457"},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(FormatLevelRounded(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(LevelTextFormat, RoundingKeepsWholeNumbersAndLargeValues) {
    // Values too large for the rounding are kept as they are, and so are exact ones.
    EXPECT_EQ(RoundLevelValue(5000000000.0, kRoundMillionths), 5000000000.0f);
    EXPECT_EQ(RoundLevelValue(-65536.25, kRoundThousandths), -65536.25f);
    // 1e30 rounded prints just like the plain real.
    EXPECT_EQ(FormatLevelRounded(1e30), FormatLevelReal(1e30f));
}

TEST(LevelTextFormat, BitStringsUseTheFewestOfFourWidths) {
    const struct {
        uint32_t word;
        const char* text;
    } cases[] = {
        {0, "0000"},
        {5, "0101"},
        {0x12, "00010010"},
        {0xFF, "11111111"},
        {0x100, "0000000100000000"},
        {0x10010, "00000000000000010000000000010000"},
        {0xFFFFFFFFu, "11111111111111111111111111111111"},
        {0x80010005u, "10000000000000010000000000000101"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatLevelBits(c.word), c.text) << c.word;
}

TEST(LevelTextFormat, PercentsCarryEightDecimalsWhenTheyHaveAny) {
    EXPECT_EQ(FormatLevelPercent(0), "0");
    // Percent of a 0-255 channel. Zero has no decimals, and the others show the error of the
    // computation: 255 gives 100.00000164.
    EXPECT_EQ(FormatLevelPercent(128), "50.19607925");
    EXPECT_EQ(FormatLevelPercent(255), "100.00000164");
    EXPECT_EQ(FormatLevelPercent(1), "0.39215687");
    EXPECT_EQ(FormatLevelPercent(64), "25.09803963");
    // Every channel gives an integer part and at most eight digits behind
    // the point.
    for (int c = 0; c < 256; ++c) {
        const std::string text = FormatLevelPercent(c);
        const size_t point = text.find('.');
        if (point != std::string::npos) {
            EXPECT_EQ(text.size() - point - 1, 8u) << c;
        }
        // Each result stays within 1e-5 of the exact c*100/255.
        EXPECT_NEAR(std::stod(text), c * 100.0 / 255.0, 1e-5) << c;
    }
}

TEST(LevelTextFormat, FixedFormKeepsSixDecimals) {
    EXPECT_EQ(FormatLevelFixed6(0.0), "0.000000");
    EXPECT_EQ(FormatLevelFixed6(33.333f), "33.333000");
    EXPECT_EQ(FormatLevelFixed6(-2.0), "-2.000000");
}

TEST(LevelTextFormat, VectorsAreThreeRealsOrRoundedReals) {
    // Components are written blank-separated in the plain real form.
    EXPECT_EQ(FormatLevelVector(CVec3(2.5f, -3.0f, 0.0f)), "2.5 -3 0");
    // Rounded vectors default to millionths, so -0.0000006 becomes -0.000001.
    EXPECT_EQ(FormatLevelRoundedVector(CVec3(1234.56f, 0.1f, -0.0000006f)), "1234.560059 0.1 -0.000001");
    EXPECT_EQ(FormatLevelRoundedVector(CVec3(89.99995f, 12.3456f, -1.0f), kRoundThousandths), "90 12.346 -1");
}

TEST(LevelTextFormat, WholeNumbersTruncateAndRefuseWhatDoesNotFit) {
    // Conversion truncates toward zero. Values outside the accepted range, NaN and infinity give
    // 0. 2147483648.0f is 2^31. 2147483520 is the largest float below it and passes. -2^31 gives 0
    // even though it fits an int32.
    EXPECT_EQ(LevelWholeNumber(12.9f), 12);
    EXPECT_EQ(LevelWholeNumber(-12.9f), -12);
    EXPECT_EQ(LevelWholeNumber(-2147483648.0f), 0);
    EXPECT_EQ(LevelWholeNumber(2147483648.0f), 0);
    EXPECT_EQ(LevelWholeNumber(2147483520.0f), 2147483520);
    EXPECT_EQ(LevelWholeNumber(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(LevelWholeNumber(-INFINITY), 0);
}

TEST(LevelTextFormat, OrdinaryNamesAreWrittenUnchanged) {
    // Slashes, stars, dots and non-ASCII bytes pass. The literal is split so the hex escape does
    // not swallow the following 'c'.
    for (const char* name : {"pos_000", "tree.mdl", "Hall", "_mdl_003",
                             "K\xc3\xbc"
                             "che",
                             "a/b", "*water1"})
        EXPECT_EQ(LevelNameText(name), name);
    // Null gives empty text. Empty or null names become ndef.
    EXPECT_EQ(LevelNameText(nullptr), "");
    EXPECT_EQ(LevelNameOrNoName(""), "ndef");
    EXPECT_EQ(LevelNameOrNoName(nullptr), "ndef");
    EXPECT_EQ(LevelNameOrNoName("x"), "x");
}

TEST(LevelTextFormat, NamesThatWouldBreakARecordAreMended) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"two words", "two_words"}, {"line\nend", "line_end"},
        {"cr\rlf\n", "cr_lf_"},     {"tab\there", "tab_here"},
        {"my{odd}", "my_odd_"},     {"a//b", "a/_b"},
        {"a///b", "a/_/b"},         {"//", "/_"},
        {"<file>", "_file_"},       {"del\x7f", "del_"},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelNameText(c.name), c.text) << c.name;
}

TEST(LevelTextFormat, TextureQuotedAndPathFormsKeepWhatTheirPlaceAllows) {
    // Texture names may begin with '{'. Quoted text keeps blanks and parentheses but loses quotes,
    // line ends and braces. Path text keeps blanks but loses angle brackets, line ends and braces.
    EXPECT_EQ(LevelTextureNameText("{fence"), "{fence");
    EXPECT_EQ(LevelTextureNameText("two words"), "two_words");
    EXPECT_EQ(LevelTextureNameOrNoName("{fence"), "{fence");
    EXPECT_EQ(LevelTextureNameOrNoName(""), "ndef");
    EXPECT_EQ(LevelTextureNameOrNoName(nullptr), "ndef");
    EXPECT_EQ(LevelQuotedText("Top (XY)"), "Top (XY)");
    EXPECT_EQ(LevelQuotedText("say \"hi\"\n{x}"), "say _hi___x_");
    EXPECT_EQ(LevelPathText("/other/extra wads/Extra.WAD"), "/other/extra wads/Extra.WAD");
    EXPECT_EQ(LevelPathText("/a/<b>\n{c}"), "/a/_b___c_");
}

TEST(LevelTextFormat, NamesCompareWithoutCase) {
    EXPECT_TRUE(LevelNamesEqual("Block", "bLOCK"));
    // Null equals empty.
    EXPECT_TRUE(LevelNamesEqual(nullptr, ""));
    EXPECT_FALSE(LevelNamesEqual("Group", "Groups"));
    // Within a limit only the first characters count.
    EXPECT_TRUE(LevelNamesEqual("SKYblue", "sky", 3));
    // Within a limit of 3, "sk" has no third character to match. A limit of 0 makes any two names
    // equal.
    EXPECT_FALSE(LevelNamesEqual("sk", "sky", 3));
    EXPECT_TRUE(LevelNamesEqual("anything", "else", 0));
    EXPECT_EQ(LevelLowerCase("Start"), "start");
}

TEST(LevelTextFormat, DatesAreDayMonthYear) {
    // Noon keeps the date the same in every time zone but the extremes.
    EXPECT_EQ(LevelDateText(1797249600), "14.12.2026");
}

}  // namespace
