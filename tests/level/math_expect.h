/*
 * Gives gtest assertion results that compare each component of a vector or a 4x4 matrix against an
 * absolute tolerance and, on failure, print the values that differ. The macros wrap these results
 * in EXPECT_TRUE.
 */
#pragma once
// Comparisons of vectors and matrices for the level tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/math/matrix.h"
#include "level/math/vec.h"

// std::to_string prints each component with six decimals.
inline std::string VecText(const CVec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline ::testing::AssertionResult VecNear(const CVec3& actual, const CVec3& expected, float tolerance) {
    // Each component is checked on its own against an inclusive bound, so the worst axis decides.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << VecText(actual) << " is not within " << tolerance << " of " << VecText(expected);
}

inline ::testing::AssertionResult MatNear(const CMat4& actual, const CMat4& expected, float tolerance) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(actual.m[r][c] - expected.m[r][c]) <= tolerance))
                return ::testing::AssertionFailure() << "m[" << r << "][" << c << "] = " << actual.m[r][c]
                                                     << ", expected " << expected.m[r][c];
    return ::testing::AssertionSuccess();
}

#define EXPECT_VEC_NEAR(actual, expected, tol) EXPECT_TRUE(VecNear((actual), (expected), (tol)))
#define EXPECT_MAT_NEAR(actual, expected, tol) EXPECT_TRUE(MatNear((actual), (expected), (tol)))
