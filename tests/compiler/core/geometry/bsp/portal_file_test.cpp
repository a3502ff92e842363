/*
 * Tests the portal file writer: how coordinates are formatted, how leaves are numbered into
 * regions, the exact text of the file, the path it is written to and the error when that write
 * fails. They also cover a full two-room build checked against a stored file. The fixture's
 * OneOpening builds a one-split tree with a single square portal whose winding order can be
 * reversed, and leaves it in root_. The destructor frees that tree's portals and then the tree, so
 * a test that frees its own tree must reset root_ to nullptr.
 */
#include "compiler/core/geometry/bsp/portal_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/portal_test_support.h"
#include "tests/compiler/core/source_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;

// Holds root_, the tree OneOpening builds, and frees whatever it still holds when each test ends.
class PortalFileTest : public PortalTest {
protected:
    // A tree of one node on the plane x = 128 with an empty leaf on each side
    // and one square portal of side 64 between them, whose winding runs the
    // given way round. The leaves hold the given contents.
    void OneOpening(bool turned, int32_t frontContents = kContentsEmpty,
                    int32_t backContents = kContentsEmpty) {
        root_ = AllocBspNode();
        root_->planeNum = AxialPlane(0, 128);
        for (int s = 0; s < 2; ++s) {
            root_->children[s] = AllocBspNode();
            // Both children are the leaves the portal joins; they get plane number -1, as leaves
            // do throughout these tests.
            root_->children[s]->planeNum = -1;
        }
        root_->children[0]->contents = frontContents;
        root_->children[1]->contents = backContents;
        Portal* p = AllocPortal();
        p->planeNum = root_->planeNum;
        // Clockwise seen from +x (the plane's front): the winding's own
        // plane faces +x.
        double corners[4][3] = {{128, 0, 64}, {128, 64, 64}, {128, 64, 0}, {128, 0, 0}};
        p->winding = std::make_unique<Winding>(4);
        for (int i = 0; i < 4; ++i)
            for (int a = 0; a < 3; ++a) p->winding->points[turned ? 3 - i : i][a] = corners[i][a];
        // children[0], the front leaf (x > 128), becomes the portal's first node.
        AddPortalToNodes(p, root_->children[0], root_->children[1]);
    }

    ~PortalFileTest() override {
        BspNode::FreePortals(root_);
        FreeBspTree(root_);
    }

    BspNode* root_ = nullptr;
};

TEST_F(PortalFileTest, CoordinatesAreWholeNumbersWhenClose) {
    struct Row {
        float value;
        const char* text;
    };
    // A value within a small distance of a whole number (0.0005 is close enough, 0.002 is not)
    // prints as that integer; other values print with six decimals. Either way a space follows.
    // For example, 63.9995 prints "64 ", -0.0004 prints "0 " with no sign, and 10.002 keeps its
    // decimals.
    const std::vector<Row> rows = {
        {10.0004f, "10 "},     {10.25f, "10.250000 "},  {63.9995f, "64 "},
        {-0.0004f, "0 "},      {-16.0f, "-16 "},        {0.5f, "0.500000 "},
        {-2.5f, "-2.500000 "}, {10.002f, "10.002000 "}, {56000.0f, "56000 "},
    };
    for (const Row& row : rows) EXPECT_EQ(FormatPortalCoordinate(row.value), row.text) << row.value;
}

TEST_F(PortalFileTest, SquareOpeningLine) {
    OneOpening(false);
    // Numbers the leaves in tree order, front first. The inner node is left at -99, and the region
    // and portal counts are returned for the header.
    const PortalRegionCounts counts = NumberPortalRegions(root_);
    EXPECT_EQ(counts.regions, 2);
    EXPECT_EQ(counts.portals, 1);
    EXPECT_EQ(root_->regionNum, -99);
    EXPECT_EQ(root_->children[0]->regionNum, 0);
    EXPECT_EQ(root_->children[1]->regionNum, 1);
    // After PORT come the region count and the portal count. Each portal line then gives its point
    // count, the two region numbers and the points in winding order, and every line ends in CRLF.
    EXPECT_EQ(PortalFileText(root_, counts),
              "PORT\r\n2\r\n1\r\n4 0 1 (128 0 64 ) (128 64 64 ) (128 64 0 ) (128 0 0 ) \r\n");
}

TEST_F(PortalFileTest, RegionsAreSwappedWhenTheWindingFacesTheOtherWay) {
    OneOpening(true);
    const PortalRegionCounts counts = NumberPortalRegions(root_);
    // With the winding reversed, the regions are listed as 1 0 and the points come out in the
    // reversed order.
    EXPECT_EQ(PortalFileText(root_, counts),
              "PORT\r\n2\r\n1\r\n4 1 0 (128 0 0 ) (128 64 0 ) (128 64 64 ) (128 0 64 ) \r\n");
}

TEST_F(PortalFileTest, OnlyPortalsBetweenEqualContentsAreWritten) {
    struct Row {
        const char* name;
        int32_t front, back;
        const char* text;
    };
    // A solid leaf gets no region, so an empty/solid pair yields one region and no portal. Empty
    // and sky leaves are both numbered, but the portal between them is dropped. Leaves with the
    // same flags on both sides, sky or detail, keep their portal.
    const std::vector<Row> rows = {
        {"empty and solid: the solid leaf gets no number", kContentsEmpty, kContentsSolid,
         "PORT\r\n1\r\n0\r\n"},
        {"solid with flag 0x01 is solid too", kContentsSolid | 0x01, kContentsEmpty, "PORT\r\n1\r\n0\r\n"},
        {"empty and sky", kContentsEmpty, kContentsSky, "PORT\r\n2\r\n0\r\n"},
        {"sky and sky", kContentsSky, kContentsSky,
         "PORT\r\n2\r\n1\r\n4 0 1 (128 0 64 ) (128 64 64 ) (128 64 0 ) (128 0 0 ) \r\n"},
        {"detail and detail", kContentsEmpty | kContentsDetail, kContentsEmpty | kContentsDetail,
         "PORT\r\n2\r\n1\r\n4 0 1 (128 0 64 ) (128 64 64 ) (128 64 0 ) (128 0 0 ) \r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OneOpening(false, row.front, row.back);
        const PortalRegionCounts counts = NumberPortalRegions(root_);
        EXPECT_EQ(PortalFileText(root_, counts), row.text);
        // Each row frees its tree and clears root_, so the next OneOpening starts fresh and the
        // destructor does not free it again.
        BspNode::FreePortals(root_);
        FreeBspTree(root_);
        root_ = nullptr;
    }
}

TEST_F(PortalFileTest, WritesThroughTheInterimPath) {
    // The extension is replaced by $$p, or $$p is appended when the last path component has none;
    // the dot in the directory v1.2 is not taken for an extension.
    EXPECT_EQ(PortalFilePath("/levels/castle.lvc"), "/levels/castle.$$p");
    EXPECT_EQ(PortalFilePath("/levels/v1.2/castle"), "/levels/v1.2/castle.$$p");

    TempDir dir;
    // This overload takes no path; it derives room.$$p from gOptions.outputPath.
    gOptions.outputPath = dir.file("room.lvc");
    OneOpening(false);
    BspNode::WritePortalFile(root_);
    EXPECT_EQ(ReadText(dir.file("room.$$p")),
              "PORT\r\n2\r\n1\r\n4 0 1 (128 0 64 ) (128 64 64 ) (128 64 0 ) (128 0 0 ) \r\n");

    gOptions.outputPath = dir.file("missing/room.lvc");
    // The directory does not exist, so the write fails and raises critical message E078.
    EXPECT_EQ(CriticalMessageOf([&] { BspNode::WritePortalFile(root_); }), "E078");
}

// Two rooms of 128 x 128 x 128 side by side along x, joined by a doorway 64
// wide and 96 high in the 16-unit wall between them, with one entity in the
// first room. The file is compared with one checked by hand.
TEST_F(PortalFileTest, TwoRoomsJoinedByADoorway) {
    const std::vector<Box> boxes = {
        {{-16, -16, -16}, {288, 144, 0}},    // floor
        {{-16, -16, 128}, {288, 144, 144}},  // ceiling
        {{-16, -16, 0}, {0, 144, 128}},      // west wall
        {{272, -16, 0}, {288, 144, 128}},    // east wall
        {{0, -16, 0}, {272, 0, 128}},        // south wall
        {{0, 128, 0}, {272, 144, 128}},      // north wall
        {{128, 0, 0}, {144, 32, 128}},       // middle wall, south of the door
        {{128, 96, 0}, {144, 128, 128}},     // middle wall, north of the door
        {{128, 32, 96}, {144, 96, 128}},     // lintel
    };
    BlockPtr blocks = BoxBlocks(boxes);
    BlockListPtr brushes = BuildBrushes(blocks.get());
    SetEntities({{64, 64, 64}});

    PortalTree tree;
    // The remaining checks need the built tree, so the test stops here if the build fails.
    ASSERT_TRUE(FinalTree(brushes.get(), &tree));
    TempDir dir;
    const std::string path = dir.file("rooms.$$p");
    WritePortalFile(tree.get(), path);
    const std::string text = ReadText(path);
    // When the variable names a path, the produced text is also written there.
    if (const char* dump = std::getenv("ZIV_DUMP_PORTALS")) testing_support::WriteText(dump, text);
    EXPECT_EQ(text, ReadText(source_test::DataPath("two_rooms.$$p")));
    // Building and writing the two rooms must raise no warning.
    EXPECT_EQ(WarningCount.load(), 0);
}

}  // namespace
