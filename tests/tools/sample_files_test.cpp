// The sample level in samples/ is what the generator writes today: its files
// are regenerated here and must equal the committed ones byte for byte
// (after a change to the generator, run "make_sample samples" and commit).
#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/sample_level.h"

namespace {

TEST(SampleFiles, RegeneratedFilesEqualTheCommittedOnes) {
    testing_support::TempDir temp;
    levelgen::BuildFiles files;
    ASSERT_TRUE(levelgen::WriteLevelBuildFiles(temp.path().string(), levelgen::kSampleName,
                                               levelgen::SampleLevelParams(), &files));
    EXPECT_EQ(files.level.rooms.size(), 4u);
    EXPECT_GE(files.level.doorwayCount, 3);
    const std::string samples = levelgen_test::SamplesFolder();
    for (const char* extension : {".lvx", ".ziv", ".wad", ".$$M", ".$$w", ".raw"}) {
        const std::string name = std::string(levelgen::kSampleName) + extension;
        const std::vector<uint8_t> committed = testing_support::ReadBytes(samples + "/" + name);
        ASSERT_FALSE(committed.empty()) << name << " is missing from samples/";
        EXPECT_TRUE(committed == testing_support::ReadBytes(temp.file(name)))
            << name << " differs from what the generator writes: run make_sample samples";
    }
}

}  // namespace
