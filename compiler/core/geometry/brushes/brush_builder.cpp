#include "compiler/core/geometry/brushes/brush_builder.h"

#include <cmath>
#include <memory>
#include <utility>

#include "compiler/core/textures/brush_texinfo.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/brushes/hull_expansion.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/winding.h"

namespace {

int gDotCounter = 0;

// Owns a face list until it is handed on, so that a critical error on the
// way frees it.
class FaceListOwner {
public:
    ~FaceListOwner() { FreeFaceList(head_); }
    void Push(Face* face) {
        face->next = head_;
        head_ = face;
    }
    // Takes a whole list as it stands.
    void Adopt(Face* list) {
        FreeFaceList(head_);
        head_ = list;
    }
    Face* head() const { return head_; }
    Face* Release() { return std::exchange(head_, nullptr); }

private:
    Face* head_ = nullptr;
};

// The same for a list of brushes.
class BrushListOwner {
public:
    ~BrushListOwner() {
        while (head_) FreeBrush(Pop());
    }
    void Push(Brush* brush) {
        brush->next = head_;
        head_ = brush;
    }
    Brush* Pop() {
        Brush* brush = head_;
        head_ = brush->next;
        brush->next = nullptr;
        return brush;
    }
    bool empty() const { return head_ == nullptr; }
    Brush* Release() { return std::exchange(head_, nullptr); }

private:
    Brush* head_ = nullptr;
};

struct BlockListDeleter {
    void operator()(BlockList* list) const { FreeBlockList(list); }
};

void Widen(const float mins[3], const float maxs[3], float outMins[3], float outMaxs[3]) {
    for (int a = 0; a < 3; ++a) {
        if (mins[a] < outMins[a]) outMins[a] = mins[a];
        if (maxs[a] > outMaxs[a]) outMaxs[a] = maxs[a];
    }
}

}  // namespace

void ResetBrushProgressDots() {
    gDotCounter = 0;
}

int32_t BlockContents(const SourceBlock& block) {
    const int32_t t = block.faces ? TexinfoAt(block.faces->texinfo).flags : 0;
    const int32_t b = block.flags;
    int32_t contents = kContentsSolid;
    if ((t & 0x04) && !gOptions.solidSky) contents = kContentsSky;
    if ((b & kBlockFlagSeeThrough) || (t & 0x40)) contents |= kContentsSeeThrough;
    if ((b & kBlockFlagClip) || (t & 0x80)) contents |= kContentsClip;
    if (b & kBlockFlagsContentsFlag) contents |= kContentsFlag;
    if ((b & kBlockFlagDetail) || (t & 0x10)) contents |= kContentsDetail;
    return contents;
}

void CheckFace(const Face& face, int32_t boxIndex) {
    if (face.numPoints < 3) CriticalError(" \nSurface: %i vertices", face.numPoints);

    const Plane& plane = WorkingPlane(face.planeNum);
    float faceNormal[3] = {plane.normal[0], plane.normal[1], plane.normal[2]};
    if (face.planeSide == 1) VecNegate(faceNormal);

    const int n = face.numPoints;
    const int shown = face.blockNum - 1;
    for (int i = 0; i < n; ++i) {
        const float* p1 = face.points[i];
        for (int a = 0; a < 3; ++a)
            if (p1[a] > 999999.0f || p1[a] < -999999.0f) CriticalError("E007: Block %d out of range", shown);

        float d = DotProduct(p1, plane.normal) - plane.dist;
        if (d < -2.0f || d > 2.0f)
            Warning(WarningKind{.code = "W010", .instance = boxIndex},
                    " \nWARNING W010: block %d - vertex out of plane!\n", shown);

        const float* p2 = face.points[(i + 1) % n];
        float edge[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        if (VecLength(edge) < 0.01f)
            Warning(WarningKind{.code = "W011", .instance = boxIndex},
                    " \nWARNING W011: block %d - null length edge!\n", shown);

        float edgeNormal[3];
        CrossProduct(faceNormal, edge, edgeNormal);
        VecNormalize(edgeNormal);
        float edgeDist = DotProduct(p1, edgeNormal) + gOptions.eps;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            if (DotProduct(face.points[j], edgeNormal) > edgeDist) {
                Warning(WarningKind{.code = "W012", .instance = boxIndex},
                        " \nWARNING W012: block %d non-convex!\n", shown);
                break;
            }
        }
    }
}

Face* MakeBrushFaces(const SourceBlock& block, const std::vector<BlockFace>& records, int32_t boxIndex,
                     BrushBounds* bounds) {
    if (gDotCounter++ >= 60) {
        gDotCounter = 0;
        LogPrintf(".");
    }
    *bounds = BrushBounds();

    FaceListOwner faces;
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        const Plane& plane = records[i].plane;
        std::unique_ptr<Winding> w = BaseWindingForPlane(plane.normal, plane.dist);
        for (size_t j = 0; j < count && w; ++j) {
            if (j == i) continue;
            // Keep the part behind face j.
            w = Winding::Chop(std::move(w), ReversedPlane(records[j].plane), false, gOptions.eps);
        }
        if (!w) continue;
        if (w->numPoints > Face::kMaxPoints)
            CriticalError("E09E - block %i has too many edges", block.blockNum - 1);

        Face* face = AllocFace();
        faces.Push(face);
        face->numPoints = w->numPoints;
        for (int k = 0; k < w->numPoints; ++k) {
            for (int a = 0; a < 3; ++a) {
                double c = w->points[k][a];
                double r = RoundNearest(c);
                float v = static_cast<float>(std::fabs(c - r) < 0.001 ? r : c);
                face->points[k][a] = v;
                if (v < bounds->mins[a]) bounds->mins[a] = v;
                if (v > bounds->maxs[a]) bounds->maxs[a] = v;
            }
        }
        w.reset();

        face->blockNum = block.blockNum;
        face->texinfo = records[i].texinfo;
        int32_t side = 0;
        face->planeNum = FindOrAddPlane(plane, &side, boxIndex);
        face->planeSide = side;
        CheckFace(*face, boxIndex);
    }
    return faces.Release();
}

Brush* CreateBrush(const SourceBlock& block, int32_t boxIndex, const HullBox& box) {
    int32_t contents = BlockContents(block);
    const bool visibleHull = boxIndex == gOptions.setHulls[0];
    if (visibleHull && (contents & kContentsClip)) return nullptr;
    // Collision hulls have no detail.
    if (!visibleHull) contents &= ~kContentsDetail;

    std::vector<BlockFace> records;
    for (const BlockFace* f = block.faces; f; f = f->next) {
        BlockFace record;
        record.texinfo = visibleHull ? f->texinfo : 0;
        record.blockNum = f->blockNum;
        record.plane = f->plane;
        records.push_back(std::move(record));
    }

    BrushBounds bounds;
    FaceListOwner faces;
    faces.Adopt(MakeBrushFaces(block, records, boxIndex, &bounds));
    if (!faces.head()) {
        Warning(WarningKind{.code = "W013", .instance = boxIndex}, " \nWARNING W013: Can't create block %d\n",
                block.blockNum - 1);
        return nullptr;
    }
    if (boxIndex != 0) {
        ExpandBrush(box, &records, faces.head(), bounds);
        FreeFaceList(faces.Release());
        faces.Adopt(MakeBrushFaces(block, records, boxIndex, &bounds));
        contents &= ~(kContentsFlag | kContentsClip | 0x08);
    }

    Brush* brush = AllocBrush();
    for (int a = 0; a < 3; ++a) {
        brush->mins[a] = bounds.mins[a];
        brush->maxs[a] = bounds.maxs[a];
    }
    brush->faces = faces.Release();
    brush->contents = contents;
    brush->blockNum = block.blockNum;
    return brush;
}

BlockList* BuildEntityBlocks(const SourceBlock* blocks, int32_t boxIndex) {
    return BuildEntityBlocks(blocks, boxIndex, HullBoxOfKind(boxIndex));
}

BlockList* BuildEntityBlocks(const SourceBlock* blocks, int32_t boxIndex, const HullBox& box) {
    std::unique_ptr<BlockList, BlockListDeleter> list(new BlockList());
    for (const SourceBlock* b = blocks; b; b = b->next) ++list->count;
    ProgressTotal = list->count;
    ProgressCount = 0;

    BrushListOwner solid, nonSolid;
    for (const SourceBlock* b = blocks; b; b = b->next) {
        ++ProgressCount;
        Brush* brush = CreateBrush(*b, boxIndex, box);
        if (!brush) continue;
        if (IsSolidForFill(brush->contents))
            solid.Push(brush);
        else
            nonSolid.Push(brush);
        Widen(brush->mins, brush->maxs, list->mins, list->maxs);
    }
    // Non-solid brushes first, in block order; then the solid ones, last block
    // first.
    while (!nonSolid.empty()) solid.Push(nonSolid.Pop());
    list->brushes = solid.Release();
    return list.release();
}
