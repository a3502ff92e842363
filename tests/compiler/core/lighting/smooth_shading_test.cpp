// Surface polygons, their smooth neighbours, the polygon cache and the
// interpolated normals of smooth-shaded surfaces, on surfaces built by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compiler/core/lighting/face_polygon.h"
#include "compiler/core/run/options.h"
#include "compiler/core/lighting/phong.h"
#include "compiler/core/lighting/polygon_cache.h"
#include "compiler/core/common/vec_helpers.h"
#include "tests/compiler/core/lighting_test_support.h"

namespace {

using lighting_test::Corner;
using lighting_test::LightingTest;

// Single-precision pi, used only to turn the slope angles in degrees into radians.
constexpr float kPi = 3.14159265358979f;

// Takes the corner by value and normalises that copy in place with VecNormalize, so the argument
// the caller passed is left as it was.
Corner Normalized(Corner v) {
    VecNormalize(v.data());
    return v;
}

// A row of three smooth quads along x, each 64 wide in y: A flat on z = 0
// from x = 0 to 64, B rising 30 degrees beyond it, C rising 60 degrees beyond
// B.
class SmoothRowTest : public LightingTest {
protected:
    // With 30 and 60 degrees, bx = 64 + 64·cos30 ≈ 119.43 and bz = 32, then cx ≈ 151.43 and cz ≈
    // 87.43. A slope rising along x at angle θ has the normal (−sinθ, 0, cosθ), which is
    // perpendicular to its direction (cosθ, 0, sinθ).
    SmoothRowTest() {
        smooth = AddTexinfo(kTexinfoSmooth);
        const float slopeB = 30.0f * kPi / 180.0f;
        const float slopeC = 60.0f * kPi / 180.0f;
        const float bx = 64.0f + 64.0f * std::cos(slopeB), bz = 64.0f * std::sin(slopeB);
        const float cx = bx + 64.0f * std::cos(slopeC), cz = bz + 64.0f * std::sin(slopeC);
        normalA = {0, 0, 1};
        normalB = {-std::sin(slopeB), 0, std::cos(slopeB)};
        normalC = {-std::sin(slopeC), 0, std::cos(slopeC)};
        // Neighbouring quads reuse the exact same coordinates on their shared edges (A and B at x
        // = 64, B and C at bx, bz), so those edges coincide in the level image.
        a = AddSurface({{0, 0, 0}, {0, 64, 0}, {64, 64, 0}, {64, 0, 0}}, AddPlane(0, 0, 1, 0), smooth);
        b = AddSurface({{64, 0, 0}, {64, 64, 0}, {bx, 64, bz}, {bx, 0, bz}},
                       PlaneThrough(normalB, {64, 0, 0}), smooth);
        c = AddSurface({{bx, 0, bz}, {bx, 64, bz}, {cx, 64, cz}, {cx, 0, cz}},
                       PlaneThrough(normalC, {bx, 0, bz}), smooth);
    }

    // Sets dist to n·p so the plane n·x = dist passes through p; for B through (64, 0, 0) that
    // gives −sin30·64 = −32.
    static int32_t PlaneThrough(const Corner& n, const Corner& p) {
        return AddPlane(n[0], n[1], n[2], n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
    }

    int16_t smooth = 0;
    Corner normalA, normalB, normalC;
    int32_t a = 0, b = 0, c = 0;
};

// B has four edges: one at x = 64 shared with A, one at bx shared with C, and two open sides along
// y = 0 and y = 64, which give −1. Edge indices outside 0..3 also give −1.
TEST_F(SmoothRowTest, EachEdgeKnowsTheSmoothSurfaceAcrossIt) {
    FacePolygon& polygon = AcquirePolygon(b);
    ASSERT_EQ(polygon.vertices.size(), 4u);
    int acrossA = 0, acrossC = 0, open = 0;
    for (int32_t e = 0; e < 4; ++e) {
        const Corner& from = polygon.vertices[static_cast<size_t>(e)];
        const Corner& to = polygon.vertices[static_cast<size_t>((e + 1) % 4)];
        const int32_t across = polygon.EdgeNeighbour(e);
        if (across == a) {
            ++acrossA;
            EXPECT_FLOAT_EQ(from[0], 64.0f);
            EXPECT_FLOAT_EQ(to[0], 64.0f);
        } else if (across == c) {
            ++acrossC;
        } else {
            EXPECT_EQ(across, -1);
            ++open;
        }
        // Every corner lists the surfaces that touch it.
        const std::vector<int32_t>& list = polygon.neighbours[static_cast<size_t>(e)];
        // A corner at x = 64 lies on A's side, so past its first entry its list must not name C;
        // the corners at bx must not name A.
        const bool onA = from[0] == 64.0f;
        EXPECT_EQ(std::count(list.begin() + 1, list.end(), onA ? c : a), 0) << e;
    }
    EXPECT_EQ(acrossA, 1);
    EXPECT_EQ(acrossC, 1);
    EXPECT_EQ(open, 2);
    EXPECT_EQ(polygon.EdgeNeighbour(4), -1);
    EXPECT_EQ(polygon.EdgeNeighbour(-1), -1);

    // Corner normals: the plane normal plus the neighbours' normals.
    polygon.ComputeVertexNormals();
    // The expected corner normal at x = 64 is normalize(A + B) = normalize(−0.5, 0, 1.866) ≈
    // (−0.259, 0, 0.966), which is tilted 15 degrees, halfway between the two planes.
    const Corner towardsA = Normalized({normalA[0] + normalB[0], 0, normalA[2] + normalB[2]});
    for (size_t k = 0; k < 4; ++k) {
        // Only the two corners on the A edge are checked here; the other corners blend with C
        // instead.
        if (polygon.vertices[k][0] != 64.0f) continue;
        EXPECT_NEAR(polygon.vertexNormals[k][0], towardsA[0], 1e-5f);
        EXPECT_NEAR(polygon.vertexNormals[k][2], towardsA[2], 1e-5f);
    }
    ReleasePolygon(b);
}

TEST_F(SmoothRowTest, APointJustBeyondAnEdgeIsCarriedIntoTheNextFaceAndBlended) {
    // The point lies outside A, so the lookup has to carry it over the shared edge into B.
    const float p[3] = {70, 32, 0};  // in A's plane, 6 units beyond its edge
    float normal[3], q[3];
    PhongNormal(a, p, normal, q);

    // Turned about the shared edge onto B, 6 units up its slope.
    const float slope = 30.0f * kPi / 180.0f;
    // Rotated about x = 64 onto B, the 6-unit offset becomes x ≈ 64 + 5.196 = 69.196 and z =
    // 6·sin30 = 3, while y stays unchanged.
    EXPECT_NEAR(q[0], 64.0f + 6.0f * std::cos(slope), 1e-3f);
    EXPECT_NEAR(q[1], 32.0f, 1e-3f);
    EXPECT_NEAR(q[2], 6.0f * std::sin(slope), 1e-3f);

    // B's normal field runs from the A-B corners' normal to the B-C corners'
    // normal across its 64 units of slope.
    const Corner nAB = Normalized({normalA[0] + normalB[0], 0, normalA[2] + normalB[2]});
    // normalize(B + C) = normalize(−1.366, 0, 1.366) is the 45-degree normal (−0.707, 0, 0.707).
    const Corner nBC = Normalized({normalB[0] + normalC[0], 0, normalB[2] + normalC[2]});
    // The fraction of the way across B is f = 6/64 = 0.09375. The two corner normals are blended
    // linearly by f and then renormalised.
    const float f = 6.0f / 64.0f;
    const Corner expected = Normalized({nBC[0] * f + nAB[0] * (1 - f), 0, nBC[2] * f + nAB[2] * (1 - f)});
    EXPECT_NEAR(normal[0], expected[0], 1e-3f);
    EXPECT_NEAR(normal[1], 0.0f, 1e-3f);
    EXPECT_NEAR(normal[2], expected[2], 1e-3f);
}

TEST_F(SmoothRowTest, APointAtThePivotCornerTakesThePlaneNormal) {
    FacePolygon& polygon = AcquirePolygon(b);
    const Corner pivot = polygon.vertices[0];
    // Only the coordinates are copied out before the release, because a released polygon may be
    // rebuilt in place.
    ReleasePolygon(b);
    const float p[3] = {pivot[0], pivot[1], pivot[2]};
    float normal[3], q[3];
    PhongInterpolate(b, p, normal, q, 0, 1);
    EXPECT_NEAR(normal[0], normalB[0], 1e-6f);
    EXPECT_NEAR(normal[2], normalB[2], 1e-6f);
}

// The wall's normal (0, −1, 0) has a dot product of 0 with A's normal (0, 0, 1). It must appear
// neither as an edge neighbour nor in any corner list of A.
TEST_F(SmoothRowTest, SurfacesMeetingSteeplyDoNotBlend) {
    // A wall standing on A's far edge: its normal meets A's at 90 degrees.
    const int32_t wall =
        AddSurface({{0, 64, 0}, {64, 64, 0}, {64, 64, 64}, {0, 64, 64}}, AddPlane(0, -1, 0, -64), smooth);
    FacePolygon& polygon = AcquirePolygon(a);
    for (int32_t e = 0; e < 4; ++e) {
        EXPECT_NE(polygon.EdgeNeighbour(e), wall);
        for (int32_t n : polygon.neighbours[static_cast<size_t>(e)]) EXPECT_NE(n, wall);
    }
    ReleasePolygon(a);
}

TEST_F(SmoothRowTest, FlatSurfacesTakeTheirPlaneNormalAndWarnOnceWithVerbose) {
    // Texinfo flags of 0 carry no smooth flag, so this floor is treated as flat.
    const int16_t flat = AddTexinfo(0);
    const int32_t floor = AddSurface({{0, 0, -8}, {0, 64, -8}, {64, 64, -8}, {64, 0, -8}},
                                     AddPlane(0, 0, 1, -8), flat, /*side=*/1);
    const float p[3] = {10, 10, -8};
    float normal[3], q[3];
    PhongNormal(floor, p, normal, q);
    EXPECT_EQ(normal[2], -1.0f) << "a back-side surface faces the other way";
    // For a flat surface the point is returned where it is.
    EXPECT_EQ(q[0], 10.0f);
    EXPECT_EQ(capture_.text().find("W081"), std::string::npos) << "silent without -verbose";

    gOptions.verbose = true;
    PhongNormal(floor, p, normal, q);
    PhongNormal(floor, p, normal, q);
    const std::string log = capture_.text();
    const size_t first = log.find("\n WARNING W081: Recursion in phong interpolation !\n");
    EXPECT_NE(first, std::string::npos) << log;
    // The second search starts past the first match, so any further W081 would mean the warning
    // was printed twice.
    EXPECT_EQ(log.find("W081", first + 20), std::string::npos) << "once a run";
}

TEST_F(SmoothRowTest, PolygonsArePointInsideTestsToo) {
    FacePolygon polygon;
    // Built without neighbours, the polygon serves only as an outline for the inside tests.
    polygon.Build(a, false);
    EXPECT_FALSE(polygon.HasNeighbours());
    struct Case {
        float p[3];
        bool inside;
    };
    // Points on an edge, such as (64, 32), and on a corner, such as (0, 0), count as inside.
    const Case cases[] = {
        {{32, 32, 0}, true},  {{64, 32, 0}, true},  {{0, 0, 0}, true},
        {{70, 32, 0}, false}, {{32, -1, 0}, false},
    };
    for (const Case& t : cases) EXPECT_EQ(polygon.Contains(t.p), t.inside) << t.p[0] << " " << t.p[1];
    EXPECT_TRUE(PointInFace(cases[0].p, a));

    // The line from the middle towards a point leaves through the edge on
    // that side.
    const float east[3] = {100, 32, 0};
    // Going from the middle (32, 32) towards x = 100, the line leaves through the x = 64 edge. The
    // returned index is that edge's first vertex.
    const int32_t exit = polygon.ExitEdge(east);
    ASSERT_GE(exit, 0);
    EXPECT_FLOAT_EQ(polygon.vertices[static_cast<size_t>(exit)][0], 64.0f);
    EXPECT_FLOAT_EQ(polygon.vertices[static_cast<size_t>((exit + 1) % 4)][0], 64.0f);
}

TEST_F(LightingTest, ProjectingOntoAPlaneMovesAlongItsNormal) {
    // The plane 2z = 8 is z = 4. The point moves by (n·p − d)/|n|² · n = (20 − 8)/4 · (0, 0, 2) =
    // (0, 0, 6), landing at z = 4.
    const Plane plane = PlaneOf(0, 0, 2, 8);  // z = 4, with a normal of length 2
    const float p[3] = {1, 2, 10};
    float out[3];
    ProjectOntoPlane(plane, p, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    EXPECT_FLOAT_EQ(out[2], 4.0f);
    ProjectOntoPlane(PlaneOf(0, 0, 0, 5), p, out);
    EXPECT_FLOAT_EQ(out[2], 10.0f) << "a normal of zero length leaves the point";
}

TEST_F(LightingTest, ASurfaceWithATJunctionCornerKeepsItsCorners) {
    const int16_t flat = AddTexinfo(0);
    // The corner (32, 0, 0) lies on the line from (64, 0, 0) back to (0, 0, 0), so it adds no turn
    // to the outline.
    const int32_t s =
        AddSurface({{0, 0, 0}, {0, 64, 0}, {64, 64, 0}, {64, 0, 0}, {32, 0, 0}}, AddPlane(0, 0, 1, 0), flat);
    FacePolygon polygon;
    polygon.Build(s, false);
    EXPECT_EQ(polygon.vertices.size(), 4u) << "the T-junction corner and the doubled corners go";
    for (const Corner& v : polygon.vertices) EXPECT_NE(v[0], 32.0f);
}

TEST_F(LightingTest, AFullPolygonCacheStopsTheStage) {
    const int16_t smooth = AddTexinfo(kTexinfoSmooth);
    const int32_t plane = AddPlane(0, 0, 1, 0);
    // This adds one surface more than there are cache slots. Each is 8 wide and spaced 10 apart
    // along x, so no two touch.
    for (int i = 0; i <= kPolygonCacheSlots; ++i) {
        const float x = static_cast<float>(i * 10);
        AddSurface({{x, 0, 0}, {x + 8, 0, 0}, {x + 8, 8, 0}, {x, 8, 0}}, plane, smooth);
    }
    // Held polygons are shared by key; released ones are rebuilt in place.
    FacePolygon& first = AcquirePolygon(0);
    EXPECT_EQ(&AcquirePolygon(0), &first);
    ReleasePolygon(0);
    // Two releases balance the two acquires of key 0.
    ReleasePolygon(0);
    for (int i = 0; i < 2 * kPolygonCacheSlots; ++i) {
        // This cycles through one more key than there are slots, but each key is released before
        // the next is acquired, so the cache never fills.
        AcquirePolygon(i % (kPolygonCacheSlots + 1));
        ReleasePolygon(i % (kPolygonCacheSlots + 1));
    }
    FreePolygonCache();

    // Holding every slot at once leaves no room for the next acquire, which raises the critical
    // message.
    for (int i = 0; i < kPolygonCacheSlots; ++i) AcquirePolygon(i);
    EXPECT_EQ(CriticalMessageOf([] { AcquirePolygon(kPolygonCacheSlots); }),
              "Couldn't create polygon information- complex geometry !");
    ReleasePolygon(3);
    EXPECT_EQ(AcquirePolygon(kPolygonCacheSlots).face, kPolygonCacheSlots) << "a released slot is reused";
}

TEST(ReduceToHullCases, PointsOnOneLineStayAsTheyAre) {
    const Plane plane = PlaneOf(0, 0, 1, 0);
    // All four points lie on y = 0, so their hull has only two points and the list is kept as it
    // is.
    HullPointList line = {{0, 0, 0}, {8, 0, 0}, {16, 0, 0}, {24, 0, 0}};
    const HullPointList before = line;
    ReduceToHull(plane, &line);
    EXPECT_EQ(line, before) << "a hull of two points leaves the list";

    // With the duplicates removed, the hull is the triangle (0, 0), (64, 0), (64, 64).
    HullPointList doubled = {{0, 0, 0}, {64, 0, 0}, {64, 0, 0}, {64, 64, 0}, {64, 64, 0}, {0, 0, 0}};
    ReduceToHull(plane, &doubled);
    EXPECT_EQ(doubled.size(), 3u);
}

}  // namespace
