/*
 * Tests the plane output step on a one-cube BSP tree and on bare plane numbers, reading the shared
 * table gLevel.geometry.planes. RemapPlanes walks the tree, gives each inner node an output plane
 * index, and returns how many nodes it visited. OutputPlaneIndex maps working plane numbers
 * through a cache that ClearOutputPlaneCache empties. FindOrAddOutputPlane matches only
 * bit-identical planes.
 */
#include "compiler/core/geometry/output/output_planes.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "tests/compiler/core/portal_test_support.h"

namespace {

class OutputPlanesTest : public PortalTest {
protected:
    // Builds one solid cube from 0 to 64 into a BSP tree: six inner nodes, one per cube face, and
    // seven leaves.
    BspTreePtr CubeTree() {
        BlockPtr block = MakeBlock(1, CubePlanes(0, 64));
        BlockListPtr brushes = BuildBrushes(block.get());
        return BspTreePtr(BuildBspTree(CsgEntityBlocks(brushes.get(), false), false, 0, brushes.get()));
    }
};

TEST_F(OutputPlanesTest, EachTreeAppendsItsOwnPlanesInTreeOrder) {
    BspTreePtr tree = CubeTree();
    const std::vector<Plane>& planes = gLevel.geometry.planes;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Six inner nodes plus seven leaves gives 13 visited nodes in each round.
        EXPECT_EQ(BspNode::RemapPlanes(tree.get()), 13);
        EXPECT_EQ(RemappedNodeCount(), 13);
        // The second round appends six more planes instead of reusing the first six, so the table
        // grows from 6 to 12.
        ASSERT_EQ(planes.size(), 6u * (round + 1));
        int32_t expected = 6 * round;
        // A chain of six nodes: the planes come in the order the walk meets
        // them, front child first.
        ForEachInnerNode(tree.get(), [&](const BspNode& node) {
            EXPECT_EQ(node.outputPlane, expected++);
            EXPECT_EQ(planes[node.outputPlane], WorkingPlane(node.planeNum));
        });
        // Leaves carry no plane and keep outputPlane 0.
        ForEachLeaf(tree.get(), [](const BspNode& leaf) { EXPECT_EQ(leaf.outputPlane, 0); });
    }
}

TEST_F(OutputPlanesTest, OutputPlaneIndexUsesTheCacheOfTheCurrentTree) {
    const int32_t a = AxialPlane(0, 16), b = AxialPlane(1, 32);
    ClearOutputPlaneCache();
    // b is asked for first, so it gets index 0 and a gets 1; the second request for b is answered
    // from the cache.
    EXPECT_EQ(OutputPlaneIndex(b), 0);
    EXPECT_EQ(OutputPlaneIndex(a), 1);
    EXPECT_EQ(OutputPlaneIndex(b), 0);
    ClearOutputPlaneCache();
    // With the cache cleared, a is appended again as 2, although entry 1 already holds the same
    // plane.
    EXPECT_EQ(OutputPlaneIndex(a), 2);
    EXPECT_EQ(gLevel.geometry.planes.size(), 3u);
    // An unknown working plane number is a critical error that names the number.
    EXPECT_EQ(CriticalMessageOf([] { OutputPlaneIndex(99); }), "Invalid plane number 99");
}

TEST_F(OutputPlanesTest, FindOrAddOutputPlaneComparesExactly) {
    Plane p;
    p.normal[2] = 1.0f;
    p.dist = 64.0f;
    p.type = kPlaneZ;
    EXPECT_EQ(Plane::FindOrAddOutputPlane(p), 0);
    EXPECT_EQ(Plane::FindOrAddOutputPlane(p), 0);
    Plane other = p;
    other.dist = 64.0001f;
    // Distances 64 and 64.0001 differ, so this is a new entry; the next two cases do the same with
    // a different type tag and with a normal component of 1e-7.
    EXPECT_EQ(Plane::FindOrAddOutputPlane(other), 1);
    other = p;
    other.type = kPlaneAnyZ;
    EXPECT_EQ(Plane::FindOrAddOutputPlane(other), 2);
    other = p;
    other.normal[0] = 1e-7f;
    EXPECT_EQ(Plane::FindOrAddOutputPlane(other), 3);
    // The original plane still maps back to 0, so four entries in all.
    EXPECT_EQ(Plane::FindOrAddOutputPlane(p), 0);
    EXPECT_EQ(gLevel.geometry.planes.size(), 4u);
}

}  // namespace
