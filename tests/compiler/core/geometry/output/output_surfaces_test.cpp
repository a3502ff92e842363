/*
 * Tests EmitSurfaces, which runs after RemapPlanes and writes a tree's faces into the shared
 * gLevel.geometry tables. Each face becomes one surface whose sides are signed indices into
 * surfaceEdges, with corners stored as vertices. The cube test checks the counts and that every
 * surface retraces its face's corners. The second test shows that a later tree's surfaces follow
 * the earlier ones while vertices and edges are not shared between trees. The third test checks
 * the progress dots on a long chain of nodes.
 */
#include "compiler/core/geometry/output/output_surfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/geometry/output/output_planes.h"
#include "compiler/core/run/progress.h"
#include "tests/compiler/core/portal_test_support.h"

namespace {

class OutputSurfacesTest : public PortalTest {};

// The visible tree of one solid cube from 0 to 64: six nodes, each with one
// face, seen from outside.
TEST_F(OutputSurfacesTest, CubeEmitsEightVerticesTwelveEdgesAndSixSurfaces) {
    BlockPtr block = MakeBlock(1, CubePlanes(0, 64));
    BlockListPtr brushes = BuildBrushes(block.get());
    BspTreePtr tree(BuildBspTree(CsgEntityBlocks(brushes.get(), false), false, 0, brushes.get()));
    BspNode::RemapPlanes(tree.get());
    BspNode::EmitSurfaces(tree.get());
    // Progress counts every node, inner and leaf: 6 + 7 = 13.
    EXPECT_EQ(ProgressTotal.load(), 13);
    EXPECT_EQ(ProgressCount.load(), 13);

    const GeometryComponent& g = gLevel.geometry;
    EXPECT_EQ(g.vertices.size(), 8u);
    EXPECT_EQ(g.edges.size(), 13u);  // the dummy and twelve
    EXPECT_EQ(g.surfaces.size(), 6u);
    // Six four-cornered surfaces need 6 × 4 = 24 surface-edge entries.
    EXPECT_EQ(g.surfaceEdges.size(), 24u);
    EXPECT_EQ(g.planes.size(), 6u);

    // Every edge is walked once forward and once backward.
    std::map<int32_t, int> forward, backward;
    // A positive entry walks its edge from v[0] to v[1] and a negative one walks it backward, so
    // each cube edge shows up once with each sign.
    for (int32_t e : g.surfaceEdges) ++(e > 0 ? forward[e] : backward[-e]);
    for (int32_t e = 1; e <= 12; ++e) {
        EXPECT_EQ(forward[e], 1) << e;
        EXPECT_EQ(backward[e], 1) << e;
    }
    for (const VertexRecord& v : g.vertices)
        for (float c : v.point) EXPECT_TRUE(c == 0.0f || c == 64.0f);

    int32_t next = 0;
    ForEachInnerNode(tree.get(), [&](const BspNode& node) {
        EXPECT_EQ(node.firstSurface, next);
        EXPECT_EQ(node.numSurfaces, 1);
        const Face& face = *node.faces;
        EXPECT_EQ(face.surfaceNum, next);
        const SurfaceRecord& s = g.surfaces[next];
        EXPECT_EQ(s.side, face.planeSide);
        EXPECT_EQ(s.texinfo, 1);
        EXPECT_EQ(s.lightmapOffset, -1);
        EXPECT_EQ(s.lightmapScale, 0);
        EXPECT_EQ(s.planeNum, node.outputPlane);
        // Surfaces are laid out in walk order with four edges each, so surface n starts at entry
        // 4n.
        EXPECT_EQ(s.firstEdge, 4 * next);
        EXPECT_EQ(s.numEdges, 4);
        // The surface's edges run round the face's corners in order.
        for (int i = 0; i < 4; ++i) {
            const int32_t e = g.surfaceEdges[s.firstEdge + i];
            EXPECT_EQ(e, face.edges[i]);
            const EdgeRecord& edge = g.edges[std::abs(e)];
            // A backward edge starts at its second vertex.
            const VertexRecord& start = g.vertices[e > 0 ? edge.v[0] : edge.v[1]];
            for (int a = 0; a < 3; ++a) EXPECT_EQ(start.point[a], face.points[i][a]);
        }
        ++next;
    });
}

TEST_F(OutputSurfacesTest, SurfacesOfEveryTreeFollowTheEarlierOnes) {
    BlockPtr block = MakeBlock(1, CubePlanes(0, 64));
    BlockListPtr brushes = BuildBrushes(block.get());
    for (int round = 0; round < 2; ++round) {
        BspTreePtr tree(BuildBspTree(CsgEntityBlocks(brushes.get(), false), false, 0, brushes.get()));
        BspNode::RemapPlanes(tree.get());
        BspNode::EmitSurfaces(tree.get());
        // The second tree's surfaces start at 6, right after the first cube's six.
        EXPECT_EQ(tree->firstSurface, 6 * round);
    }
    // Each model has its own vertices and edges.
    EXPECT_EQ(gLevel.geometry.vertices.size(), 16u);
    // Two cubes that share nothing have 12 + 12 edges after the single dummy at index 0, so 25.
    EXPECT_EQ(gLevel.geometry.edges.size(), 25u);
    EXPECT_EQ(gLevel.geometry.surfaces.size(), 12u);
}

TEST_F(OutputSurfacesTest, ProgressDotsEveryThreeHundredNodes) {
    // A chain of 400 inner nodes with a leaf on each front side.
    BspTreePtr root(AllocBspNode());
    BspNode* node = root.get();
    const int32_t plane = AxialPlane(0, 0);
    // Each step hangs an empty-contents leaf on the front and continues down the back, so the
    // chain ends in one solid leaf.
    for (int i = 0; i < 400; ++i) {
        node->planeNum = plane;
        node->children[0] = AllocBspNode();
        node->children[0]->contents = -256;
        node->children[1] = AllocBspNode();
        node = node->children[1];
    }
    node->contents = -128;
    // 400 inner nodes plus 401 leaves gives 801 nodes.
    EXPECT_EQ(BspNode::RemapPlanes(root.get()), 801);
    BspNode::EmitSurfaces(root.get());
    // One dot for every 300 nodes handled: 801 nodes produce dots at 300 and 600.
    EXPECT_EQ(capture_.text(), "..");
    // All 400 nodes use the same working plane, so only one output plane is written.
    EXPECT_EQ(gLevel.geometry.planes.size(), 1u);
}

}  // namespace
