// Compiled levels damaged after they were written, lit again with
// -lightsonly by the compiler program: every run ends, in bounded time and
// without a sanitizer report, either with success or with the level refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_format.h"
#include "compiler/core/lvc/lvc_records.h"
#include "tests/compiler/levels/compiler_program_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/levelgen/level_files.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each compiler run gets this limit; a run still going after it is killed and reported as timed
// out, so the test fails instead of hanging.
constexpr int kTimeLimitSeconds = 120;
// The refusal text expected on standard error when a contents word holds a node number; the first
// test looks for it.
constexpr char kTreeError[] = "Invalid node structure ! Misplaced detail brush ?";

struct Lump {
    uint32_t offset, length;
};
// Reads one entry of the header's lump table: after the 4-byte magic, each entry is an offset then
// a length, 8 bytes apiece. For lump 3, the offset is at byte 28 and the length at byte 32.
Lump LumpOf(const Bytes& file, int lump) {
    return {LoadU32(file.data() + 4 + 8 * lump), LoadU32(file.data() + 8 + 8 * lump)};
}

class DamagedLevelsTest : public ::testing::Test {
protected:
    // Writes a two-room level with seed 4, compiles it, and keeps its bytes, region lump and node
    // count. It needs at least two regions and two nodes so that cases using region 1 and
    // nodeCount_ - 1 stay in range.
    void SetUp() override {
        levelgen::LevelParams params;
        params.rooms = 2;
        params.seed = 4;
        levelgen::BuildFileOptions options;
        options.levelSource = false;
        ASSERT_TRUE(levelgen::WriteLevelBuildFiles(dir_.path().string(), "g", params, nullptr, options));
        const compiler_run::ProgramRun run = Compile({});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        good_ = testing_support::ReadBytes(dir_.file("g.lvc"));
        regions_ = LumpOf(good_, kLumpRegions);
        nodeCount_ = static_cast<int32_t>(LumpOf(good_, kLumpNodes).length / NodeRecord::kSize);
        ASSERT_GE(regions_.length / RegionRecord::kSize, 2u);
        ASSERT_GE(nodeCount_, 2);
    }

    // Every run reads g.$$M with palette g.raw and -close; the extra options come after these, so
    // the damage runs add -lightsonly last.
    compiler_run::ProgramRun Compile(const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"g.$$M", "-pal", "g.raw", "-close"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return compiler_run::RunCompilerIn(dir_.path(), arguments, kTimeLimitSeconds);
    }

    // The good level with one 32-bit word of a region record replaced, lit
    // again.
    compiler_run::ProgramRun LightDamaged(uint32_t region, uint32_t word, int32_t value) {
        // Starts from the good bytes each call, so exactly one word differs from the good level
        // per run. Writing over g.lvc makes the -lightsonly run read the damaged file. Word 0 of a
        // region is its contents word.
        Bytes bytes = good_;
        StoreI32(bytes.data() + regions_.offset + region * RegionRecord::kSize + 4 * word, value);
        testing_support::WriteBytes(dir_.file("g.lvc"), bytes);
        return Compile({"-lightsonly"});
    }

    uint32_t RegionCount() const { return regions_.length / static_cast<uint32_t>(RegionRecord::kSize); }

    testing_support::TempDir dir_;
    Bytes good_;
    Lump regions_{};
    int32_t nodeCount_ = 0;
};

TEST_F(DamagedLevelsTest, ContentsWordsThatAreNotNegativeAreRefused) {
    // Node numbers where a contents word belongs: the root, which lies on
    // every walk's path, another node, the first number past the nodes, and
    // numbers far outside the node table.
    struct Case {
        uint32_t region;
        int32_t contents;
    };
    const uint32_t last = RegionCount() - 1;
    // Each case writes word 0 of the region. The value nodeCount_ - 1 is the last valid node
    // number, nodeCount_ is the first one past the table, and 0x7fffffff is far outside it.
    const Case cases[] = {{0, 0}, {1, 0}, {last, 1}, {1, nodeCount_ - 1}, {0, nodeCount_}, {1, 0x7fffffff}};
    for (const Case& c : cases) {
        SCOPED_TRACE("region " + std::to_string(c.region) + " contents " + std::to_string(c.contents));
        const compiler_run::ProgramRun run = LightDamaged(c.region, 0, c.contents);
        ASSERT_FALSE(run.timedOut) << "the lighting stage did not end";
        EXPECT_FALSE(run.SanitizerReport()) << run.err;
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.err.find(kTreeError), std::string::npos) << run.err;
    }
}

TEST_F(DamagedLevelsTest, RandomDamageToRegionWordsEndsWithSuccessOrAnError) {
    std::mt19937 random(42);
    // The count of 32-bit words in one region record; the chosen word index runs from 0 to words -
    // 1.
    const uint32_t words = static_cast<uint32_t>(RegionRecord::kSize / 4);
    // The fixed seed 42 gives the same six damages on every run, so a failure can be repeated from
    // the traced region, word and value.
    for (int round = 0; round < 6; ++round) {
        const uint32_t region = random() % RegionCount();
        const uint32_t word = random() % words;
        const int32_t value = static_cast<int32_t>(random());
        SCOPED_TRACE("region " + std::to_string(region) + " word " + std::to_string(word) + " = " +
                     std::to_string(value));
        const compiler_run::ProgramRun run = LightDamaged(region, word, value);
        ASSERT_FALSE(run.timedOut) << "the lighting stage did not end";
        EXPECT_FALSE(run.SanitizerReport()) << run.err;
        // Random damage may leave a level the compiler can still light, so exit 0 passes. Any
        // other ending must be the refusal: exit code 1 with a critical error printed.
        if (run.exitCode != 0) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.err.find("CRITICAL ERROR"), std::string::npos) << run.err;
        }
    }
}

}  // namespace
