// Colour scheme files: the 27 editor colours written one line per row in
// table order, read back from any text by "<key> =" and three integers;
// rows not named keep their colours, a key is not found inside a longer
// name, and changed colours reach the reserved entries of the view palette.

#include "editor/document/textures/color_scheme.h"

#include <gtest/gtest.h>

#include "editor/document/textures/editor_color_palette.h"
#include "editor/document/textures/view_palette.h"
#include "level/services/settings_records.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

class ColorSchemeTest : public testing::Test {
protected:
    void SetUp() override { gSettings.colors.SetDefaults(); }
    void TearDown() override { gSettings.colors.SetDefaults(); }

    // Packs red into the low byte, green into the next and blue into the third, so Rgb(1, 2, 3) is
    // 1 + 2 * 256 + 3 * 65536 = 197121.
    static int32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }
    int32_t RowRgb(EditorColorRow row) const { return gSettings.colors.rows[row].rgb; }

    TempDir dir;
};

}  // namespace

TEST_F(ColorSchemeTest, ExportWritesTheTwentySevenRowsInTableOrder) {
    // Only the select row moves off its default, so the expected head shows that export writes the
    // current table rather than the defaults.
    gSettings.colors.rows[kColorSelect].rgb = Rgb(1, 2, 3);
    ASSERT_TRUE(ExportColorSchemeTo(dir.file("mine.col")));
    const std::string text = ReadText(dir.file("mine.col"));
    const std::string head =
        "normal_color = 255 255 255\r\nsolid_color = 128 128 128\r\nselect_color = 1 2 3\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("\r\n3dview_color = 0 57 77\r\n"), std::string::npos);
    // 23 is the length of "zaxis_color = 255 0 0\r\n" (11 + 3 + 7 + 2), so the file ends with the
    // last row and nothing after it.
    EXPECT_EQ(text.substr(text.size() - 23), "zaxis_color = 255 0 0\r\n");
    size_t lines = 0;
    // Each row ends in CRLF, so counting '\n' counts rows.
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 27u);
    // Read back into a table changed meanwhile, every colour returns.
    gSettings.colors.rows[kColorSelect].rgb = 0;
    gSettings.colors.rows[kColorZAxis].rgb = 0;
    // Only the two rows zeroed above differ from the file, so the result of 2 shows that import
    // counts rows whose colour actually changed, not rows read.
    EXPECT_EQ(ImportColorSchemeFrom(dir.file("mine.col")), 2);
    EXPECT_EQ(RowRgb(kColorSelect), Rgb(1, 2, 3));
    EXPECT_EQ(RowRgb(kColorZAxis), Rgb(255, 0, 0));
}

TEST_F(ColorSchemeTest, ImportTakesTheFirstOfEachKeyAndLeavesTheRest) {
    struct Case {
        const char* what;
        const char* text;
        EditorColorRow row;
        int32_t expected;
        int changed;
    };
    // Expected values for rows left alone: the defaults of the select, view and 3D view rows.
    const int32_t select = Rgb(255, 35, 6), view = 0, view3D = Rgb(0, 57, 77);
    // In "low bytes" each number keeps its low 8 bits: 256 gives 0, -1 gives 255 and 513 gives 1.
    // The 14-digit number's low byte is also 255.
    const Case cases[] = {
        {"one row named", "select_color = 10 20 30\n", kColorSelect, Rgb(10, 20, 30), 1},
        {"the first occurrence", "select_color = 1 1 1\nselect_color = 2 2 2\n", kColorSelect, Rgb(1, 1, 1),
         1},
        {"low bytes", "select_color = 256 -1 513\n", kColorSelect, Rgb(0, 255, 1), 1},
        {"anywhere, blanks and lines between", "junk select_color =\n 7\t8 9", kColorSelect, Rgb(7, 8, 9), 1},
        {"two numbers only", "select_color = 1 2\n", kColorSelect, select, 0},
        {"no blank before =", "select_color= 1 2 3\n", kColorSelect, select, 0},
        {"the same colour again", "select_color = 255 35 6\n", kColorSelect, select, 0},
        {"a longer name is another key", "3dview_color = 9 9 9\n", kColorView, view, 1},
        {"...which is found itself", "3dview_color = 9 9 9\n", kColor3DView, Rgb(9, 9, 9), 1},
        {"huge numbers held", "select_color = 99999999999999 0 0\n", kColorSelect, Rgb(255, 0, 0), 1},
        {"nothing known", "hello\r\n", kColor3DView, view3D, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the defaults, so each changed count is measured against the same
        // table.
        gSettings.colors.SetDefaults();
        WriteText(dir.file("in.col"), c.text);
        EXPECT_EQ(ImportColorSchemeFrom(dir.file("in.col")), c.changed);
        EXPECT_EQ(RowRgb(c.row), c.expected);
    }
    // A file that can't be opened gives -1, kept apart from 0, which means a file was read but no
    // colour changed.
    EXPECT_EQ(ImportColorSchemeFrom(dir.file("missing.col")), -1);
}

TEST_F(ColorSchemeTest, ColoursGoIntoTheirReservedPaletteEntriesOnly) {
    CViewPalette& palette = TheViewPalette();
    // The view palette is shared by the whole program, so it is copied here and restored at the
    // end.
    const CViewPalette saved = palette;
    // Entry 210 occupies bytes 210 * 3 = 630 to 632 of the working palette, which is where 4, 5, 6
    // are expected.
    gSettings.colors.rows[kColorSelect].paletteIndex = 210;
    gSettings.colors.rows[kColorSelect].rgb = Rgb(4, 5, 6);
    // A row whose entry was never reserved (index 0) leaves entry 0 alone.
    gSettings.colors.rows[kColorGrid].paletteIndex = 0;
    gSettings.colors.rows[kColorGrid].rgb = Rgb(7, 7, 7);
    // Entry 0 is captured before the store, so the check after it shows that index 0 is skipped,
    // not overwritten.
    const uint8_t entry0[3] = {palette.workingPalette[0], palette.workingPalette[1],
                               palette.workingPalette[2]};
    StoreEditorColorsInPalette();
    EXPECT_EQ(palette.workingPalette[630], 4);
    EXPECT_EQ(palette.workingPalette[631], 5);
    EXPECT_EQ(palette.workingPalette[632], 6);
    EXPECT_EQ(palette.workingPalette[0], entry0[0]);
    EXPECT_EQ(palette.workingPalette[1], entry0[1]);
    EXPECT_EQ(palette.workingPalette[2], entry0[2]);
    palette = saved;
}
