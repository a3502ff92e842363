// The compiler reads the exports the editor's writer produces: the level
// writer's golden export files (tests/data/level) go through the level-source
// reader with their blocks, and every block and object arrives.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/core/source/entity.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/source/lvx_reader.h"
#include "compiler/core/source/open_level_source.h"
#include "compiler/core/source/source_block.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/lvx_block_test_support.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

using source_test::CleanLevelState;
using source_test::CriticalMessage;

// The level tests' exports, written by the editor's writers.
std::string EditorExport(const std::string& name) {
    // Builds the path of a file under the level folder of the test data.
    return source_test::TestDataFile("level/" + name);
}

// Each texture name is compared up to its first zero byte or, if it has none, across its whole
// fixed width, so a name that fills its array still matches.
bool HasTexture(const char* name) {
    for (const auto& t : gLevel.textures.textureNames)
        if (std::string(t.data(), strnlen(t.data(), t.size())) == name) return true;
    return false;
}

// Each case gives an export file, the format number the reader must report, and whether texture
// axes are expected.
struct ExportCase {
    const char* file;
    int format;
    bool axes;
};

// Every parameter gets a fresh log capture and level state, so the global entity and texture
// tables start empty for each file.
class EditorExportReadTest : public ::testing::TestWithParam<ExportCase> {
protected:
    LogCapture log_;
    CleanLevelState state_;
};

TEST_P(EditorExportReadTest, EveryBlockAndObjectArrives) {
    const ExportCase& c = GetParam();
    std::unique_ptr<LvxReader> reader;
    // CriticalMessage returns the text of any critical error raised inside the lambda; an empty
    // result means that opening and reading the whole file both passed.
    ASSERT_EQ(CriticalMessage([&] {
                  reader = OpenLevelSource(EditorExport(c.file));
                  reader->ReadAll(false);
              }),
              "");
    EXPECT_EQ(reader->Format(), c.format);
    EXPECT_EQ(reader->TextureAxes(), c.axes);
    // No face or block was dropped: both blocks form solids with outward faces.
    EXPECT_EQ(reader->AcceptedBlockCount(), 2);
    EXPECT_EQ(WarningCount, 0);
    EXPECT_EQ(log_.text(), "");

    // Level, sun, light, model, path, start, sound; the entity of no known
    // kind is not exported.
    ASSERT_EQ(gEntityCount, 7);
    const char* types[] = {"level", "sun", "light", "extended", "path", "start", "sound"};
    for (int row = 0; row < 7; ++row) EXPECT_STREQ(ValueForKey(gEntities[row], "type"), types[row]) << row;

    // The level entity's blocks form a list linked through next: the wedge comes first, then the
    // pillar.
    const SourceBlock* wedge = gEntities[0].blocks;
    ASSERT_NE(wedge, nullptr);
    ASSERT_NE(wedge->next, nullptr);
    const SourceBlock* pillar = wedge->next;
    EXPECT_EQ(block_test::CountFaces(pillar), 6);
    EXPECT_EQ(block_test::CountFaces(wedge), 5);
    EXPECT_EQ(pillar->flags & 0x10, 0x10);
    EXPECT_TRUE(HasTexture("STONE1"));
    EXPECT_TRUE(HasTexture("#DEFAULT"));

    EXPECT_STREQ(ValueForKey(gEntities[0], "wad"), "castle.$$w");
    EXPECT_STREQ(ValueForKey(gEntities[0], "palette"), "castle.pcx");
    EXPECT_STREQ(ValueForKey(gEntities[1], "sun_azm"), "45.5");
    EXPECT_STREQ(ValueForKey(gEntities[1], "sun_elv"), "30.25");
    EXPECT_STREQ(ValueForKey(gEntities[2], "origin"), "64 32 96");
    // Values are kept as the exported text, so these strings are compared character for character
    // and never parsed.
    EXPECT_STREQ(ValueForKey(gEntities[2], "brightness"), "100.00000164 50.19607925 0 456.789001");
    EXPECT_STREQ(ValueForKey(gEntities[2], "flags"), "0101");
    EXPECT_STREQ(ValueForKey(gEntities[3], "file"), "tree.mdl");
    EXPECT_STREQ(ValueForKey(gEntities[3], "action"), "swing");
    EXPECT_STREQ(ValueForKey(gEntities[3], "skills"), "1 0 0 0 0 0 0 0 0 2.5 0 0 0 0 0 0 0 0 0 0");
    EXPECT_STREQ(ValueForKey(gEntities[3], "albedo"), "60");
    EXPECT_STREQ(ValueForKey(gEntities[4], "name"), "route");
    EXPECT_STREQ(ValueForKey(gEntities[4], "range"), "3");
    EXPECT_STREQ(ValueForKey(gEntities[5], "name"), "player1");
    EXPECT_STREQ(ValueForKey(gEntities[6], "file"), "wind.wav");
    EXPECT_STREQ(ValueForKey(gEntities[6], "volume"), "80 2 10 1500");
    EXPECT_STREQ(ValueForKey(gEntities[6], "origin"), "5 6 -57");
}

// Two format 51 files that differ only in texture axes, and one format 50 file, must give the same
// entities.
INSTANTIATE_TEST_SUITE_P(WriterGoldens, EditorExportReadTest,
                         ::testing::Values(ExportCase{"castle.$$M", 51, false},
                                           ExportCase{"castle_axes.$$M", 51, true},
                                           ExportCase{"castle_3pt.$$M", 50, false}));

}  // namespace
