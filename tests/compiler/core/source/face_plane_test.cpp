/*
 * Tests how a face plane is built from three points. The normal's direction comes from the order
 * of the points. A normal within a millionth of an axis is made exact, and a distance within 0.01
 * of an integer becomes that integer. High precision puts distances on half steps. Points in a
 * line, or too close together, give no plane and leave the output unchanged. Also tests the
 * half-away-from-zero rounding helper.
 */
#include "compiler/core/source/face_plane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Halves move away from zero (10.5 to 11, -10.5 to -11); other values go to the nearest integer
// (2.49 to 2, -7.51 to -8).
TEST(FacePlaneTest, RoundsHalvesAwayFromZero) {
    struct Case {
        double value, rounded;
    };
    const Case cases[] = {{10.5, 11},  {-10.5, -11}, {0.5, 1}, {-0.5, -1}, {2.49, 2},
                          {-2.49, -2}, {0.0, 0},     {7.0, 7}, {-7.51, -8}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfAwayFromZero(c.value), c.rounded) << c.value;
}

struct PlaneCase {
    const char* name;
    double points[3][3];
    bool highPrecision;
    float normal[3];
    float dist;
    int32_t type;
};

TEST(FacePlaneTest, PlanesFromThreePoints) {
    // r = sqrt(0.5), about 0.7071, is the x and z component of a normal halfway between those
    // axes. The slope's distance is then 64 * r, about 45.25.
    const float r = static_cast<float>(std::sqrt(0.5));
    const PlaneCase cases[] = {
        // The editor's three points of z = 64: clockwise seen from above.
        {"floor up", {{0, 0, 64}, {0, 500, 64}, {500, 0, 64}}, false, {0, 0, 1}, 64, kPlaneZ},
        // The same points the other way round face down.
        {"floor down", {{500, 0, 64}, {0, 500, 64}, {0, 0, 64}}, false, {0, 0, -1}, -64, kPlaneNegZ},
        {"wall -x", {{0, 0, 64}, {0, 0, 0}, {0, 64, 0}}, false, {-1, 0, 0}, 0, kPlaneNegX},
        {"slope",
         {{64, 0, 0}, {0, 0, 64}, {0, 64, 64}},
         false,
         {r, 0, r},
         static_cast<float>(64 * std::sqrt(0.5)),
         kPlaneAnyX},
        // A normal a millionth off the axis is made axial; a distance within
        // 0.01 of an integer becomes that integer.
        {"nearly axial", {{64, 0, 64.004}, {0, 0, 64.004}, {0, 64, 64.004}}, false, {0, 0, 1}, 64, kPlaneZ},
        {"distance kept", {{64, 0, 64.02}, {0, 0, 64.02}, {0, 64, 64.02}}, false, {0, 0, 1}, 64.02f, kPlaneZ},
        // High precision puts the distance on the nearest multiple of 0.5.
        {"half step", {{64, 0, 10.3}, {0, 0, 10.3}, {0, 64, 10.3}}, true, {0, 0, 1}, 10.5f, kPlaneZ},
        {"half step kept", {{64, 0, 10.5}, {0, 0, 10.5}, {0, 64, 10.5}}, true, {0, 0, 1}, 10.5f, kPlaneZ},
        {"low precision keeps fractions",
         {{64, 0, 10.3}, {0, 0, 10.3}, {0, 64, 10.3}},
         false,
         {0, 0, 1},
         10.3f,
         kPlaneZ},
    };
    for (const PlaneCase& c : cases) {
        Plane plane;
        // ASSERT stops the loop at the first case that gives no plane; the case name says which
        // one.
        ASSERT_TRUE(PlaneFromThreePoints(c.points, c.highPrecision, &plane)) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(plane.normal[i], c.normal[i], 1e-6) << c.name;
        // Distances are compared within 1e-4 and normals within 1e-6, to allow for float rounding.
        EXPECT_NEAR(plane.dist, c.dist, 1e-4) << c.name;
        EXPECT_EQ(plane.type, c.type) << c.name;
    }
}

TEST(FacePlaneTest, AxialNormalsAndIntegerDistancesAreExact) {
    // The points are a millionth off, yet exact equality is expected, so the snapping must give
    // exact values.
    const double points[3][3] = {{64.000001, 0, 64}, {0, 0, 64}, {0, 64, 64.000002}};
    Plane plane;
    ASSERT_TRUE(PlaneFromThreePoints(points, false, &plane));
    EXPECT_EQ(plane.normal[0], 0.0f);
    EXPECT_EQ(plane.normal[1], 0.0f);
    EXPECT_EQ(plane.normal[2], 1.0f);
    EXPECT_EQ(plane.dist, 64.0f);
}

TEST(FacePlaneTest, PointsInALineOrTooCloseGiveNoPlane) {
    // The cases: two equal points, three points on one line, and a triangle so small that its
    // cross product is only 0.0001.
    const double cases[][3][3] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{0, 0, 0}, {32, 32, 32}, {64, 64, 64}},
        {{0, 0, 0}, {0.01, 0, 0}, {0, 0.01, 0}},  // cross product 0.0001
    };
    for (const auto& points : cases) {
        Plane plane;
        // The distance is set to 7 first, to show that a failed call leaves the plane as it was.
        plane.dist = 7.0f;
        EXPECT_FALSE(PlaneFromThreePoints(points, false, &plane));
        EXPECT_EQ(plane.dist, 7.0f);  // untouched
    }
    // Just above the limit a plane is made.
    const double small[3][3] = {{0, 0, 0}, {0.05, 0, 0}, {0, 0.05, 0}};
    Plane plane;
    // Here the cross product is 0.05 * 0.05 = 0.0025, while 0.0001 was refused, so the limit lies
    // between the two.
    EXPECT_TRUE(PlaneFromThreePoints(small, false, &plane));
}

}  // namespace
