/*
 * Rebuilds the level entity's visible hull, takes the detail brushes out, cuts the rest with CSG
 * and builds and emits their tree together with the uncut detail faces, then tests each detail
 * brush against the emitted surfaces. A surface flags a brush when its centre lies inside the
 * brush and some corner lies outside, so it crosses the brush's boundary. Surface centres are
 * worked out on first use and shared by all detail brushes, and each flagged block number goes to
 * gOrdinaryDetailBlocks.
 */
#include "compiler/core/geometry/brushes/detail_check.h"

#include <cmath>
#include <optional>
#include <vector>

#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/geometry/bsp/bsp_build.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/brushes/csg.h"
#include "compiler/core/source/detail_blocks.h"
#include "compiler/core/geometry/brushes/detail_faces.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/geometry/polygons/face_center.h"
#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/common/log.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/geometry/stage1_hulls.h"
#include "compiler/core/geometry/stage1_tree.h"
#include "compiler/core/common/vec_helpers.h"

namespace {

// Texinfo flags of surfaces the check passes over.
constexpr int32_t kUncheckedSurfaceFlags = 0xaf;

// Inclusive box test, a cheap rejection before the per-plane test in InsideBrush.
bool WithinBounds(const float point[3], const Brush& brush) {
    for (int axis = 0; axis < 3; ++axis)
        if (point[axis] < brush.mins[axis] || point[axis] > brush.maxs[axis]) return false;
    return true;
}

// The centres of the emitted surfaces, each found once when first asked for.
class SurfaceCentres {
public:
    // One empty slot per surface present at construction; At indexes it by surface number.
    SurfaceCentres() : centres_(gLevel.geometry.surfaces.size()) {}
    const float* At(size_t surface) {
        std::optional<Centre>& centre = centres_[surface];
        // Found on the first request and reused for every later brush, so each centre is computed
        // at most once.
        if (!centre) {
            centre.emplace();
            FaceCenter(static_cast<int32_t>(surface), centre->point);
        }
        return centre->point;
    }

private:
    struct Centre {
        float point[3] = {0.0f, 0.0f, 0.0f};
    };
    std::vector<std::optional<Centre>> centres_;
};

bool SurfaceCutsBrush(size_t surface, const float centre[3], const Brush& brush) {
    if (!WithinBounds(centre, brush) || !InsideBrush(centre, brush)) return false;
    // With the centre inside, a surface whose corners are all inside lies wholly within the brush
    // and does not count; one corner outside means it crosses the boundary.
    for (const auto& corner : SurfaceCorners(static_cast<int32_t>(surface))) {
        const float point[3] = {corner[0], corner[1], corner[2]};
        if (!InsideBrush(point, brush)) return true;
    }
    return false;
}

}  // namespace

bool InsideBrush(const float point[3], const Brush& brush) {
    int sign = 0;
    for (const Face* face = brush.faces; face; face = face->next) {
        const Plane& plane = WorkingPlane(face->planeNum);
        float d = DotProduct(plane.normal, point) - plane.dist;
        if (face->planeSide != 0) d = -d;
        // Points within 0.1 of a plane ignore it, so a corner lying on a brush face counts as
        // inside; a point near every plane, or a brush with no faces, gives true.
        if (std::fabs(d) < 0.1f) continue;
        const int side = d > 0.0f ? 1 : -1;
        // The first clear side fixes the sign, either one: with distances -5, 0.05 and -1 the
        // middle one is skipped and the point is inside.
        if (sign == 0)
            sign = side;
        else if (side != sign)
            return false;
    }
    return true;
}

void CheckDetailFaces(const BlockList& detailBrushes, std::vector<int32_t>* list) {
    const std::vector<SurfaceRecord>& surfaces = gLevel.geometry.surfaces;
    const std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    SurfaceCentres centres;
    for (const Brush* brush = detailBrushes.brushes; brush; brush = brush->next) {
        for (size_t s = 0; s < surfaces.size(); ++s) {
            const Texinfo& texinfo = texinfos.at(static_cast<size_t>(surfaces[s].texinfo));
            if (texinfo.flags & kUncheckedSurfaceFlags) continue;
            // The break stops at the first cutting surface, so each brush adds its block number at
            // most once per call.
            if (SurfaceCutsBrush(s, centres.At(s), *brush)) {
                list->push_back(brush->blockNum);
                break;
            }
        }
    }
}

bool CheckDetailIntersections() {
    LogPrintf(" \nChecking detail intersections ...");
    const int level = FindEntityOfType(0);
    const SourceBlock* blocks = level >= 0 ? gEntities[level].blocks : nullptr;
    BlockListOwner brushes(BuildEntityBlocks(blocks, HullBoxKindOfHull(0), HullBoxOfHull(0)));
    if (!brushes.get()->brushes) CriticalError("E003 - no visible blocks in map");
    UpdateLevelSize(*brushes.get());

    // The detail brushes leave the brushes list here, so the CSG and tree below see only the
    // others.
    BlockListOwner detail(SplitDetailBlocks(brushes.get()));
    if (!detail.get()->brushes) return true;
    FaceArray detailFaces = GatherFaces(CollectEntityBlockFaces(detail.get(), false));
    TreeOwner tree(BuildBspTree(CsgEntityBlocks(brushes.get(), false), level == 0, 0, brushes.get()));
    EmitVisibleTree(tree.get(), &detailFaces);
    CheckDetailFaces(*detail.get(), &gOrdinaryDetailBlocks);
    tree.Reset(nullptr);
    LogPrintf("ok");
    // gOrdinaryDetailBlocks is appended to, not cleared, here, so entries already in it also make
    // the result false.
    return gOrdinaryDetailBlocks.empty();
}
