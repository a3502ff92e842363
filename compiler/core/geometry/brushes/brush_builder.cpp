#include "compiler/core/geometry/brushes/brush_builder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/brushes/hull_expansion.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/geometry/polygons/winding.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/ordered_tasks.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/textures/brush_texinfo.h"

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

namespace {

// The faces of one cut of a block's records, before their planes are looked
// up: the part of the work that a worker can do for a block on its own.
struct FacePass {
    std::vector<Face*> faces;   // in record order; owned until committed
    std::vector<Plane> planes;  // the plane of each face's record
    BrushBounds bounds;

    FacePass() = default;
    FacePass(const FacePass&) = delete;
    FacePass& operator=(const FacePass&) = delete;
    ~FacePass() {
        for (Face* face : faces) FreeFace(face);
    }
};

// Cuts each record's polygon out of a huge square by the other records.
void CutFacePolygons(const SourceBlock& block, const std::vector<BlockFace>& records, FacePass* pass) {
    pass->bounds = BrushBounds();
    BrushBounds* bounds = &pass->bounds;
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
        pass->faces.push_back(face);
        pass->planes.push_back(plane);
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
        face->blockNum = block.blockNum;
        face->texinfo = records[i].texinfo;
    }
}

// The rest of the cut, in block order: a progress dot every 61 cuts, each
// face's plane found or added in the working plane table, and the face
// checked. Returns the faces as a list, the last record's face first.
Face* CommitFacePass(FacePass* pass, int32_t boxIndex) {
    if (gDotCounter++ >= 60) {
        gDotCounter = 0;
        LogPrintf(".");
    }
    FaceListOwner faces;
    for (size_t k = 0; k < pass->faces.size(); ++k) {
        Face* face = std::exchange(pass->faces[k], nullptr);
        faces.Push(face);
        int32_t side = 0;
        face->planeNum = FindOrAddPlane(pass->planes[k], &side, boxIndex);
        face->planeSide = side;
        CheckFace(*face, boxIndex);
    }
    pass->faces.clear();
    return faces.Release();
}

// How far the work on a block's brush got before a critical error.
enum class DraftStep { kContents, kFirstCut, kGrowth, kSecondCut, kDone };

// A block's brush as far as it can be worked out without the plane table.
// What the work logs (only a critical error's messages) is held back with the
// error, to be given out where the error falls among the steps that follow.
struct BrushDraft {
    int32_t contents = 0;
    bool skipped = false;  // a clip-only block in the visible hull
    std::vector<BlockFace> records;
    FacePass cuts[2];  // the faces of the records, and of the grown records
    DraftStep step = DraftStep::kContents;
    DeferredLog log;
    std::exception_ptr error;

    // Gives out the error when the work stopped at this step.
    void GiveOutErrorAt(DraftStep at) {
        if (!error || step != at) return;
        log.Replay();
        std::rethrow_exception(std::exchange(error, nullptr));
    }
};

void DraftBrush(const SourceBlock& block, int32_t boxIndex, const HullBox& box, BrushDraft* draft) {
    DeferredLog::Recording recording(draft->log);
    try {
        int32_t contents = BlockContents(block);
        const bool visibleHull = boxIndex == gOptions.setHulls[0];
        if (visibleHull && (contents & kContentsClip)) {
            draft->skipped = true;
            draft->step = DraftStep::kDone;
            return;
        }
        // Collision hulls have no detail.
        if (!visibleHull) contents &= ~kContentsDetail;
        draft->contents = contents;

        for (const BlockFace* f = block.faces; f; f = f->next) {
            BlockFace record;
            record.texinfo = visibleHull ? f->texinfo : 0;
            record.blockNum = f->blockNum;
            record.plane = f->plane;
            draft->records.push_back(std::move(record));
        }
        draft->step = DraftStep::kFirstCut;
        CutFacePolygons(block, draft->records, &draft->cuts[0]);
        if (!draft->cuts[0].faces.empty() && boxIndex != 0) {
            draft->step = DraftStep::kGrowth;
            // The faces as a list, the last record's face first, as the
            // growth walks them.
            std::vector<Face*>& first = draft->cuts[0].faces;
            for (size_t k = 0; k < first.size(); ++k) first[k]->next = k > 0 ? first[k - 1] : nullptr;
            ExpandBrush(box, &draft->records, first.back(), draft->cuts[0].bounds);
            for (Face* face : first) face->next = nullptr;
            draft->step = DraftStep::kSecondCut;
            CutFacePolygons(block, draft->records, &draft->cuts[1]);
            draft->contents &= ~(kContentsFlag | kContentsClip | 0x08);
        }
        draft->step = DraftStep::kDone;
    } catch (...) {
        draft->error = std::current_exception();
    }
}

Brush* CommitBrush(const SourceBlock& block, int32_t boxIndex, BrushDraft* draft) {
    draft->GiveOutErrorAt(DraftStep::kContents);
    if (draft->skipped) return nullptr;

    FaceListOwner faces;
    faces.Adopt(CommitFacePass(&draft->cuts[0], boxIndex));
    draft->GiveOutErrorAt(DraftStep::kFirstCut);
    if (!faces.head()) {
        Warning(WarningKind{.code = "W013", .instance = boxIndex}, " \nWARNING W013: Can't create block %d\n",
                block.blockNum - 1);
        return nullptr;
    }
    const BrushBounds* bounds = &draft->cuts[0].bounds;
    if (boxIndex != 0) {
        draft->GiveOutErrorAt(DraftStep::kGrowth);
        FreeFaceList(faces.Release());
        faces.Adopt(CommitFacePass(&draft->cuts[1], boxIndex));
        draft->GiveOutErrorAt(DraftStep::kSecondCut);
        bounds = &draft->cuts[1].bounds;
    }

    Brush* brush = AllocBrush();
    for (int a = 0; a < 3; ++a) {
        brush->mins[a] = bounds->mins[a];
        brush->maxs[a] = bounds->maxs[a];
    }
    brush->faces = faces.Release();
    brush->contents = draft->contents;
    brush->blockNum = block.blockNum;
    return brush;
}

}  // namespace

Face* MakeBrushFaces(const SourceBlock& block, const std::vector<BlockFace>& records, int32_t boxIndex,
                     BrushBounds* bounds) {
    FacePass pass;
    DeferredLog log;
    std::exception_ptr error;
    {
        DeferredLog::Recording recording(log);
        try {
            CutFacePolygons(block, records, &pass);
        } catch (...) {
            error = std::current_exception();
        }
    }
    FaceListOwner faces;
    faces.Adopt(CommitFacePass(&pass, boxIndex));
    if (error) {
        log.Replay();
        std::rethrow_exception(error);
    }
    *bounds = pass.bounds;
    return faces.Release();
}

Brush* CreateBrush(const SourceBlock& block, int32_t boxIndex, const HullBox& box) {
    BrushDraft draft;
    DraftBrush(block, boxIndex, box, &draft);
    return CommitBrush(block, boxIndex, &draft);
}

BlockList* BuildEntityBlocks(const SourceBlock* blocks, int32_t boxIndex) {
    return BuildEntityBlocks(blocks, boxIndex, HullBoxOfKind(boxIndex));
}

// The drafts of an entity's blocks, a chunk of blocks to a piece of work.
struct EntityBrushes::Drafts {
    static constexpr size_t kChunk = 16;

    std::vector<const SourceBlock*> order;
    int32_t boxIndex;
    HullBox box;
    std::vector<std::unique_ptr<BrushDraft[]>> chunks;
    OrderedTasks work;

    Drafts(const SourceBlock* blocks, int32_t index, const HullBox& hullBox, bool spread)
        : boxIndex(index), box(hullBox), work(spread) {
        for (const SourceBlock* b = blocks; b; b = b->next) order.push_back(b);
        chunks.resize((order.size() + kChunk - 1) / kChunk);
        for (size_t c = 0; c < chunks.size(); ++c) {
            const size_t first = c * kChunk;
            const size_t count = Count(c);
            chunks[c] = std::make_unique<BrushDraft[]>(count);
            work.Add([this, first, count, out = chunks[c].get()] {
                for (size_t k = 0; k < count; ++k) {
                    DraftBrush(*order[first + k], boxIndex, box, &out[k]);
                    // Nothing after a failed block is ever used.
                    if (out[k].error) return;
                }
            });
        }
    }
    size_t Count(size_t c) const { return std::min(kChunk, order.size() - c * kChunk); }
};

EntityBrushes::EntityBrushes(const SourceBlock* blocks, int32_t boxIndex, const HullBox& box)
    // The bevels of a grown visible hull add texture infos as they are made,
    // so their order is that of the blocks only when the drafts run one after
    // another (when the brushes are finished).
    : drafts_(std::make_unique<Drafts>(blocks, boxIndex, box, gOptions.setHulls[0] == 0)) {}

EntityBrushes::~EntityBrushes() = default;

BlockList* EntityBrushes::Finish() {
    Drafts& d = *drafts_;
    std::unique_ptr<BlockList, BlockListDeleter> list(new BlockList());
    list->count = static_cast<int32_t>(d.order.size());
    ProgressTotal = list->count;
    ProgressCount = 0;

    BrushListOwner solid, nonSolid;
    for (size_t c = 0; c < d.chunks.size(); ++c) {
        d.work.Wait(static_cast<int32_t>(c));
        std::unique_ptr<BrushDraft[]> done = std::move(d.chunks[c]);
        const size_t first = c * Drafts::kChunk;
        for (size_t k = 0; k < d.Count(c); ++k) {
            ++ProgressCount;
            Brush* brush = CommitBrush(*d.order[first + k], d.boxIndex, &done[k]);
            if (!brush) continue;
            if (IsSolidForFill(brush->contents))
                solid.Push(brush);
            else
                nonSolid.Push(brush);
            Widen(brush->mins, brush->maxs, list->mins, list->maxs);
        }
    }
    // Non-solid brushes first, in block order; then the solid ones, last block
    // first.
    while (!nonSolid.empty()) solid.Push(nonSolid.Pop());
    list->brushes = solid.Release();
    return list.release();
}

BlockList* BuildEntityBlocks(const SourceBlock* blocks, int32_t boxIndex, const HullBox& box) {
    return EntityBrushes(blocks, boxIndex, box).Finish();
}
