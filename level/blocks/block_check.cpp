// The check after a block's corners were dragged: the faces, taken as planes,
// must still bound a convex solid, and the block is rebuilt from them so that
// faces which came to lie in one plane become one again.

#include <vector>

#include "level/blocks/block_object.h"
#include "level/services/level_messages.h"

namespace {

// A corner further than this in front of a face plane makes the block concave.
constexpr float kConvexEpsilon = 0.001f;

}  // namespace

int CBlockObj::CheckGeometry(int* outMessageId) {
    std::vector<CPlane> planeSet;
    std::vector<CSurface> surfaceSet;
    for (size_t f = 0; f < faces.size() && f < surfaces.size(); ++f) {
        CPlane plane;
        if (!FacePlaneFromPolygon(vertices, faces[f], plane)) continue;
        if (planeSet.size() == size_t(kMaxFaces)) break;
        planeSet.push_back(plane);
        surfaceSet.push_back(surfaces[f]);
    }

    auto refuse = [outMessageId]() {
        if (outMessageId) *outMessageId = kMsgConcaveBlock;
        return 0;
    };
    if (planeSet.size() < 4) return refuse();
    for (const RenderVertex& v : vertices)
        for (const CPlane& plane : planeSet)
            if (plane.Side(v.pos, kConvexEpsilon) == 1) return refuse();
    if (!BuildFromPlanes(planeSet, surfaceSet)) return refuse();

    // The rebuilt faces start with empty texture coordinates. Filling them
    // before the update lets the texture lock keep each face's offsets, as
    // the block has not moved; it would otherwise re-anchor every texture.
    UpdateWorldMatrix(GetParentMatrix());
    RefreshTextures(3);
    Update(GetParentMatrix(), -1);
    RefreshTextures(3);
    if (outMessageId) *outMessageId = 0;
    return 1;
}
