// A level compiled enlarged is scaled back to its true size.
#include "compiler/core/visibility/unzoom_level.h"

#include <gtest/gtest.h>

#include "compiler/core/geometry/output/bsp_output.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"

namespace {

// The options and the level image are both globals. They are reset before and after each test so
// that a set zoom or a pushed record does not carry into another test.
class UnzoomLevelTest : public ::testing::Test {
protected:
    UnzoomLevelTest() {
        ResetOptions();
        gLevel.Reset();
    }
    ~UnzoomLevelTest() override {
        ResetOptions();
        gLevel.Reset();
    }
};

TEST_F(UnzoomLevelTest, ZoomTwoHalvesTheGeometry) {
    // A zoom of 2 means the level was compiled at twice its size, so every position and distance
    // is expected to be halved.
    gOptions.zoomLevel = 2.0f;
    GeometryComponent& geometry = gLevel.geometry;
    geometry.vertices.push_back(VertexRecord{{128.0f, 64.0f, 32.0f}});
    Plane plane;
    plane.normal[0] = 0.6f;
    plane.normal[1] = 0.8f;
    plane.dist = 256.0f;
    // Only the distance scales. The normal and the type, like the region's counts and offsets
    // below, must come through unchanged.
    plane.type = kPlaneAnyY;
    geometry.planes.push_back(plane);

    RegionRecord region;
    region.contents = -256;
    region.visOffset = 7;
    // -33 halves to -16.5 and is expected as -16, so integer box values truncate toward zero.
    region.mins[0] = -33;
    region.maxs[0] = 1000;
    region.maxs[2] = 3;
    region.firstMarkSurface = 5;
    region.numMarkSurfaces = 2;
    gLevel.bsp.regions.push_back(region);
    NodeRecord node;
    node.planeNum = 4;
    node.mins[2] = -100;
    node.maxs[2] = 101;
    // Child indices are references rather than coordinates and are expected unchanged.
    node.children[0] = -2;
    gLevel.bsp.nodes.push_back(node);

    LevelRecord& level = geometry.level;
    level.mins[0] = -200.0f;
    level.maxs[2] = 300.0f;
    level.origin[1] = 10.0f;
    // 73 halves to 36.5 and is expected as 36, the same truncation.
    level.hullMins[1][0] = -33;
    level.hullMaxs[1][2] = 73;
    level.hullMaxs[2][1] = 64;
    // Head node indices and the region count are expected unchanged, like the node's children.
    level.headNode[1] = 9;
    level.numRegions = 1;

    UnzoomLevel();

    EXPECT_EQ(geometry.vertices[0], (VertexRecord{{64.0f, 32.0f, 16.0f}}));
    EXPECT_EQ(geometry.planes[0].dist, 128.0f);
    EXPECT_EQ(geometry.planes[0].normal[0], 0.6f) << "normals stay";
    EXPECT_EQ(geometry.planes[0].type, kPlaneAnyY);

    const RegionRecord& r = gLevel.bsp.regions[0];
    EXPECT_EQ(r.mins[0], -16) << "truncated toward zero";
    EXPECT_EQ(r.maxs[0], 500);
    EXPECT_EQ(r.maxs[2], 1);
    EXPECT_EQ(r.contents, -256);
    EXPECT_EQ(r.visOffset, 7);
    EXPECT_EQ(r.firstMarkSurface, 5);
    EXPECT_EQ(r.numMarkSurfaces, 2);
    const NodeRecord& n = gLevel.bsp.nodes[0];
    EXPECT_EQ(n.mins[2], -50);
    EXPECT_EQ(n.maxs[2], 50);
    EXPECT_EQ(n.planeNum, 4);
    EXPECT_EQ(n.children[0], -2);

    EXPECT_EQ(level.mins[0], -100.0f);
    EXPECT_EQ(level.maxs[2], 150.0f);
    EXPECT_EQ(level.origin[1], 5.0f);
    EXPECT_EQ(level.hullMins[1][0], -16);
    EXPECT_EQ(level.hullMaxs[1][2], 36);
    EXPECT_EQ(level.hullMaxs[2][1], 32);
    EXPECT_EQ(level.headNode[1], 9);
    EXPECT_EQ(level.numRegions, 1);
}

// Per the comment below, a stored 29050 stands for 80480 units. Halving it must give 29010, the
// packed form of 40240, not half the stored number. The cases show that 29000 and 1000 simply
// halve and that -3 truncates to -1. 20000 doubled is 40000 units, which is expected as 29010, the
// same as 40240.
TEST_F(UnzoomLevelTest, PackedBoxValuesShrinkToThePackedFormOfTheTrueSize) {
    // 80480 units pack to 29050; at half the size, 40240 units pack to 29010.
    ASSERT_EQ(PackCoordinate(80480.0f), 29050);
    // These checks establish the premise of the cases, so a change in packing fails here before
    // the scale checks run.
    ASSERT_EQ(PackCoordinate(40240.0f), 29010);
    struct Case {
        int16_t stored;
        float f;
        int16_t expected;
    };
    for (const Case& c : {Case{29050, 0.5f, 29010}, Case{-29050, 0.5f, -29010}, Case{29000, 0.5f, 14500},
                          Case{1000, 0.5f, 500}, Case{-3, 0.5f, -1}, Case{0, 0.25f, 0},
                          Case{29010, 1.0f, 29010}, Case{20000, 2.0f, 29010}}) {
        EXPECT_EQ(ScalePackedCoordinate(c.stored, c.f), c.expected) << c.stored << " x " << c.f;
    }
}

TEST_F(UnzoomLevelTest, WildHullBoxValuesStayWithinRange) {
    // A zoom below 1 scales the level up, here by doubling. ±2e9 doubled exceeds 32 bits and is
    // expected to clamp to the int32 limits.
    gOptions.zoomLevel = 0.5f;  // scales up
    gLevel.geometry.level.hullMins[1][0] = -2000000000;
    gLevel.geometry.level.hullMaxs[1][0] = 2000000000;
    UnzoomLevel();
    EXPECT_EQ(gLevel.geometry.level.hullMins[1][0], INT32_MIN);
    EXPECT_EQ(gLevel.geometry.level.hullMaxs[1][0], INT32_MAX);
}

}  // namespace
