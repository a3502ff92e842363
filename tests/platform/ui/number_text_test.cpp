/*
 * Checks plat::NumberToText and the two number readers. NumberToText drops the zero before a
 * point, keeps 15 significant digits, and switches to an E form with a signed two-digit exponent
 * below 1e-4 and from 1e15 up. Val reads as much of a number as it can, and it succeeds with 0
 * even when the text holds no number. ParseNumberItem uses the same syntax but fails unless the
 * whole trimmed item is a number.
 */
#include "platform/ui/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NumberText, WritesNumbersAsTheRunTimeDid) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {192, "192"},
        {0.5, ".5"},
        {-0.25, "-.25"},
        {1.5, "1.5"},
        {1e-4, ".0001"},
        {1e-5, "1E-05"},
        {9e9, "9000000000"},
        {1e15, "1E+15"},
        {-0.0, "0"},
        {1.0 / 3, ".333333333333333"},
        {123456789012345, "123456789012345"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::NumberToText(c.value), c.text) << c.value;
}

// Val skips blanks inside the number (" 1 2 3" gives 123) and takes D as an exponent letter. It
// reads &H as hex and &O or a bare & as octal, and turns underflow into 0. &HFFFF comes back as -1
// while &H10000 stays 65536.
TEST(NumberText, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},      {"abc", 0},    {"12a", 12},   {"1a2", 1},        {" 1 2 3", 123}, {"\t7\n", 7},
        {"-5", -5},   {"+5", 5},     {".5", 0.5},   {"-.5", -0.5},     {"1.", 1},       {"1e2", 100},
        {"1D2", 100}, {"1e", 1},     {"1e+", 1},    {"2.5e-1x", 0.25}, {"-", 0},        {".", 0},
        {"&HF", 15},  {"&hff", 255}, {"&O17", 15},  {"&17", 15},       {"&HFFFF", -1},  {"&H10000", 65536},
        {"&", 0},     {"&H", 0},     {"1e-400", 0},
    };
    for (const Case& c : cases) {
        // v starts at -99, so a case that left v untouched cannot pass as 0.
        double v = -99;
        ASSERT_TRUE(plat::Val(c.text, &v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// Overflow is the one failure, in decimal and in hex alike.
TEST(NumberText, ValOverflowIsAnError) {
    double v = 0;
    EXPECT_FALSE(plat::Val("1e400", &v));
    EXPECT_FALSE(plat::Val("-9e999", &v));
    EXPECT_FALSE(plat::Val("&H100000000", &v));
}

TEST(NumberText, ItemsMustBeWholeNumbers) {
    double v = -1;
    ASSERT_TRUE(plat::ParseNumberItem("", &v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(plat::ParseNumberItem("  42 ", &v));
    EXPECT_EQ(v, 42);
    ASSERT_TRUE(plat::ParseNumberItem("-.5", &v));
    EXPECT_EQ(v, -0.5);
    ASSERT_TRUE(plat::ParseNumberItem("&H10", &v));
    EXPECT_EQ(v, 16);
    for (const char* bad : {"abc", "1a", "1 2", "-", ".", "&H", "1e999", "--1"})
        EXPECT_FALSE(plat::ParseNumberItem(bad, &v)) << bad;
}
