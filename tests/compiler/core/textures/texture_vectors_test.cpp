/*
 * Checks, against hand-worked values, how face normals choose texture axes and how texture vectors
 * are built from them. TextureAxisFromPlane is expected to pick one of six base entries by the
 * normal and fill the s and t axes. ComputeTextureVectors builds on that choice: it turns the base
 * axes by the rotation, divides them by the scales and puts the offsets in the fourth component of
 * texinfo.vecs. The last test requires the right angles to produce exact zeros and ones.
 */
#include "compiler/core/textures/texture_vectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kC45 = 0.70710678f;  // cos 45 = sin 45
constexpr float kC30 = 0.8660254f;   // cos 30

// Each axis direction maps to its own entry, 0 to 5. A skewed normal goes to the entry it leans
// toward most: (0.8, 0, -0.6) scores 0.8 against the +x wall and 0.6 against the ceiling, so it
// gets entry 2.
TEST(TextureVectors, BaseAxesByFaceOrientation) {
    struct Case {
        float normal[3];
        int entry;
        float s[3];
        float t[3];
    };
    // Ties go to the lower entry: (kC45, 0, kC45) matches the floor and the +x wall equally and
    // yields 0. A zero normal also yields entry 0.
    const Case cases[] = {
        {{0, 0, 1}, 0, {1, 0, 0}, {0, -1, 0}},         {{0, 0, -1}, 1, {1, 0, 0}, {0, -1, 0}},
        {{1, 0, 0}, 2, {0, 1, 0}, {0, 0, -1}},         {{-1, 0, 0}, 3, {0, 1, 0}, {0, 0, -1}},
        {{0, 1, 0}, 4, {1, 0, 0}, {0, 0, -1}},         {{0, -1, 0}, 5, {1, 0, 0}, {0, 0, -1}},
        {{0.6f, 0, 0.8f}, 0, {1, 0, 0}, {0, -1, 0}},    // closest to the floor
        {{0.8f, 0, -0.6f}, 2, {0, 1, 0}, {0, 0, -1}},   // closest to the +x wall
        {{kC45, 0, kC45}, 0, {1, 0, 0}, {0, -1, 0}},    // a tie: the first entry
        {{0, -kC45, -kC45}, 1, {1, 0, 0}, {0, -1, 0}},  // a tie: the first entry
        {{0, 0, 0}, 0, {1, 0, 0}, {0, -1, 0}},          // nothing positive
    };
    for (const Case& c : cases) {
        // The cases have no names, so the normal identifies a failing case.
        SCOPED_TRACE(testing::Message() << c.normal[0] << " " << c.normal[1] << " " << c.normal[2]);
        float s[3], t[3];
        EXPECT_EQ(TextureAxisFromPlane(c.normal, s, t), c.entry);
        for (int i = 0; i < 3; ++i) {
            // Exact equality holds because the base axes are expected as stored constants, not
            // computed values.
            EXPECT_EQ(s[i], c.s[i]);
            EXPECT_EQ(t[i], c.t[i]);
        }
    }
}

TEST(TextureVectors, RotationScaleAndOffsets) {
    struct Case {
        const char* name;
        float normal[3];
        int xOffset, yOffset;
        float xScale, yScale, rotation;
        float s[4];
        float t[4];
    };
    // Worked case "floor 45 scaled": the floor's s axis (1, 0, 0) turned 45 degrees is (kC45,
    // kC45, 0). Divided by xScale 2 it gives kC45 / 2 per component, and xOffset 3 lands in s[3].
    // A scale of 0 behaves as 1, as "floor 90, scales 0" shows.
    const Case cases[] = {
        {"floor", {0, 0, 1}, 0, 0, 1, 1, 0, {1, 0, 0, 0}, {0, -1, 0, 0}},
        {"floor 90, scales 0", {0, 0, 1}, 0, 0, 0, 0, 90, {0, 1, 0, 0}, {1, 0, 0, 0}},
        {"floor 45", {0, 0, 1}, 0, 0, 1, 1, 45, {kC45, kC45, 0, 0}, {kC45, -kC45, 0, 0}},
        {"floor 30", {0, 0, 1}, 0, 0, 1, 1, 30, {kC30, 0.5f, 0, 0}, {0.5f, -kC30, 0, 0}},
        {"floor 180", {0, 0, 1}, 0, 0, 1, 1, 180, {-1, 0, 0, 0}, {0, 1, 0, 0}},
        {"floor 270", {0, 0, 1}, 0, 0, 1, 1, 270, {0, -1, 0, 0}, {-1, 0, 0, 0}},
        {"floor -90", {0, 0, 1}, 0, 0, 1, 1, -90, {0, -1, 0, 0}, {-1, 0, 0, 0}},
        {"floor scaled, offsets", {0, 0, 1}, 8, -16, 2, 0.5f, 0, {0.5f, 0, 0, 8}, {0, -2, 0, -16}},
        {"floor 45 scaled",
         {0, 0, 1},
         3,
         5,
         2,
         4,
         45,
         {kC45 / 2, kC45 / 2, 0, 3},
         {kC45 / 4, -kC45 / 4, 0, 5}},
        {"ceiling 90", {0, 0, -1}, 0, 0, 1, 1, 90, {0, 1, 0, 0}, {1, 0, 0, 0}},
        {"wall +x", {1, 0, 0}, 0, 0, 1, 1, 0, {0, 1, 0, 0}, {0, 0, -1, 0}},
        {"wall +x 90", {1, 0, 0}, 0, 0, 1, 1, 90, {0, 0, 1, 0}, {0, 1, 0, 0}},
        {"wall -x 45", {-1, 0, 0}, 0, 0, 1, 1, 45, {0, kC45, kC45, 0}, {0, kC45, -kC45, 0}},
        {"wall +y 45", {0, 1, 0}, 0, 0, 1, 1, 45, {kC45, 0, kC45, 0}, {kC45, 0, -kC45, 0}},
        {"wall -y 90 scaled", {0, -1, 0}, 1, 2, 0.5f, 0, 90, {0, 0, 2, 1}, {1, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texinfo texinfo;
        ComputeTextureVectors(texinfo, c.normal, c.xOffset, c.yOffset, c.xScale, c.yScale, c.rotation);
        for (int i = 0; i < 4; ++i) {
            // These go through sine and cosine, so they are compared within 1e-6 rather than
            // exactly.
            EXPECT_NEAR(texinfo.vecs[0][i], c.s[i], 1e-6) << "s " << i;
            EXPECT_NEAR(texinfo.vecs[1][i], c.t[i], 1e-6) << "t " << i;
        }
    }
}

TEST(TextureVectors, RightAnglesAreExact) {
    const float floor[3] = {0, 0, 1};
    // A float cosine of 90 degrees leaves a tiny residue rather than zero, and this loop rejects
    // any such residue.
    for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
        Texinfo texinfo;
        ComputeTextureVectors(texinfo, floor, 0, 0, 1, 1, rotation);
        for (int axis = 0; axis < 2; ++axis)
            for (int i = 0; i < 3; ++i) {
                float v = texinfo.vecs[axis][i];
                EXPECT_TRUE(v == 0.0f || v == 1.0f || v == -1.0f) << rotation << " " << axis << i << " " << v;
            }
    }
}

}  // namespace
