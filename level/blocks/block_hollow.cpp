// Hollowing a block: the block less an inner block whose faces lie the wall
// thickness further in, the walls coming back as a group of blocks.

#include <memory>
#include <new>

#include "level/blocks/block_object.h"
#include "level/objects/group_object.h"

namespace {

// Thinner walls than this are refused.
constexpr float kMinWallThickness = 0.5f;

}  // namespace

CGroupObj* CBlockObj::MakeHollow(float thickness) {
    // Also refuses a thickness that is not a number.
    if (!(thickness >= kMinWallThickness)) return nullptr;

    std::unique_ptr<CBlockObj> inner(new (std::nothrow) CBlockObj);
    if (!inner) return nullptr;
    inner->Assign(*this);
    std::vector<CPlane> innerPlanes = inner->planes;
    const std::vector<CSurface> innerSurfaces = inner->surfaces;
    for (CPlane& plane : innerPlanes) {
        CVec3 normal = plane.normal;
        normal.Normalize();
        CVec3 inward = normal;
        inward.Scale(thickness);
        CVec3 point = plane.point;
        point.Sub(inward);
        plane.Set(normal, point);
    }
    // Walls as thick as the block leave no inner block.
    if (!inner->BuildFromPlanes(innerPlanes, innerSurfaces)) return nullptr;

    CGroupObj* walls = nullptr;
    inner->Subtract(this, &walls);
    if (!walls) return nullptr;

    // The walls are made in this block's own space; the group takes the
    // block's placement, which is where the caller puts it in the block's
    // stead. Their texture coordinates are taken there, so that a texture
    // lock keeps them when the group is placed.
    walls->SetPosition(position, 0);
    walls->SetRotation(rotation, 0);
    walls->SetScale(scale, 0);
    walls->Update(GetParentMatrix(), 0);
    walls->RefreshTextures(3);
    return walls;
}
