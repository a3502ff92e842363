// Flattening trees into the BSP tables: packed coordinates, the visible
// tree's nodes, regions and mark surfaces with the level record's fields,
// and a collision hull's clip nodes with its head node and hull box.
#include "compiler/core/geometry/output/bsp_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/face.h"
#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

// Lets std::unique_ptr free a face through FreeFace.
struct FaceDeleter {
    void operator()(Face* face) const { FreeFace(face); }
};
using FacePtr = std::unique_ptr<Face, FaceDeleter>;

// A leaf is marked by planeNum -1; its box runs from lo to hi on all three axes.
BspNode* Leaf(int32_t contents, float lo = 0.0f, float hi = 64.0f) {
    BspNode* leaf = AllocBspNode();
    leaf->contents = contents;
    leaf->planeNum = -1;
    for (int axis = 0; axis < 3; ++axis) {
        leaf->mins[axis] = lo;
        leaf->maxs[axis] = hi;
    }
    return leaf;
}

// The upper bound 40240 lies beyond the exact packing range, so the node records show how it is
// packed (to 29010).
BspNode* Inner(int32_t outputPlane, BspNode* front, BspNode* back) {
    BspNode* node = AllocBspNode();
    node->outputPlane = outputPlane;
    node->children[0] = front;
    node->children[1] = back;
    for (int axis = 0; axis < 3; ++axis) {
        node->mins[axis] = -100.0f;
        node->maxs[axis] = 40240.0f;
    }
    return node;
}

// Region lists are reset before each test, so the dummy edge and the shared solid region 0 are in
// place when trees are emitted.
class BspOutputTest : public GeometryTest {
protected:
    BspOutputTest() { ResetRegionLists(); }

    // The fixture keeps ownership of each face in faces_ and frees it at the end of the test, so
    // the raw pointers placed in markFaces stay valid.
    Face* NewFace(int32_t surfaceNum) {
        faces_.emplace_back(AllocFace());
        faces_.back()->surfaceNum = surfaceNum;
        return faces_.back().get();
    }

    std::vector<FacePtr> faces_;
};

// Values truncate toward zero up to 29000. Above that, each full 1024 units adds one step: 40240
// gives 29000 + (11240 / 1024 = 10) = 29010, and 1e6 gives 29948. Values outside the int16 range
// are clamped.
TEST(PackCoordinate, ExactUpTo29000ThenOneStepPer1024Units) {
    struct Case {
        float in;
        int16_t out;
    };
    const Case cases[] = {
        {0.0f, 0},           {12.9f, 12},         {-12.9f, -12},     {29000.0f, 29000},
        {-29000.0f, -29000}, {29999.9f, 29000},   {30000.0f, 29000}, {40240.0f, 29010},
        {-40240.0f, -29010}, {1000000.0f, 29948}, {1e30f, 32767},    {-1e30f, -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(PackCoordinate(c.in), c.out) << c.in;
}

// Reset clears the edges and regions and leaves one entry in each: a zero edge and a region whose
// contents are -128.
TEST_F(BspOutputTest, ResetPutsTheDummyEdgeAndTheSolidRegion) {
    gLevel.geometry.edges.assign(3, EdgeRecord{{4, 5}});
    gLevel.bsp.regions.assign(2, RegionRecord{});
    ResetRegionLists();
    ASSERT_EQ(gLevel.geometry.edges.size(), 1u);
    EXPECT_EQ(gLevel.geometry.edges[0], EdgeRecord{});
    ASSERT_EQ(gLevel.bsp.regions.size(), 1u);
    RegionRecord solid;
    solid.contents = -128;
    EXPECT_EQ(gLevel.bsp.regions[0], solid);
}

TEST_F(BspOutputTest, LeafRootGivesOneRegionAndNoNode) {
    gLevel.bsp.nodes.resize(3);
    gLevel.geometry.surfaces.resize(2);
    BspTreePtr root(Leaf(kContentsEmpty, -10.0f, 30.0f));
    root->markFaces = {NewFace(1), NewFace(0)};
    // A leaf root appends no node; its region follows region 0, and its surfaces cover every
    // surface present (2), with mark surfaces listed in markFaces order.
    BspNode::EmitTree(root.get());

    const LevelRecord& level = gLevel.geometry.level;
    EXPECT_EQ(level.headNode[0], 3) << "the node count before the call";
    EXPECT_EQ(gLevel.bsp.nodes.size(), 3u);
    EXPECT_EQ(level.numRegions, 1);
    EXPECT_EQ(level.firstSurface, 0);
    EXPECT_EQ(level.numSurfaces, 2);
    ASSERT_EQ(gLevel.bsp.regions.size(), 2u);
    const RegionRecord& region = gLevel.bsp.regions[1];
    EXPECT_EQ(region.contents, kContentsEmpty);
    EXPECT_EQ(region.visOffset, -1);
    EXPECT_EQ(region.mins[0], -10);
    EXPECT_EQ(region.maxs[2], 30);
    EXPECT_EQ(region.firstMarkSurface, 0);
    EXPECT_EQ(region.numMarkSurfaces, 2);
    EXPECT_EQ(gLevel.bsp.markSurfaces, (std::vector<int32_t>{1, 0}));
    // Bounds: the root box (the blocks' box widened by 24) shrunk by 25.
    EXPECT_EQ(level.mins[0], 15.0f);
    EXPECT_EQ(level.maxs[0], 5.0f);
}

TEST_F(BspOutputTest, TreeIsFlattenedDepthFirstFrontBeforeBack) {
    // root (plane 7)
    //   front: a (plane 9)
    //     front: empty leaf A (faces 2 and 3; 3 was cut into 3, 30, 31)
    //     back:  solid leaf
    //   back: empty leaf C (detail face 5)
    BspNode* leafA = Leaf(kContentsEmpty);
    Face* face3 = NewFace(3);
    face3->nodeCopy = NewFace(30);
    face3->nodeCopy->nodeCopy = NewFace(31);
    leafA->markFaces = {NewFace(2), face3};
    BspNode* solid = Leaf(kContentsSolid | kContentsDetail);
    BspNode* leafC = Leaf(kContentsEmpty | kContentsDetail, 100.0f, 30000.0f);
    leafC->markFaces = {NewFace(5)};
    BspNode* a = Inner(9, leafA, solid);
    a->firstSurface = 2;
    a->numSurfaces = 2;
    BspTreePtr root(Inner(7, a, leafC));
    root->firstSurface = 0;
    root->numSurfaces = 2;
    gLevel.geometry.surfaces.resize(6);
    // Nodes are numbered in depth-first order with the front side first. A leaf child is written
    // as -(region + 1), so region 2 is -3 and the solid leaf's region 0 is -1.
    BspNode::EmitTree(root.get());

    const std::vector<NodeRecord>& nodes = gLevel.bsp.nodes;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].planeNum, 7);
    EXPECT_EQ(nodes[0].children[0], 1) << "the front node follows its parent";
    EXPECT_EQ(nodes[0].children[1], -3) << "region 2, after the front subtree's region";
    EXPECT_EQ(nodes[0].firstSurface, 0);
    EXPECT_EQ(nodes[0].numSurfaces, 2);
    EXPECT_EQ(nodes[0].mins[0], -100);
    EXPECT_EQ(nodes[0].maxs[0], 29010);
    EXPECT_EQ(nodes[1].planeNum, 9);
    EXPECT_EQ(nodes[1].children[0], -2) << "region 1";
    EXPECT_EQ(nodes[1].children[1], -1) << "a solid leaf points to the shared region 0";
    EXPECT_EQ(nodes[1].firstSurface, 2);

    const std::vector<RegionRecord>& regions = gLevel.bsp.regions;
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[1].firstMarkSurface, 0);
    // Marks follow the nodeCopy chain, so face 3 contributes 3, 30 and 31 after face 2.
    EXPECT_EQ(regions[1].numMarkSurfaces, 4) << "a face cut into three parts marks all three";
    EXPECT_EQ(regions[2].contents, kContentsEmpty | kContentsDetail);
    EXPECT_EQ(regions[2].firstMarkSurface, 4);
    EXPECT_EQ(regions[2].numMarkSurfaces, 1);
    // leafC's upper bound 30000 packs to 29000.
    EXPECT_EQ(regions[2].maxs[1], 29000);
    EXPECT_EQ(gLevel.bsp.markSurfaces, (std::vector<int32_t>{2, 3, 30, 31, 5}));

    const LevelRecord& level = gLevel.geometry.level;
    EXPECT_EQ(level.headNode[0], 0);
    EXPECT_EQ(level.numRegions, 2);
    EXPECT_EQ(level.numSurfaces, 6);

    // The next model's surfaces start where this one's ended.
    gLevel.geometry.surfaces.resize(10);
    BspTreePtr second(Leaf(kContentsEmpty));
    BspNode::EmitTree(second.get());
    // The second tree's head node is the node count so far (2), and its surfaces run from the
    // previous end (6) to the new size (10).
    EXPECT_EQ(level.headNode[0], 2);
    EXPECT_EQ(level.firstSurface, 6);
    EXPECT_EQ(level.numSurfaces, 4);
    EXPECT_EQ(level.numRegions, 1);
}

TEST_F(BspOutputTest, ClipNodesAndModelBounds) {
    SetupHullBoxes();  // default boxes: narrow 32 32 0, fat 64 48 8
    gLevel.bsp.clipNodes.resize(2);
    // root (plane 5)
    //   front: empty leaf
    //   back: b (plane 8)
    //     front: solid leaf
    //     back:  sky leaf
    BspTreePtr root(Inner(5, Leaf(kContentsEmpty), Inner(8, Leaf(kContentsSolid), Leaf(kContentsSky))));
    // Clip nodes are appended after the 2 already present. A child is either the absolute index of
    // another clip node (3) or a leaf's contents value.
    BspNode::EmitClipNodes(root.get());
    EXPECT_EQ(LastFirstClipNode(), 2);

    const std::vector<ClipNodeRecord>& clip = gLevel.bsp.clipNodes;
    ASSERT_EQ(clip.size(), 4u);
    EXPECT_EQ(clip[2].planeNum, 5);
    EXPECT_EQ(clip[2].children[0], kContentsEmpty);
    EXPECT_EQ(clip[2].children[1], 3);
    EXPECT_EQ(clip[3].planeNum, 8);
    EXPECT_EQ(clip[3].children[0], kContentsSolid);
    EXPECT_EQ(clip[3].children[1], kContentsSky);

    EmitModelBounds(2);
    const LevelRecord& level = gLevel.geometry.level;
    // The fat box 64 48 8 gives ±32 on x and y, and on z -(24 + 8) = -32 and 24 - 8 = 16.
    EXPECT_EQ(level.headNode[2], 2);
    const int32_t mins[3] = {-32, -32, -32}, maxs[3] = {32, 32, 16};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(level.hullMins[2][axis], mins[axis]);
        EXPECT_EQ(level.hullMaxs[2][axis], maxs[axis]);
        EXPECT_EQ(level.hullMins[1][axis], 0) << "only the hull asked for";
    }
}

TEST_F(BspOutputTest, HullBoxesTruncateTowardZeroAndFollowSethulls) {
    gOptions.narrow[0] = 33.0f;  // half of it is 16.5
    gOptions.narrow[1] = 21.0f;
    gOptions.narrow[2] = 3.0f;
    gOptions.setHulls[2] = 1;  // hull 2 takes the narrow box too
    SetupHullBoxes();
    BspTreePtr leaf(Leaf(kContentsEmpty));
    // Only the hull passed to EmitModelBounds gets a head node and a box.
    BspNode::EmitClipNodes(leaf.get());
    EmitModelBounds(2);
    const LevelRecord& level = gLevel.geometry.level;
    EXPECT_EQ(level.hullMins[2][0], -16);
    EXPECT_EQ(level.hullMaxs[2][0], 16);
    // The same rule as the fat box, with the narrow values 21 and 3; both z bounds truncate toward
    // zero, -13.5 to -13 and 7.5 to 7.
    EXPECT_EQ(level.hullMins[2][2], -13);  // -(10.5 + 3)
    EXPECT_EQ(level.hullMaxs[2][2], 7);    // 10.5 - 3

    gOptions.nh = true;
    // With -nh set, SetupHullBoxes zeroes the narrow values and hull 1's box.
    SetupHullBoxes();
    EXPECT_EQ(gOptions.narrow[0], 0.0f) << "-nh takes the narrow values as 0 0 0";
    EXPECT_EQ(HullBoxOfHull(1).maxs[0], 0.0f);
}

}  // namespace
