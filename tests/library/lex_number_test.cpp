/*
 * Table-driven and randomized tests for CLex's number helpers. They scan integers, doubles, floats
 * and quoted binary digits from text, convert flag words to and from binary strings, and check
 * FormatFloat, which writes six decimals and drops trailing zeros. Each scanner returns a pointer
 * just past what it read, or null. The tables give the expected value and the count of characters
 * consumed, leading whitespace included. The randomized tests compare FormatFloat with printf "%f"
 * and check that formatting and then scanning gives the value back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "library/lex.h"

namespace {

TEST(LexNumbers, ScanIntTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
        int after;
    };
    // `after` counts consumed characters including leading whitespace, e.g. " \t-17x" gives 5.
    // Values wrap modulo 2^32, so 2147483648 becomes INT_MIN and 4294967297 becomes 1. A leading
    // '+' is rejected.
    const Case cases[] = {
        {"42", true, 42, 2},
        {" \t-17x", true, -17, 5},
        {"007", true, 7, 3},
        {"2147483647", true, 2147483647, 10},
        {"-2147483648", true, std::numeric_limits<int>::min(), 11},
        // Past 32 bits the value wraps, as it did where the files come from.
        {"2147483648", true, std::numeric_limits<int>::min(), 10},
        {"4294967297", true, 1, 10},
        {"99999999999999999999", true, static_cast<int>(1661992959u), 20},
        {"+5", false, 0, 0},
        {"-", false, 0, 0},
        {"- 5", false, 0, 0},
        {"x1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The sentinel shows that a failed scan leaves the output as it was.
        int value = 12345;
        const char* end = CLex::ScanIntValue(c.text, value);
        if (!c.ok) {
            EXPECT_EQ(end, nullptr) << c.text;
            EXPECT_EQ(value, 12345) << c.text;
            continue;
        }
        EXPECT_EQ(end, c.text + c.after) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int value = 0;
    // Null text fails without touching the output.
    EXPECT_EQ(CLex::ScanIntValue(nullptr, value), nullptr);
}

TEST(LexNumbers, ScanDoubleTable) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        int after;
    };
    // Digits are needed before the point (".5" fails), but none are needed after it ("7."
    // succeeds).
    const Case cases[] = {
        {"  -12.250x", true, -12.25, 9},
        {"7.", true, 7, 2},  // the point is taken without digits after it
        {"0.5", true, 0.5, 3},
        {"3", true, 3, 1},
        {"-0", true, -0.0, 2},
        {"1.000000000001", true, 1.0, 14},  // fraction digits after the eleventh are passed over
        {"0.12345678901", true, 0.12345678901, 13},
        {"5000000000", true, 5e9, 10},  // whole parts beyond 32 bits read back whole
        {"100000000000000000000", true, 1e20, 21},
        {".5", false, 0, 0},
        {"-.5", false, 0, 0},
        {"+1", false, 0, 0},
        {"abc", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Same sentinel check as for integers: failure leaves 99 in place.
        double value = 99;
        const char* end = CLex::ScanDoubleValue(c.text, value);
        if (!c.ok) {
            EXPECT_EQ(end, nullptr) << c.text;
            EXPECT_EQ(value, 99) << c.text;
            continue;
        }
        EXPECT_EQ(end, c.text + c.after) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        // EXPECT_DOUBLE_EQ treats -0 and 0 as equal, so the sign bit is checked on its own to
        // prove "-0" keeps its sign.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    }
}

TEST(LexNumbers, ScanFloatKeepsTheValueOnFailure) {
    float value = 2.5f;
    EXPECT_EQ(CLex::ScanFloatValue("x", value), nullptr);
    EXPECT_EQ(value, 2.5f);
    const char* text = " 0.125 1";
    // One space plus the five characters of "0.125" gives 6, stopping at the space before "1".
    EXPECT_EQ(CLex::ScanFloatValue(text, value), text + 6);
    EXPECT_EQ(value, 0.125f);
}

TEST(LexNumbers, BinaryNumbers) {
    struct Case {
        const char* text;
        bool ok;
        unsigned long value;
        int after;
    };
    // Digits sit between single quotes, and spaces inside or before them are allowed. An unclosed
    // quote, a missing quote, or 34 characters between the quotes (more than 32 bits) fails.
    const Case cases[] = {
        {"'101'", true, 5, 5},
        {"  ' 0110 ' x", true, 6, 10},
        {"'1'", true, 1, 3},
        {"'10x1'", true, 1, 6},  // another character ends the digits read from the right
        {"'11111111111111111111111111111111'", true, 0xFFFFFFFFul, 34},
        {"''", true, 0, 2},
        {"101", false, 0, 0},
        {"'1", false, 0, 0},
        {"'0000000000000000000000000000000001'", false, 0, 0},  // 34 characters
    };
    for (const Case& c : cases) {
        unsigned long value = 77;
        const char* end = CLex::ScanBinValue(c.text, value);
        // Unlike the other scanners, a failed binary scan sets the value to 0 instead of leaving
        // the sentinel 77.
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(end, c.ok ? c.text + c.after : nullptr) << c.text;
    }

    EXPECT_EQ(CLex::BinToLong("0101"), 5ul);
    // Trailing whitespace is skipped, and the digits are read from the right until a non-digit:
    // "flags 11" gives 3 and "1100 \r\n" gives 12.
    EXPECT_EQ(CLex::BinToLong("1100 \r\n"), 12ul);
    EXPECT_EQ(CLex::BinToLong("flags 11"), 3ul);
    EXPECT_EQ(CLex::BinToLong(""), 0ul);
    EXPECT_EQ(CLex::BinToLong(nullptr), 0ul);

    char bits[33];
    // The output is padded to 4, 8, 16 or 32 digits. 300 is 100101100, nine bits, so it becomes
    // sixteen digits. 0x10000 has 17 bits and becomes 32.
    EXPECT_STREQ(CLex::LongToBin(bits, 5), "0101");
    EXPECT_STREQ(CLex::LongToBin(bits, 0), "0000");
    EXPECT_STREQ(CLex::LongToBin(bits, 0x10), "00010000");
    EXPECT_STREQ(CLex::LongToBin(bits, 300), "0000000100101100");
    EXPECT_STREQ(CLex::LongToBin(bits, 0x10000), "00000000000000010000000000000000");
    // -1 gives exactly 32 ones, so only the low 32 bits are written.
    EXPECT_STREQ(CLex::LongToBin(bits, -1), std::string(32, '1').c_str());
    // Flag words survive the way through text.
    for (unsigned long flags : {0ul, 1ul, 0x80ul, 0xFFFFul, 0x12345678ul, 0xFFFFFFFFul}) {
        // Every flag word, including all 32 bits set, comes back unchanged from its text form.
        EXPECT_EQ(CLex::BinToLong(CLex::LongToBin(bits, static_cast<long>(flags))), flags);
    }
}

TEST(LexNumbers, DigitRuns) {
    long value = 0;
    int length = 0;
    // This form accepts a leading sign, reports the value, and counts the sign in the length:
    // "-42x" gives length 3. Leading whitespace is rejected.
    EXPECT_EQ(CLex::IsDigit("-42x", &value, &length), 1);
    EXPECT_EQ(value, -42);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(CLex::IsDigit("+7", &value, &length), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(CLex::IsDigit("4294967296", &value, nullptr), 1);  // wraps in 32 bits
    EXPECT_EQ(value, 0);
    EXPECT_EQ(CLex::IsDigit("-", &value, &length), 0);
    EXPECT_EQ(CLex::IsDigit(" 1", nullptr, nullptr), 0);
    EXPECT_EQ(CLex::IsDigit(nullptr, nullptr, nullptr), 0);

    // The counted form checks that the first n characters are all digits or signs. Counting past
    // the terminator fails because the terminator is no digit.
    EXPECT_EQ(CLex::IsDigit("123", 3), 1);
    EXPECT_EQ(CLex::IsDigit("12a", 3), 0);
    EXPECT_EQ(CLex::IsDigit("12a", 2), 1);
    EXPECT_EQ(CLex::IsDigit("-12", 3), 1);
    EXPECT_EQ(CLex::IsDigit("-", 1), 1);   // a lone sign counts
    EXPECT_EQ(CLex::IsDigit("12", 4), 0);  // the end of the text is no digit
    EXPECT_EQ(CLex::IsDigit("12", 0), 0);
    EXPECT_EQ(CLex::IsDigit(nullptr, 1), 0);
}

TEST(LexNumbers, FormatFloatTable) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding is to six decimals: 1e-7 gives "0", but the negative keeps its sign as "-0". NaN
    // and both infinities are written as "0".
    const Case cases[] = {
        {1.5, "1.5"},
        {2.0, "2"},
        {3.0, "3"},
        {0.05, "0.05"},
        {0.1, "0.1"},
        {100.5, "100.5"},
        {0.0000001, "0"},
        {-0.0000001, "-0"},
        {1e20, "100000000000000000000"},
        {0, "0"},
        {-2.25, "-2.25"},
        {10, "10"},
        {0.0000005, "0"},  // just below half a millionth in binary: rounds down
        {0.0000015, "0.000002"},
        {123456.1234567, "123456.123457"},
        {-1000000, "-1000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},  // never "nan" in a level file
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) {
        char buffer[CLex::kFormatFloatSize];
        // The buffer overload returns its buffer. The string overload must give the same text.
        EXPECT_EQ(CLex::FormatFloat(buffer, sizeof buffer, c.value), buffer);
        EXPECT_STREQ(buffer, c.text) << c.value;
        EXPECT_EQ(CLex::FormatFloat(c.value), c.text);
    }
}

TEST(LexNumbers, FormatFloatMatchesPrintf) {
    // The same digits as "%f" with the trailing zeros dropped.
    std::mt19937 random(7);
    // Values stay within ±1e7, where "%f" and FormatFloat produce the same digits.
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 2000; ++i) {
        const double value = any(random);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%f", value);
        std::string trimmed = expected;
        while (trimmed.back() == '0') trimmed.pop_back();
        if (trimmed.back() == '.') trimmed.pop_back();
        EXPECT_EQ(CLex::FormatFloat(value), trimmed) << expected;
    }
}

TEST(LexNumbers, FormatFloatNeedsRoomAndIgnoresTheLocale) {
    char small[4];
    // "12.5" needs five bytes with its terminator, but only four are given. The call returns null
    // and leaves an empty string.
    EXPECT_EQ(CLex::FormatFloat(small, sizeof small, 12.5), nullptr);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(CLex::FormatFloat(small, sizeof small, 1.5), small);
    EXPECT_STREQ(small, "1.5");
    EXPECT_EQ(CLex::FormatFloat(small, 0, 1.5), nullptr);
    EXPECT_EQ(CLex::FormatFloat(nullptr, 10, 1.5), nullptr);
    // The largest value fits the documented room.
    char big[CLex::kFormatFloatSize];
    ASSERT_NE(CLex::FormatFloat(big, sizeof big, -std::numeric_limits<double>::max()), nullptr);
    // -DBL_MAX has 309 integer digits and no nonzero decimals, so the text is the sign plus 309
    // digits, 310 characters.
    EXPECT_EQ(std::strlen(big), 310u);

    // A user locale with a decimal comma must not reach the files.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // If neither comma locale is installed, the check is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_EQ(CLex::FormatFloat(1.5), "1.5");
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(LexNumbers, FormatThenScanRoundTrip) {
    // Every number the writers put into a file reads back to the value rounded to six decimals.
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> coordinate(-65536.0, 65536.0);
    std::uniform_real_distribution<double> wide(-1e12, 1e12);
    std::uniform_int_distribution<int> exponent(-9, 9);
    for (int i = 0; i < 5000; ++i) {
        // One third are coordinates, one third wide values up to 1e12, and one third coordinates
        // scaled by 10^-9 to 10^9.
        double value = i % 3 == 0 ? coordinate(random) : i % 3 == 1 ? wide(random) : coordinate(random);
        if (i % 3 == 2) value *= std::pow(10.0, exponent(random));
        const std::string text = CLex::FormatFloat(value);
        double scanned = 0;
        const char* end = CLex::ScanDoubleValue(text.c_str(), scanned);
        ASSERT_NE(end, nullptr) << text;
        // The scan must consume the whole text.
        EXPECT_EQ(*end, 0) << text;
        // Within half a millionth of the value, give or take the rounding of a double.
        EXPECT_NEAR(scanned, value, 5e-7 + std::fabs(value) * 1e-15) << text;
        // Writing what was read gives the same text again (where a double still holds six decimals).
        if (std::fabs(value) < 1e9) {
            EXPECT_EQ(CLex::FormatFloat(scanned), text);
        }

        float as_float = 0;
        ASSERT_NE(CLex::ScanFloatValue(text.c_str(), as_float), nullptr);
        // Scanning as float must equal the double scan narrowed to float.
        EXPECT_EQ(as_float, static_cast<float>(scanned)) << text;
    }
}

}  // namespace
