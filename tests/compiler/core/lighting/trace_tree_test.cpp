// The light trace tree on trees built by hand: line and point tests, the
// epsilon rules, -solidsky, detail blockers, deep trees and broken trees.
#include "compiler/core/lighting/trace_tree.h"

#include <gtest/gtest.h>

#include "compiler/core/run/options.h"
#include "tests/compiler/core/lighting_test_support.h"

namespace {

using lighting_test::LightingTest;

constexpr int32_t kEmpty = -256;

// Space split by x = 0 (node 0; behind it solid) and z = 0 (node 1; below it
// solid): the empty quarter is x > 0, z > 0.
class TraceTreeTest : public LightingTest {
protected:
    TraceTreeTest() : x0(AddPlane(1, 0, 0, 0)), z0(AddPlane(0, 0, 1, 0)) {}

    void BuildQuarter(int32_t emptyContents = kEmpty, const std::vector<int32_t>& marks = {},
                      int32_t node0Surfaces = 0) {
        const int32_t empty = AddRegion(emptyContents, marks);
        AddNode(x0, 1, -1, 0, node0Surfaces);
        AddNode(z0, empty, -1);
        BuildTraceTree();
    }

    const int32_t x0;
    const int32_t z0;
};

TEST_F(TraceTreeTest, NodesCopyTheirPlanesInPreOrder) {
    BuildQuarter();
    const std::vector<TraceNode>& nodes = TraceNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].type, 0);
    EXPECT_EQ(nodes[0].child[0], 1);
    EXPECT_EQ(nodes[0].child[1], -128);
    EXPECT_EQ(nodes[1].type, 2);
    EXPECT_EQ(nodes[1].child[0], kEmpty);
    EXPECT_EQ(nodes[1].source, 1);
    FreeTraceTree();
    EXPECT_TRUE(TraceNodes().empty());
}

TEST_F(TraceTreeTest, LinesThroughEmptySpaceAreClearAndLinesIntoSolidStopWhereTheyEnterIt) {
    BuildQuarter();
    struct Case {
        float from[3], to[3];
        bool clear;
        float hit[3];
    };
    const Case cases[] = {
        {{10, 0, 10}, {20, 5, 20}, true, {}},
        {{10, 0, 10}, {-10, 0, 10}, false, {0, 0, 10}},
        {{10, 0, 10}, {10, 0, -30}, false, {10, 0, 0}},
        {{-10, 0, 10}, {10, 0, 10}, false, {-10, 0, 10}},  // starts in solid
        // Within eps of the plane counts as in front of it.
        {{-0.04f, 0, 10}, {-0.04f, 0, 20}, true, {}},
        {{10, 0, 10}, {10, 0, 10}, true, {}},
    };
    for (const Case& c : cases) {
        float hit[3] = {99, 99, 99};
        EXPECT_EQ(TestLine(c.from, c.to, hit), c.clear) << c.to[0] << " " << c.to[2];
        if (!c.clear) {
            for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(hit[axis], c.hit[axis], 1e-4f) << axis;
        }
    }
}

TEST_F(TraceTreeTest, TraceLightGivesTheDistanceOrMinusOne) {
    BuildQuarter();
    const float a[3] = {10, 0, 10};
    const float b[3] = {13, 4, 10};
    EXPECT_FLOAT_EQ(TraceLight(a, b), 5.0f);
    EXPECT_FLOAT_EQ(TraceLight(a, a), 0.0f) << "a point to itself";
    const float behind[3] = {-10, 0, 10};
    EXPECT_EQ(TraceLight(a, behind), -1.0f);

    // Blocked, but where the line enters solid lies within 0.001 of its end.
    gOptions.eps = 0.0001f;
    const float justBelow[3] = {10, 0, -0.0008f};
    float hit[3];
    EXPECT_FALSE(TestLine(a, justBelow, hit));
    EXPECT_NEAR(TraceLight(a, justBelow), 10.0008f, 1e-3f);
}

TEST_F(TraceTreeTest, PointsOnASplitPlaneLieInFrontOfIt) {
    BuildQuarter();
    struct Case {
        float p[3];
        bool solid;
    };
    const Case cases[] = {
        {{5, 0, 5}, false}, {{0, 0, 5}, false}, {{-0.04f, 0, 5}, false},
        {{-1, 0, 5}, true}, {{5, 0, -1}, true}, {{5, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PointInSolid(c.p), c.solid) << c.p[0] << " " << c.p[2];
}

TEST_F(TraceTreeTest, SolidSkyLetsLightIntoTheSolidBehindASkySurface) {
    // Node 0 carries a sky surface (texinfo flag 4) among its surfaces.
    const int16_t sky = AddTexinfo(0x4 | 0x1);
    AddSurface({{0, -8, 0}, {0, 8, 0}, {0, 8, 16}, {0, -8, 16}}, x0, sky);
    const float from[3] = {10, 0, 10};
    const float to[3] = {-10, 0, 10};
    const float below[3] = {10, 0, -10};

    BuildQuarter(kEmpty, {}, 1);
    EXPECT_EQ(TraceLight(from, to), -1.0f) << "without -solidsky the sky is solid";

    gOptions.solidSky = true;
    BuildTraceTree();
    EXPECT_EQ(TraceNodes()[0].child[1], -127);
    EXPECT_EQ(TraceNodes()[1].child[1], -128) << "node 1 carries no sky surface";
    EXPECT_FLOAT_EQ(TraceLight(from, to), 20.0f);
    EXPECT_EQ(TraceLight(from, below), -1.0f);
}

TEST_F(TraceTreeTest, DetailSurfacesInARegionBlockLight) {
    // A detail square across x = 50 inside the empty quarter, and an ordinary
    // surface there that does not block.
    const int16_t detail = AddTexinfo(kTexinfoDetail);
    const int16_t plain = AddTexinfo(0);
    const int32_t x50 = AddPlane(1, 0, 0, 50);
    const int32_t x70 = AddPlane(1, 0, 0, 70);
    const int32_t square = AddSurface({{50, -10, 0}, {50, 10, 0}, {50, 10, 20}, {50, -10, 20}}, x50, detail);
    const int32_t other = AddSurface({{70, -10, 0}, {70, 10, 0}, {70, 10, 20}, {70, -10, 20}}, x70, plain);
    BuildQuarter(kEmpty | kTexinfoDetail, {other, square});
    EXPECT_TRUE(HasBlockerRegions());
    EXPECT_EQ(LightBlockerList(), (std::vector<int32_t>{square}));
    EXPECT_EQ(TraceNodes()[1].blockerFirst[0], 0);
    EXPECT_EQ(TraceNodes()[1].blockerEnd[0], 1);

    const float from[3] = {10, 0, 10};
    const float to[3] = {90, 0, 10};
    float hit[3];
    EXPECT_TRUE(TestLine(from, to, hit)) << "the solid-only test does not see detail";
    EXPECT_FALSE(TestLineWithBlockers(from, to, hit));
    EXPECT_FLOAT_EQ(hit[0], 50.0f);
    EXPECT_EQ(TraceLight(from, to), -1.0f);
    EXPECT_FLOAT_EQ(TraceLight(from, to, true), 80.0f);

    // Passing beside the square is clear.
    const float beside[3] = {90, 30, 10};
    EXPECT_TRUE(TestLineWithBlockers(from, beside, hit));

    // Touching the square only at the start still blocks; the crossing is
    // reported after the scan.
    const float start[3] = {49.9995f, 0, 10};
    EXPECT_FALSE(TestLineWithBlockers(start, to, hit));
    EXPECT_NEAR(hit[0], 50.0f, 1e-3f);
    EXPECT_EQ(TraceLight(start, to), -1.0f);
    // At the end it blocks too, but the light counts as arriving.
    const float end[3] = {50.0005f, 0, 10};
    EXPECT_FALSE(TestLineWithBlockers(from, end, hit));
    EXPECT_NEAR(TraceLight(from, end), 40.0005f, 1e-3f);

    FreeTraceTree();
    EXPECT_TRUE(LightBlockerList().empty());
    EXPECT_TRUE(HasBlockerRegions()) << "stays set for the run";
}

TEST_F(TraceTreeTest, LinesCrossMoreNestedSplitsThanAFixedStackHeld) {
    // Node k splits at x = -k; its back side is node k + 1, its front side
    // empty. A line along x splits at every one of them.
    const int32_t empty = AddRegion(kEmpty);
    const int depth = 300;
    for (int k = 0; k < depth; ++k) {
        const int32_t plane = AddPlane(1, 0, 0, static_cast<float>(-k));
        AddNode(plane, empty, k + 1 < depth ? k + 1 : empty);
    }
    BuildTraceTree();
    ASSERT_EQ(TraceNodes().size(), static_cast<size_t>(depth));
    const float from[3] = {-1000, 0, 0};
    const float to[3] = {1000, 0, 0};
    EXPECT_FLOAT_EQ(TraceLight(from, to), 2000.0f);

    gLevel.bsp.nodes.back().children[1] = -1;  // solid beyond the last split
    BuildTraceTree();
    float hit[3];
    EXPECT_FALSE(TestLine(from, to, hit));
    EXPECT_FLOAT_EQ(hit[0], -1000.0f);
    EXPECT_FALSE(TestLine(to, from, hit));
    EXPECT_NEAR(hit[0], static_cast<float>(-(depth - 1)), 1e-3f);
}

TEST_F(TraceTreeTest, BrokenTreesStopTheStage) {
    const char* kMessage = "Invalid node structure ! Misplaced detail brush ?";
    const int32_t plane = AddPlane(1, 0, 0, 0);
    struct Case {
        const char* what;
        NodeRecord node;
    };
    NodeRecord childOutside;
    childOutside.planeNum = plane;
    childOutside.children[0] = 5;
    childOutside.children[1] = -1;
    NodeRecord planeOutside = childOutside;
    planeOutside.planeNum = 9;
    planeOutside.children[0] = -1;
    NodeRecord regionOutside = planeOutside;
    regionOutside.planeNum = plane;
    regionOutside.children[0] = -40;
    NodeRecord cycle = regionOutside;
    cycle.children[0] = 0;
    const Case cases[] = {
        {"child", childOutside}, {"plane", planeOutside}, {"region", regionOutside}, {"cycle", cycle}};
    for (const Case& c : cases) {
        gLevel.bsp.nodes = {c.node};
        EXPECT_EQ(CriticalMessageOf([] { BuildTraceTree(); }), kMessage) << c.what;
    }

    // Contents words that are not negative would be taken for node numbers:
    // the root (on every walk's path), another node, or none at all.
    for (int32_t contents : {0, 1, 2, 0x7fffffff}) {
        SCOPED_TRACE(contents);
        gLevel.bsp.regions[0].contents = contents;
        gLevel.bsp.nodes = {NodeRecord{}, NodeRecord{}};
        for (NodeRecord& node : gLevel.bsp.nodes) {
            node.planeNum = plane;
            node.children[1] = -1;
        }
        gLevel.bsp.nodes[0].children[0] = 1;
        gLevel.bsp.nodes[1].children[0] = -1;
        EXPECT_EQ(CriticalMessageOf([] { BuildTraceTree(); }), kMessage);
    }
    gLevel.bsp.regions[0].contents = -128;

    // A detail region whose mark surfaces lie outside the list.
    RegionRecord detail;
    detail.contents = kEmpty | kTexinfoDetail;
    detail.firstMarkSurface = 3;
    detail.numMarkSurfaces = 2;
    gLevel.bsp.regions.push_back(detail);
    gLevel.bsp.nodes = {NodeRecord{}};
    gLevel.bsp.nodes[0].planeNum = plane;
    gLevel.bsp.nodes[0].children[0] = -2;
    gLevel.bsp.nodes[0].children[1] = -1;
    EXPECT_EQ(CriticalMessageOf([] { BuildTraceTree(); }), kMessage);
}

TEST_F(TraceTreeTest, AnEmptyTreeBlocksNothing) {
    BuildTraceTree();
    const float a[3] = {0, 0, 0};
    const float b[3] = {3, 4, 0};
    EXPECT_FLOAT_EQ(TraceLight(a, b), 5.0f);
    EXPECT_FALSE(PointInSolid(a));
}

}  // namespace
