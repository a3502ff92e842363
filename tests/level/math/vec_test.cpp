/*
 * Checks CVec3 and CVec4: arithmetic and the cross product, normalising, the angle cosine, bounds,
 * rotations, rounding and snapping, angle conversions, the round trip between angles and axes,
 * FindNearbyPoint and the 4D transform. Several tests pin down edge rules: results that round to
 * zero are +0, a zero step leaves a vector alone, and degree results fold into 0..360.
 */
#include "level/math/vec.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level/math/angles.h"
#include "level/math/matrix.h"
#include "tests/level/math_expect.h"

TEST(Vec3, ArithmeticAndCross) {
    CVec3 v(1, 2, 3);
    // The calls chain: (1,2,3) + (1,1,1) = (2,3,4), doubled gives (4,6,8), and minus (0,1,2) gives
    // (4,5,6).
    v.Add(CVec3(1, 1, 1)).Scale(2).Sub(CVec3(0, 1, 2));
    EXPECT_EQ(v, CVec3(4, 5, 6));
    EXPECT_EQ(CVec3().SetSum(CVec3(1, 2, 3), CVec3(4, 5, 6)), CVec3(5, 7, 9));
    EXPECT_EQ(CVec3().SetDiff(CVec3(1, 2, 3), CVec3(4, 5, 6)), CVec3(-3, -3, -3));
    EXPECT_EQ(CVec3().Cross(CVec3(1, 0, 0), CVec3(0, 1, 0)), CVec3(0, 0, 1));
    EXPECT_EQ(CVec3().Cross(CVec3(0, 1, 0), CVec3(1, 0, 0)), CVec3(0, 0, -1));
    // The result may be one of the factors.
    CVec3 a(1, 2, 3);
    a.Cross(a, CVec3(4, 5, 6));
    // (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (−3, 6, −3).
    EXPECT_EQ(a, CVec3(-3, 6, -3));
    EXPECT_FLOAT_EQ(CVec3(3, 4, 12).Length(), 13.0f);
    EXPECT_FLOAT_EQ(CVec3(3, 4, 12).LengthSq(), 169.0f);
    EXPECT_FLOAT_EQ(CVec3(1, 2, 3).Dot(CVec3(4, -5, 6)), 12.0f);
}

TEST(Vec3, NormalizeLeavesZeroVectorZero) {
    EXPECT_VEC_NEAR(CVec3(0, 3, 4).Normalize(), CVec3(0, 0.6f, 0.8f), 1e-7f);
    EXPECT_EQ(CVec3().Normalize(), CVec3());
}

TEST(Vec3, CosAngleSnapsRoundingOvershootToExactlyOne) {
    const CVec3 samples[] = {
        {0.1f, 0.2f, 0.3f}, {1e-3f, 7.0f, -3.3f}, {123.456f, -0.001f, 9.0f}, {1, 1, 1}, {0.7f, 0.7f, 0.7f}};
    for (const CVec3& v : samples) {
        // Rounding that would put the cosine just past ±1 is snapped, so a vector gives exactly 1
        // with itself and exactly -1 with a scaled opposite. IsParallel counts opposite vectors
        // too.
        EXPECT_EQ(v.CosAngle(v), 1.0f) << VecText(v);
        CVec3 opposite = v;
        opposite.Scale(-3.0f);
        EXPECT_EQ(v.CosAngle(opposite), -1.0f) << VecText(v);
        EXPECT_TRUE(v.IsParallel(opposite));
    }
    EXPECT_FLOAT_EQ(CVec3(1, 0, 0).CosAngle(CVec3(1, 1, 0)), std::sqrt(0.5f));
    EXPECT_EQ(CVec3(1, 0, 0).CosAngle(CVec3(0, 5, 0)), 0.0f);
    // A tilt of 0.01 in y is already enough to count as not parallel.
    EXPECT_FALSE(CVec3(1, 0, 0).IsParallel(CVec3(1, 0.01f, 0)));
}

TEST(Vec3, ExtendBoundsIsStrict) {
    CVec3 lo(0, 0, 0), hi(1, 1, 1);
    CVec3(-1, 0.5f, 2).ExtendBounds(lo, hi);
    EXPECT_EQ(lo, CVec3(-1, 0, 0));
    EXPECT_EQ(hi, CVec3(1, 1, 2));
    // Only values strictly outside the box move a bound: the 1 equal to hi.x and the -0 equal to
    // lo.z leave them as they were.
    CVec3(1, 0, -0.0f).ExtendBounds(lo, hi);
    EXPECT_EQ(lo, CVec3(-1, 0, 0));
    EXPECT_EQ(hi, CVec3(1, 1, 2));
}

TEST(Vec3, RotationsInPlace) {
    const float h = kHalfPi;
    // A positive angle turns y toward -z about x, x toward +z about y, and x toward -y about z.
    EXPECT_VEC_NEAR(CVec3(0, 1, 0).RotateX(h), CVec3(0, 0, -1), 1e-6f);
    EXPECT_VEC_NEAR(CVec3(0, 0, 1).RotateX(h), CVec3(0, 1, 0), 1e-6f);
    EXPECT_VEC_NEAR(CVec3(1, 0, 0).RotateY(h), CVec3(0, 0, 1), 1e-6f);
    EXPECT_VEC_NEAR(CVec3(0, 0, 1).RotateY(h), CVec3(-1, 0, 0), 1e-6f);
    EXPECT_VEC_NEAR(CVec3(1, 0, 0).RotateZ(h), CVec3(0, -1, 0), 1e-6f);
    EXPECT_VEC_NEAR(CVec3(0, 1, 0).RotateZ(h), CVec3(1, 0, 0), 1e-6f);

    // Rotated uses the 3x3 part only.
    CMat4 m;
    m.RotationZ(h);
    m.m[3][0] = 100;
    CVec3 out;
    EXPECT_VEC_NEAR(CVec3(1, 0, 0).Rotated(out, m), CVec3(0, 1, 0), 1e-6f);
}

TEST(Vec3, RoundHalvesAwayFromZero) {
    const struct {
        float in, out;
    } cases[] = {{1.5f, 2}, {-1.5f, -2}, {2.4f, 2}, {-2.6f, -3}, {0.0f, 0}, {0.49f, 0}};
    for (const auto& c : cases) {
        CVec3 v(c.in, c.in, c.in);
        v.Round();
        EXPECT_EQ(v.x, c.out) << c.in;
        EXPECT_EQ(v.z, c.out) << c.in;
    }
}

TEST(Vec3, ValuesRoundedOrSnappedToZeroArePlainZero) {
    CVec3 v(-0.4f, -0.0f, -1e-9f);
    // Each component ends as +0, not -0: rounding -0.4, -0.0 and -1e-9, snapping -3.9 and -0.001
    // to step 8, and snapping -14 degrees to step 15.
    v.Round();
    EXPECT_FALSE(std::signbit(v.x) || std::signbit(v.y) || std::signbit(v.z));
    v.Set(-1e-9f, -0.0000001f, 0);
    v.RoundDecimals(3);
    EXPECT_FALSE(std::signbit(v.x) || std::signbit(v.y));
    v.Set(-3.9f, -0.001f, 0);
    v.Snap(8);
    EXPECT_FALSE(std::signbit(v.x) || std::signbit(v.y));
    EXPECT_FALSE(std::signbit(SnapAngleToStep(-14.0f, 15.0f)));
}

TEST(Vec3, RoundDecimalsKeepsOneDigitMore) {
    const struct {
        int n;
        float in, out;
    } cases[] = {
        {2, 1.23456f, 1.235f},    {0, -2.5f, -3.0f},  {9, 1.23456f, 1.23456f},
        {-1, 1.23456f, 1.23456f}, {1, 0.126f, 0.13f}, {3, -1.23456f, -1.2346f},
        {1, 5.0f, 5.0f},          {8, 0.5f, 0.5f},    {6, 7.123456789f, 7.123457f},
    };
    for (const auto& c : cases) {
        CVec3 v(c.in, -c.in, 0.0f);
        // The decimals kept are one more than n: n=2 turns 1.23456 into 1.235 and n=3 gives
        // 1.2346. n=0 instead rounds to a whole number with halves away from zero, so -2.5 becomes
        // -3. Both n=-1 and n=9 leave 1.23456 as it is. y holds the negated input to check
        // symmetry.
        v.RoundDecimals(c.n);
        EXPECT_FLOAT_EQ(v.x, c.out) << "n=" << c.n << " in=" << c.in;
        EXPECT_FLOAT_EQ(v.y, -c.out) << "n=" << c.n << " in=" << c.in;
        EXPECT_EQ(v.z, 0.0f);
    }
}

TEST(Vec3, SnapToNearestMultiple) {
    const struct {
        float step, in, out;
    } cases[] = {{8, 12, 16}, {8, -12, -16}, {8, 11.9f, 8},      {8, 0, 0},    {8, 4, 8},
                 {8, -4, -8}, {8, 3.9f, 0},  {0.5f, 0.3f, 0.5f}, {16, 100, 96}};
    for (const auto& c : cases) {
        CVec3 v(c.in, c.in, c.in);
        // Halfway values go away from zero: 12 with step 8 is 1.5 steps and becomes 16, and -4
        // becomes -8. Meanwhile 11.9 becomes 8, and 100 with step 16, which is 6.25 steps, becomes
        // 96.
        v.Snap(c.step);
        EXPECT_FLOAT_EQ(v.x, c.out) << "step " << c.step << " on " << c.in;
    }
    CVec3 v(20, 24, -8);
    // SnapInt follows the same rule: 24 is 1.5 steps of 16 and goes to 32, and -8 goes to -16.
    EXPECT_EQ(v.SnapInt(16), CVec3(16, 32, -16));
}

TEST(Vec3, SnapWithStepZeroLeavesVectorUnchanged) {
    CVec3 v(12.3f, -4.5f, 0.25f);
    v.Snap(0.0f);
    EXPECT_EQ(v, CVec3(12.3f, -4.5f, 0.25f));
    v.SnapInt(0);
    EXPECT_EQ(v, CVec3(12.3f, -4.5f, 0.25f));
}

TEST(Vec3, RadToDegFoldsIntoFullCircle) {
    const struct {
        float rad, deg;
    } cases[] = {{-kHalfPi, 270}, {kPi, 180}, {0, 0}, {2.5f * kPi, 90}, {-3 * kPi, 180}, {0.25f * kPi, 45}};
    for (const auto& c : cases) {
        CVec3 v(c.rad, c.rad, c.rad);
        // -π/2 gives 270, 2.5π gives 90 and -3π gives 180.
        v.RadToDeg();
        EXPECT_NEAR(v.x, c.deg, 1e-4) << c.rad;
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 360.0f);
    }
    CVec3 d(180, 90, -45);
    // DegToRad does not fold, so -45 stays negative.
    EXPECT_VEC_NEAR(d.DegToRad(), CVec3(kPi, kHalfPi, -kPi / 4), 1e-6f);
}

TEST(Vec3, AnglesFromAxesOfKnownFrames) {
    CVec3 e;
    // Angles come out as heading, pitch and roll in x, y and z, from a forward axis and an up
    // axis. Forward +y with up +z is the zero frame.
    EXPECT_VEC_NEAR(e.SetAnglesFromAxes(CVec3(0, 1, 0), CVec3(0, 0, 1)), CVec3(0, 0, 0), 1e-6f);
    // Heading +pi/2 faces +x.
    EXPECT_VEC_NEAR(e.SetAnglesFromAxes(CVec3(1, 0, 0), CVec3(0, 0, 1)), CVec3(kHalfPi, 0, 0), 1e-6f);
    // Looking up 45 degrees.
    EXPECT_VEC_NEAR(e.SetAnglesFromAxes(CVec3(0, 1, 1), CVec3(0, -1, 1)), CVec3(0, kPi / 4, 0), 1e-6f);
    // Rolled so that up leans to +x.
    EXPECT_VEC_NEAR(e.SetAnglesFromAxes(CVec3(0, 1, 0), CVec3(1, 0, 0)), CVec3(0, 0, kHalfPi), 1e-6f);
    // Unnormalised axes give the same angles through the unit variant.
    CVec3 f;
    EXPECT_VEC_NEAR(f.SetAnglesFromUnitAxes(CVec3(0, 10, 10), CVec3(0, -3, 3)), CVec3(0, kPi / 4, 0), 1e-6f);
}

TEST(Vec3, AxesAndAnglesRoundTrip) {
    const CVec3 samples[] = {{0.4f, 0.3f, 0.2f},  {-2.5f, -1.2f, 3.0f}, {3.0f, 0.0f, -0.7f},
                             {-0.1f, 1.5f, 0.0f}, {1.0f, -0.5f, -2.9f}, {0, 0, 0}};
    for (const CVec3& angles : samples) {
        CVec3 forward, up, back;
        angles.GetAxesFromAngles(forward, up);
        const float h = angles.x, p = angles.y;
        // Forward is (sin h cos p, cos h cos p, sin p), so roll does not move it.
        // SetAnglesFromAxes then recovers all three angles within 2e-5 for these samples.
        EXPECT_VEC_NEAR(forward, CVec3(std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p)),
                        1e-6f);
        back.SetAnglesFromAxes(forward, up);
        EXPECT_VEC_NEAR(back, angles, 2e-5f);
    }
}

TEST(Vec3, FindNearbyPointIsInclusiveAndFirstWins) {
    const std::vector<CVec3> points = {{0, 0, 0}, {10, 10, 10}, {10.5f, 10, 10}};
    // The first point within tolerance wins, not the nearest: (10.5,10,10) is 0.5 from point 1,
    // which counts as inside, even though point 2 matches exactly.
    EXPECT_EQ(FindNearbyPoint(points, 10.5f, 10, 10, 0.5f), 1);
    // The query is 0.75 from point 1, which is outside, and 0.25 from point 2, which is inside.
    EXPECT_EQ(FindNearbyPoint(points, 10.75f, 10, 10, 0.5f), 2);
    EXPECT_EQ(FindNearbyPoint(points, 10, 10, 10.6f, 0.5f), -1);
    EXPECT_EQ(FindNearbyPoint(points, 0, 0, 0, 0.0f), 0);
    EXPECT_EQ(FindNearbyPoint({}, 0, 0, 0, 1.0f), -1);
}

TEST(Vec4, TransformIncludesW) {
    CMat4 m;
    m.Translation(10, 20, 30);
    CVec4 dir(1, 2, 3, 0), point(1, 2, 3, 1);
    dir.Transform(m);
    point.Transform(m);
    // With w = 0 the translation drops out, and with w = 1 it is added. w keeps its value either
    // way.
    EXPECT_EQ(dir.XYZ(), CVec3(1, 2, 3));
    EXPECT_EQ(dir.w, 0.0f);
    EXPECT_EQ(point.XYZ(), CVec3(11, 22, 33));
    EXPECT_EQ(point.w, 1.0f);
}
