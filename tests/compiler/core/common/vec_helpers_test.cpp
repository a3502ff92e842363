/*
 * Tests the small vector helpers in their float and double forms: rounding, length and
 * normalizing, cross products with mixed precision, multiply-add, a point's distance from a plane,
 * and where a ray meets a plane.
 */
#include "compiler/core/common/vec_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "compiler/core/common/plane.h"

namespace {

TEST(VecHelpers, RoundNearestSendsHalvesUp) {
    const struct {
        double in, out;
    } cases[] = {{-0.5, 0.0},     {0.5, 1.0},   {2.5, 3.0}, {-2.5, -2.0},
                 {16.0004, 16.0}, {-3.7, -4.0}, {1.49, 1.0}};
    for (const auto& c : cases) {
        // Halves go toward positive infinity, so -2.5 gives -2 and -0.5 gives 0, in both
        // precisions.
        EXPECT_EQ(RoundNearest(c.in), c.out) << c.in;
        EXPECT_EQ(RoundNearest(static_cast<float>(c.in)), static_cast<float>(c.out)) << c.in;
    }
}

TEST(VecHelpers, LengthAndNormalize) {
    float v[3] = {3, 0, 4};
    EXPECT_FLOAT_EQ(VecLength(v), 5.0f);
    // VecNormalize returns the length before scaling: (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8).
    EXPECT_FLOAT_EQ(VecNormalize(v), 5.0f);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);

    double d[3] = {0, -2, 0};
    EXPECT_DOUBLE_EQ(VecNormalizeD(d), 2.0);
    EXPECT_DOUBLE_EQ(d[1], -1.0);

    // A zero vector stays as it is and has length 0.
    float zero[3] = {0, 0, 0};
    EXPECT_EQ(VecNormalize(zero), 0.0f);
    EXPECT_EQ(zero[0], 0.0f);
    double zeroD[3] = {0, 0, 0};
    EXPECT_EQ(VecNormalizeD(zeroD), 0.0);
    EXPECT_EQ(VecLengthD(zeroD), 0.0);
    // A sum that is not positive (not a number) gives 0.
    float nan[3] = {NAN, 0, 0};
    EXPECT_EQ(VecLength(nan), 0.0f);
}

TEST(VecHelpers, CrossProductsInEveryPrecision) {
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    float z[3];
    CrossProduct(x, y, z);
    EXPECT_EQ(z[0], 0.0f);
    EXPECT_EQ(z[1], 0.0f);
    EXPECT_EQ(z[2], 1.0f);

    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    double c[3];
    CrossProductD(a, b, c);
    EXPECT_EQ(c[0], -3.0);
    EXPECT_EQ(c[1], 6.0);
    // (1,2,3) x (4,5,6) = (2·6 - 3·5, 3·4 - 1·6, 1·5 - 2·4) = (-3, 6, -3).
    EXPECT_EQ(c[2], -3.0);

    const float af[3] = {1, 2, 3};
    // Either input may be float; the result still lands in the double array.
    CrossProductD(af, b, c);
    EXPECT_EQ(c[1], 6.0);
    const float bf[3] = {4, 5, 6};
    CrossProductD(a, bf, c);
    EXPECT_EQ(c[2], -3.0);
}

TEST(VecHelpers, MultiplyAddNegateAndEquality) {
    const double p[3] = {1, 2, 3};
    const float dir[3] = {0, 0, -1};
    double out[3];
    VecMA(p, 2.5, dir, out);
    // VecMA adds the scaled direction to the point: 3 + 2.5 · (-1) = 0.5.
    EXPECT_EQ(out[2], 0.5);
    const float pf[3] = {1, 2, 3};
    float outf[3];
    VecMA(pf, 2.0f, dir, outf);
    EXPECT_EQ(outf[2], 1.0f);

    float v[3] = {1, -2, 0};
    VecNegate(v);
    EXPECT_EQ(v[0], -1.0f);
    EXPECT_EQ(v[1], 2.0f);

    const double q[3] = {1.001, 2, 3};
    EXPECT_TRUE(VecEqualEps(p, q, 0.0011));
    // One component off by 0.001 passes a tolerance of 0.0011 and fails one of 0.0009.
    EXPECT_FALSE(VecEqualEps(p, q, 0.0009));
}

TEST(VecHelpers, PlaneDistance) {
    Plane plane;
    plane.normal[2] = 1;
    plane.dist = 16;
    const double above[3] = {5, 5, 20};
    // The distance is the dot product minus the plane distance: 20 - 16 = 4.
    EXPECT_EQ(PlaneDistance(plane, above), 4.0);
}

TEST(VecHelpers, RayPlaneParam) {
    Plane floor;
    floor.normal[2] = 1;
    floor.dist = 10;
    const float start[3] = {0, 0, 0};
    const float down[3] = {0, 0, 2};
    bool inPlane = false;
    // The parameter is (dist - start·normal) / (dir·normal) = (10 - 0) / 2 = 5. The double form
    // below gives (10 - 4) / 3 = 2.
    EXPECT_FLOAT_EQ(RayPlaneParam(floor, start, down, &inPlane), 5.0f);
    EXPECT_FALSE(inPlane);

    // Parallel and off the plane: the largest float.
    const float along[3] = {1, 0, 0};
    EXPECT_EQ(RayPlaneParam(floor, start, along, &inPlane), 3.4028235e38f);
    EXPECT_FALSE(inPlane);

    // Parallel and in it: 0 with the flag.
    const float onIt[3] = {7, 7, 10};
    EXPECT_EQ(RayPlaneParam(floor, onIt, along, &inPlane), 0.0f);
    EXPECT_TRUE(inPlane);

    const double startD[3] = {0, 0, 4};
    const double downD[3] = {0, 0, 3};
    EXPECT_FLOAT_EQ(RayPlaneParam(floor, startD, downD, nullptr), 2.0f);
}

TEST(VecHelpers, RayPlaneHitMeasuresAlongTheNormal) {
    const float onPlane[3] = {0, 0, 10};
    const float start[3] = {3, 4, 4};
    const float normal[3] = {0, 0, 1};
    // (0,0,10) minus (3,4,4), taken along the normal (0,0,1), is 6. With normal (1,0,0) the two
    // points differ by nothing along x, giving 0.
    EXPECT_FLOAT_EQ(RayPlaneHit(onPlane, start, normal), 6.0f);
    const float side[3] = {1, 0, 0};
    const float start2[3] = {0, 0, 10};
    EXPECT_EQ(RayPlaneHit(onPlane, start2, side), 0.0f);
}

}  // namespace
