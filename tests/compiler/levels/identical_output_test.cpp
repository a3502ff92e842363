// The compiled level does not depend on how the compiler gets there: the
// sample and generated levels (slanted prisms away from the origin, an export
// without a sun record, ambient light with every warning shown) go through all
// four stages with -threads 1, 2, 3 and 8 and give the same bytes and the
// same log each time, and the bytes are those the compiler gave before its
// passes were made near-linear (their hashes are kept here).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/core/colour/color_table_stage.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/lighting/lighting_stage.h"
#include "compiler/core/run/command_line.h"
#include "compiler/core/visibility/vis_stage.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tools/levelgen/level_files.h"

namespace {

using testing_support::CurrentFolder;

namespace fs = std::filesystem;

uint64_t Fnv1a(const std::vector<char>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    return hash;
}

struct LevelCase {
    const char* name;
    int rooms, blocks;  // 0 rooms: the committed sample
    uint32_t seed;
    int prisms, offsetX, offsetY;
    bool sun;
    const char* options;
    size_t size;    // of the compiled level
    uint64_t hash;  // of its bytes
};

const LevelCase kLevels[] = {
    {"sample", 0, 0, 0, 0, 0, 0, true, "", 667168, 0x0cf3dc84d67d56bfull},
    {"f1", 8, 90, 11, 1, 1024, -512, true, "", 719348, 0x6d4eb77fe79bbe32ull},
    {"f2", 10, 110, 12, 0, 0, 0, false, "", 308532, 0x4b6b860a5106d64cull},
    {"f3", 9, 100, 13, 0, 0, 0, true, "-ambrgb 5 5 5 -verbose", 691836, 0xd7fd57b6ea1fa25aull},
};

void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.name;
}

class IdenticalOutputTest : public ::testing::TestWithParam<LevelCase> {
protected:
    IdenticalOutputTest() { Reset(); }
    ~IdenticalOutputTest() override { Reset(); }

    static void Reset() {
        ResetGeometryRun();
        ResetLightingStage();
    }

    // Writes the level's build files into the folder.
    void WriteLevel(const LevelCase& level) {
        if (level.rooms == 0) {
            for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
                fs::copy_file(levelgen_test::SamplesFolder() + "/" + file, dir_.path() / file);
            return;
        }
        levelgen::LevelParams params;
        params.rooms = level.rooms;
        params.targetBlocks = level.blocks;
        params.seed = level.seed;
        params.prismsPerRoom = level.prisms;
        params.offsetX = level.offsetX;
        params.offsetY = level.offsetY;
        levelgen::BuildFileOptions options;
        options.levelSource = false;
        options.sunRecord = level.sun;
        levelgen::BuildFiles files;
        ASSERT_TRUE(
            levelgen::WriteLevelBuildFiles(dir_.path().string(), level.name, params, &files, options));
    }

    // All four stages with the worker count; the compiled level's bytes.
    std::vector<char> Compile(const LevelCase& level, int threads) {
        CurrentFolder current(dir_.path());
        Reset();
        capture_.sink().Clear();
        ResetOptions();
        ResetWarnings();
        const std::string name = level.name;
        const std::string line =
            name + ".$$M -pal " + name + ".raw -threads " + std::to_string(threads) + " " + level.options;
        const int failed = RunCatchingCriticalError([&] {
            if (ParseCommandLine(line) != ParseOutcome::kValid) CriticalError("refused: %s", line.c_str());
            EXPECT_EQ(gOptions.threads, threads);
            CompileGeometryStage();
            CompileVisibilityStage();
            CompileLightingStage();
            if (CompileColorTablesStage() != 0) CriticalError("colour tables failed");
        });
        EXPECT_EQ(failed, 0) << capture_.text();
        std::ifstream in(name + ".lvc", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    LogCapture capture_;
    testing_support::TempDir dir_;
};

TEST_P(IdenticalOutputTest, SameBytesForEveryWorkerCount) {
    const LevelCase& level = GetParam();
    WriteLevel(level);
    const std::vector<char> one = Compile(level, 1);
    const std::string log = capture_.text();
    EXPECT_EQ(one.size(), level.size);
    EXPECT_EQ(Fnv1a(one), level.hash);
    for (int threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        EXPECT_TRUE(Compile(level, threads) == one);
        EXPECT_EQ(capture_.text(), log);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, IdenticalOutputTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

}  // namespace
