// Whole levels through the geometry stage: the sample level that ships in
// samples/, sealed multi-room levels from the level generator, and the
// compiler program itself on the sample, as the README's command runs it.
// Each compiled level must hold every lump the stage writes, consistent with
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/run/options.h"
#include "compiler/core/visibility/vis_stage.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/core/vis_test_support.h"
#include "tests/compiler/levels/compiler_program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tests/compiler/levels/generated_levels.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/sample_level.h"

namespace {

using testing_support::CurrentFolder;

namespace fs = std::filesystem;
using levelgen_test::SamplesFolder;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CompiledLevelsTest : public ::testing::Test {
protected:
    CompiledLevelsTest() { ResetGeometryRun(); }
    ~CompiledLevelsTest() override { ResetGeometryRun(); }

    // Compiles <name>.$$M in the folder into <name>.lvc with the options as
    // set after the defaults; with visibility the level also goes through
    // stage 2, which scales a zoomed level back. The critical error's
    // message, or "".
    std::string Compile(const fs::path& folder, const std::string& name,
                        const std::function<void(CompilerOptions&)>& options = {}, bool visibility = false) {
        CurrentFolder current(folder);
        ResetGeometryRun();
        ResetOptions();
        gOptions.inputPath = name + ".$$M";
        gOptions.outputPath = name + ".lvc";
        if (options) options(gOptions);
        try {
            CompileGeometryStage();
            if (visibility) CompileVisibilityStage();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // The generated level of the parameters in a folder of its own: only the
    // files a build hands the compiler.
    fs::path Generate(const std::string& folderName, const levelgen::LevelParams& params,
                      levelgen::BuildFiles* files = nullptr) {
        bool written = false;
        const fs::path folder = generated_levels::WriteGenerated(dir_.path(), folderName, params, files, &written);
        EXPECT_TRUE(written);
        return folder;
    }

    // No texture was missing and the level did not leak.
    void ExpectCleanLog() {
        const std::string log = capture_.text();
        for (const char* warning : {"W050", "W090", "W091", "W092", "W021", "W051"})
            EXPECT_FALSE(Contains(log, warning)) << warning << " in\n" << log;
    }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

TEST_F(CompiledLevelsTest, SampleCompilesIntoAConsistentLevel) {
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(SamplesFolder() + "/" + file, dir_.path() / file);
    ASSERT_EQ(Compile(dir_.path(), "sample"), "");
    ExpectCleanLog();
    lvc_check::ExpectCompiledLevelConsistent(dir_.file("sample.lvc"));
    EXPECT_TRUE(fs::exists(dir_.path() / "sample.$$p"));

    std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(dir_.file("sample.lvc"));
    EXPECT_GE(level->geometry.level.numRegions, levelgen::SampleLevelParams().rooms);
    // Every texture the sample uses is in its build WAD.
    const std::vector<uint8_t>& lump = level->textures.textureLump;
    for (const Texinfo& texinfo : level->textures.texinfos)
        EXPECT_NE(LoadI32(lump.data() + 4 + 4 * texinfo.texture), -1) << "texture " << texinfo.texture;
}

TEST_F(CompiledLevelsTest, GeneratedMultiRoomLevelsCompileIntoConsistentLevels) {
    for (const generated_levels::MultiRoomCase& c : generated_levels::kMultiRoomCases) {
        SCOPED_TRACE(c.seed);
        capture_.sink().Clear();
        levelgen::BuildFiles files;
        bool written = false;
        const fs::path folder = generated_levels::WriteGenerated(dir_.path(), "level" + std::to_string(c.seed),
                                                                 generated_levels::ParamsOf(c), &files, &written);
        ASSERT_TRUE(written);

        ASSERT_EQ(Compile(folder, "gen"), "");
        ExpectCleanLog();
        const std::string path = (folder / "gen.lvc").string();
        lvc_check::ExpectCompiledLevelConsistent(path);
        std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(path);
        EXPECT_GE(level->geometry.level.numRegions, c.rooms) << "at least a region per room";
        const int32_t used = static_cast<int32_t>(files.level.textureNames.size());
        if (files.exported.replacedUntextured || files.exported.replacedMissing)
            EXPECT_GE(level->textures.TextureLumpCount(), used);
        else
            EXPECT_EQ(level->textures.TextureLumpCount(), used)
                << "the build WAD holds the level's textures only";
    }
}

TEST_F(CompiledLevelsTest, CompilerProgramRunsTheGeometryStageOnTheSample) {
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(SamplesFolder() + "/" + file, dir_.path() / file);
    compiler_run::ProgramRun run =
        compiler_run::RunCompilerIn(dir_.path(), {"sample.$$M", "-pal", "sample.raw", "-close"});
    EXPECT_TRUE(Contains(run.out, " \nBuilding fat hull ...")) << run.out;
    EXPECT_TRUE(Contains(run.out, " \nTesselating surfaces ...")) << run.out;
    EXPECT_TRUE(Contains(run.out, " \nCalculating visibility ...")) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The geometry as the first stage wrote it, and a row for every region;
    // the fields that the lighting stage fills are its own tests' business.
    std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(dir_.file("sample.lvc"));
    EXPECT_EQ(vis_test::CheckedRows(*level).size(), static_cast<size_t>(level->geometry.level.numRegions));
    for (size_t r = 1; r < level->bsp.regions.size(); ++r) level->bsp.regions[r].visOffset = -1;
    for (SurfaceRecord& surface : level->geometry.surfaces) surface.lightmapOffset = -1;
    lvc_check::ExpectLevelConsistent(*level);
}

// The editor exports a sun, which has no place in the level: a sealed level
// that does not enclose the world origin is filled as one that does.
TEST_F(CompiledLevelsTest, ALevelAwayFromTheOriginIsFilled) {
    levelgen::LevelParams params;
    params.rooms = 2;
    params.seed = 6;
    ASSERT_EQ(Compile(Generate("centred", params), "gen"), "");
    const int32_t regions =
        lvc_check::ReadLevel((dir_.path() / "centred/gen.lvc").string())->geometry.level.numRegions;

    params.offsetX = 3072;
    params.offsetY = -2048;
    capture_.sink().Clear();
    ASSERT_EQ(Compile(Generate("away", params), "gen"), "");
    ExpectCleanLog();
    std::unique_ptr<LevelImage> level = lvc_check::ReadLevel((dir_.path() / "away/gen.lvc").string());
    EXPECT_EQ(level->geometry.level.numRegions, regions);
    EXPECT_GT(level->geometry.level.mins[0], 1000.0f) << "the level lies away from the origin";
}

// The clip-node planes of a collision hull, rounded to hundredths and
// sorted: the hull's shape, whatever the order of its tree.
std::set<std::vector<long>> HullPlanes(const LevelImage& level, int hull) {
    std::set<std::vector<long>> planes;
    std::vector<int32_t> pending = {level.geometry.level.headNode[hull]};
    while (!pending.empty()) {
        const int32_t index = pending.back();
        pending.pop_back();
        if (!lvc_check::ValidIndex(index, level.bsp.clipNodes.size())) continue;
        const ClipNodeRecord& node = level.bsp.clipNodes[static_cast<size_t>(index)];
        const Plane& plane = level.geometry.planes[static_cast<size_t>(node.planeNum)];
        std::vector<long> key;
        for (float value : {plane.normal[0], plane.normal[1], plane.normal[2], plane.dist})
            key.push_back(std::lround(value * 100.0f));
        planes.insert(key);
        for (int32_t child : node.children)
            if (child >= 0) pending.push_back(child);
    }
    return planes;
}

// -autozoom picks a zoom other than 1 whenever zoom 1 warns: the level
// compiled enlarged and scaled back must be the level compiled at its size,
// with collision hulls of the configured size and the same regions filled.
TEST_F(CompiledLevelsTest, AZoomedCompileGivesTheHullsAndRegionsOfAnUnzoomedOne) {
    levelgen::LevelParams params;
    params.rooms = 2;
    params.seed = 8;
    params.offsetX = 1024;
    const fs::path folder = Generate("zoom", params);
    ASSERT_EQ(Compile(folder, "gen", {}, true), "");
    std::unique_ptr<LevelImage> plain = lvc_check::ReadLevel((folder / "gen.lvc").string());
    ASSERT_EQ(Compile(
                  folder, "gen", [](CompilerOptions& o) { o.zoomLevel = 2.0f; }, true),
              "");
    ExpectCleanLog();
    std::unique_ptr<LevelImage> zoomed = lvc_check::ReadLevel((folder / "gen.lvc").string());

    const LevelRecord& a = plain->geometry.level;
    const LevelRecord& b = zoomed->geometry.level;
    for (int hull = 1; hull <= 2; ++hull) {
        SCOPED_TRACE("hull " + std::to_string(hull));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(b.hullMins[hull][axis], a.hullMins[hull][axis]) << axis;
            EXPECT_EQ(b.hullMaxs[hull][axis], a.hullMaxs[hull][axis]) << axis;
        }
        EXPECT_EQ(HullPlanes(*zoomed, hull), HullPlanes(*plain, hull));
    }
    EXPECT_EQ(a.hullMaxs[1][0] - a.hullMins[1][0], 32) << "the narrow box is 32 wide";
    EXPECT_EQ(b.numRegions, a.numRegions);
}

// A subdivision grid of one unit would cut every face into pieces by the
// million: the compile stops at once and says which option asked for it.
TEST_F(CompiledLevelsTest, ASubdivisionThatCutsWithoutEndIsRefused) {
    levelgen::LevelParams params;
    params.rooms = 3;
    const fs::path folder = Generate("subdivide", params);
    const compiler_run::ProgramRun run = compiler_run::RunCompilerIn(
        folder, {"gen.$$M", "-pal", "gen.raw", "-close", "-subdivide", "17"}, 120);
    ASSERT_FALSE(run.timedOut) << "the compile did not end";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("-subdivide 17"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "gen.lvc"));
}

}  // namespace
