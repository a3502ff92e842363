#pragma once
// The cubes of the Add Cube commands: a solid block of 64 units, or a hollow
// box of six walls, both at a scale per axis (1, 2 or 4 for the small,
// medium and large cube).

#include "level/math/vec.h"

class CBlockObj;
class CGroupObj;

// One box template: half-sizes, placement and the side each face faces, in
// face order (0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z).
struct BoxTemplate {
    float half[3];
    float offset[3];
    int sides[6];
};

// The solid cube and the six walls of the hollow one (top, +x, -y, -x, +y,
// bottom), in the template values 32, 24, 16 and 8.
const BoxTemplate& SolidCubeTemplate();
const BoxTemplate* HollowCubeTemplates();
inline constexpr int kHollowWallCount = 6;

// A hollow template value for the axis scale s and wall w: +-32 becomes
// +-32s, +-24 +-(32s - w/2), +-16 +-(32s - w), +-8 +-w/2; others stay.
float HollowBoxValue(float value, float scale, float wall);

// A block of 8 vertices and 6 faces (each with its side's plane, wound
// clockwise seen from outside) from the template with every value turned by
// value(v, axis); not yet finished or placed. Null when memory runs out.
CBlockObj* MakeBoxBlock(const BoxTemplate& box, const CVec3& scale, float wall, bool hollow);

// The wall thickness the hollow cube of the scale can take: at least 1, and
// thin enough to leave an inside (below 32 times the smallest scale); a
// thicker wall would turn the side walls inside out.
float ClampHollowWall(float wall, const CVec3& scale);

// The solid cube's block (geometry finished) or the hollow cube's group of
// six placed wall blocks; null when a block cannot be made. Neither is
// placed, coloured or added anywhere.
CBlockObj* MakeSolidCube(const CVec3& scale);
// The wall is clamped first.
CGroupObj* MakeHollowCube(const CVec3& scale, float wall);
