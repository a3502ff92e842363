// The spin edits' number rules: what typed text reads as, the range with
// clamping and wrap-around, rounding to thousandths and the shown text.
#include "editor/ui/controls/spin_numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SpinNumbers, ParseIntTable) {
    struct Case {
        const char* text;
        int32_t value;
        bool clean;
    } cases[] = {
        {"0", 0, true},
        {"725", 725, true},
        {"-10", -10, true},
        {"12a", 12, true},    // one character may be left
        {"12ab", 12, false},  // two may not
        {"x12", 12, false},   // anything skipped in front
        {"  7", 7, false},
        {"5-", 5, true},
        {"--5", 0, false},  // the parse stops at the second "-"
        {"-", 0, true},
        {"", 0, true},
        {"2147483647", kMax, true},
        {"-2147483648", kMin, true},
        // Beyond 32 bits the value saturates instead of wrapping.
        {"2147483648", kMax, true},
        {"99999999999999999999", kMax, true},
        {"-99999999999999999999", kMin, true},
    };
    for (const Case& c : cases) {
        int32_t value = -12345;
        EXPECT_EQ(SpinParseInt(c.text, &value), c.clean) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(SpinNumbers, ParseRealTable) {
    struct Case {
        const char* text;
        double value;
        bool clean;
    } cases[] = {
        {"1.25", 1.25, true},
        {"-0.5", -0.5, true},
        {".5", 0.5, true},
        {"-.75", -0.75, true},
        {"357.5", 357.5, true},
        {"1.1234567", 1.1234567, true},
        {"1.12345678", 1.1234567, true},    // seven fraction digits, the eighth left over
        {"1.123456789", 1.1234567, false},  // two left over
        {"3.", 3.0, true},
        {"a1.5", 1.5, false},
        {"2.5x", 2.5, true},
        {"99999999999.5", 2147483647.5, true},
        {"-99999999999.5", -2147483648.5, true},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(SpinParseReal(c.text, &value), c.clean) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(SpinNumbers, IntLimitsTable) {
    struct Case {
        int32_t value, min, max;
        bool wrap;
        int32_t result;
    } cases[] = {
        {725, 0, 360, true, 5},
        {-10, 0, 360, true, 350},
        {360, 0, 360, true, 0},  // max itself wraps to min
        {359, 0, 360, true, 359},
        {-360, 0, 360, true, 0},
        {-1000, 0, 360, true, 80},
        {300, 0, 255, false, 255},
        {-4, 0, 255, false, 0},
        {77, 5, 5, false, 77},  // min == max: no limits at all
        {77, 0, 0, true, 77},
        // A range as wide as 32 bits is worked out without overflow.
        {kMin, kMin + 1, kMax, true, kMax - 1},
        {kMax, kMin, kMax, true, kMin},
    };
    for (const Case& c : cases) {
        int32_t v = c.value;
        SpinLimitInt(&v, c.min, c.max, c.wrap);
        EXPECT_EQ(v, c.result) << c.value << " in " << c.min << ".." << c.max << (c.wrap ? " wrap" : "");
    }
}

TEST(SpinNumbers, RealLimitsTable) {
    struct Case {
        double value, min, max;
        bool wrap;
        double result;
    } cases[] = {
        {362.5, 0, 360, true, 2.5},  {-10, 0, 360, true, 350},
        {360, 0, 360, true, 0},      {1085, 0, 360, true, 5},
        {-725, 0, 360, true, 355},   {150, 0.01, 100, false, 100},
        {0, 0.01, 100, false, 0.01}, {7, 0, 0, false, 7},
        {7, 10, 5, false, 7},  // min above max: no limits for reals
    };
    for (const Case& c : cases) {
        double v = c.value;
        SpinLimitReal(&v, c.min, c.max, c.wrap);
        EXPECT_DOUBLE_EQ(v, c.result) << c.value;
    }
}

TEST(SpinNumbers, RoundAndFormatTable) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {2.0, "2.0"},
        {0.125, "0.125"},
        {1.0006, "1.001"},
        {-1.0006, "-1.001"},
        {0.1f, "0.1"},
        {2.5004, "2.5"},
        {100, "100.0"},
        {-0.25, "-0.25"},
        {357.5, "357.5"},
        {3e9, "3000000000.0"},
        {-3e9, "-3000000000.0"},
        {1e20, "100000000000000000000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(SpinFormatReal(c.value), c.text) << c.value;
    EXPECT_DOUBLE_EQ(SpinRoundThousandths(0.0125), 0.013);
    EXPECT_DOUBLE_EQ(SpinRoundThousandths(-0.0125), -0.013);
    EXPECT_DOUBLE_EQ(SpinRoundThousandths(4294967296.0004), 4294967296.0);
    EXPECT_EQ(SpinFormatInt(-42), "-42");
    EXPECT_EQ(SpinFormatInt(kMin), "-2147483648");
}

TEST(SpinNumbers, StepsSaturate) {
    EXPECT_EQ(SpinAddSteps(5, 3, 2), 11);
    EXPECT_EQ(SpinAddSteps(5, -3, 2), -1);
    EXPECT_EQ(SpinAddSteps(kMax - 1, 20, 1000), kMax);
    EXPECT_EQ(SpinAddSteps(kMin + 1, -20, 1000), kMin);
}

}  // namespace
