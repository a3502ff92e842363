// Whole levels through the geometry and lighting stages: the sample level
// that ships in samples/ and sealed multi-room levels from the level
// generator. The lightmap lumps must agree with the surfaces: offsets inside
// lump 8, blocks on pages that exist, inside them and apart from each other,
// and surfaces near the lights brighter than those far from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/lighting/lighting_stage.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/object_placing.h"
#include "tests/compiler/core/lit_level_support.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/compiler/levels/compiler_program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tests/compiler/levels/generated_levels.h"
#include "tools/levelgen/level_files.h"

namespace {

using testing_support::CurrentFolder;

namespace fs = std::filesystem;

struct Rect {
    int page, x, y, w, h;
    bool Overlaps(const Rect& o) const {
        return page == o.page && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

class LitLevelsTest : public ::testing::Test {
protected:
    LitLevelsTest() { Reset(); }
    ~LitLevelsTest() override { Reset(); }

    static void Reset() {
        ResetGeometryRun();
        ResetLightingStage();
    }

    // Compiles and lights <name>.$$M in the folder; the critical error's
    // message, or "".
    std::string CompileAndLight(const fs::path& folder, const std::string& name, bool noD3dLmaps = false) {
        CurrentFolder current(folder);
        Reset();
        ResetOptions();
        gOptions.inputPath = name + ".$$M";
        gOptions.outputPath = name + ".lvc";
        gOptions.noD3dLmaps = noD3dLmaps;
        try {
            CompileGeometryStage();
            CompileLightingStage();
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return "";
    }

    // The placed lights of the level in the process-wide image.
    static std::vector<std::array<float, 4>> Lights() {
        PlaceObjects();
        std::vector<std::array<float, 4>> lights;
        for (const Entity* row : PlacedLights())
            lights.push_back({row->origin[0], row->origin[1], row->origin[2], row->lightRange});
        ClearEntities();
        return lights;
    }

    // Lumps and surfaces of a level lit with pages.
    void ExpectPagesConsistent(const std::string& path) {
        LvcHeader header;
        std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(path, &header);
        EXPECT_EQ(std::string(header.magic, 4), "LVC6");
        EXPECT_GT(header.length[kLumpOldLightmaps], 0u);
        ASSERT_GT(header.length[kLumpLightmapPages], 0u);
        EXPECT_EQ(header.length[kLumpLightmapPages] % kLightmapPageBytes, 0u);
        const int pages = level->textures.pages.Count();
        EXPECT_EQ(static_cast<uint32_t>(pages) * kLightmapPageBytes, header.length[kLumpLightmapPages]);
        EXPECT_EQ(level->objects.SunRecordFlags(), std::optional<int32_t>(kSunHasLightmapPages));

        std::vector<Rect> blocks;
        int lit = 0;
        for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
            if (!s.hasLightmap) continue;
            SCOPED_TRACE("surface " + std::to_string(s.index));
            const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
            EXPECT_TRUE(r.lightmapScale == 3 || r.lightmapScale == 4);
            // With pages every surface keeps the shared dark block's offset.
            EXPECT_EQ(r.lightmapOffset, 0);
            EXPECT_LT(r.lightmapPage, pages);
            if (s.dark) {
                EXPECT_EQ(r.lightmapPage, 0) << "the dark page";
                continue;
            }
            ++lit;
            EXPECT_GE(r.lightmapPage, 1);
            EXPECT_GE(r.lightmapS, 1);
            EXPECT_GE(r.lightmapT, 1);
            EXPECT_LE(r.lightmapS + s.size[0] + 1, kLightmapPageSide);
            EXPECT_LE(r.lightmapT + s.size[1] + 1, kLightmapPageSide);
            blocks.push_back(
                {r.lightmapPage, r.lightmapS - 1, r.lightmapT - 1, s.size[0] + 2, s.size[1] + 2});
        }
        EXPECT_GT(lit, 0);
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(blocks[i].Overlaps(blocks[j])) << "blocks " << i << " and " << j;
    }

    // Surfaces near a light (their centre within half its range, in front
    // of it) are mostly lit, and the third of the surfaces nearest to a light
    // is brighter on average than the third farthest from every light.
    void ExpectNearBrighterThanFar() {
        const std::vector<std::array<float, 4>> lights = Lights();
        ASSERT_FALSE(lights.empty());
        struct Lit {
            float distance;
            double mean;
        };
        std::vector<Lit> surfaces;
        int nearCount = 0, nearLit = 0;
        for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(gLevel)) {
            if (!s.hasLightmap) continue;
            float nearest = 1e30f;
            bool nearLight = false;
            for (const auto& light : lights) {
                const float d = lit_level::Distance(s.centre, light.data());
                const float facing = (light[0] - s.centre[0]) * s.normal[0] +
                                     (light[1] - s.centre[1]) * s.normal[1] +
                                     (light[2] - s.centre[2]) * s.normal[2];
                nearest = std::min(nearest, d);
                if (d < 0.5f * light[3] && facing > 8.0f) nearLight = true;
            }
            if (nearLight) {
                ++nearCount;
                nearLit += !s.dark;
            }
            surfaces.push_back({nearest, lit_level::PageMean(gLevel, s)});
        }
        ASSERT_GT(nearCount, 0);
        EXPECT_GE(nearLit * 10, nearCount * 8) << "most surfaces near a light are lit";

        std::sort(surfaces.begin(), surfaces.end(),
                  [](const Lit& a, const Lit& b) { return a.distance < b.distance; });
        const size_t third = surfaces.size() / 3;
        ASSERT_GT(third, 0u);
        double nearMean = 0, farMean = 0;
        for (size_t i = 0; i < third; ++i) {
            nearMean += surfaces[i].mean;
            farMean += surfaces[surfaces.size() - 1 - i].mean;
        }
        EXPECT_GT(nearMean / third, farMean / third + 10.0);
    }

    // Lumps and surfaces of a level lit with old lightmaps only.
    void ExpectOldLightmapsConsistent(const std::string& path) {
        LvcHeader header;
        std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(path, &header);
        EXPECT_EQ(std::string(header.magic, 4), "LVC5");
        EXPECT_EQ(header.length[kLumpLightmapPages], 0u);
        const int64_t length = header.length[kLumpOldLightmaps];
        ASSERT_GE(length, 578);
        int lit = 0;
        for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
            if (!s.hasLightmap) continue;
            SCOPED_TRACE("surface " + std::to_string(s.index));
            const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
            EXPECT_EQ(r.lightmapScale, 4);
            EXPECT_EQ(r.lightmapOffset % 4, 0);
            if (r.lightmapOffset == 0) continue;  // the dark block
            ++lit;
            EXPECT_GE(r.lightmapOffset, 578);
            EXPECT_LE(r.lightmapOffset + 2 * int64_t{s.size[0]} * s.size[1], length);
        }
        EXPECT_GT(lit, 0);
    }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

TEST_F(LitLevelsTest, TheSampleIsLitConsistently) {
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(levelgen_test::SamplesFolder() + "/" + file, dir_.path() / file);
    ASSERT_EQ(CompileAndLight(dir_.path(), "sample"), "");
    EXPECT_FALSE(fs::exists(dir_.path() / "sample.$$p")) << "the portal file is gone";
    ExpectPagesConsistent(dir_.file("sample.lvc"));
    ExpectNearBrighterThanFar();

    ASSERT_EQ(CompileAndLight(dir_.path(), "sample", true), "");
    ExpectOldLightmapsConsistent(dir_.file("sample.lvc"));
}

TEST_F(LitLevelsTest, GeneratedMultiRoomLevelsAreLitConsistently) {
    const generated_levels::MultiRoomCase cases[] = {{6, 120, 11}, {12, 260, 12}};
    for (const generated_levels::MultiRoomCase& c : cases) {
        SCOPED_TRACE(c.seed);
        levelgen::BuildFiles files;
        bool written = false;
        const fs::path folder = generated_levels::WriteGenerated(dir_.path(), "level" + std::to_string(c.seed),
                                                                 generated_levels::ParamsOf(c), &files, &written);
        ASSERT_TRUE(written);

        ASSERT_EQ(CompileAndLight(folder, "gen"), "");
        const std::string path = (folder / "gen.lvc").string();
        ExpectPagesConsistent(path);
        ExpectNearBrighterThanFar();
    }
}

// A level whose export has no sun record (other tools write such exports):
// the sun record alone can say that the level has lightmap pages, so the
// light must reach the surfaces another way through all four stages.
TEST_F(LitLevelsTest, ALevelWithoutASunKeepsItsLight) {
    levelgen::LevelParams params;
    params.rooms = 2;
    params.seed = 3;
    levelgen::BuildFiles files;
    levelgen::BuildFileOptions options;
    options.levelSource = false;
    options.sunRecord = false;
    ASSERT_TRUE(levelgen::WriteLevelBuildFiles(dir_.path().string(), "g", params, &files, options));
    const compiler_run::ProgramRun run =
        compiler_run::RunCompilerIn(dir_.path(), {"g.$$M", "-pal", "g.raw", "-close"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("W150"), std::string::npos) << "the user is told:\n" << run.out;

    LvcHeader header;
    std::unique_ptr<LevelImage> level = lvc_check::ReadLevel(dir_.file("g.lvc"), &header);
    EXPECT_EQ(level->objects.SunRecordFlags(), std::nullopt);
    const std::vector<uint8_t>& old = level->textures.oldLightmaps;
    const int64_t oldLength = header.length[kLumpOldLightmaps];

    // The floors under the lights (one in the middle of every room) are lit.
    int floors = 0;
    for (const lit_level::SurfaceLightmap& s : lit_level::Surfaces(*level)) {
        const bool floor = s.hasLightmap && s.normal[2] > 0.9f && std::fabs(s.centre[2]) < 0.5f;
        const bool underLight =
            std::any_of(files.level.rooms.begin(), files.level.rooms.end(), [&](auto& room) {
                return std::fabs(s.centre[0] - float(room.CenterX())) < 100 &&
                       std::fabs(s.centre[1] - float(room.CenterY())) < 100;
            });
        if (!floor || !underLight) continue;
        SCOPED_TRACE("surface " + std::to_string(s.index));
        ++floors;
        const SurfaceRecord& r = level->geometry.surfaces[static_cast<size_t>(s.index)];
        if (level->textures.pages.Count() > 0 && !s.dark) {
            EXPECT_GT(lit_level::PageMean(*level, s), 60.0);
            continue;
        }
        // Without pages the old lightmap carries the light.
        const int64_t entries = int64_t{s.size[0]} * s.size[1];
        ASSERT_GE(r.lightmapOffset, 0);
        ASSERT_LE(r.lightmapOffset + entries, oldLength);
        double sum = 0;
        for (int64_t e = 0; e < entries; ++e) sum += old[static_cast<size_t>(r.lightmapOffset + e)];
        EXPECT_GT(sum / static_cast<double>(entries), 60.0);
    }
    EXPECT_GT(floors, 0);
}

}  // namespace
