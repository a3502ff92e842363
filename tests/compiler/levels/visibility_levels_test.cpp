// Whole levels through the geometry and visibility stages: the sample and
// sealed multi-room levels from the level generator. Every region gets a row
// in the visibility lump that decompresses to the region count's bits, sees
// itself and its neighbours through the portal file, and holds every region
// that the exact flow finds within what the quick flood allows; the stage
// changes nothing but the rows and their offsets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/visibility/vis_stage.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/core/vis_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tests/compiler/levels/generated_levels.h"
#include "tools/levelgen/level_files.h"

namespace {

using testing_support::CurrentFolder;

namespace fs = std::filesystem;
using Rows = std::vector<std::set<int>>;

std::vector<uint8_t> LumpOf(const std::vector<uint8_t>& file, int lump) {
    const LvcHeader header = LvcHeader::Decode(file.data());
    if (header.length[lump] == 0) return {};
    return std::vector<uint8_t>(file.begin() + header.offset[lump],
                                file.begin() + header.offset[lump] + header.length[lump]);
}

class VisibilityLevelsTest : public ::testing::Test {
protected:
    VisibilityLevelsTest() { ResetGeometryRun(); }
    ~VisibilityLevelsTest() override { ResetGeometryRun(); }

    // Runs a stage on <name>.$$M in the folder; the critical error's
    // message, or "".
    template <typename Stage>
    std::string Run(const fs::path& folder, const std::string& name, Stage stage, bool fast = false) {
        CurrentFolder current(folder);
        ResetOptions();
        gOptions.inputPath = name + ".$$M";
        gOptions.outputPath = name + ".lvc";
        gOptions.noPortals = fast;
        try {
            stage();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // Both stages, with every check; the level's rows.
    Rows CompileAndCheck(const fs::path& folder, const std::string& name) {
        const std::string level = (folder / (name + ".lvc")).string();
        const std::string portals = (folder / (name + ".$$p")).string();
        EXPECT_EQ(Run(folder, name,
                      [] {
                          ResetGeometryRun();
                          CompileGeometryStage();
                      }),
                  "");
        lvc_check::ExpectCompiledLevelConsistent(level);
        const std::vector<uint8_t> before = testing_support::ReadBytes(level);
        const std::string portalText = testing_support::ReadText(portals);

        EXPECT_EQ(Run(folder, name, [] { CompileVisibilityStage(); }), "");
        const std::string log = capture_.text();
        const size_t flow = log.find(" \nCalculating visibility ...");
        EXPECT_NE(flow, std::string::npos) << log;
        EXPECT_NE(log.find(" ok", flow), std::string::npos) << log;
        EXPECT_EQ(log.find("WARNING W030"), std::string::npos) << log;
        EXPECT_EQ(log.find("WARNING W110"), std::string::npos) << log;

        const std::vector<uint8_t> after = testing_support::ReadBytes(level);
        for (int lump = 0; lump < kLvcLumpCount; ++lump) {
            if (lump == kLumpVisibility || lump == kLumpRegions) continue;
            EXPECT_EQ(LumpOf(after, lump), LumpOf(before, lump)) << "lump " << lump;
        }
        std::unique_ptr<LevelImage> image = lvc_check::ReadLevel(level);
        EXPECT_GT(image->bsp.visibilityLength, 0);
        std::vector<RegionRecord> regions = image->bsp.regions;
        for (size_t r = 1; r < regions.size(); ++r) regions[r].visOffset = -1;
        EXPECT_EQ(EncodeRecords(regions), LumpOf(before, kLumpRegions)) << "only the row offsets change";

        const Rows rows = vis_test::CheckedRows(*image);
        EXPECT_EQ(static_cast<int32_t>(rows.size()), image->geometry.level.numRegions);
        for (const auto& [a, b] : vis_test::PortalNeighbours(portalText)) {
            EXPECT_TRUE(rows.at(static_cast<size_t>(a)).count(b)) << a << " sees its neighbour " << b;
            EXPECT_TRUE(rows.at(static_cast<size_t>(b)).count(a)) << b << " sees its neighbour " << a;
        }

        // The flood's rows hold the exact ones.
        EXPECT_EQ(Run(
                      folder, name, [] { CompileVisibilityStage(); }, true),
                  "");
        const Rows fast = vis_test::CheckedRows(*lvc_check::ReadLevel(level));
        EXPECT_EQ(fast.size(), rows.size());
        for (size_t r = 0; r < rows.size() && r < fast.size(); ++r)
            for (int k : rows[r]) EXPECT_TRUE(fast[r].count(k)) << r << " sees " << k;
        return rows;
    }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

TEST_F(VisibilityLevelsTest, SampleGetsConsistentRows) {
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(levelgen_test::SamplesFolder() + "/" + file, dir_.path() / file);
    const Rows rows = CompileAndCheck(dir_.path(), "sample");
    ASSERT_FALSE(rows.empty());
}

TEST_F(VisibilityLevelsTest, GeneratedMultiRoomLevelsGetConsistentRows) {
    for (const generated_levels::MultiRoomCase& c : generated_levels::kMultiRoomCases) {
        SCOPED_TRACE(c.seed);
        capture_.sink().Clear();
        levelgen::BuildFiles files;
        bool written = false;
        const fs::path folder = generated_levels::WriteGenerated(dir_.path(), "level" + std::to_string(c.seed),
                                                                 generated_levels::ParamsOf(c), &files, &written);
        ASSERT_TRUE(written);

        const Rows rows = CompileAndCheck(folder, "gen");
        ASSERT_GE(static_cast<int>(rows.size()), c.rooms);
        // Rooms are closed off by walls: in a level of many rooms, not every
        // region sees every other.
        if (c.rooms >= 12) {
            size_t partial = 0;
            for (const std::set<int>& row : rows) partial += row.size() < rows.size() ? 1 : 0;
            EXPECT_GT(partial, 0u);
        }
    }
}

}  // namespace
