// The colour-table stage as a whole: the options steering it, what it logs,
// the lump it leaves in the compiled level, "color.log", and its errors,
// which fail the stage.
#include "compiler/core/colour/color_table_stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/core/colour/color_error.h"
#include "compiler/core/run/command_line.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/stage_bodies.h"
#include "tests/compiler/core/color_test_support.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_test_level.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Where tables stand in the compiled level's lump 0.
size_t ColormapAt(int row, int color) {
    // Row r, colour c sits at the colormap start plus r x 256 + c. For example, row 31, colour 100
    // is 7936 + 100 = 8036 bytes in.
    return kColorLumpColormap + static_cast<size_t>(row) * 256 + color;
}

// Every file below is named relative to the current folder: level.lvc, ramp.raw, color.log and the
// palette, colormap and mixtab files.
class ColorTableStageTest : public ::testing::Test {
protected:
    // folder_ is declared after dir_, so dir_ already exists when folder_ is built from its path.
    // Members are destroyed in reverse order, so folder_ goes before dir_.
    ColorTableStageTest() : folder_(dir_.path()) {
        gLevel.Reset();
        ClearColorError();
        // A compiled level as the earlier stages leave it, with an old lump 0.
        auto level = lvc_test::SyntheticLevel();
        LvcFile file("level.lvc", *level);
        EXPECT_TRUE(file.Open());
        EXPECT_TRUE(file.WriteAll());
        // The level file is closed before any stage run opens level.lvc again.
        file.Close();
        // The raw palette is exactly the 768 bytes of the grey ramp.
        WriteBytes("ramp.raw", color_test::Bytes(color_test::GreyRamp()));
    }
    ~ColorTableStageTest() override {
        gLevel.Reset();
        ClearColorError();
    }

    // Parses the options of a compile of level.$$M.
    void Options(const std::string& options) {
        // A failed ASSERT in this helper returns only from Options, not from the test, so the test
        // goes on after reporting the bad options.
        ASSERT_EQ(ParseCommandLine("level " + options), ParseOutcome::kValid) << options;
    }

    // Runs the stage body as the stage thread does; its exit code.
    int Run() {
        // Clearing the sink keeps only this run's output in log_.text(), which the exact-match
        // checks need when a test runs the stage several times.
        log_.sink().Clear();
        // The result is 0 on success and kColorStageExitCode in the error tests.
        return RunCatchingCriticalError([] { RunColorTableStage(); });
    }

    // The level is read back from disk into a fresh LevelImage, so the checks see what the stage
    // wrote to the file rather than what it holds in memory.
    std::vector<uint8_t> Lump() {
        auto level = std::make_unique<LevelImage>();
        LvcFile file("level.lvc", *level);
        EXPECT_TRUE(file.Open());
        EXPECT_TRUE(file.ReadAll());
        return level->textures.colorTables;
    }

    LogCapture log_;
    testing_support::TempDir dir_;
    color_test::CurrentFolder folder_;
};

// On the grey ramp, row 0 is the lightest (100 becomes 167), row 31 is nearly the colour itself
// (102), row 32 is the colour itself and row 63 is near black (1).
TEST_F(ColorTableStageTest, GreyRampPaletteGivesHandCheckedTables) {
    Options("-pal ramp.raw");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(log_.text(),
              "\nLoading raw palette ... ok\nGenerating shademap ... ok\nGenerating transparency map ... ok\n"
              "Generating conversion map ... ok\nWriting output file ... ok\n");
    EXPECT_EQ(ProgressCount.load(), ProgressTotal.load());
    // Without -log, no color.log is written.
    EXPECT_FALSE(fs::exists("color.log"));

    const std::vector<uint8_t> lump = Lump();
    ASSERT_EQ(lump.size(), kColorLumpSize);
    EXPECT_EQ(LoadU32(&lump[8]), 7u);
    EXPECT_EQ(lump[16 + 3 * 77], 77);
    EXPECT_EQ(lump[ColormapAt(31, 100)], 102);
    EXPECT_EQ(lump[ColormapAt(0, 100)], 167);
    EXPECT_EQ(lump[ColormapAt(32, 100)], 100);
    EXPECT_EQ(lump[ColormapAt(63, 100)], 1);
    // The mean of greys 10 and 20 is 15, and (255 + 0) >> 1 = 127, as in the ColorMaps mix test.
    EXPECT_EQ(lump[kColorLumpMixMap + 10 + 256 * 20], 15);
    EXPECT_EQ(lump[kColorLumpMixMap + 255 + 256 * 0], 127);
    // These are the same grey-ramp results as in the ColorMaps conversion test.
    EXPECT_EQ(lump[kColorLumpConversion + 0xFFFF], 249);
    EXPECT_EQ(lump[kColorLumpConversion + 0xF800], 83);
    // No fog: the four slots darken like the shade half, and no fog colours.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(std::equal(lump.begin() + kColorLumpFogMaps + slot * 8192,
                               lump.begin() + kColorLumpFogMaps + (slot + 1) * 8192,
                               lump.begin() + ColormapAt(32, 0)))
            << slot;
    // Every byte from the fog colours to the end of the lump is zero.
    EXPECT_TRUE(
        std::all_of(lump.begin() + kColorLumpFogColors, lump.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ColorTableStageTest, RangesFogLogAndColourModelsFromTheCommandLine) {
    Options("-pal ramp.raw -r 0,16 -r 100,1 -fog2 200 200 200 -hsl \"-shade rgb\" -log");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(log_.text(),
              "\nLoading raw palette ... ok\nGenerating shademap ... ok\nGenerating transparency map ... ok\n"
              "Generating conversion map ... ok\nGenerating fogmap 2 ... ok\nWriting output file ... ok\n"
              "Writing color.log ... ok\n");
    const std::vector<uint8_t> lump = Lump();
    // Colours outside the two ranges keep their index in every row.
    for (int row = 0; row < 64; ++row) {
        EXPECT_EQ(lump[ColormapAt(row, 16)], 16) << row;
        EXPECT_EQ(lump[ColormapAt(row, 200)], 200) << row;
    }
    // Colour 100 is lightened in HSL (lightness 94: 94 + 31 x 70.5 / 32 = 162.3,
    // grey 173 at 162.82) and shaded in RGB.
    EXPECT_EQ(lump[ColormapAt(0, 100)], 173);
    EXPECT_EQ(lump[ColormapAt(63, 100)], 1);
    // Slot 2 holds the fog toward 400, the others the shade half.
    EXPECT_EQ(lump[kColorLumpFogMaps + 8192 + 8 * 256 + 0], 100);
    EXPECT_EQ(lump[kColorLumpFogMaps + 8192 + 8 * 256 + 100], 175);
    // Slot 0 copies the shade half, which starts at row 32, so its row 8 is colormap row 32 + 8 =
    // 40.
    EXPECT_EQ(lump[kColorLumpFogMaps + 8 * 256 + 100], lump[ColormapAt(40, 100)]);
    const std::vector<uint8_t> colours(lump.begin() + kColorLumpFogColors,
                                       lump.begin() + kColorLumpFogColors + 8);
    // Entry 1 holds 400 & 0xFF = 144 in blue, green and red, and entry 0 stays zero.
    EXPECT_EQ(colours, (std::vector<uint8_t>{0, 0, 0, 0, 144, 144, 144, 0}));
    // The option keeps its own value: a second run doubles it only once.
    EXPECT_EQ(gOptions.fog[1][0], 200);

    const std::string text = testing_support::ReadText("color.log");
    EXPECT_EQ(text.substr(0, 26), "offs\tH\tS\tL\t\tH\tS\tV\t\tR\tG\tB\r\n");
    // Grey 128 gives the same HSL and HSV values (0, 0, 120) as the ColorSpaces hand check.
    EXPECT_NE(text.find("\r\n128 :\t0\t0\t120\t|\t0\t0\t120\t|\t128\t128\t128\r\n"), std::string::npos);
}

// Each byte of both files depends on its index (i x 3 + 1 and i x 5 + 2), so a shifted or partial
// copy would fail the comparisons. "-colormap dark" with no extension reads dark.lmp.
TEST_F(ColorTableStageTest, ColormapAndMixtabFilesAreLoadedInsteadOfGenerated) {
    std::vector<uint8_t> colormap(kColormapBytes), mixtab(kMixMapBytes);
    for (size_t i = 0; i < colormap.size(); ++i) colormap[i] = static_cast<uint8_t>(i * 3 + 1);
    for (size_t i = 0; i < mixtab.size(); ++i) mixtab[i] = static_cast<uint8_t>(i * 5 + 2);
    WriteBytes("dark.lmp", colormap);
    WriteBytes("glass.tab", mixtab);
    Options("-pal ramp.raw -colormap dark -mixtab glass.tab");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(log_.text(),
              "\nLoading raw palette ... ok\nLoading colormap ... ok\nLoading mixmap ... ok\n"
              "Generating conversion map ... ok\nWriting output file ... ok\n");
    const std::vector<uint8_t> lump = Lump();
    EXPECT_TRUE(std::equal(colormap.begin(), colormap.end(), lump.begin() + kColorLumpColormap));
    EXPECT_TRUE(std::equal(mixtab.begin(), mixtab.end(), lump.begin() + kColorLumpMixMap));
    // The unused fog slots copy the loaded shade half.
    EXPECT_TRUE(std::equal(colormap.begin() + 8192, colormap.end(), lump.begin() + kColorLumpFogMaps));
}

// Upper, mixed and lower case extensions each reach their own reader, as the log line of each case
// shows.
TEST_F(ColorTableStageTest, EachPaletteKindIsReadByItsReader) {
    const Palette palette = color_test::Distinct();
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* message;
    };
    const Case cases[] = {
        {"pal.PCX", color_test::PcxFile(palette), "\nReading PCX palette ... ok\n"},
        {"pal.bmp", color_test::BmpFile(palette), "\nReading BMP palette ... ok\n"},
        {"pal.Lbm", color_test::LbmFile(palette), "\nReading LBM palette ... ok\n"},
        {"pal.lmp", color_test::Bytes(palette), "\nLoading raw palette ... ok\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the options keeps a previous case's -pal and -ml from carrying over.
        ResetOptions();
        WriteBytes(c.name, c.file);
        Options(std::string("-pal ") + c.name + " -ml");
        ASSERT_EQ(Run(), 0) << log_.text();
        EXPECT_EQ(log_.text().substr(0, std::string(c.message).size()), c.message);
        const std::vector<uint8_t> lump = Lump();
        EXPECT_TRUE(std::equal(palette.begin(), palette.end(), lump.begin() + kColorLumpPalette));
        // -ml: colour 100's component sum grows toward entry 255, so light row
        // 0 walks 31/32 of the way there.
        EXPECT_EQ(lump[ColormapAt(0, 100)], 100 + 31 * 155 / 32);
    }
}

// With -notables the stage does nothing, even with a missing palette and -log given: nothing is
// logged, the level is unchanged and no log is written.
TEST_F(ColorTableStageTest, NoTablesLeavesTheLevelAlone) {
    const std::vector<uint8_t> before = ReadBytes("level.lvc");
    Options("-pal missing.raw -notables -log");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(log_.text(), "");
    EXPECT_EQ(ReadBytes("level.lvc"), before);
    EXPECT_FALSE(fs::exists("color.log"));
}

TEST_F(ColorTableStageTest, ErrorsArePrintedOnceAndFailTheStage) {
    // 767 bytes is one short of the 768 that a raw palette has; 100 bytes is neither a colormap
    // nor a mixtab size.
    WriteBytes("short.raw", std::vector<uint8_t>(767, 0));
    WriteBytes("bad.lmp", std::vector<uint8_t>(100, 0));
    struct Case {
        const char* options;
        const char* error;
    };
    const Case cases[] = {
        {"-pal missing.raw", " could not open file :  missing.raw"},
        {"-pal short.raw", " not valid palette file :  short.raw"},
        {"-pal ramp.raw -colormap bad", " not valid colormap file :  bad.lmp"},
        {"-pal ramp.raw -mixtab bad.lmp", " not valid mixtab file :  bad.lmp"},
    };
    const std::vector<uint8_t> before = ReadBytes("level.lvc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ResetOptions();
        Options(c.options);
        EXPECT_EQ(Run(), kColorStageExitCode);
        const std::string text = log_.text();
        // The fatal line is two newlines, "Fatal error ->" and two spaces, followed by the
        // message, which starts with its own space.
        const std::string fatal = std::string("\n\nFatal error ->  ") + c.error + "\n";
        ASSERT_GE(text.size(), fatal.size());
        EXPECT_EQ(text.substr(text.size() - fatal.size()), fatal);
        EXPECT_EQ(log_.errors(), fatal);
        EXPECT_EQ(text.find("Writing output file"), std::string::npos);
        // A failed stage never reaches the write, so the level keeps its old bytes.
        EXPECT_EQ(ReadBytes("level.lvc"), before);
    }
}

// The stage gets as far as writing the output before the missing level stops it, and no new
// level.lvc is created.
TEST_F(ColorTableStageTest, MissingLevelFailsTheStageInsteadOfCreatingOne) {
    fs::remove("level.lvc");
    Options("-pal ramp.raw");
    EXPECT_EQ(Run(), kColorStageExitCode);
    EXPECT_NE(
        log_.text().find("Writing output file ...\n\nFatal error ->   could not open file :  level.lvc\n"),
        std::string::npos)
        << log_.text();
    EXPECT_FALSE(fs::exists("level.lvc"));
}

TEST_F(ColorTableStageTest, ALogThatCannotBeWrittenFailsTheStageAfterTheLump) {
    // A directory named color.log makes creating the log fail.
    fs::create_directory("color.log");
    Options("-pal ramp.raw -log");
    EXPECT_EQ(Run(), kColorStageExitCode);
    EXPECT_NE(
        log_.text().find("Writing color.log ...\n\nFatal error ->   could not create file :  color.log\n"),
        std::string::npos)
        << log_.text();
    // The lump is written before the log, so it is complete even though the stage failed.
    EXPECT_EQ(Lump().size(), kColorLumpSize);
}

}  // namespace
