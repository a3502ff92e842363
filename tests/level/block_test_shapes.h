#pragma once
// Plane sets and blocks for the block tests: axis-aligned boxes, a wedge,
// and a check that every face ring turns the way its plane faces.

#include <gtest/gtest.h>

#include <vector>

#include "level/blocks/block_object.h"

inline CPlane MakePlane(const CVec3& normal, const CVec3& point) {
    CPlane p;
    p.Set(normal, point);
    return p;
}

// The six outward planes of the box lo..hi, in the order -x, +x, -y, +y, -z, +z.
inline std::vector<CPlane> BoxPlanes(const CVec3& lo, const CVec3& hi) {
    return {MakePlane({-1, 0, 0}, lo), MakePlane({1, 0, 0}, hi),  MakePlane({0, -1, 0}, lo),
            MakePlane({0, 1, 0}, hi),  MakePlane({0, 0, -1}, lo), MakePlane({0, 0, 1}, hi)};
}

// A wedge over 0..64 in x and y: the floor, the back wall at y = 64, the two
// end walls, and a slope rising from the front edge to the top of the back wall.
inline std::vector<CPlane> WedgePlanes() {
    return {MakePlane({0, 0, -1}, {0, 0, 0}), MakePlane({0, 1, 0}, {0, 64, 0}),
            MakePlane({-1, 0, 0}, {0, 0, 0}), MakePlane({1, 0, 0}, {64, 0, 0}),
            MakePlane({0, -1, 1}, {0, 0, 0})};
}

// Surfaces named "tex0", "tex1" ... one per plane.
inline std::vector<CSurface> NamedSurfaces(size_t count) {
    std::vector<CSurface> out(count);
    for (size_t i = 0; i < count; ++i) out[i].SetTexture(("tex" + std::to_string(i)).c_str());
    return out;
}

// A block built from the box's planes and updated, edges included.
inline CBlockObj* MakeBoxBlock(const CVec3& lo, const CVec3& hi) {
    auto* block = new CBlockObj;
    const std::vector<CPlane> planes = BoxPlanes(lo, hi);
    EXPECT_TRUE(block->BuildFromPlanes(planes, NamedSurfaces(planes.size())));
    block->Update(CMat4(), kRebuildEdges | kRebuildNormals);
    return block;
}

// Each face's ring, taken as a polygon, gives a plane facing the way the
// face's stored plane does: the ring runs clockwise seen from outside.
inline ::testing::AssertionResult FaceRingsFollowPlanes(const CBlockObj& block) {
    for (size_t i = 0; i < block.faces.size(); ++i) {
        CPlane fromRing;
        if (!CBlockObj::FacePlaneFromPolygon(block.vertices, block.faces[i], fromRing))
            return ::testing::AssertionFailure() << "face " << i << " has no plane of its own";
        const float cosine = fromRing.normal.CosAngle(block.planes[i].normal);
        if (cosine < 0.999f)
            return ::testing::AssertionFailure()
                   << "face " << i << " turns against its plane (cosine " << cosine << ")";
    }
    return ::testing::AssertionSuccess();
}
