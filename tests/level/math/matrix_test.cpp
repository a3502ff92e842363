/*
 * Tests CMat4, which uses row vectors: translation lives in row 3, points transform as p times M,
 * and Multiply(a, b) stores a times b, so a applies first. Placement composes scale, rotation,
 * then translation in that order. The tests cover products, single-axis and Euler rotations,
 * inverses, angle extraction, scale removal and rotated extents, mostly against tolerances.
 */
#include "level/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level/math/angles.h"
#include "tests/level/math_expect.h"

namespace {

// sin-based entries within plus or minus 3 give a matrix with no symmetry, so swapping product
// order changes the result.
CMat4 Sample(float seed) {
    CMat4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = std::sin(seed + float(r * 4 + c) * 0.7f) * 3.0f;
    return m;
}

CMat4 Placement(const CVec3& position, const CVec3& rotation, const CVec3& scale) {
    CMat4 s, r, t, sr, out;
    s.Scaling(scale.x, scale.y, scale.z);
    r.RotationXYZ(rotation);
    t.Translation(position.x, position.y, position.z);
    sr.Multiply(s, r);
    return out.Multiply(sr, t);
}

const CVec3 kAngleSamples[] = {{0.4f, 0.3f, 0.2f},  {-2.5f, -1.2f, 3.0f}, {3.0f, 0.0f, -0.7f},
                               {-0.1f, 1.5f, 0.0f}, {1.0f, -0.5f, -2.9f}, {kHalfPi, 0, 0}};

}  // namespace

TEST(Mat4, ConstructsIdentityAndResets) {
    CMat4 m = Sample(1);
    m = CMat4();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
}

// Multiply(a, b) is a times b, as the m[1][2] check spells out; SetProduct(a, b) is expected to
// equal b times a, and PreMultiply(a) on b gives a times b.
TEST(Mat4, ProductOrders) {
    const CMat4 a = Sample(0.3f), b = Sample(2.1f);
    CMat4 ab, ba, viaSet, pre;
    ab.Multiply(a, b);
    ba.Multiply(b, a);
    EXPECT_FLOAT_EQ(ab.m[1][2], a.m[1][0] * b.m[0][2] + a.m[1][1] * b.m[1][2] + a.m[1][2] * b.m[2][2] +
                                    a.m[1][3] * b.m[3][2]);
    viaSet.SetProduct(a, b);
    EXPECT_EQ(viaSet, ba);
    pre = b;
    pre.PreMultiply(a);
    EXPECT_EQ(pre, ab);
}

// RotateVector ignores row 3, so translation moves points only; scaling (11, 22, 33) by (2, 3, 4)
// gives (22, 66, 132).
TEST(Mat4, TranslationSitsInFourthRow) {
    CMat4 t;
    t.Translation(1, 2, 3);
    EXPECT_EQ(t.m[3][0], 1.0f);
    EXPECT_EQ(t.m[3][1], 2.0f);
    EXPECT_EQ(t.m[3][2], 3.0f);
    EXPECT_EQ(t.m[0][3], 0.0f);
    CVec3 p(10, 20, 30), out;
    EXPECT_EQ(t.TransformPointTo(out, p), CVec3(11, 22, 33));
    EXPECT_EQ(t.RotateVectorTo(out, p), CVec3(10, 20, 30));
    t.TransformPoint(p);
    EXPECT_EQ(p, CVec3(11, 22, 33));
    CMat4 s;
    s.Scaling(2, 3, 4);
    EXPECT_EQ(s.RotateVector(p), CVec3(22, 66, 132));
}

// Row-vector convention: RotationX puts +sin at m[1][2] and -sin at m[2][1].
TEST(Mat4, SingleAxisRotationElements) {
    const float a = 0.3f, s = std::sin(a), c = std::cos(a);
    CMat4 x, y, z;
    x.RotationX(a);
    y.RotationY(a);
    z.RotationZ(a);
    EXPECT_EQ(x.m[1][1], c);
    EXPECT_EQ(x.m[1][2], s);
    EXPECT_EQ(x.m[2][1], -s);
    EXPECT_EQ(x.m[2][2], c);
    EXPECT_EQ(y.m[0][0], c);
    EXPECT_EQ(y.m[0][2], -s);
    EXPECT_EQ(y.m[2][0], s);
    EXPECT_EQ(y.m[2][2], c);
    EXPECT_EQ(z.m[0][0], c);
    EXPECT_EQ(z.m[0][1], s);
    EXPECT_EQ(z.m[1][0], -s);
    EXPECT_EQ(z.m[1][1], c);
    EXPECT_EQ(x.m[0][0], 1.0f);
    EXPECT_EQ(y.m[1][1], 1.0f);
    EXPECT_EQ(z.m[2][2], 1.0f);
}

// Heading is x, pitch y and roll z: forward (0, 1, 0) maps to (sin h cos p, cos h cos p, sin p)
// for every sample, and heading applies as RotationZ of the negated angle.
TEST(Mat4, EulerConventions) {
    CMat4 r;
    CVec3 out;
    // Heading turns forward (+y) towards +x.
    r.RotationXYZ(CVec3(kHalfPi, 0, 0));
    EXPECT_VEC_NEAR(r.RotateVectorTo(out, CVec3(0, 1, 0)), CVec3(1, 0, 0), 1e-6f);
    const float h = 0.7f;
    r.RotationXYZ(CVec3(h, 0, 0));
    EXPECT_VEC_NEAR(r.RotateVectorTo(out, CVec3(0, 1, 0)), CVec3(std::sin(h), std::cos(h), 0), 1e-6f);
    // Pitch raises forward towards +z.
    r.RotationXYZ(CVec3(0, 0.5f, 0));
    EXPECT_VEC_NEAR(r.RotateVectorTo(out, CVec3(0, 1, 0)), CVec3(0, std::cos(0.5f), std::sin(0.5f)), 1e-6f);
    // Roll turns about forward; forward stays.
    r.RotationXYZ(CVec3(0, 0, kHalfPi));
    EXPECT_VEC_NEAR(r.RotateVectorTo(out, CVec3(0, 1, 0)), CVec3(0, 1, 0), 1e-6f);
    EXPECT_VEC_NEAR(r.RotateVectorTo(out, CVec3(0, 0, 1)), CVec3(1, 0, 0), 1e-6f);
    // Roll first, then pitch, then heading.
    const CVec3 e(0.4f, 0.3f, 0.2f);
    CMat4 roll, pitch, heading, expected;
    roll.RotationY(e.z);
    pitch.RotationX(e.y);
    heading.RotationZ(-e.x);
    expected.Multiply(roll, pitch);
    expected.Multiply(expected, heading);
    r.RotationXYZ(e);
    EXPECT_MAT_NEAR(r, expected, 1e-7f);
    for (const CVec3& a : kAngleSamples) {
        r.RotationXYZ(a);
        EXPECT_VEC_NEAR(r.RotateVectorTo(out, CVec3(0, 1, 0)),
                        CVec3(std::sin(a.x) * std::cos(a.y), std::cos(a.x) * std::cos(a.y), std::sin(a.y)),
                        1e-6f);
    }
}

// RotationZYX is the inverse of RotationXYZ for the same angles, from either side.
TEST(Mat4, ZyxUndoesXyz) {
    for (const CVec3& e : kAngleSamples) {
        CMat4 fwd, inv, both;
        fwd.RotationXYZ(e);
        inv.RotationZYX(e);
        EXPECT_MAT_NEAR(both.Multiply(inv, fwd), CMat4(), 1e-6f);
        EXPECT_MAT_NEAR(both.Multiply(fwd, inv), CMat4(), 1e-6f);
    }
}

// AffineInverse keeps the last column at (0, 0, 0, 1), and Invert in place matches it.
TEST(Mat4, AffineInverseAndInvert) {
    const CMat4 m = Placement(CVec3(10, -20, 5), CVec3(0.4f, 0.3f, 0.2f), CVec3(2, 0.5f, 3));
    CMat4 inv, product;
    CMat4::AffineInverse(inv, m);
    EXPECT_MAT_NEAR(product.Multiply(m, inv), CMat4(), 1e-5f);
    EXPECT_MAT_NEAR(product.Multiply(inv, m), CMat4(), 1e-5f);
    EXPECT_EQ(inv.m[0][3], 0.0f);
    EXPECT_EQ(inv.m[3][3], 1.0f);
    CMat4 in_place = m;
    in_place.Invert();
    EXPECT_MAT_NEAR(in_place, inv, 1e-6f);
    CVec3 p(3, 4, 5), q;
    m.TransformPointTo(q, p);
    EXPECT_VEC_NEAR(inv.TransformPoint(q), p, 1e-4f);
}

// InverseTransform multiplies m by the inverse of the placement built from the same parts, leaving
// identity.
TEST(Mat4, InverseTransformUndoesPlacement) {
    const struct {
        CVec3 position, rotation, scale;
    } cases[] = {{{10, -20, 5}, {0.4f, 0.3f, 0.2f}, {2, 0.5f, 3}},
                 {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                 {{-64, 128, 0}, {-2.5f, -1.2f, 3.0f}, {1, 1, 4}}};
    for (const auto& c : cases) {
        CMat4 m = Placement(c.position, c.rotation, c.scale);
        CMat4::InverseTransform(m, c.position, c.rotation, c.scale);
        // Float rounding of translations in the hundreds.
        EXPECT_MAT_NEAR(m, CMat4(), 1e-4f);
    }
}

// Angles come back despite non-uniform scale and translation; each sample pitch stays within the
// quarter turn.
TEST(Mat4, GetAnglesRoundTripsThroughPlacement) {
    for (const CVec3& e : kAngleSamples) {
        const CMat4 m = Placement(CVec3(5, 6, 7), e, CVec3(2, 3, 0.5f));
        CVec3 out;
        EXPECT_VEC_NEAR(m.GetAngles(out), e, 2e-5f);
    }
}

// Removing the (2, 3, 0.5) scale leaves the same matrix as a unit-scale placement.
TEST(Mat4, RemoveScaleKeepsRotationAndTranslation) {
    const CVec3 e(0.4f, -0.3f, 1.2f), pos(5, 6, 7);
    CMat4 m = Placement(pos, e, CVec3(2, 3, 0.5f));
    m.RemoveScale();
    EXPECT_MAT_NEAR(m, Placement(pos, e, CVec3(1, 1, 1)), 2e-5f);
}

// Each output fits the signed inputs weighted by absolute matrix entries: at a 45-degree turn, (1,
// 1, 1) gives r + r = 2r per axis, while (-1, 1, 1) gives -r + r = 0.
TEST(Mat4, RotatedExtentKeepsSigns) {
    CMat4 m;
    CVec3 out;
    EXPECT_EQ(m.RotatedExtent(out, 1, 2, 3), CVec3(1, 2, 3));
    EXPECT_EQ(m.RotatedExtent(out, -2, 1, 3), CVec3(-2, 1, 3));
    m.RotationZ(kHalfPi);
    EXPECT_VEC_NEAR(m.RotatedExtent(out, 2, 1, 3), CVec3(1, 2, 3), 1e-6f);
    m.RotationZ(kPi / 4);
    const float r = std::sqrt(0.5f);
    EXPECT_VEC_NEAR(m.RotatedExtent(out, 1, 1, 1), CVec3(2 * r, 2 * r, 1), 1e-6f);
    EXPECT_VEC_NEAR(m.RotatedExtent(out, -1, 1, 1), CVec3(0, 0, 1), 1e-6f);
}
