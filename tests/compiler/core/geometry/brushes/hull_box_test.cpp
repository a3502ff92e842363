/*
 * Tests the hull boxes. HullBoxOfKind gives a fixed box for kinds 0 to 2, and gOptions.narrow
 * reshapes kind 1 while nh turns it into a point. Any other kind is a critical error.
 * SetupHullBoxes fills the per-hull table from setHulls and scales it by zoomLevel.
 */
#include "compiler/core/geometry/brushes/hull_box.h"

#include <gtest/gtest.h>

#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

using HullBoxTest = GeometryTest;

void ExpectBox(const HullBox& box, float x0, float y0, float z0, float x1, float y1, float z1) {
    EXPECT_EQ(box.mins[0], x0);
    EXPECT_EQ(box.mins[1], y0);
    EXPECT_EQ(box.mins[2], z0);
    EXPECT_EQ(box.maxs[0], x1);
    EXPECT_EQ(box.maxs[1], y1);
    EXPECT_EQ(box.maxs[2], z1);
}

TEST_F(HullBoxTest, BoxesOfTheThreeKinds) {
    ExpectBox(HullBoxOfKind(0), 0, 0, 0, 0, 0, 0);
    ExpectBox(HullBoxOfKind(1), -16, -16, -16, 16, 16, 16);
    ExpectBox(HullBoxOfKind(2), -32, -32, -32, 32, 32, 16);
    // The narrow values give width 40 (so ±20), height 60 (so ±30), and then a downward shift of
    // 4: -30 - 4 = -34 and 30 - 4 = 26.
    gOptions.narrow[0] = 40;
    gOptions.narrow[1] = 60;
    gOptions.narrow[2] = 4;
    ExpectBox(HullBoxOfKind(1), -20, -20, -34, 20, 20, 26);
    // nh wins over the narrow settings and makes kind 1 a point box.
    gOptions.nh = true;
    ExpectBox(HullBoxOfKind(1), 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(CriticalMessageOf([] { HullBoxOfKind(3); }), "Invalid hull box 3");
    EXPECT_EQ(CriticalMessageOf([] { HullBoxOfKind(-1); }), "Invalid hull box -1");
}

TEST_F(HullBoxTest, TheHullsTakeTheBoxesOfTheirKindsGrownByTheZoom) {
    // Hull 1 takes the kind 2 box and hull 2 the kind 1 box. Hull 0 is left unset and stays a
    // point.
    gOptions.setHulls[1] = 2;
    gOptions.setHulls[2] = 1;
    SetupHullBoxes();
    ExpectBox(HullBoxOfHull(0), 0, 0, 0, 0, 0, 0);
    ExpectBox(HullBoxOfHull(1), -32, -32, -32, 32, 32, 16);
    ExpectBox(HullBoxOfHull(2), -16, -16, -16, 16, 16, 16);
    // The blocks are read enlarged by the zoom; so are the boxes.
    gOptions.zoomLevel = 2;
    SetupHullBoxes();
    ExpectBox(HullBoxOfHull(1), -64, -64, -64, 64, 64, 32);
    ExpectBox(HullBoxOfHull(2), -32, -32, -32, 32, 32, 32);
    // Clears the table that SetupHullBoxes filled.
    ClearHullBoxTable();
}

}  // namespace
