// The checks that keep faces and blocks which cannot form a solid out of the
// level. A geometric fault drops a face or a block with a warning; when the
// fault may come from rounding the source's coordinates, the block is marked
// instead, and the whole source is read again with that block unrounded.
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "compiler/core/source/lvx_reader.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/source/source_block.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/winding.h"

namespace {

std::vector<const BlockFace*> FacesOf(const SourceBlock& block) {
    std::vector<const BlockFace*> faces;
    for (const BlockFace* face = block.faces; face; face = face->next) faces.push_back(face);
    return faces;
}

// Whether face `index` keeps a closed polygon once every other face has cut
// its base square: something must be left, and on every axis along which the
// square extends, the polygon must have moved off the square's edges.
bool FaceIsClosed(const std::vector<const BlockFace*>& faces, size_t index) {
    const Plane& plane = faces[index]->plane;
    std::unique_ptr<Winding> polygon = BaseWindingForPlane(plane.normal, plane.dist);
    float baseMins[3], baseMaxs[3];
    polygon->Bounds(baseMins, baseMaxs);
    for (size_t other = 0; other < faces.size() && polygon; ++other) {
        if (other == index) continue;
        polygon = Winding::Chop(std::move(polygon), ReversedPlane(faces[other]->plane), false, gOptions.eps);
    }
    if (!polygon) return false;
    float mins[3], maxs[3];
    polygon->Bounds(mins, maxs);
    for (int axis = 0; axis < 3; ++axis) {
        if (baseMins[axis] == baseMaxs[axis]) continue;
        if (mins[axis] <= baseMins[axis] || maxs[axis] >= baseMaxs[axis]) return false;
    }
    return true;
}

}  // namespace

bool LvxReader::CheckPlanes(const SourceBlock& block, const double points[3][3], int faceNumber) {
    int position = 0;
    for (const BlockFace* face = block.faces; face; face = face->next) {
        ++position;
        bool onPlane = true;
        for (int i = 0; i < 3 && onPlane; ++i)
            onPlane = std::fabs(PlaneDistance(face->plane, points[i])) <= gOptions.eps;
        if (!onPlane) continue;

        if (MarkBlock(block.blockNum)) {
            Warning(WarningKind{.code = "W071a",
                                .show = WarningShow::kVerboseOnly,
                                .counting = WarningCounting::kNotCounted},
                    " WARNING W071a: block %d - Narrow planes!\n Marked for rereading...\n",
                    block.blockNum - 1);
        } else {
            Warning("W071", " \nWARNING W071: block %d - duplicate planes %d and %d!\n", block.blockNum - 1,
                    faceNumber, position);
        }
        return true;
    }
    return false;
}

bool LvxReader::MakeBrush(const SourceBlock& block) {
    std::vector<const BlockFace*> faces = FacesOf(block);
    bool volume = faces.size() > 3;
    for (size_t i = 0; i < faces.size() && volume; ++i) volume = FaceIsClosed(faces, i);
    if (volume) return false;

    if (MarkBlock(block.blockNum)) {
        Warning(
            WarningKind{
                .code = "W075a", .show = WarningShow::kVerboseOnly, .counting = WarningCounting::kNotCounted},
            " WARNING W075a: block %d - not a volume !\n Marked for rereading...\n", block.blockNum - 1);
    } else {
        Warning("W075", "\nWARNING W075: Invalid brush %d - not a volume !\n", block.blockNum - 1);
    }
    return true;
}

bool LvxReader::CheckDuplicateBlocks(const SourceBlock& block) {
    // Equality of planes is exact, so the faces of two blocks pair off
    // exactly when their sorted planes are equal.
    BlockPlaneIndex::Planes planes;
    if (!BlockPlaneIndex::PlanesOf(block, &planes)) return false;
    const int32_t earlier = blockPlanes_.Find(planes);
    if (earlier < 0) return false;
    Warning("W074", " \nWARNING W074: Duplicate blocks %d and %d!\n",
            blocks_[static_cast<size_t>(earlier)]->blockNum - 1, block.blockNum - 1);
    return true;
}

bool LvxReader::CheckNarrowPlane(const SourceBlock& block, const std::vector<Texinfo>& texinfos) {
    auto texinfo = texinfos.rbegin();
    for (const BlockFace* face = block.faces; face && texinfo != texinfos.rend();
         face = face->next, ++texinfo) {
        float textureNormal[3];
        CrossProduct(texinfo->vecs[0], texinfo->vecs[1], textureNormal);
        VecNormalize(textureNormal);
        if (DotProduct(face->plane.normal, textureNormal) != 0.0f) continue;
        Warning("W073", " \nWARNING W073: removed block %d - plane too narrow!\n", block.blockNum - 1);
        return false;
    }
    return true;
}
