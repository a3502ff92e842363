/*
 * Builds the Add Cube geometry from fixed box templates: the solid cube is one block made from
 * kSolid, and the hollow cube is a group of six wall blocks made from kHollow. MakeBoxBlock turns
 * each template's half-sizes, either by the axis scale or by HollowBoxValue. It then adds eight
 * corner vertices from kCorner and one face per side, using kRing's vertex indices. The callers
 * finish each block's geometry, place every hollow wall at its turned offset and append it to the
 * group. On a failure the object built so far is deleted and null is returned.
 */
#include "editor/document/cube_templates.h"

#include <algorithm>
#include <cmath>

#include "level/blocks/block_object.h"
#include "level/objects/group_object.h"

namespace {

// Side number s lies on axis s / 2, and odd numbers face the negative direction; MakeBoxBlock
// derives each face's axis and sign from this order.
enum Side { kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ };

// Corner signs in the cube's vertex order: the top four (z +), then the
// bottom four.
constexpr int kCorner[8][3] = {{1, -1, 1},  {1, 1, 1},  {-1, -1, 1},  {-1, 1, 1},
                               {1, -1, -1}, {1, 1, -1}, {-1, -1, -1}, {-1, 1, -1}};
// The ring of each side, clockwise seen from outside.
constexpr int32_t kRing[6][4] = {{0, 1, 5, 4}, {3, 2, 6, 7}, {1, 3, 7, 5},
                                 {2, 0, 4, 6}, {1, 0, 2, 3}, {4, 5, 7, 6}};

// A half-size of 32 on every axis, times the scale, gives a 64-unit cube centred on the origin at
// scale 1.
const BoxTemplate kSolid = {{32, 32, 32}, {0, 0, 0}, {kPosZ, kPosX, kNegY, kNegX, kPosY, kNegZ}};

// The values 32, 24, 16 and 8 are codes that HollowBoxValue maps to the scale and wall. The top
// wall has half-height 8 (w/2) and offset 24 (32s - w/2), so at scale 1 and wall 8 it spans z 24
// to 32. The x walls have half-height 16 (32s - w) and sit between top and bottom; the y walls
// have half-width 16 and sit between the x walls.
const BoxTemplate kHollow[kHollowWallCount] = {
    {{32, 32, 8}, {0, 0, 24}, {kPosZ, kPosX, kNegY, kNegX, kPosY, kNegZ}},
    {{8, 32, 16}, {24, 0, 0}, {kPosX, kNegY, kPosY, kNegZ, kPosZ, kNegX}},
    {{16, 8, 16}, {0, -24, 0}, {kNegY, kNegX, kNegZ, kPosZ, kPosX, kPosY}},
    {{8, 32, 16}, {-24, 0, 0}, {kNegX, kPosY, kNegZ, kPosZ, kNegY, kPosX}},
    {{16, 8, 16}, {0, 24, 0}, {kPosY, kNegZ, kPosZ, kPosX, kNegX, kNegY}},
    {{32, 32, 8}, {0, 0, -24}, {kNegZ, kPosX, kNegY, kNegX, kPosY, kPosZ}},
};

// Component 0 is x, 1 is y and any other value is z.
float Axis(const CVec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

const BoxTemplate& SolidCubeTemplate() {
    return kSolid;
}

const BoxTemplate* HollowCubeTemplates() {
    return kHollow;
}

// The case is chosen by the absolute value truncated to int, so only the four codes are mapped.
// With scale 2 and wall 8, -24 gives -(64 - 4) = -60.
float HollowBoxValue(float value, float scale, float wall) {
    const float sign = value < 0 ? -1.0f : 1.0f;
    switch (int(std::fabs(value))) {
        case 32:
            return sign * 32.0f * scale;
        case 24:
            return sign * (32.0f * scale - wall / 2);
        case 16:
            return sign * (32.0f * scale - wall);
        case 8:
            return sign * wall / 2;
        default:
            return value;
    }
}

CBlockObj* MakeBoxBlock(const BoxTemplate& box, const CVec3& scale, float wall, bool hollow) {
    // A solid value is only multiplied by the axis scale (a half of 32 at scale 2 gives 64); a
    // hollow value goes through the code mapping.
    auto turn = [&](float value, int axis) {
        const float s = Axis(scale, axis);
        return hollow ? HollowBoxValue(value, s, wall) : value * s;
    };
    CLevelObj* made = CLevelObj::Create(OBJ_BLOCK);
    // When Create gives anything but a block, that object is freed and null is returned.
    auto* block = dynamic_cast<CBlockObj*>(made);
    if (!block) {
        delete made;
        return nullptr;
    }
    float half[3];
    for (int axis = 0; axis < 3; ++axis) half[axis] = turn(box.half[axis], axis);
    // The corner signs times the turned halves give the eight vertices in kCorner's order, which
    // is the order kRing's indices refer to.
    for (const auto& corner : kCorner)
        block->AddVertex(corner[0] * half[0], corner[1] * half[1], corner[2] * half[2]);
    // Faces are added in the template's sides order, not in the enum's order.
    for (int side : box.sides) {
        // For example, side 3 (kNegY) gives axis 1 and sign -1, so its plane point is (0,
        // -half[1], 0).
        const int axis = side / 2;
        const float sign = side % 2 ? -1.0f : 1.0f;
        CPlane plane;
        float normal[3] = {0, 0, 0};
        normal[axis] = sign;
        float point[3] = {0, 0, 0};
        point[axis] = sign * half[axis];
        plane.normal.Set(normal[0], normal[1], normal[2]);
        plane.point.Set(point[0], point[1], point[2]);
        // The plane's point lies half[axis] from the origin along its unit normal, so d is that
        // half-size.
        plane.d = half[axis];
        block->AddFace(4, kRing[side], &plane, nullptr);
    }
    return block;
}

// When FinishGeometry fails the block is deleted, so a caller never receives an unfinished block.
CBlockObj* MakeSolidCube(const CVec3& scale) {
    CBlockObj* block = MakeBoxBlock(kSolid, scale, 0.0f, false);
    if (block && !block->FinishGeometry()) {
        delete block;
        return nullptr;
    }
    return block;
}

// For scale (1, 2, 4) and wall 40, the smallest scale 1 caps the wall at 31. A wall of 0 is raised
// to 1.
float ClampHollowWall(float wall, const CVec3& scale) {
    const float smallest = std::min(scale.x, std::min(scale.y, scale.z));
    return std::max(1.0f, std::min(wall, 32.0f * smallest - 1.0f));
}

CGroupObj* MakeHollowCube(const CVec3& scale, float wall) {
    wall = ClampHollowWall(wall, scale);
    CLevelObj* made = CLevelObj::Create(OBJ_GROUP);
    auto* group = dynamic_cast<CGroupObj*>(made);
    if (!group) {
        delete made;
        return nullptr;
    }
    for (const BoxTemplate& box : kHollow) {
        CBlockObj* block = MakeBoxBlock(box, scale, wall, true);
        // A wall that cannot be made or finished is deleted together with the group, and null is
        // returned.
        if (!block || !block->FinishGeometry()) {
            delete block;
            delete group;
            return nullptr;
        }
        CVec3 offset;
        // The offset goes through the same code mapping as the sizes: offset 24 at scale 1 and
        // wall 8 puts the top wall's centre at z 28.
        auto turn = [&](int axis) { return HollowBoxValue(box.offset[axis], Axis(scale, axis), wall); };
        offset.Set(turn(0), turn(1), turn(2));
        block->SetPosition(offset, 0);
        group->AppendChild(block);
    }
    return group;
}
