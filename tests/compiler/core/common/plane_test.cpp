/*
 * Tests plane type classes and the plane record. ClassifyType snaps a nearly axial normal to an
 * axis type. PlaneTypeOf compares exactly and otherwise names the largest component. Encode and
 * Decode round-trip a fixed 20-byte layout.
 */
#include "compiler/core/common/plane.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Builds a plane with only the normal set; distance and type keep whatever a default Plane holds.
Plane WithNormal(float x, float y, float z) {
    Plane plane;
    plane.normal[0] = x;
    plane.normal[1] = y;
    plane.normal[2] = z;
    return plane;
}

TEST(Plane, ClassifyTypeUsesATolerance) {
    const struct {
        float x, y, z;
        int32_t type;
    } cases[] = {
        {1, 0, 0, 0},          {0.99995f, 0.01f, 0, 0}, {0, 0.99991f, 0, 1},  {0, 0, 1, 2},
        {-0.99995f, 0, 0, -3}, {0, -1, 0, -2},          {0, 0, -0.9999f, -1}, {0.6f, 0, 0.8f, 3},
        {0, 0.6f, -0.8f, 3},   {0.9998f, 0.02f, 0, 3},
    };
    // Types 0 to 2 are +x, +y, +z and -3 to -1 are -x, -y, -z. A component within about 1e-4 of 1
    // counts as axial, while 0.9998 does not; every other normal gives 3.
    for (const auto& c : cases) {
        Plane plane = WithNormal(c.x, c.y, c.z);
        plane.ClassifyType();
        EXPECT_EQ(plane.type, c.type) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(Plane, PlaneTypeOfComparesExactly) {
    const struct {
        float x, y, z;
        int32_t type;
    } cases[] = {
        {1, 0, 0, 0},
        {0, 1, 0, 1},
        {0, 0, 1, 2},
        {-1, 0, 0, -3},
        {0, -1, 0, -2},
        {0, 0, -1, -1},
        {0.99995f, 0.01f, 0, 3},
        {0.6f, -0.8f, 0, 4},
        {0, 0.6f, -0.8f, 5},
        {0.7071f, -0.7071f, 0, 3},
        {0, 0.7071f, 0.7071f, 4},
        {-0.8f, 0, -0.6f, 3},
    };
    // Non-axial normals get 3, 4 or 5 by their largest absolute component, with ties going to the
    // earlier axis: (0.7071, -0.7071, 0) gives 3 and (0, 0.7071, 0.7071) gives 4.
    for (const auto& c : cases) EXPECT_EQ(PlaneTypeOf(WithNormal(c.x, c.y, c.z)), c.type);
}

TEST(Plane, ReversedPlaneFacesTheOtherWay) {
    Plane plane = WithNormal(1, 0, 0);
    plane.dist = 16;
    plane.type = 0;
    Plane reversed = ReversedPlane(plane);
    EXPECT_EQ(reversed.normal[0], -1.0f);
    EXPECT_EQ(reversed.dist, -16.0f);
    // Reversing negates both normal and distance, and moves type 0 to -3, the -x type.
    EXPECT_EQ(reversed.type, -3);
}

TEST(Plane, RecordIsTwentyLittleEndianBytes) {
    Plane plane = WithNormal(1, 0, 0);
    plane.dist = -2.0f;
    plane.type = -3;
    uint8_t bytes[Plane::kSize];
    plane.Encode(bytes);
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x80, 0x3f, 0,    0,    0,    0,    0,    0,
                                           0,    0,    0x00, 0x00, 0x00, 0xc0, 0xfd, 0xff, 0xff, 0xff};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + Plane::kSize), expected);
    EXPECT_EQ(Plane::Decode(bytes), plane);
}

}  // namespace
