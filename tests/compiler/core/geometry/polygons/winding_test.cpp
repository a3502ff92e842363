/*
 * Tests Winding, a polygon of double corners with a capacity of at most 64. BaseWindingForPlane
 * builds a square of half-size gOptions.bound on a plane, Chop keeps the part in front of a plane,
 * and Split and SplitByNode hand back both parts; Copy, FromFace, FromPoints, Bounds, GetPlane and
 * Check are checked alongside. Windings move in and out by unique_ptr, so a test tells whether its
 * input was handed back or replaced by comparing the raw pointer it kept. Overruns stop with
 * critical messages caught by CriticalMessageOf, and a winding made by cutting gets room for its
 * input's corners plus 4.
 */
#include "compiler/core/geometry/polygons/winding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "compiler/core/geometry/polygons/face.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/common/vec_helpers.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

using WindingTest = GeometryTest;

// Corners are held in doubles, the same type the winding stores.
struct P {
    double x, y, z;
};

// Winding(n) already sets numPoints to n, as CapacityAndCheck shows, so only the corners are
// filled in.
std::unique_ptr<Winding> MakeWinding(const std::vector<P>& corners) {
    auto w = std::make_unique<Winding>(static_cast<int>(corners.size()));
    for (size_t i = 0; i < corners.size(); ++i) {
        w->points[i][0] = corners[i].x;
        w->points[i][1] = corners[i].y;
        w->points[i][2] = corners[i].z;
    }
    return w;
}

std::vector<P> Corners(const Winding& w) {
    std::vector<P> out;
    for (int i = 0; i < w.numPoints; ++i) out.push_back({w.points[i][0], w.points[i][1], w.points[i][2]});
    return out;
}

// A failed ASSERT on the count returns from the helper at once, so the loop never reads past a
// shorter winding.
void ExpectCorners(const Winding& w, const std::vector<P>& expected) {
    ASSERT_EQ(w.numPoints, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.points[i][0], expected[i].x) << "corner " << i;
        EXPECT_EQ(w.points[i][1], expected[i].y) << "corner " << i;
        EXPECT_EQ(w.points[i][2], expected[i].z) << "corner " << i;
    }
}

// type is the axis for a positive normal and axis - 3 for a negative one, e.g. -3 for -x, as in
// the plane table.
Plane AxialPlane(int axis, float sign, float dist) {
    Plane plane;
    plane.normal[axis] = sign;
    plane.dist = dist;
    plane.type = sign > 0 ? axis : axis - 3;
    return plane;
}

// The square 0..64 on x and y at z = 0, clockwise seen from above.
std::unique_ptr<Winding> FloorSquare() {
    return MakeWinding({{0, 64, 0}, {64, 64, 0}, {64, 0, 0}, {0, 0, 0}});
}

// A regular polygon of n corners around (0, 0, 0) on z = 0, radius 100.
std::unique_ptr<Winding> RegularPolygon(int n) {
    // Decreasing angles make the corners run clockwise seen from above, like FloorSquare.
    auto w = std::make_unique<Winding>(n);
    for (int i = 0; i < n; ++i) {
        double a = -2 * M_PI * i / n;
        w->points[i][0] = 100 * std::cos(a);
        w->points[i][1] = 100 * std::sin(a);
        w->points[i][2] = 0;
    }
    return w;
}

TEST_F(WindingTest, BaseWindingOfTheFloorHasTheExactCorners) {
    const float up[3] = {0, 0, 1};
    // The default bound puts the corners at ±56000; the winding has room for exactly its 4 corners
    // and a zero flag.
    auto w = BaseWindingForPlane(up, 0);
    ExpectCorners(*w, {{56000, 56000, 0}, {56000, -56000, 0}, {-56000, -56000, 0}, {-56000, 56000, 0}});
    EXPECT_EQ(w->capacity(), 4);
    EXPECT_EQ(w->flag, 0);
}

TEST_F(WindingTest, BaseWindingFollowsTheBoundAndThePlane) {
    // The half-size of the base square comes from gOptions.bound.
    gOptions.bound = 1000;
    const float x[3] = {1, 0, 0};
    auto w = BaseWindingForPlane(x, 64);
    // Major axis x: up is z, right = up x normal = y.
    ExpectCorners(*w, {{64, -1000, 1000}, {64, 1000, 1000}, {64, 1000, -1000}, {64, -1000, -1000}});

    // A general plane: every corner on it, the square 2 x bound on a side, and
    // the corners turn clockwise seen from the front (GetPlane gives it back).
    float n[3] = {0.36f, -0.48f, 0.8f};
    // n has length sqrt(0.1296 + 0.2304 + 0.64) = 1, so this is a unit plane at distance 100.
    auto g = BaseWindingForPlane(n, 100);
    Plane plane;
    for (int i = 0; i < 3; ++i) plane.normal[i] = n[i];
    plane.dist = 100;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(PlaneDistance(plane, g->points[i]), 0.0, 1e-4);
        double edge[3];
        for (int j = 0; j < 3; ++j) edge[j] = g->points[(i + 1) % 4][j] - g->points[i][j];
        // Each edge is 2 x bound = 2000 long.
        EXPECT_NEAR(VecLengthD(edge), 2000.0, 1e-3);
    }
    Plane back;
    // GetPlane works the plane out from the corners, so getting n back shows the corner order
    // faces along the given normal.
    g->GetPlane(&back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back.normal[i], n[i], 1e-6);
    EXPECT_NEAR(back.dist, 100.0f, 1e-3);
}

TEST_F(WindingTest, BaseWindingWithoutAMajorAxisIsE051) {
    const float nan[3] = {NAN, NAN, NAN};
    // Every comparison with NaN fails, so no axis is largest and BaseWindingForPlane stops with
    // E051.
    EXPECT_EQ(CriticalMessageOf([&] { BaseWindingForPlane(nan, 0); }), "E051");
}

// kNone means Chop returned null, kSame that it handed the input back, and kNew that a new winding
// replaced it.
enum class ChopResult { kNone, kSame, kNew };

TEST_F(WindingTest, ChopTable) {
    // The square lies behind x = 64 (its right edge on the plane), in the
    // plane z = 0, or partly behind x = 16.
    const struct {
        const char* name;
        Plane plane;
        bool keepOn;
        ChopResult result;
        int corners;
    } cases[] = {
        {"behind, edge on the plane", AxialPlane(0, 1, 64), false, ChopResult::kNone, 0},
        {"behind, edge on the plane, keepOn", AxialPlane(0, 1, 64), true, ChopResult::kNone, 0},
        {"in the plane, keepOn", AxialPlane(2, 1, 0), true, ChopResult::kSame, 4},
        {"in the plane without keepOn", AxialPlane(2, 1, 0), false, ChopResult::kNone, 0},
        {"in front, edge on the plane", AxialPlane(0, 1, 0), false, ChopResult::kSame, 4},
        {"crossed", AxialPlane(0, 1, 16), false, ChopResult::kNew, 4},
        {"crossed through two corners", PlaneThrough(1, -1, 0, 0, 0, 0), false, ChopResult::kNew, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = FloorSquare();
        Winding* original = in.get();
        // 0.05 is the on-plane epsilon; Chop takes it as an argument, whereas Split reads
        // gOptions.eps.
        auto out = Winding::Chop(std::move(in), c.plane, c.keepOn, 0.05f);
        switch (c.result) {
            case ChopResult::kNone:
                EXPECT_EQ(out, nullptr);
                break;
            case ChopResult::kSame:
                EXPECT_EQ(out.get(), original);
                break;
            case ChopResult::kNew:
                ASSERT_NE(out, nullptr);
                EXPECT_NE(out.get(), original);
                EXPECT_EQ(out->numPoints, c.corners);
                // A cut winding gets room for 4 + 4 = 8 corners.
                EXPECT_EQ(out->capacity(), 8);
                break;
        }
    }
}

TEST_F(WindingTest, ChopKeepsTheFrontAndMakesAxialCornersExact) {
    auto out = Winding::Chop(FloorSquare(), AxialPlane(0, 1, 16), false, 0.05f);
    // The new corners lie at x = 16 exactly.
    ExpectCorners(*out, {{16, 64, 0}, {64, 64, 0}, {64, 0, 0}, {16, 0, 0}});

    // A general plane: the new corners lie on it.
    Plane slope = PlaneThrough(1, 1, 0, 40, 40, 0);
    auto cut = Winding::Chop(FloorSquare(), slope, false, 0.05f);
    ASSERT_NE(cut, nullptr);
    // Only the corner (64, 64) and two new ones are kept, and each must lie on or in front of the
    // plane within 1e-4.
    ASSERT_EQ(cut->numPoints, 3);
    for (const P& p : Corners(*cut)) {
        double q[3] = {p.x, p.y, p.z};
        EXPECT_GE(PlaneDistance(slope, q), -1e-4);
    }
}

TEST_F(WindingTest, ChopCapacityLimits) {
    Plane through = AxialPlane(0, 1, 0);
    // 61 corners crossed by the plane would need room for 65.
    EXPECT_EQ(CriticalMessageOf([&] { Winding::Chop(RegularPolygon(61), through, false, 0.05f); }),
              "Too many intersection points requested !");
    // Wholly in front: returned as it is.
    Plane farBehind = AxialPlane(0, 1, -500);
    auto whole = RegularPolygon(61);
    Winding* original = whole.get();
    // With nothing to cut no new winding is made, so the capacity limit is never reached.
    auto same = Winding::Chop(std::move(whole), farBehind, false, 0.05f);
    EXPECT_EQ(same.get(), original);
    // 60 corners crossed: chopped into a winding of capacity 64.
    auto cut = Winding::Chop(RegularPolygon(60), through, false, 0.05f);
    ASSERT_NE(cut, nullptr);
    // 60 + 4 = 64 fits; the front half of the 60-corner polygon keeps at most 32 corners.
    EXPECT_EQ(cut->capacity(), 64);
    EXPECT_LE(cut->numPoints, 32);
}

TEST_F(WindingTest, ChopOfAZigzagStopsAtItsCapacity) {
    // Ten corners alternately in front of and behind x = 0 would need 5 kept
    // corners and 10 new ones in room for 14: the stage stops before writing
    // past the end.
    std::vector<P> zigzag;
    for (int i = 0; i < 10; ++i) zigzag.push_back({i % 2 ? -10.0 : 10.0, 10.0 * i, 0});
    EXPECT_EQ(
        CriticalMessageOf([&] { Winding::Chop(MakeWinding(zigzag), AxialPlane(0, 1, 0), false, 0.05f); }),
        "E052");
    // Split runs into the same limit and stops with E052 too.
    std::unique_ptr<Winding> front, back;
    EXPECT_EQ(
        CriticalMessageOf([&] { Winding::Split(MakeWinding(zigzag), AxialPlane(0, 1, 0), &front, &back); }),
        "E052");
}

TEST_F(WindingTest, SplitSharesCornersOnThePlane) {
    std::unique_ptr<Winding> front, back;
    // x = 16 divides the square into two quadrilaterals that share the corners (16, 64) and (16,
    // 0) exactly.
    Winding::Split(FloorSquare(), AxialPlane(0, 1, 16), &front, &back);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    ExpectCorners(*front, {{16, 64, 0}, {64, 64, 0}, {64, 0, 0}, {16, 0, 0}});
    ExpectCorners(*back, {{0, 64, 0}, {16, 64, 0}, {16, 0, 0}, {0, 0, 0}});

    // Corners on the plane go to both parts unchanged.
    auto triangle = MakeWinding({{0, 0, 0}, {32, 64, 0}, {64, 0, 0}});
    // The apex (32, 64) lies on the plane and appears in both parts; only (32, 0) is new.
    Winding::Split(std::move(triangle), AxialPlane(0, 1, 32), &front, &back);
    ExpectCorners(*front, {{32, 64, 0}, {64, 0, 0}, {32, 0, 0}});
    ExpectCorners(*back, {{0, 0, 0}, {32, 64, 0}, {32, 0, 0}});
}

TEST_F(WindingTest, SplitOfAWindingOnOneSideHandsItOver) {
    std::unique_ptr<Winding> front, back;
    auto in = FloorSquare();
    Winding* original = in.get();
    // At x = -10 every corner is in front, so the input goes to front unchanged.
    Winding::Split(std::move(in), AxialPlane(0, 1, -10), &front, &back);
    EXPECT_EQ(front.get(), original);
    EXPECT_EQ(back, nullptr);

    in = FloorSquare();
    original = in.get();
    // At x = 64 the right edge is on the plane and the rest is behind, so back gets the input.
    Winding::Split(std::move(in), AxialPlane(0, 1, 64), &front, &back);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(back.get(), original);

    // Lying in the plane counts as behind.
    in = FloorSquare();
    original = in.get();
    Winding::Split(std::move(in), AxialPlane(2, 1, 0), &front, &back);
    EXPECT_EQ(front, nullptr);
    EXPECT_EQ(back.get(), original);
}

TEST_F(WindingTest, SplitUsesTheEpsOption) {
    std::unique_ptr<Winding> front, back;
    // With eps 1 the right edge, 0.5 from the plane, counts as on it. With eps 0.05 that edge is
    // in front and the square is split.
    gOptions.eps = 1.0f;
    // The plane x = 63.5 is within eps of the right edge: nothing in front.
    Winding::Split(FloorSquare(), AxialPlane(0, 1, 63.5f), &front, &back);
    EXPECT_EQ(front, nullptr);
    ASSERT_NE(back, nullptr);
    gOptions.eps = 0.05f;
    Winding::Split(FloorSquare(), AxialPlane(0, 1, 63.5f), &front, &back);
    EXPECT_NE(front, nullptr);
    EXPECT_NE(back, nullptr);
}

TEST_F(WindingTest, SplitByNodePushesNewCornersApart) {
    std::unique_ptr<Winding> front, back;
    // Corners made by the cut move 0.5 away from the plane into their own part: x = 16.5 in front,
    // 15.5 behind.
    Winding::SplitByNode(FloorSquare(), AxialPlane(0, 1, 16), &front, &back, 0.5);
    ExpectCorners(*front, {{16.5, 64, 0}, {64, 64, 0}, {64, 0, 0}, {16.5, 0, 0}});
    ExpectCorners(*back, {{0, 64, 0}, {15.5, 64, 0}, {15.5, 0, 0}, {0, 0, 0}});

    // Corners lying on the plane are not moved.
    auto triangle = MakeWinding({{0, 0, 0}, {32, 64, 0}, {64, 0, 0}});
    // The apex (32, 64) stays shared, while the new corner at (32, 0) becomes 32.5 in front and
    // 31.5 behind.
    Winding::SplitByNode(std::move(triangle), AxialPlane(0, 1, 32), &front, &back, 0.5);
    ExpectCorners(*front, {{32, 64, 0}, {64, 0, 0}, {32.5, 0, 0}});
    ExpectCorners(*back, {{0, 0, 0}, {32, 64, 0}, {31.5, 0, 0}});
}

TEST_F(WindingTest, CapacityAndCheck) {
    // 65 exceeds the limit as soon as the winding is constructed.
    EXPECT_EQ(CriticalMessageOf([] { Winding w(65); }), "Too many intersection points requested !");
    Winding full(64);
    EXPECT_EQ(full.numPoints, 64);
    EXPECT_EQ(full.capacity(), 64);
    EXPECT_EQ(CriticalMessageOf([&] { full.Check(); }), "<none>");

    // Filling from scratch: AddPoint stops at the capacity.
    Winding w(3);
    // Zero corners make Check fail; AddPoint then appends from 0 up to the capacity of 3.
    w.numPoints = 0;
    EXPECT_EQ(CriticalMessageOf([&] { w.Check(); }), "\nInvalid extent!");
    const double p[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) w.AddPoint(p);
    EXPECT_EQ(w.numPoints, 3);
    // A fourth point is refused with E052 and the count stays at 3.
    EXPECT_EQ(CriticalMessageOf([&] { w.AddPoint(p); }), "E052");
    EXPECT_EQ(w.numPoints, 3);

    // A count beyond the array, or no array, is invalid.
    w.numPoints = 4;
    // A count above the capacity of 3 is invalid.
    EXPECT_EQ(CriticalMessageOf([&] { w.Check(); }), "\nInvalid extent!");
    w.numPoints = 3;
    // Free releases the corner array and leaves points null, which Check and the copy constructor
    // both reject.
    w.Free();
    EXPECT_EQ(w.points, nullptr);
    EXPECT_EQ(CriticalMessageOf([&] { w.Check(); }), "\nInvalid extent!");
    EXPECT_EQ(CriticalMessageOf([&] { Winding copy(w); }), "\nInvalid extent!");
}

TEST_F(WindingTest, CopiesAndFaces) {
    auto square = FloorSquare();
    square->flag = 1;
    auto copy = Winding::Copy(*square);
    // The copy has its own corner array, a zero flag whatever the source's flag, and a capacity
    // equal to the source's 4 corners.
    EXPECT_NE(copy->points.get(), square->points.get());
    EXPECT_EQ(copy->flag, 0);
    EXPECT_EQ(copy->capacity(), 4);
    ExpectCorners(*copy, Corners(*square));

    Face face;
    face.numPoints = 3;
    const float corners[3][3] = {{0.25f, 1, 2}, {3, 4, 5}, {6, 7, 8}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) face.points[i][j] = corners[i][j];
    // A face's float corners become doubles unchanged; 0.25 is exact in both types.
    auto fromFace = Winding::FromFace(face);
    ExpectCorners(*fromFace, {{0.25, 1, 2}, {3, 4, 5}, {6, 7, 8}});

    // 65 corners from a flat float array exceed the limit.
    std::vector<float> many(65 * 3, 0.0f);
    EXPECT_EQ(
        CriticalMessageOf([&] { Winding::FromPoints(reinterpret_cast<const float(*)[3]>(many.data()), 65); }),
        "Too many intersection points requested !");
}

TEST_F(WindingTest, BoundsAndPlane) {
    auto w = MakeWinding({{0, 64, 8}, {64.5, 64, 8}, {64.5, -3, 8}});
    float mins[3], maxs[3];
    // Bounds takes the per-axis minimum and maximum over the corners.
    w->Bounds(mins, maxs);
    EXPECT_EQ(mins[0], 0.0f);
    EXPECT_EQ(mins[1], -3.0f);
    EXPECT_EQ(maxs[0], 64.5f);
    EXPECT_EQ(maxs[2], 8.0f);

    Plane plane;
    plane.type = 77;
    // The corners lie at z = 8, so the plane is z = 8 with normal (0, 0, 1); GetPlane leaves type
    // as the caller set it, here 77.
    w->GetPlane(&plane);
    EXPECT_EQ(plane.normal[2], 1.0f);
    EXPECT_EQ(plane.dist, 8.0f);
    EXPECT_EQ(plane.type, 77);

    auto line = MakeWinding({{0, 0, 0}, {1, 0, 0}});
    // Two corners define no plane.
    EXPECT_EQ(CriticalMessageOf([&] { line->GetPlane(&plane); }), "\nInvalid extent!");

    Winding empty(0);
    // With no corners, Bounds returns its starting values: 9999999 for mins and -9999999 for maxs.
    empty.Bounds(mins, maxs);
    EXPECT_EQ(mins[0], 9999999.0f);
    EXPECT_EQ(maxs[2], -9999999.0f);
}

}  // namespace
