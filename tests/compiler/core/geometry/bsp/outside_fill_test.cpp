#include "compiler/core/geometry/bsp/outside_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/portal_test_support.h"

namespace {

class OutsideFillTest : public PortalTest {
protected:
    // Texture infos: 1 plain, 2 detail, 3 sky.
    OutsideFillTest() { SetTexinfoFlags({0, 0x10, 4}); }
};

const std::array<float, 3> kRoomLo = {0, 0, 0}, kRoomHi = {128, 128, 128};
const std::array<float, 3> kInside = {64, 64, 64};

// The room with a 32 x 32 hole in the middle of its ceiling.
std::vector<Box> RoomWithHole() {
    std::vector<Box> boxes = RoomBoxes(kRoomLo, kRoomHi, 16);
    boxes.erase(boxes.begin() + 1);  // the ceiling, rebuilt around the hole
    boxes.push_back({{-16, -16, 128}, {48, 144, 144}});
    boxes.push_back({{80, -16, 128}, {144, 144, 144}});
    boxes.push_back({{48, -16, 128}, {80, 48, 144}});
    boxes.push_back({{48, 80, 128}, {80, 144, 144}});
    return boxes;
}

// Where a face looks: its centre moved one unit along its outward normal.
std::array<double, 3> PointInFrontOf(const Face& face) {
    double n[3], c[3] = {0, 0, 0};
    OutwardNormal(face, n);
    for (int i = 0; i < face.numPoints; ++i)
        for (int a = 0; a < 3; ++a) c[a] += face.points[i][a] / face.numPoints;
    return {c[0] + n[0], c[1] + n[1], c[2] + n[2]};
}

bool InRoom(const std::array<double, 3>& p) {
    for (int a = 0; a < 3; ++a)
        if (p[a] <= kRoomLo[a] || p[a] >= kRoomHi[a]) return false;
    return true;
}

struct FaceTally {
    double inwardArea = 0, outwardArea = 0;
    int removed = 0;
};

FaceTally TallyNodeFaces(const BspNode* root) {
    FaceTally tally;
    ForEachInnerNode(root, [&](const BspNode& node) {
        for (const Face* face = node.faces; face; face = face->next) {
            if (face->numPoints == 0) {
                ++tally.removed;
                continue;
            }
            (InRoom(PointInFrontOf(*face)) ? tally.inwardArea : tally.outwardArea) += FaceArea(*face);
        }
    });
    return tally;
}

std::vector<int32_t> LeafContents(const BspNode* root) {
    std::vector<int32_t> contents;
    ForEachLeaf(root, [&](const BspNode& leaf) { contents.push_back(leaf.contents); });
    return contents;
}

TEST_F(OutsideFillTest, SealedRoomLosesItsOutwardFaces) {
    BlockPtr blocks = BoxBlocks(RoomBoxes(kRoomLo, kRoomHi, 16));
    BlockListPtr brushes = BuildBrushes(blocks.get());
    SetEntities({kInside});

    PortalTree first(FirstTree(brushes.get()));
    const FaceTally before = TallyNodeFaces(first.get());
    EXPECT_DOUBLE_EQ(before.inwardArea, 6 * 128.0 * 128.0);
    EXPECT_DOUBLE_EQ(before.outwardArea, 6 * 160.0 * 160.0);

    ASSERT_TRUE(FillOutside(first.get(), 0));
    const FaceTally after = TallyNodeFaces(first.get());
    EXPECT_DOUBLE_EQ(after.inwardArea, before.inwardArea);
    EXPECT_EQ(after.outwardArea, 0.0);
    EXPECT_GT(after.removed, 0);
    EXPECT_EQ(WarningCount.load(), 0);
    EXPECT_EQ(capture_.text(), "");

    // Only the leaf with the entity (and whatever it reaches) stays open: the
    // room is one leaf of the first tree here, and every other leaf is
    // solid and bounds nothing any more.
    int open = 0;
    ForEachLeaf(first.get(), [&](const BspNode& leaf) {
        if (IsSolidForFill(leaf.contents)) {
            EXPECT_TRUE(leaf.markFaces.empty());
        } else {
            ++open;
            EXPECT_EQ(leaf.occupant, 1);
        }
    });
    EXPECT_EQ(open, 1);

    // The tree rebuilt from what is left has only the inner faces.
    BspNode::FreePortals(first.get());
    PlaneFaceList* lists = BspNode::RecollectFaces(first.Release());
    BspTreePtr final(BuildBspTree(lists, false, 0, brushes.get()));
    const FaceTally rebuilt = TallyNodeFaces(final.get());
    EXPECT_DOUBLE_EQ(rebuilt.inwardArea, 6 * 128.0 * 128.0);
    EXPECT_EQ(rebuilt.outwardArea, 0.0);
    EXPECT_EQ(rebuilt.removed, 0);
}

TEST_F(OutsideFillTest, RoomWithAHoleLeaksAndKeepsEveryFace) {
    BlockPtr blocks = BoxBlocks(RoomWithHole());
    BlockListPtr brushes = BuildBrushes(blocks.get());
    SetEntities({kInside});

    PortalTree tree(FirstTree(brushes.get()));
    const std::vector<int32_t> contents = LeafContents(tree.get());
    const FaceTally before = TallyNodeFaces(tree.get());

    // Reported as run: the tree is rebuilt with every face, and the driver's
    // W092 (for levels where nothing could be placed) does not apply.
    EXPECT_TRUE(FillOutside(tree.get(), 0));
    EXPECT_EQ(WarningCount.load(), 1);
    EXPECT_EQ(capture_.text(), "") << "W090 is for -verbose only";
    EXPECT_EQ(LeafContents(tree.get()), contents) << "nothing may be filled";
    const FaceTally after = TallyNodeFaces(tree.get());
    EXPECT_EQ(after.removed, 0);
    EXPECT_DOUBLE_EQ(after.outwardArea, before.outwardArea);
    EXPECT_DOUBLE_EQ(after.inwardArea, before.inwardArea);

    // The next leak of the run is counted again.
    PortalTree again(FirstTree(brushes.get()));
    EXPECT_TRUE(FillOutside(again.get(), 0));
    EXPECT_EQ(WarningCount.load(), 2);
    EXPECT_EQ(capture_.text(), "");
}

TEST_F(OutsideFillTest, LeakIsLoggedWithVerbose) {
    gOptions.verbose = true;
    BlockPtr blocks = BoxBlocks(RoomWithHole());
    BlockListPtr brushes = BuildBrushes(blocks.get());
    SetEntities({kInside});
    for (int run = 0; run < 2; ++run) {
        PortalTree tree(FirstTree(brushes.get()));
        EXPECT_TRUE(FillOutside(tree.get(), 0));
    }
    EXPECT_EQ(capture_.text(), " \nWARNING W090: Region leaking!\n \nWARNING W090: Region leaking!\n");
    EXPECT_EQ(WarningCount.load(), 2);

    capture_.sink().Clear();
    gOptions.quiet = true;
    PortalTree tree(FirstTree(brushes.get()));
    EXPECT_TRUE(FillOutside(tree.get(), 0));
    EXPECT_EQ(capture_.text(), "");
    EXPECT_EQ(WarningCount.load(), 3);
}

// An entity in the leaf the flood starts from: the leaf of the outside
// node's first portal.
TEST_F(OutsideFillTest, EntityInTheStartLeafIsARegionDisaligned) {
    BlockPtr blocks = BoxBlocks(RoomBoxes(kRoomLo, kRoomHi, 16));
    BlockListPtr brushes = BuildBrushes(blocks.get());

    PortalTree probe(FirstTree(brushes.get()));
    const Portal* first = OutsideNode()->portals;
    ASSERT_NE(first, nullptr);
    const BspNode* start = first->nodes[first->nodes[1] == OutsideNode() ? 0 : 1];
    ASSERT_TRUE(start->IsLeaf());
    // A point just inside the box next to the middle of that portal.
    std::array<float, 3> point{};
    const Winding& w = *first->winding;
    for (int a = 0; a < 3; ++a) {
        double sum = 0;
        for (int i = 0; i < w.numPoints; ++i) sum += w.points[i][a];
        point[a] = static_cast<float>(sum / w.numPoints);
    }
    for (int a = 0; a < 3; ++a) {
        if (point[a] >= brushes->maxs[a] + 24.0f - 0.5f) point[a] -= 4.0f;
        if (point[a] <= brushes->mins[a] - 24.0f + 0.5f) point[a] += 4.0f;
    }
    ASSERT_EQ(PointInLeaf(probe.get(), point.data()), start);
    probe.Reset(nullptr);

    SetEntities({kInside, point});
    for (int run = 0; run < 2; ++run) {
        PortalTree tree(FirstTree(brushes.get()));
        const std::vector<int32_t> contents = LeafContents(tree.get());
        EXPECT_TRUE(FillOutside(tree.get(), 0));
        EXPECT_EQ(LeafContents(tree.get()), contents);
    }
    // Shown for the run's first leak only; both count.
    EXPECT_EQ(capture_.text(), " \nWARNING W091: Region disaligned!\n");
    EXPECT_EQ(WarningCount.load(), 2);
}

TEST_F(OutsideFillTest, NothingIsFilledWhenNoEntityCanBePlaced) {
    BlockPtr blocks = BoxBlocks(RoomBoxes(kRoomLo, kRoomHi, 16));
    BlockListPtr brushes = BuildBrushes(blocks.get());

    struct Row {
        const char* name;
        std::vector<std::array<float, 3>> origins;
        bool noFill;
        bool runs;
    };
    const std::vector<Row> rows = {
        {"the level alone", {}, false, false},
        {"an entity inside a wall", {{-8, 64, 64}}, false, false},
        {"an entity on a wall's inner plane (solid behind it)", {{0, 64, 64}}, false, false},
        {"-nofill", {kInside}, true, false},
        {"an entity in the room", {kInside}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gOptions.noFill = row.noFill;
        SetEntities(row.origins);
        PortalTree tree(FirstTree(brushes.get()));
        const std::vector<int32_t> contents = LeafContents(tree.get());
        const FaceTally before = TallyNodeFaces(tree.get());
        EXPECT_EQ(FillOutside(tree.get(), 0), row.runs);
        if (!row.runs) {
            EXPECT_EQ(LeafContents(tree.get()), contents);
            EXPECT_EQ(TallyNodeFaces(tree.get()).removed, before.removed);
        }
    }
    EXPECT_EQ(WarningCount.load(), 0);
}

TEST_F(OutsideFillTest, EntitiesWithoutAnOriginAreNotPlacedAndOriginsGrowWithTheZoom) {
    // The room lies away from the world origin, where a sun without an
    // origin of its own would sit.
    const std::array<float, 3> lo = {512, 512, 0}, hi = {640, 640, 128};
    BlockPtr blocks = BoxBlocks(RoomBoxes(lo, hi, 16));
    BlockListPtr brushes = BuildBrushes(blocks.get());
    SetEntities({{576, 576, 64}});
    Entity& sun = gEntities[gEntityCount++];
    AddKeyValue(sun, "type", "sun");
    PortalTree tree(FirstTree(brushes.get()));
    EXPECT_TRUE(FillOutside(tree.get(), 0));
    EXPECT_EQ(WarningCount.load(), 0) << "no leak";
    EXPECT_EQ(PointInLeaf(tree.get(), kInside.data())->occupant, 0) << "the sun is nowhere";

    // Blocks read at zoom 2 are twice as large; the entity's origin as
    // written is not, and is placed at twice its value.
    gOptions.zoomLevel = 2;
    BlockPtr zoomed = BoxBlocks(RoomBoxes({1024, 1024, 0}, {1280, 1280, 256}, 32));
    BlockListPtr zoomedBrushes = BuildBrushes(zoomed.get());
    SetEntities({{576, 576, 64}});
    PortalTree zoomedTree(FirstTree(zoomedBrushes.get()));
    EXPECT_TRUE(FillOutside(zoomedTree.get(), 0));
    EXPECT_EQ(WarningCount.load(), 0) << "no leak";
    const float inside[3] = {1152, 1152, 128};
    EXPECT_EQ(PointInLeaf(zoomedTree.get(), inside)->occupant, 1);
}

TEST_F(OutsideFillTest, PlacingFindsTheLeafAndRefusesSolid) {
    BlockPtr blocks = BoxBlocks(RoomBoxes(kRoomLo, kRoomHi, 16));
    BlockListPtr brushes = BuildBrushes(blocks.get());
    PortalTree tree(FirstTree(brushes.get()));

    BspNode* room = PointInLeaf(tree.get(), kInside.data());
    EXPECT_EQ(room->contents, kContentsEmpty);
    EXPECT_TRUE(PlaceOccupant(7, kInside.data(), tree.get()));
    EXPECT_EQ(room->occupant, 7);
    const float inWall[3] = {64, 64, -8};
    EXPECT_FALSE(PlaceOccupant(8, inWall, tree.get()));
    EXPECT_TRUE(IsSolidForFill(PointInLeaf(tree.get(), inWall)->contents));
    // A point on a split plane goes behind it (only a distance above 0 is in
    // front): the floor's top plane z = 0 faces up, so z = 0 is in the floor.
    const float onFloor[3] = {64, 64, 0};
    EXPECT_TRUE(IsSolidForFill(PointInLeaf(tree.get(), onFloor)->contents));
    const float justAbove[3] = {64, 64, 0.01f};
    EXPECT_EQ(PointInLeaf(tree.get(), justAbove), room);
}

TEST_F(OutsideFillTest, SkyIsNoBarrier) {
    // The same sealed room with a sky ceiling: the flood goes through the
    // sky block's leaf and reaches the entity.
    std::vector<Box> boxes = RoomBoxes(kRoomLo, kRoomHi, 16);
    std::vector<BlockPtr> list;
    for (size_t i = 0; i < boxes.size(); ++i)
        list.push_back(BoxBlock(static_cast<int32_t>(i + 1), boxes[i].mins.data(), boxes[i].maxs.data(),
                                i == 1 ? 3 : 1));
    BlockPtr blocks = ChainBlocks(std::move(list));
    BlockListPtr brushes = BuildBrushes(blocks.get());
    SetEntities({kInside});
    PortalTree tree(FirstTree(brushes.get()));
    EXPECT_TRUE(FillOutside(tree.get(), 0));
    EXPECT_EQ(WarningCount.load(), 1);
    EXPECT_EQ(TallyNodeFaces(tree.get()).removed, 0);
}

TEST_F(OutsideFillTest, TheFloodStopsAtSolidAndAtMarkedLeaves) {
    // Three leaves in a row, a - b - c, with a solid leaf s beside b.
    BspNode a, b, c, s;
    a.contents = b.contents = c.contents = kContentsEmpty;
    s.contents = kContentsSolid;
    std::vector<Portal*> portals;
    auto link = [&](BspNode* x, BspNode* y) {
        portals.push_back(AllocPortal());
        AddPortalToNodes(portals.back(), x, y);
    };
    link(&a, &b);
    link(&b, &c);
    link(&b, &s);

    EXPECT_FALSE(RecursiveFill(&a, true));
    EXPECT_EQ(a.contents, kContentsSolid);
    EXPECT_EQ(b.contents, kContentsSolid);
    EXPECT_EQ(c.contents, kContentsSolid);
    EXPECT_EQ(s.contents, kContentsSolid);

    a.contents = b.contents = c.contents = kContentsEmpty;
    c.occupant = 3;
    EXPECT_TRUE(RecursiveFill(&a, false));
    EXPECT_EQ(a.contents, kContentsEmpty);
    // A leaf that is solid for the fill only with bits 0x05 cleared is a
    // barrier too: clip-only solid.
    c.occupant = 0;
    b.contents = kContentsSolid | 0x04;
    EXPECT_FALSE(RecursiveFill(&a, true));
    EXPECT_EQ(c.contents, kContentsEmpty);

    for (Portal* p : portals) {
        RemovePortalFromNode(p, p->nodes[0]);
        RemovePortalFromNode(p, p->nodes[1]);
        FreePortal(p);
    }
}

}  // namespace
