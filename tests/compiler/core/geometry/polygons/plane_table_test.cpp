/*
 * Tests the working plane table. CanonicalizePlane puts a plane into its stored form.
 * FindOrAddPlane returns the index of the first stored plane that matches, reports through side
 * whether the given plane faces the same way (0) or the opposite way (1), and appends a new entry
 * when none matches. WorkingPlane and WorkingPlaneCount read the table back; because the first
 * index returned is 0, each test starts from an empty table. Distances within 0.01 and normals
 * whose dot product exceeds 0.99999 count as a match, as MatchTolerances shows.
 */
#include "compiler/core/geometry/polygons/plane_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "compiler/core/run/options.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

using PlaneTableTest = GeometryTest;

// Compares exactly, since canonical forms are the exact flipped values of the input.
void ExpectPlane(const Plane& plane, float x, float y, float z, float dist, int32_t type) {
    EXPECT_EQ(plane.normal[0], x);
    EXPECT_EQ(plane.normal[1], y);
    EXPECT_EQ(plane.normal[2], z);
    EXPECT_EQ(plane.dist, dist);
    EXPECT_EQ(plane.type, type);
}

TEST_F(PlaneTableTest, CanonicalForms) {
    const struct {
        const char* name;
        Plane in;
        Plane out;
    } cases[] = {
        {"axial stays", PlaneOf(0, 1, 0, 5), PlaneOf(0, 1, 0, 5)},
        {"negative axis flips", PlaneOf(-1, 0, 0, -64), PlaneOf(1, 0, 0, 64)},
        {"negative z flips", PlaneOf(0, 0, -1, 8), PlaneOf(0, 0, 1, -8)},
        {"general, x largest", PlaneOf(0.8f, 0.6f, 0, 10), PlaneOf(0.8f, 0.6f, 0, 10)},
        {"general, z largest and negative", PlaneOf(-0.6f, 0, -0.8f, -10), PlaneOf(0.6f, 0, 0.8f, 10)},
        {"general, y largest and negative", PlaneOf(0.6f, -0.8f, 0, 3), PlaneOf(-0.6f, 0.8f, 0, -3)},
        {"tie goes to x", PlaneOf(0.70710677f, -0.70710677f, 0, 1), PlaneOf(0.70710677f, -0.70710677f, 0, 1)},
        {"tie, x negative", PlaneOf(-0.70710677f, 0.70710677f, 0, 1),
         PlaneOf(0.70710677f, -0.70710677f, 0, -1)},
    };
    // An axial plane's type is its axis, 0 to 2. A general plane takes 3, 4 or 5 when x, y or z is
    // its largest component, with x winning a tie. Flipping makes that component positive and
    // negates the distance, e.g. (0.6, -0.8, 0), 3 becomes (-0.6, 0.8, 0), -3.
    const int32_t types[] = {1, 0, 2, 3, 5, 4, 3, 3};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plane plane = c.in;
        // The last argument is the hull number; 0 gives the ordinary flipping rules.
        CanonicalizePlane(&plane, 0);
        ExpectPlane(plane, c.out.normal[0], c.out.normal[1], c.out.normal[2], c.out.dist, types[i++]);
    }
}

TEST_F(PlaneTableTest, CubePlanesAndSides) {
    std::vector<Plane> cube = CubePlanes(0, 64);
    const int32_t expectedNum[] = {0, 1, 2, 3, 4, 5};
    // Faces with a negative outward normal are stored flipped and report side 1. The six faces of
    // the 0..64 cube therefore take six entries, two per axis, at distances 0 and 64.
    const int32_t expectedSide[] = {0, 1, 0, 1, 0, 1};
    for (size_t i = 0; i < cube.size(); ++i) {
        int32_t side = -1;
        EXPECT_EQ(FindOrAddPlane(cube[i], &side, 0), expectedNum[i]);
        EXPECT_EQ(side, expectedSide[i]);
    }
    ASSERT_EQ(WorkingPlaneCount(), 6);
    // The face with outward normal (-1, 0, 0) lies on (1, 0, 0), dist 0, side 1.
    ExpectPlane(WorkingPlane(1), 1, 0, 0, 0, 0);
    // Entry 4 is the top face z = 64, stored as it is with type 2.
    ExpectPlane(WorkingPlane(4), 0, 0, 1, 64, 2);

    // The same planes again, and their opposites, find the same entries.
    for (size_t i = 0; i < cube.size(); ++i) {
        int32_t side = -1;
        EXPECT_EQ(FindOrAddPlane(cube[i], &side, 0), expectedNum[i]);
        Plane opposite = ReversedPlane(cube[i]);
        // The reversed plane finds the same entry and reports the other side.
        EXPECT_EQ(FindOrAddPlane(opposite, &side, 0), expectedNum[i]);
        EXPECT_EQ(side, 1 - expectedSide[i]);
    }
    EXPECT_EQ(WorkingPlaneCount(), 6);
}

TEST_F(PlaneTableTest, NegativeAxesStayOnlyForTheSingleCollisionHull) {
    // With -nh and the hull in setHulls[1], a negative axial plane keeps its sign and gets type
    // -3. For any other hull number it is flipped into a separate entry x = 64 with side 1.
    gOptions.nh = true;
    int32_t side = -1;
    int32_t n = FindOrAddPlane(PlaneOf(-1, 0, 0, -64), &side, gOptions.setHulls[1]);
    EXPECT_EQ(side, 0);
    ExpectPlane(WorkingPlane(n), -1, 0, 0, -64, -3);

    int32_t m = FindOrAddPlane(PlaneOf(-1, 0, 0, -64), &side, 2);
    EXPECT_NE(m, n);
    EXPECT_EQ(side, 1);
    ExpectPlane(WorkingPlane(m), 1, 0, 0, 64, 0);

    // Without -nh the hull-1 box flips it too, and finds that entry.
    gOptions.nh = false;
    // Without -nh that hull follows the ordinary rules and lands on entry m.
    EXPECT_EQ(FindOrAddPlane(PlaneOf(-1, 0, 0, -64), &side, gOptions.setHulls[1]), m);
}

TEST_F(PlaneTableTest, MatchTolerances) {
    int32_t side;
    int32_t base = FindOrAddPlane(PlaneOf(0, 0, 1, 100), &side, 0);
    // 100.009 and 99.991 are 0.009 from 100 and match; 100.011 is 0.011 away and becomes entry 1.
    EXPECT_EQ(FindOrAddPlane(PlaneOf(0, 0, 1, 100.009f), &side, 0), base);
    EXPECT_EQ(FindOrAddPlane(PlaneOf(0, 0, 1, 99.991f), &side, 0), base);
    int32_t further = FindOrAddPlane(PlaneOf(0, 0, 1, 100.011f), &side, 0);
    EXPECT_NE(further, base);

    // A normal a hair away (dot above 0.99999) is the same plane; one a
    // little further is not.
    Plane tilted = PlaneOf(0.003f, 0, 0, 100);
    tilted.normal[2] = std::sqrt(1 - 0.003f * 0.003f);
    // Here the dot product with (0, 0, 1) is sqrt(1 - 0.000009) ≈ 0.9999955, above 0.99999, so it
    // matches base. With 0.005 it is sqrt(1 - 0.000025) ≈ 0.9999875, below the threshold, and
    // entry 2 is made.
    EXPECT_EQ(FindOrAddPlane(tilted, &side, 0), base);
    tilted.normal[0] = 0.005f;
    tilted.normal[2] = std::sqrt(1 - 0.005f * 0.005f);
    EXPECT_EQ(FindOrAddPlane(tilted, &side, 0), 2);
    EXPECT_EQ(WorkingPlaneCount(), 3);
}

TEST_F(PlaneTableTest, TheFirstMatchingEntryWins) {
    int32_t side;
    // 0.015 and 0 are 0.015 apart, and 0 and -0.012 are 0.012 apart, so all three become separate
    // entries.
    EXPECT_EQ(FindOrAddPlane(PlaneOf(1, 0, 0, 0.015f), &side, 0), 0);
    EXPECT_EQ(FindOrAddPlane(PlaneOf(1, 0, 0, 0), &side, 0), 1);
    EXPECT_EQ(FindOrAddPlane(PlaneOf(1, 0, 0, -0.012f), &side, 0), 2);
    // 0.008 is within 0.01 of entries 0 and 1: the earlier one is the answer.
    EXPECT_EQ(FindOrAddPlane(PlaneOf(1, 0, 0, 0.008f), &side, 0), 0);
    // -0.003 is within reach of entries 1 and 2.
    EXPECT_EQ(FindOrAddPlane(PlaneOf(1, 0, 0, -0.003f), &side, 0), 1);
    EXPECT_EQ(WorkingPlaneCount(), 3);
}

TEST_F(PlaneTableTest, BadPlanes) {
    int32_t side;
    // Normals of length 0.5, 1.0001 or NaN are rejected with E701 before anything is stored, as
    // the count of 0 below shows.
    EXPECT_EQ(CriticalMessageOf([&] { FindOrAddPlane(PlaneOf(0.5f, 0, 0, 1), &side, 0); }), " \nE701");
    EXPECT_EQ(CriticalMessageOf([&] { FindOrAddPlane(PlaneOf(0, 0, 1.0001f, 1), &side, 0); }), " \nE701");
    EXPECT_EQ(CriticalMessageOf([&] { FindOrAddPlane(PlaneOf(NAN, 0, 0, 1), &side, 0); }), " \nE701");
    EXPECT_EQ(WorkingPlaneCount(), 0);
    // A distance that is not finite never matches an entry.
    EXPECT_EQ(FindOrAddPlane(PlaneOf(0, 1, 0, INFINITY), &side, 0), 0);
    EXPECT_EQ(FindOrAddPlane(PlaneOf(0, 1, 0, INFINITY), &side, 0), 1);
    // Lookups outside 0 to count - 1 are critical errors that name the index.
    EXPECT_EQ(CriticalMessageOf([] { WorkingPlane(2); }), "Invalid plane number 2");
    EXPECT_EQ(CriticalMessageOf([] { WorkingPlane(-1); }), "Invalid plane number -1");
}

}  // namespace
