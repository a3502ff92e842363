#include "level/blocks/texture_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/level/math_expect.h"

TEST(TextureProjectionTest, BaseAxisFollowsTheNormal) {
    struct Case {
        CVec3 normal;
        int row;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0},
        {{0, 0, -1}, 1},
        {{1, 0, 0}, 2},
        {{-1, 0, 0}, 3},
        {{0, 1, 0}, 4},
        {{0, -1, 0}, 5},
        {{0.7071f, 0.7071f, 0}, 2},  // equal dot products: the earlier row
        {{0.7071f, 0, 0.7071f}, 0},  // floor before wall
        {{0.1f, -0.9f, 0.3f}, 5},
        {{0, 0, 0}, 0},  // nothing positive: row 0
    };
    for (const Case& c : cases) EXPECT_EQ(BaseAxisIndex(c.normal), c.row) << VecText(c.normal);
}

TEST(TextureProjectionTest, ProjectionTable) {
    struct Case {
        int xOffset, yOffset;
        float xScale, yScale, rotation;
        CVec3 normal;
        CVec3 point;
        float s, t;
    };
    const Case cases[] = {
        // A floor maps x to s and -y to t.
        {0, 0, 1, 1, 0, {0, 0, 1}, {10, 20, 5}, 10, -20},
        {0, 0, 1, 1, 0, {0, 0, -1}, {10, 20, 5}, 10, -20},
        // Offsets are added after scaling.
        {3, -4, 2, 4, 0, {0, 0, 1}, {10, 20, 5}, 8, -9},
        // Walls facing x map y to s and -z to t; walls facing y map x and -z.
        {0, 0, 1, 1, 0, {1, 0, 0}, {3, 4, 5}, 4, -5},
        {0, 0, 1, 1, 0, {0, -1, 0}, {3, 4, 5}, 3, -5},
        // Quarter turns on a floor.
        {0, 0, 1, 1, 90, {0, 0, 1}, {10, 20, 5}, 20, 10},
        {0, 0, 1, 1, 180, {0, 0, 1}, {10, 20, 5}, -10, 20},
        {0, 0, 1, 1, 270, {0, 0, 1}, {10, 20, 5}, -20, -10},
        // A scale of 0 counts as 1.
        {0, 0, 0, 0, 0, {0, 0, 1}, {10, 20, 5}, 10, -20},
    };
    for (const Case& c : cases) {
        SetTextureProjection(c.xOffset, c.yOffset, c.xScale, c.yScale, c.rotation, c.normal);
        float s = 0, t = 0;
        ProjectTexCoords(c.point, s, t);
        EXPECT_FLOAT_EQ(s, c.s) << "rotation " << c.rotation << " normal " << VecText(c.normal);
        EXPECT_FLOAT_EQ(t, c.t) << "rotation " << c.rotation << " normal " << VecText(c.normal);
    }
}

TEST(TextureProjectionTest, QuarterTurnsAreExact) {
    SetTextureProjection(0, 0, 1, 1, 90, CVec3(0, 0, 1));
    const float* p = GetTextureProjection();
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(p[1], 1.0f);
    EXPECT_EQ(p[2], 0.0f);
    EXPECT_EQ(p[4], 1.0f);
    EXPECT_EQ(p[5], 0.0f);
    EXPECT_EQ(p[6], 0.0f);
}

TEST(TextureProjectionTest, OtherAnglesGoThroughSineAndCosine) {
    SetTextureProjection(0, 0, 1, 1, 89.9f, CVec3(0, 0, 1));
    const float* p = GetTextureProjection();
    const float r = 89.9f * 0.017453292f;
    EXPECT_FLOAT_EQ(p[0], std::cos(r));
    EXPECT_FLOAT_EQ(p[1], std::sin(r));
    EXPECT_NE(p[0], 0.0f);
    // t = (0, -1, 0) turned: x = -sin * -1, y = cos * -1.
    EXPECT_FLOAT_EQ(p[4], std::sin(r));
    EXPECT_FLOAT_EQ(p[5], -std::cos(r));
}

TEST(TextureProjectionTest, ResultHoldsScaledAxesAndOffsets) {
    SetTextureProjection(7, 9, 2, 0.5f, 0, CVec3(0, 1, 0));
    const float* p = GetTextureProjection();
    const float expected[8] = {0.5f, 0, 0, 7, 0, 0, -2, 9};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(p[i], expected[i]) << i;
    EXPECT_EQ(GetTextureProjection(), p);  // one result, rewritten in place
}

TEST(TextureProjectionTest, SettingKeepsTheValuesWithZeroScalesAsOne) {
    SetTextureProjection(-3, 12, 0, 2, 15, CVec3(1, 0, 0));
    const TextureSetting& s = GetTextureSetting();
    EXPECT_EQ(s.xOffset, -3.0f);
    EXPECT_EQ(s.yOffset, 12.0f);
    EXPECT_EQ(s.xScale, 1.0f);
    EXPECT_EQ(s.yScale, 2.0f);
    EXPECT_EQ(s.rotation, 15.0f);
}

TEST(TextureProjectionTest, TurnedAxesStayInTheBasePlane) {
    // Only the two components of the base plane turn: a wall facing x keeps
    // both axes free of x whatever the rotation.
    for (float r : {10.0f, 45.0f, 123.0f, 300.0f}) {
        SetTextureProjection(0, 0, 1, 1, r, CVec3(0.9f, 0.1f, 0.2f));
        const float* p = GetTextureProjection();
        EXPECT_EQ(p[0], 0.0f) << r;
        EXPECT_EQ(p[4], 0.0f) << r;
    }
}
