/*
 * Tests reading numbers from key values and writing floats back. ParseFloats and ValueScanner read
 * numbers until the first text that is not a number. FormatPairFloat writes text that strtof reads
 * back as the same float.
 */
#include "compiler/core/source/key_value_numbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(KeyValueNumbers, ScanningStopsAtTheFirstTextThatIsNoNumber) {
    float values[4] = {9, 9, 9, 9};
    // The scan stops at "x" after three values, so the fourth slot keeps its 9.
    EXPECT_EQ(ParseFloats("1.5 -2e1\t3 x 4", values, 4), 3);
    EXPECT_EQ(values[0], 1.5f);
    EXPECT_EQ(values[1], -20.0f);
    EXPECT_EQ(values[2], 3.0f);
    EXPECT_EQ(values[3], 9.0f);
    EXPECT_EQ(ParseFloats("", values, 1), 0);
    // Null text reads like empty text: no numbers.
    EXPECT_EQ(ParseFloats(nullptr, values, 1), 0);

    ValueScanner scanner("50 0.5 1 0110 12");
    float f;
    int32_t i;
    EXPECT_TRUE(scanner.Float(f));
    EXPECT_TRUE(scanner.Float(f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(scanner.Int(i));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(scanner.Int(i));
    EXPECT_EQ(i, 110);  // decimal, not octal
    EXPECT_TRUE(scanner.Int(i));
    // After the last number, Int fails and leaves i at its previous value of 12.
    EXPECT_FALSE(scanner.Int(i));
    EXPECT_EQ(i, 12);

    ValueScanner broken("1 , 2");
    EXPECT_TRUE(broken.Int(i));
    EXPECT_FALSE(broken.Int(i));
    EXPECT_FALSE(broken.Float(f));  // once missing, always missing

    ValueScanner big("99999999999 -99999999999");
    // Values beyond the 32-bit range are clamped to INT32_MAX and INT32_MIN.
    EXPECT_TRUE(big.Int(i));
    EXPECT_EQ(i, INT32_MAX);
    EXPECT_TRUE(big.Int(i));
    EXPECT_EQ(i, INT32_MIN);
}

TEST(KeyValueNumbers, FloatsAreWrittenSoThatTheyReadBackTheSame) {
    struct Case {
        float value;
        const char* text;
    };
    // Six fixed decimals are used when they read back exactly. Otherwise a form with more digits
    // appears, as 1.0000001 and 1e-08 show, since six decimals would give 1.000000 and 0.000000.
    const Case cases[] = {
        {0.0f, "0.000000"},        {300.0f, "300.000000"},    {-2.5f, "-2.500000"},
        {0.1f, "0.100000"},        {1234.56f, "1234.560059"}, {5.24f, "5.240000"},
        {1.0000001f, "1.0000001"}, {1e-8f, "1e-08"},          {-0.0000001f, "-1e-07"},
    };
    for (const Case& c : cases) {
        std::string text = FormatPairFloat(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value);
    }
    const float values[3] = {1, 2.5f, -3};
    // FormatPairFloats joins the values with single spaces, with none at either end.
    EXPECT_EQ(FormatPairFloats(values, 3), "1.000000 2.500000 -3.000000");
}

}  // namespace
