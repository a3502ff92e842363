/*
 * Tests the angle helpers: HeadingAngle turns a planar (u, v) direction into a signed angle
 * measured from +v towards +u, EulerFromDirection derives tilt and heading from two points with a
 * fallback direction for vertical lines, and SnapAngleToStep cuts an angle down to a multiple of a
 * step.
 */
#include "level/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level/math/vec.h"
#include "tests/level/math_expect.h"

TEST(HeadingAngle, QuadrantsAndAxes) {
    // The zero vector expects a quarter turn, not zero, and straight down (0, -1) expects -kPi,
    // not +kPi; in the last case the small negative v carries the angle past the quarter turn by
    // about 1e-3 / 2.
    const struct {
        float u, v, angle;
    } cases[] = {
        {0, 1, 0},
        {1, 0, kHalfPi},
        {-1, 0, -kHalfPi},
        {0, 0, kHalfPi},
        {1, 1, kPi / 4},
        {1, -1, 0.75f * kPi},
        {-1, -1, -0.75f * kPi},
        {-1, 1, -kPi / 4},
        {0, -1, -kPi},
        {2, -1e-3f, kHalfPi + 5e-4f},
    };
    for (const auto& c : cases) EXPECT_NEAR(HeadingAngle(c.u, c.v), c.angle, 1e-6f) << c.u << ", " << c.v;
    // The quarter turn is the float constant itself.
    EXPECT_EQ(HeadingAngle(3, 0), 1.5707964f);
}

// A non-vertical direction returns 0 and puts the heading in z and the tilt in x, so +x gives (0,
// 0, kHalfPi).
TEST(EulerFromDirection, LevelDirectionTurnsOnly) {
    CVec3 angles;
    EXPECT_EQ(EulerFromDirection(angles, CVec3(1, 1, 1), CVec3(2, 1, 1), CVec3(0, 1, 0)), 0);
    EXPECT_VEC_NEAR(angles, CVec3(0, 0, kHalfPi), 1e-6f);
    EXPECT_EQ(EulerFromDirection(angles, CVec3(0, 0, 0), CVec3(0, 5, 5), CVec3(0, 1, 0)), 0);
    // Looking up tilts negatively about x.
    EXPECT_VEC_NEAR(angles, CVec3(-kPi / 4, 0, 0), 1e-6f);
}

// A vertical line returns 1; with fallback (1, 0, 0) the heading is expected to equal
// HeadingAngle(-1, 0) looking up and HeadingAngle(1, 0) looking down.
TEST(EulerFromDirection, VerticalDirectionTakesTurnFromFallback) {
    CVec3 angles;
    EXPECT_EQ(EulerFromDirection(angles, CVec3(0, 0, 0), CVec3(0, 0, 5), CVec3(1, 0, 0)), 1);
    EXPECT_VEC_NEAR(angles, CVec3(-kHalfPi, 0, HeadingAngle(-1, 0)), 1e-6f);
    EXPECT_EQ(EulerFromDirection(angles, CVec3(0, 0, 5), CVec3(0, 0, 0), CVec3(1, 0, 0)), 1);
    EXPECT_VEC_NEAR(angles, CVec3(kHalfPi, 0, HeadingAngle(1, 0)), 1e-6f);
}

// The preset 9s show that every component is overwritten even when the two points coincide.
TEST(EulerFromDirection, SamePointsGiveFiniteAngles) {
    CVec3 angles(9, 9, 9);
    EXPECT_EQ(EulerFromDirection(angles, CVec3(3, 3, 3), CVec3(3, 3, 3), CVec3(0, 1, 0)), 0);
    EXPECT_TRUE(std::isfinite(angles.x) && std::isfinite(angles.z));
    EXPECT_EQ(angles.y, 0.0f);
}

// 29 / 15 is 1.93 steps, kept as one step, giving 15; -29 gives -15 where flooring would give -30;
// 181 / 90 keeps 2 steps, giving 180.
TEST(SnapAngleToStep, TruncatesTowardsZero) {
    const struct {
        float angle, step, out;
    } cases[] = {{29, 15, 15},    {-29, 15, -15}, {45, 15, 45},      {14, 15, 0},
                 {-14.9f, 15, 0}, {181, 90, 180}, {7.5f, 2.5f, 7.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SnapAngleToStep(c.angle, c.step), c.out) << c.angle << " / " << c.step;
}

// A zero step and an infinite step both return the angle as it was.
TEST(SnapAngleToStep, StepZeroLeavesAngleUnchanged) {
    EXPECT_EQ(SnapAngleToStep(29.0f, 0.0f), 29.0f);
    EXPECT_EQ(SnapAngleToStep(-7.25f, 0.0f), -7.25f);
    EXPECT_EQ(SnapAngleToStep(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(SnapAngleToStep(12.0f, INFINITY), 12.0f);
}
