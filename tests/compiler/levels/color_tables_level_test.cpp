// The sample level through the colour-table stage: the geometry stage writes
// the compiled level, the colour stage adds lump 0 from the sample's palette
// and leaves every other lump as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/colour/color_error.h"
#include "compiler/core/colour/color_lump.h"
#include "compiler/core/colour/color_table_stage.h"
#include "compiler/core/run/command_line.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/run/stage_bodies.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"

namespace {

using testing_support::CurrentFolder;

namespace fs = std::filesystem;
using testing_support::ReadBytes;

std::vector<uint8_t> Lump(const std::vector<uint8_t>& file, int lump) {
    const LvcHeader header = LvcHeader::Decode(file.data());
    return std::vector<uint8_t>(file.begin() + header.offset[lump],
                                file.begin() + header.offset[lump] + header.length[lump]);
}

class ColorTablesLevelTest : public ::testing::Test {
protected:
    ColorTablesLevelTest() {
        ResetGeometryRun();
        ClearColorError();
    }
    ~ColorTablesLevelTest() override {
        ResetGeometryRun();
        ClearColorError();
    }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

TEST_F(ColorTablesLevelTest, SampleGetsItsColourTables) {
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(levelgen_test::SamplesFolder() + "/" + file, dir_.path() / file);
    CurrentFolder current(dir_.path());
    ASSERT_EQ(ParseCommandLine("sample.$$M -pal sample.raw -fog3 10 20 30 -log"), ParseOutcome::kValid);
    ASSERT_EQ(RunCatchingCriticalError([] { RunGeometryStage(); }), 0) << capture_.text();
    const std::vector<uint8_t> before = ReadBytes("sample.lvc");
    EXPECT_EQ(LvcHeader::Decode(before.data()).length[kLumpColorTables], 0u);

    capture_.sink().Clear();
    ASSERT_EQ(RunCatchingCriticalError([] { RunColorTableStage(); }), 0) << capture_.text();
    EXPECT_EQ(capture_.text(),
              "\nLoading raw palette ... ok\nGenerating shademap ... ok\nGenerating transparency map ... ok\n"
              "Generating conversion map ... ok\nGenerating fogmap 3 ... ok\nWriting output file ... ok\n"
              "Writing color.log ... ok\n");

    const std::vector<uint8_t> after = ReadBytes("sample.lvc");
    for (int lump = 0; lump < kLvcLumpCount; ++lump) {
        if (lump == kLumpColorTables) continue;
        EXPECT_EQ(Lump(after, lump), Lump(before, lump)) << "lump " << lump;
    }

    const std::vector<uint8_t> tables = Lump(after, kLumpColorTables);
    ASSERT_EQ(tables.size(), 181520u);
    EXPECT_EQ(LoadU32(&tables[0]), 0u);
    EXPECT_EQ(LoadU32(&tables[8]), 7u);
    const std::vector<uint8_t> palette = ReadBytes("sample.raw");
    ASSERT_EQ(palette.size(), 768u);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), tables.begin() + kColorLumpPalette));
    auto colour = [&](int index) {
        return std::vector<uint8_t>(palette.begin() + 3 * index, palette.begin() + 3 * index + 3);
    };
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        // Shade row 32 is the colour itself (or an equal entry before it).
        EXPECT_EQ(colour(tables[kColorLumpColormap + 32 * 256 + c]), colour(c));
        // Mixing a colour with itself gives it back.
        EXPECT_EQ(tables[kColorLumpMixMap + c + 256 * c], c);
        // Light rows get no darker, shade rows no lighter, step by step.
        auto sum = [&](int row) {
            const std::vector<uint8_t> rgb = colour(tables[kColorLumpColormap + row * 256 + c]);
            return rgb[0] + rgb[1] + rgb[2];
        };
        EXPECT_GE(sum(0), sum(31));
        EXPECT_LE(sum(63), sum(32));
    }
    // Slots 1, 2 and 4 hold the shade half; slot 3 blends toward (20, 40, 60),
    // whose colour entry 2 is (blue, green, red, 0).
    const auto shade = tables.begin() + kColorLumpColormap + 32 * 256;
    for (int slot : {0, 1, 3})
        EXPECT_TRUE(std::equal(shade, shade + 8192, tables.begin() + kColorLumpFogMaps + slot * 8192))
            << slot;
    EXPECT_FALSE(std::equal(shade, shade + 8192, tables.begin() + kColorLumpFogMaps + 2 * 8192));
    const std::vector<uint8_t> fogColours(tables.begin() + kColorLumpFogColors,
                                          tables.begin() + kColorLumpFogColors + 16);
    EXPECT_EQ(fogColours, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 60, 40, 20, 0, 0, 0, 0, 0}));
    // Every colour of the palette converts to an entry of that colour when it
    // is exactly a 5:6:5 colour.
    for (int c = 0; c < 256; ++c) {
        const std::vector<uint8_t> rgb = colour(c);
        if ((rgb[0] & 7) || (rgb[1] & 3) || (rgb[2] & 7)) continue;
        const int w = ((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3);
        EXPECT_EQ(colour(tables[kColorLumpConversion + w]), rgb) << c;
    }

    const std::string log = testing_support::ReadText("color.log");
    EXPECT_EQ(log.substr(0, 28), "offs\tH\tS\tL\t\tH\tS\tV\t\tR\tG\tB\r\n\r\n");
    EXPECT_NE(log.find("\r\n255 :\t"), std::string::npos);

    // A second run writes the same tables again.
    ClearColorError();
    ASSERT_EQ(RunCatchingCriticalError([] { RunColorTableStage(); }), 0);
    EXPECT_EQ(ReadBytes("sample.lvc"), after);
}

}  // namespace
