// The Add Cube shapes: the solid cube and the six walls of the hollow one,
// their extents, their outward planes and the clamp of the wall thickness.

#include "editor/document/cube_templates.h"

#include <gtest/gtest.h>

#include <memory>

#include "level/blocks/block_object.h"
#include "level/objects/group_object.h"
#include "tests/level/block_test_shapes.h"

namespace {

struct Box {
    CVec3 lo, hi;
};

// The block's box in its parent's space (its position added).
Box PlacedBox(const CBlockObj& block) {
    Box box{CVec3(1e9f, 1e9f, 1e9f), CVec3(-1e9f, -1e9f, -1e9f)};
    for (const RenderVertex& v : block.vertices) {
        box.lo.Set(std::min(box.lo.x, v.pos.x), std::min(box.lo.y, v.pos.y), std::min(box.lo.z, v.pos.z));
        box.hi.Set(std::max(box.hi.x, v.pos.x), std::max(box.hi.y, v.pos.y), std::max(box.hi.z, v.pos.z));
    }
    box.lo.SetSum(CVec3(box.lo), block.position);
    box.hi.SetSum(CVec3(box.hi), block.position);
    return box;
}

// Every face's plane points away from the block's middle, lies on its face
// and says its distance; the rings turn the way the planes face.
void ExpectOutwardPlanes(const CBlockObj& block, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(block.faces.size(), 6u);
    ASSERT_EQ(block.vertices.size(), 8u);
    EXPECT_TRUE(FaceRingsFollowPlanes(block));
    for (size_t f = 0; f < block.faces.size(); ++f) {
        const CPlane& plane = block.planes[f];
        EXPECT_FLOAT_EQ(plane.normal.Length(), 1.0f);
        EXPECT_GT(plane.normal.Dot(plane.point), 0.0f) << "face " << f << " faces inwards";
        EXPECT_FLOAT_EQ(plane.d, plane.normal.Dot(plane.point)) << "face " << f;
        for (int32_t corner : block.faces[f].Vertices())
            EXPECT_NEAR(plane.normal.Dot(block.vertices[size_t(corner)].pos), plane.d, 1e-3f)
                << "face " << f << " corner " << corner;
    }
}

TEST(CubeTemplates, SolidCubeIsSixtyFourTimesTheScale) {
    for (float scale : {1.0f, 2.0f, 4.0f}) {
        std::unique_ptr<CBlockObj> cube(MakeSolidCube(CVec3(scale, scale, scale)));
        ASSERT_TRUE(cube);
        ExpectOutwardPlanes(*cube, "solid");
        const Box box = PlacedBox(*cube);
        EXPECT_EQ(box.lo, CVec3(-32 * scale, -32 * scale, -32 * scale));
        EXPECT_EQ(box.hi, CVec3(32 * scale, 32 * scale, 32 * scale));
        // The template's face order: +z, +x, -y, -x, +y, -z.
        const CVec3 normals[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
        for (size_t f = 0; f < 6; ++f) EXPECT_EQ(cube->planes[f].normal, normals[f]) << f;
    }
}

TEST(CubeTemplates, LargeHollowCubeWithWallSixteen) {
    std::unique_ptr<CGroupObj> cube(MakeHollowCube(CVec3(4, 4, 4), 16));
    ASSERT_TRUE(cube);
    ASSERT_EQ(cube->children.size(), 6u);
    // Top, +x, -y, -x, +y, bottom: 256 units across, the slabs covering the
    // box whole and the side walls standing between them.
    const Box expected[] = {
        {{-128, -128, 112}, {128, 128, 128}},   {{112, -128, -112}, {128, 128, 112}},
        {{-112, -128, -112}, {112, -112, 112}}, {{-128, -128, -112}, {-112, 128, 112}},
        {{-112, 112, -112}, {112, 128, 112}},   {{-128, -128, -128}, {128, 128, -112}},
    };
    // The side each wall's first face faces: the outside of the box.
    const CVec3 outer[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    for (size_t i = 0; i < 6; ++i) {
        const auto* wall = dynamic_cast<const CBlockObj*>(cube->children[i]);
        ASSERT_TRUE(wall) << i;
        ExpectOutwardPlanes(*wall, ("wall " + std::to_string(i)).c_str());
        const Box box = PlacedBox(*wall);
        EXPECT_EQ(box.lo, expected[i].lo) << "wall " << i;
        EXPECT_EQ(box.hi, expected[i].hi) << "wall " << i;
        EXPECT_EQ(wall->planes[0].normal, outer[i]) << "wall " << i;
    }
}

TEST(CubeTemplates, HollowValuesAndTheWallClamp) {
    struct Case {
        float value, scale, wall, turned;
    } cases[] = {{32, 2, 16, 64}, {-24, 2, 16, -56}, {16, 1, 8, 24}, {-8, 4, 16, -8}, {5, 4, 16, 5}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HollowBoxValue(c.value, c.scale, c.wall), c.turned) << c.value;

    EXPECT_FLOAT_EQ(ClampHollowWall(16, CVec3(1, 1, 1)), 16);
    EXPECT_FLOAT_EQ(ClampHollowWall(64, CVec3(1, 1, 1)), 31) << "a small cube keeps an inside";
    EXPECT_FLOAT_EQ(ClampHollowWall(64, CVec3(4, 4, 4)), 64);
    EXPECT_FLOAT_EQ(ClampHollowWall(0, CVec3(1, 1, 1)), 1);

    // The thickest wall the preferences allow on the small cube: every wall
    // still a proper box, none turned inside out.
    std::unique_ptr<CGroupObj> cube(MakeHollowCube(CVec3(1, 1, 1), 64));
    ASSERT_TRUE(cube);
    for (CLevelObj* child : cube->children) {
        const auto& wall = static_cast<const CBlockObj&>(*child);
        ExpectOutwardPlanes(wall, "clamped wall");
        const Box box = PlacedBox(wall);
        EXPECT_GT(box.hi.x, box.lo.x);
        EXPECT_GT(box.hi.y, box.lo.y);
        EXPECT_GT(box.hi.z, box.lo.z);
        EXPECT_LE(box.hi.x, 32.0f);
        EXPECT_GE(box.lo.z, -32.0f);
    }
}

}  // namespace
