/*
 * Checks the conversion between strings of '0' and '1' digits and 32-bit signed integers, both
 * ways. Parsing covers empty, null and mixed text, and digits past bit 31; formatting pads to 8,
 * 16 or 32 digits and must read back to the same value.
 */
#include "compiler/core/common/bit_string.h"

#include <gtest/gtest.h>

namespace {

TEST(BitString, ToInt) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"0101", 5},
        {"1x1", 1},
        {"", 0},
        {"1", 1},
        {"00000000", 0},
        {"10000000", 128},
        {"0000000100000000", 256},
        {"11111111111111111111111111111111", -1},
        {"x", 0},
        {"abc101", 5},
        // Digits beyond bit 31 do not wrap around into low bits.
        {"1100000000000000000000000000000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BitStringToInt(c.text), c.value);
    }
    // A null pointer reads as 0, the same as the empty string.
    EXPECT_EQ(BitStringToInt(nullptr), 0);
}

TEST(BitString, FromInt) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // The width is the smallest of 8, 16 or 32 digits that holds the value: 255 takes 8, 256 takes
    // 16, 65536 takes 32, and -1 takes all 32 ones.
    const Case cases[] = {
        {0, "00000000"},
        {5, "00000101"},
        {255, "11111111"},
        {256, "0000000100000000"},
        {65535, "1111111111111111"},
        {65536, "00000000000000010000000000000000"},
        {-1, "11111111111111111111111111111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IntToBitString(c.value), c.text);
        // 33 chars hold the longest result, 32 digits, plus the terminator.
        char out[33];
        IntToBitString(out, c.value);
        EXPECT_STREQ(out, c.text);
        // Each formatted string must parse back to the value it came from.
        EXPECT_EQ(BitStringToInt(c.text), c.value);
    }
}

}  // namespace
