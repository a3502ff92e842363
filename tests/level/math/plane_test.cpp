/*
 * Checks CLine3 and CPlane. A plane is made from a normal and a point or from three points, tested
 * for side with a tolerance, intersected with lines and with one or two other planes, turned into
 * three points that stand for it, and moved by a matrix. PlaneOfOutline and PlaneOfOutlineArea fit
 * a plane to a closed ring of edges. Where exact values depend on choices inside a method, the
 * tests check properties instead, such as a point lying on every plane or a plane coming back from
 * its own points.
 */
#include "level/math/plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level/math/angles.h"
#include "level/math/line.h"
#include "level/math/matrix.h"
#include "tests/level/math_expect.h"

namespace {

// Wraps Set so that planes can be built inside expressions and initialiser lists.
CPlane PlaneOf(const CVec3& normal, const CVec3& point) {
    CPlane p;
    p.Set(normal, point);
    return p;
}

}  // namespace

TEST(Line3, DefaultsSetAndDirDot) {
    CLine3 line;
    EXPECT_EQ(line.point, CVec3(0, 0, 0));
    EXPECT_EQ(line.direction, CVec3(0, 1, 0));
    line.Set(CVec3(1, 2, 3), CVec3(0, 0, 5));
    EXPECT_EQ(line.point, CVec3(1, 2, 3));
    // Set normalises the direction, so (0,0,5) becomes (0,0,1) and DirDot of (4,5,6) is its z, 6.
    EXPECT_EQ(line.direction, CVec3(0, 0, 1));
    EXPECT_FLOAT_EQ(line.DirDot(CVec3(4, 5, 6)), 6.0f);
}

TEST(Line3, SignedDistanceIsNegativeBehind) {
    CLine3 line;
    line.Set(CVec3(0, 0, 0), CVec3(1, 0, 0));
    // The size is the distance from the line's point, not from the line itself: (3,4,0) lies 5
    // from the origin but only 4 from the x axis. The sign says whether the point lies ahead of or
    // behind the line's point along the direction.
    EXPECT_FLOAT_EQ(line.SignedDistance(CVec3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(line.SignedDistance(CVec3(-3, 4, 0)), -5.0f);
    // Too close to tell front from back.
    EXPECT_FLOAT_EQ(line.SignedDistance(CVec3(-0.005f, 0, 0)), 0.005f);
    EXPECT_FLOAT_EQ(line.SignedDistance(CVec3(0, 0, 0)), 0.0f);
}

TEST(Plane, SetNormalisesAndComputesDistance) {
    const CPlane p = PlaneOf(CVec3(0, 0, 2), CVec3(5, 6, 64));
    // Set normalises the normal and keeps d as normal·point, here (0,0,1)·(5,6,64) = 64. DotNormal
    // of (1,2,3) is then 3.
    EXPECT_EQ(p.normal, CVec3(0, 0, 1));
    EXPECT_EQ(p.point, CVec3(5, 6, 64));
    EXPECT_FLOAT_EQ(p.d, 64.0f);
    EXPECT_FLOAT_EQ(p.DotNormal(CVec3(1, 2, 3)), 3.0f);
}

TEST(Plane, FromPointsRunsClockwiseSeenFromFront) {
    CPlane p;
    p.FromPoints(CVec3(0, 0, 0), CVec3(1, 0, 0), CVec3(0, 1, 0));
    // Counter-clockwise seen from +z gives the -z normal, so the points run clockwise when seen
    // from the side the normal faces.
    EXPECT_EQ(p.normal, CVec3(0, 0, -1));
    p.FromPoints(CVec3(0, 0, 0), CVec3(0, 1, 0), CVec3(1, 0, 0));
    EXPECT_EQ(p.normal, CVec3(0, 0, 1));
    p.FromPoints(CVec3(1, 1, 8), CVec3(1, 9, 8), CVec3(9, 1, 8));
    EXPECT_EQ(p.normal, CVec3(0, 0, 1));
    // The first point becomes the plane's point, and d is 8 for the plane z = 8.
    EXPECT_EQ(p.point, CVec3(1, 1, 8));
    EXPECT_FLOAT_EQ(p.d, 8.0f);
    // Collinear points still give a plane, with a zero normal.
    p.FromPoints(CVec3(0, 0, 0), CVec3(1, 1, 1), CVec3(2, 2, 2));
    EXPECT_EQ(p.normal, CVec3(0, 0, 0));
}

TEST(Plane, FromPointsCheckedRefusesDegenerateTriples) {
    CPlane p = PlaneOf(CVec3(1, 0, 0), CVec3(7, 0, 0));
    const CPlane before = p;
    const struct {
        CVec3 a, b, c;
    } bad[] = {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
               {{0, 0, 0}, {1, 1, 1}, {-3, -3, -3}},
               {{5, 5, 5}, {5, 5, 5}, {1, 2, 3}},
               {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}};
    for (const auto& t : bad) {
        // Collinear or repeated points return 0 and leave normal, point and d exactly as they
        // were.
        EXPECT_EQ(p.FromPointsChecked(t.a, t.b, t.c), 0);
        EXPECT_EQ(p.normal, before.normal);
        EXPECT_EQ(p.point, before.point);
        EXPECT_EQ(p.d, before.d);
    }
    // A valid triple returns 1 and follows the same turn rule as FromPoints.
    EXPECT_EQ(p.FromPointsChecked(CVec3(0, 0, 0), CVec3(0, 1, 0), CVec3(1, 0, 0)), 1);
    EXPECT_EQ(p.normal, CVec3(0, 0, 1));
}

TEST(Plane, SideHonoursEpsilon) {
    const CPlane p = PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 10));
    const struct {
        float z, eps;
        int side;
    } cases[] = {{10.005f, 0.01f, 0},  {9.995f, 0.01f, 0}, {10.02f, 0.01f, 1}, {9.98f, 0.01f, -1},
                 {10.005f, -0.01f, 0}, {10.0f, 0.0f, 0},   {10.001f, 0.0f, 1}, {-5.0f, 0.01f, -1}};
    // Points within eps of the plane give 0, and others give the sign of their side. An eps of
    // -0.01 still counts 10.005 as on the plane, and eps 0 gives 0 only on the plane itself. The
    // point's x and y play no part.
    for (const auto& c : cases) EXPECT_EQ(p.Side(CVec3(3, 4, c.z), c.eps), c.side) << c.z << " eps " << c.eps;
}

TEST(Plane, IsSameComparesOrientationAndPlace) {
    const CPlane p = PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 10));
    // A scaled normal with any point on the plane still matches. An offset of 0.005 passes and
    // 0.02 fails, and a flipped or tilted normal does not match.
    EXPECT_TRUE(p.IsSame(PlaneOf(CVec3(0, 0, 3), CVec3(50, -7, 10))));
    EXPECT_TRUE(p.IsSame(PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 10.005f))));
    EXPECT_FALSE(p.IsSame(PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 10.02f))));
    EXPECT_FALSE(p.IsSame(PlaneOf(CVec3(0, 0, -1), CVec3(0, 0, 10))));
    EXPECT_FALSE(p.IsSame(PlaneOf(CVec3(0, 0.1f, 1), CVec3(0, 0, 10))));
}

TEST(Plane, IntersectLine) {
    const CPlane p = PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 64));
    CLine3 line;
    CVec3 out;
    line.Set(CVec3(1, 2, 0), CVec3(0, 0, 1));
    ASSERT_TRUE(p.IntersectLine(line, out));
    EXPECT_EQ(out, CVec3(1, 2, 64));
    // Behind the line's point counts too.
    line.Set(CVec3(1, 2, 100), CVec3(0, 0, 1));
    // The hit may lie behind the line's point, because the line runs both ways.
    ASSERT_TRUE(p.IntersectLine(line, out));
    EXPECT_EQ(out, CVec3(1, 2, 64));
    line.Set(CVec3(0, 0, 0), CVec3(1, 1, 1));
    ASSERT_TRUE(p.IntersectLine(line, out));
    // Along (1,1,1) from the origin, the plane z = 64 is met at (64,64,64), within float error of
    // the normalised direction.
    EXPECT_VEC_NEAR(out, CVec3(64, 64, 64), 1e-4f);
    out = CVec3(9, 9, 9);
    line.Set(CVec3(1, 2, 0), CVec3(1, 0, 0));
    // A line parallel to the plane returns false and leaves out untouched.
    EXPECT_FALSE(p.IntersectLine(line, out));
    EXPECT_EQ(out, CVec3(9, 9, 9));
}

TEST(Plane, IntersectPlane) {
    CLine3 line;
    const CPlane floor = PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 10));
    ASSERT_TRUE(floor.IntersectPlane(PlaneOf(CVec3(1, 0, 0), CVec3(5, 0, 0)), line));
    // For these two planes the line runs along (0,0,1) cross (1,0,0) = (0,1,0), through x = 5 and
    // z = 10.
    EXPECT_VEC_NEAR(line.point, CVec3(5, 0, 10), 1e-6f);
    EXPECT_VEC_NEAR(line.direction, CVec3(0, 1, 0), 1e-6f);

    // Parallel planes, even ones facing each other, have no line.
    EXPECT_FALSE(floor.IntersectPlane(PlaneOf(CVec3(0, 0, -1), CVec3(0, 0, 30)), line));

    // Pairs whose line is found with x = 0, y = 0 and z = 0 in turn.
    const struct {
        CPlane a, b;
    } pairs[] = {
        {PlaneOf(CVec3(1, 2, 3), CVec3(4, -5, 6)), PlaneOf(CVec3(-2, 1, 0.5f), CVec3(1, 1, 1))},
        {PlaneOf(CVec3(1, 2, 3), CVec3(4, -5, 6)), PlaneOf(CVec3(1, 0, 0), CVec3(-7, 0, 0))},
        {PlaneOf(CVec3(1, 2, 0), CVec3(3, 3, 3)), PlaneOf(CVec3(1, -1, 0), CVec3(0, 9, 0))},
    };
    for (const auto& pr : pairs) {
        ASSERT_TRUE(pr.a.IntersectPlane(pr.b, line));
        // The point chosen depends on which coordinate is set to zero, so each pair is checked
        // only for a point on both planes and a unit direction across both normals.
        EXPECT_EQ(pr.a.Side(line.point, 0.001f), 0);
        EXPECT_EQ(pr.b.Side(line.point, 0.001f), 0);
        EXPECT_NEAR(line.direction.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(line.DirDot(pr.a.normal), 0.0f, 1e-6f);
        EXPECT_NEAR(line.DirDot(pr.b.normal), 0.0f, 1e-6f);
    }
}

TEST(Plane, IntersectThreePlanes) {
    CVec3 out;
    ASSERT_TRUE(PlaneOf(CVec3(1, 0, 0), CVec3(1, 0, 0))
                    .Intersect3(PlaneOf(CVec3(0, 1, 0), CVec3(0, 2, 0)),
                                PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 3)), out));
    EXPECT_VEC_NEAR(out, CVec3(1, 2, 3), 1e-6f);

    const CPlane a = PlaneOf(CVec3(1, 2, 3), CVec3(4, -5, 6));
    const CPlane b = PlaneOf(CVec3(-2, 1, 0.5f), CVec3(1, 1, 1));
    const CPlane c = PlaneOf(CVec3(0.3f, 0, -1), CVec3(0, 7, 2));
    ASSERT_TRUE(a.Intersect3(b, c, out));
    for (const CPlane* p : {&a, &b, &c}) EXPECT_EQ(p->Side(out, 0.001f), 0);

    out = CVec3(9, 9, 9);
    // A plane parallel to a leaves the three planes without a single meeting point, so the call
    // returns false and out is left alone.
    EXPECT_FALSE(a.Intersect3(PlaneOf(a.normal, CVec3(0, 0, 0)), c, out));
    EXPECT_EQ(out, CVec3(9, 9, 9));
}

TEST(Plane, ThreePointsOfAxisPlanes) {
    const struct {
        CVec3 normal, point, p0, p1, p2;
    } cases[] = {
        {{1, 0, 0}, {32, 7, 7}, {32, 0, 0}, {32, 0, 500}, {32, 500, 0}},
        {{-1, 0, 0}, {-32, 7, 7}, {-32, 0, 0}, {-32, 500, 0}, {-32, 0, 500}},
        {{0, 1, 0}, {7, 16, 7}, {0, 16, 0}, {500, 16, 0}, {0, 16, 500}},
        {{0, -1, 0}, {7, -16, 7}, {0, -16, 0}, {0, -16, 500}, {500, -16, 0}},
        {{0, 0, 1}, {7, 7, 64}, {0, 0, 64}, {0, 500, 64}, {500, 0, 64}},
        {{0, 0, -1}, {7, 7, -64}, {0, 0, -64}, {500, 0, -64}, {0, 500, -64}},
    };
    for (const auto& c : cases) {
        const CPlane p = PlaneOf(c.normal, c.point);
        CVec3 p0, p1, p2;
        // For axis planes, p0 is the plane's point nearest the origin and the other two lie 500
        // units along the other axes. They are ordered so that FromPoints gives back the same
        // normal and d.
        p.GetThreePoints(p0, p1, p2);
        EXPECT_VEC_NEAR(p0, c.p0, 1e-5f) << VecText(c.normal);
        EXPECT_VEC_NEAR(p1, c.p1, 1e-5f) << VecText(c.normal);
        EXPECT_VEC_NEAR(p2, c.p2, 1e-5f) << VecText(c.normal);
        CPlane back;
        back.FromPoints(p0, p1, p2);
        EXPECT_VEC_NEAR(back.normal, c.normal, 1e-6f);
        EXPECT_NEAR(back.d, p.d, 1e-4f);
    }
}

TEST(Plane, ThreePointsOfObliquePlanesGiveTheSamePlaneBack) {
    const struct {
        CVec3 normal, point;
    } cases[] = {{{1, 2, 3}, {10, -20, 30}}, {{-3, 1, 2}, {0, 0, 0}},   {{0.2f, -5, 1}, {1, 2, 3}},
                 {{1, 1, 0}, {64, 0, 0}},    {{-1, -1, -1}, {5, 5, 5}}, {{0, -1, 1}, {0, 16, 0}}};
    for (const auto& c : cases) {
        const CPlane p = PlaneOf(c.normal, c.point);
        CVec3 p0, p1, p2;
        p.GetThreePoints(p0, p1, p2);
        // For oblique planes only properties are fixed: all three points lie on the plane, and p1
        // and p2 are each 500 from p0.
        for (const CVec3* q : {&p0, &p1, &p2}) EXPECT_EQ(p.Side(*q, 0.01f), 0) << VecText(*q);
        EXPECT_NEAR(CVec3().SetDiff(p1, p0).Length(), 500.0f, 1e-2f);
        EXPECT_NEAR(CVec3().SetDiff(p2, p0).Length(), 500.0f, 1e-2f);
        CPlane back;
        back.FromPoints(p0, p1, p2);
        EXPECT_VEC_NEAR(back.normal, p.normal, 1e-5f) << VecText(c.normal);
    }
}

TEST(Plane, TransformMovesPlaneWithMatrix) {
    CPlane p = PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 64));
    CMat4 m;
    m.Translation(0, 0, 10);
    p.Transform(m);
    EXPECT_VEC_NEAR(p.normal, CVec3(0, 0, 1), 1e-6f);
    // Translating by 10 along the normal raises d from 64 to 74.
    EXPECT_NEAR(p.d, 74.0f, 1e-3f);

    p = PlaneOf(CVec3(0, 0, 1), CVec3(0, 0, 64));
    m.RotationX(kHalfPi);
    p.Transform(m);
    EXPECT_VEC_NEAR(p.normal, CVec3(0, -1, 0), 1e-6f);
    // A quarter turn about x swings (0,0,1) to (0,-1,0). Rotation keeps distances to the origin,
    // so d stays 64.
    EXPECT_NEAR(p.d, 64.0f, 1e-3f);

    // A rigid motion carries the normal and every point of the plane along.
    const struct {
        CVec3 normal, point;
    } cases[] = {
        {{1, 2, 3}, {10, -20, 30}}, {{-1, 0, 0}, {5, 0, 0}}, {{0, 1, 0}, {0, 3, 0}}, {{0, 0, -1}, {1, 1, 1}}};
    CMat4 rot, move, rigid;
    rot.RotationXYZ(CVec3(0.4f, 0.3f, 0.2f));
    move.Translation(7, -8, 9);
    // rot and move combine into one rigid matrix, and the plane must follow the rotated normal and
    // contain the moved point.
    rigid.Multiply(rot, move);
    for (const auto& c : cases) {
        CPlane q = PlaneOf(c.normal, c.point);
        CVec3 expectedNormal, movedPoint;
        rigid.RotateVectorTo(expectedNormal, q.normal);
        rigid.TransformPointTo(movedPoint, q.point);
        q.Transform(rigid);
        EXPECT_VEC_NEAR(q.normal, expectedNormal, 1e-5f) << VecText(c.normal);
        EXPECT_EQ(q.Side(movedPoint, 0.01f), 0);
    }
}

namespace {

// The edges of the ring through the corners in order, the last back to the first.
void RingEdges(const std::vector<CVec3>& corners, std::vector<CVec3>& from, std::vector<CVec3>& to) {
    from = corners;
    to.assign(corners.begin() + 1, corners.end());
    // The closing edge runs from the last corner back to the first, so corners must not be empty.
    to.push_back(corners.front());
}

}  // namespace

// A face far longer than wide gets no plane from its longest edge's corners
// but one from its area, facing the same way as an ordinary face's plane of
// the same turn; rings without width (or shorter than the least edge) get none.
TEST(PlaneOfOutlineArea, ThinFacesGetTheirPlaneSliversNone) {
    // Expected planes satisfy d = normal·corner: the 4096-by-1 face lies at y = 3000 with normal
    // (0,-1,0), so d = -3000. The outline and area fields say whether each fit is expected to
    // succeed.
    const struct {
        const char* what;
        std::vector<CVec3> corners;
        bool outline, area;
        CVec3 normal;
        float d;
    } cases[] = {
        {"ordinary", {{0, 0, 64}, {0, 32, 64}, {32, 32, 64}, {32, 0, 64}}, true, true, {0, 0, 1}, 64},
        {"ordinary, other turn",
         {{0, 0, 64}, {32, 0, 64}, {32, 32, 64}, {0, 32, 64}},
         true,
         true,
         {0, 0, -1},
         -64},
        {"25600 by 16",
         {{-12800, -8, 160}, {-12800, 8, 160}, {12800, 8, 160}, {12800, -8, 160}},
         false,
         true,
         {0, 0, 1},
         160},
        {"4096 by 1, far out",
         {{5000, 3000, -7}, {9096, 3000, -7}, {9096, 3000, -8}, {5000, 3000, -8}},
         false,
         true,
         {0, -1, 0},
         -3000},
        {"triangle 8192 by 2", {{0, 0, 0}, {0, 0, 2}, {8192, 0, 0}}, false, true, {0, -1, 0}, 0},
        {"sliver 0.01 wide",
         {{-12800, 0, 0}, {-12800, 0.01f, 0}, {12800, 0.01f, 0}, {12800, 0, 0}},
         false,
         false,
         {},
         0},
        {"straight", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, false, false, {}, 0},
        {"too small", {{0, 0, 0}, {0, 0.3f, 0}, {0.3f, 0.3f, 0}, {0.3f, 0, 0}}, false, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CVec3> from, to;
        RingEdges(c.corners, from, to);
        CPlane byOutline, byArea;
        // The two fitters take the same edges but different last arguments, and only the area fit
        // is expected to accept the long thin faces.
        EXPECT_EQ(PlaneOfOutline(from, to, 0.5f, 0.25f, byOutline), c.outline);
        ASSERT_EQ(PlaneOfOutlineArea(from, to, 0.5f, 0.05f, byArea), c.area);
        if (!c.area) continue;
        EXPECT_VEC_NEAR(byArea.normal, c.normal, 1e-6f);
        EXPECT_NEAR(byArea.d, c.d, 1e-3f);
        // Every corner must lie within 0.01 of the fitted plane, even across 25600 units.
        for (const CVec3& corner : c.corners) EXPECT_EQ(byArea.Side(corner, 0.01f), 0);
        if (c.outline) {
            // Where both fits succeed, they must face the same way.
            EXPECT_VEC_NEAR(byArea.normal, byOutline.normal, 1e-6f);
        }
    }
}
