// Block subtraction: the block being cut is peeled, face by face of the part
// it shares with the cutter, into convex pieces that lie outside that face,
// until only the shared part is left.

#include <memory>
#include <new>
#include <vector>

#include "level/blocks/block_object.h"
#include "level/objects/group_object.h"

namespace {

// A piece: a block with the attributes of the block being cut and no geometry.
std::unique_ptr<CBlockObj> NewPiece(const CBlockObj& cut) {
    std::unique_ptr<CBlockObj> piece(new (std::nothrow) CBlockObj);
    if (piece) piece->CopyAttributes(&cut);
    return piece;
}

}  // namespace

int CBlockObj::Subtract(CLevelObj* object, CGroupObj** outGroup) {
    if (outGroup) *outGroup = nullptr;
    if (!object || object->type != OBJ_BLOCK) return 0;
    auto* cut = dynamic_cast<CBlockObj*>(object);
    if (!cut) return 0;

    // The part the two share, the cut block's planes first so that a plane
    // both have keeps the cut block's surface. None: they do not overlap.
    std::vector<CPlane> planeSet = cut->planes;
    std::vector<CSurface> surfaceSet = cut->surfaces;
    planeSet.insert(planeSet.end(), planes.begin(), planes.end());
    surfaceSet.insert(surfaceSet.end(), surfaces.begin(), surfaces.end());
    std::unique_ptr<CBlockObj> common(new (std::nothrow) CBlockObj);
    if (!common || !common->BuildFromPlanes(planeSet, surfaceSet)) return 0;

    std::unique_ptr<CGroupObj> group(new (std::nothrow) CGroupObj);
    std::unique_ptr<CBlockObj> rest(new (std::nothrow) CBlockObj);
    std::unique_ptr<CBlockObj> piece = NewPiece(*cut);
    if (!group || !rest || !piece) return 0;
    rest->Assign(*cut);

    for (size_t f = 0; f < common->faces.size() && f < common->planes.size(); ++f) {
        // What is left of the cut block beyond this face of the shared part.
        std::vector<CPlane> list = rest->planes;
        std::vector<CSurface> listSurfaces = rest->surfaces;
        const CPlane& face = common->planes[f];
        CVec3 turned = face.normal;
        turned.Scale(-1.0f);
        CPlane outside;
        outside.Set(turned, face.point);
        list.push_back(outside);
        listSurfaces.push_back(common->surfaces[f]);
        if (!piece->BuildFromPlanes(list, listSurfaces)) continue;

        // A sliver too small for the level file to give its faces planes
        // again would make the saved level unreadable: it is left out.
        if (piece->FacesReadBack()) {
            piece->RecenterOnVertices();
            piece->FinishGeometry();
            // Texture coordinates where the piece now lies, under the new
            // group, so that the texture lock applied by the update keeps
            // them.
            piece->UpdateWorldMatrix(CMat4());
            piece->RefreshTextures(3);
            piece->Refresh(-1);
            group->AppendChild(piece.release());
        }
        piece = NewPiece(*cut);
        if (!piece) break;

        // The rest shrinks to the part inside this face.
        list.back() = face;
        if (!rest->BuildFromPlanes(list, listSurfaces)) break;
    }

    if (group->GetChildCount() == 0) return 1;
    group->Refresh(-1);
    if (outGroup) *outGroup = group.release();
    return 1;
}
