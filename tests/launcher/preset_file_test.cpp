/*
 * Checks the preset file format. SavePreset writes five numbers, each followed by CR LF.
 * ReadPresetItems reads back at most five numbers in order, stopping at the first item that is not
 * a number or at the end of the file. Each test uses its own TempDir, so no file carries over
 * between tests.
 */
#include "launcher/preset_file.h"

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

TEST(PresetFile, FiveNumbersOneALine) {
    TempDir dir;
    Preset preset{2, 2, 0, 1, 1};
    ASSERT_TRUE(SavePreset(dir.file("Preset.INI"), preset));
    EXPECT_EQ(ReadText(dir.file("Preset.INI")), "2\r\n2\r\n0\r\n1\r\n1\r\n");
    // Reading back what was just saved gives the same five values, so saving and reading agree on
    // the format.
    EXPECT_EQ(ReadPresetItems(dir.file("Preset.INI")), (std::vector<double>{2, 2, 0, 1, 1}));

    // Negative values are written with their sign and no padding.
    ASSERT_TRUE(SavePreset(dir.file("Preset.INI"), Preset{1, -1, 0, 0, 0}));
    EXPECT_EQ(ReadText(dir.file("Preset.INI")), "1\r\n-1\r\n0\r\n0\r\n0\r\n");
}

TEST(PresetFile, ReadsUpToTheFirstError) {
    TempDir dir;
    // Each case pairs raw file bytes with the items the reader should return for them.
    struct Case {
        const char* bytes;
        std::vector<double> items;
    } cases[] = {
        {"3\n1\n2\n0\n1\n", {3, 1, 2, 0, 1}},                 // LF line ends
        {"3\r\n1\r\nxyz\r\n0\r\n1\r\n", {3, 1}},              // not a number
        {"2\r\n1\r\n", {2, 1}},                               // missing lines
        {"", {}},                                             // empty file
        {"1,2,0,1,0\r\n", {1, 2, 0, 1, 0}},                   // commas end items too
        {"1\r\n2\r\n0\r\n1\r\n1\r\n9\r\n", {1, 2, 0, 1, 1}},  // extra lines are ignored
    };
    for (const auto& c : cases) {
        WriteText(dir.file("Preset.INI"), c.bytes);
        EXPECT_EQ(ReadPresetItems(dir.file("Preset.INI")), c.items) << c.bytes;
    }
    // A file that does not exist reads as no items rather than failing.
    EXPECT_TRUE(ReadPresetItems(dir.file("missing.INI")).empty());
}
