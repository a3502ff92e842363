#include "compiler/core/geometry/brushes/csg.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/geometry/brushes/brush_grid.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/face_list.h"
#include "compiler/core/geometry/polygons/face_merge_lists.h"
#include "compiler/core/geometry/polygons/face_split.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/ordered_tasks.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/task_pool.h"

namespace {

// Brushes cut by one piece of work.
constexpr int32_t kBrushesPerPiece = 32;

// The surviving faces sorted by plane, merging as they arrive. The planes are
// dealt out over several merge lists by their number, so that the planes of
// different lists can be merged at once: a plane's faces only ever merge with
// each other.
class PlaneMerges {
public:
    explicit PlaneMerges(int32_t lists) : lists_(static_cast<size_t>(lists)) {
        for (auto& list : lists_) list = std::make_unique<FaceMergeLists>();
    }

    int32_t ListCount() const { return static_cast<int32_t>(lists_.size()); }
    int32_t ListOf(int32_t planeNum) const { return planeNum % ListCount(); }

    // Puts one face into its plane's list, merging it; with mirror, a
    // reversed twin follows it (see-through brushes are seen from both
    // sides).
    void Save(Face* popped, bool mirror) {
        FaceOwner face(popped);
        Face* twin = nullptr;
        if (mirror) {
            twin = CopyFace(*face.get());
            const int n = face->numPoints;
            twin->numPoints = n;
            twin->planeSide = face->planeSide ^ 1;
            twin->contents[0] = face->contents[1];
            twin->contents[1] = face->contents[0];
            for (int i = 0; i < n; ++i)
                for (int a = 0; a < 3; ++a) twin->points[i][a] = face->points[n - 1 - i][a];
        }
        FaceOwner twinOwner(twin);
        const int32_t planeNum = face->planeNum;
        if (planeNum < 0) CriticalError("Invalid plane number %d", planeNum);
        FaceMergeLists& merged = *lists_[static_cast<size_t>(ListOf(planeNum))];
        const int32_t slot = planeNum / ListCount();
        merged.Merge(face.Release(), slot);
        if (twin) merged.Merge(twinOwner.Release(), slot);
        merged.Purge(slot);
    }

    // The merged faces grouped by plane.
    PlaneFaceList* BuildPlaneFaceLists() {
        PlaneBuckets buckets;
        const int32_t count = ListCount();
        for (int32_t list = 0; list < count; ++list) {
            FaceMergeLists& merged = *lists_[static_cast<size_t>(list)];
            for (int32_t slot = 0; slot < merged.ListLimit(); ++slot)
                if (Face* faces = merged.Take(slot)) buckets.At(slot * count + list) = faces;
        }
        return buckets.BuildPlaneFaceLists();
    }

private:
    std::vector<std::unique_ptr<FaceMergeLists>> lists_;
};

// A progress dot every 60 brushes.
class BrushDots {
public:
    void Count() {
        ++ProgressCount;
        if (++counted_ % 60 == 0) LogPrintf(".");
    }

private:
    int32_t counted_ = 0;
};

// Copies of every face of the brush (whole records) on the outside list,
// empty in front and the brush's contents behind; the list ends up in reverse
// face order.
void CopyBrushFaces(const Brush& brush, FaceListOwner* outside) {
    for (const Face* face = brush.faces; face; face = face->next) {
        Face* copy = AllocFace();
        *copy = *face;
        copy->contents[0] = kContentsEmpty;
        copy->contents[1] = brush.contents;
        outside->Push(copy);
    }
}

// The cutting of one brush: its faces known to lie outside the brushes seen
// so far, and those still inside the brush being cut against.
struct BrushCut {
    FaceListOwner outside;
    FaceListOwner inside;

    // Cuts the inside faces by one face plane of the brush being cut
    // against. What lies on the face's outer side is outside that brush and
    // joins the outside list; the rest stays inside. A face on the plane
    // itself stays inside when it faces the other way or when the brush
    // overwrites it, otherwise it is outside.
    void ClipInside(int32_t planeNum, int32_t side, bool overwrite) {
        const Plane plane = WorkingPlane(planeNum);
        FaceListOwner rest(inside.Release());
        FaceListOwner stillInside;
        while (Face* face = rest.Pop()) {
            Face* frags[2] = {nullptr, nullptr};
            if (face->planeNum == planeNum) {
                if (face->planeSide != side || overwrite)
                    frags[side ^ 1] = face;
                else
                    frags[side] = face;
            } else {
                SplitFace(face, plane, &frags[0], &frags[1]);
            }
            if (frags[side]) outside.Push(frags[side]);
            if (frags[side ^ 1]) stillInside.Push(frags[side ^ 1]);
        }
        inside.Adopt(stillInside.Release());
    }

    // The faces left inside: gone when the brush they lie in counts as
    // solid, else back outside with that brush's contents in front of them.
    void FreeInside(int32_t contents) {
        FaceListOwner left(inside.Release());
        while (Face* face = left.Pop()) {
            if (IsSolidContents(contents)) {
                FreeFace(face);
            } else {
                face->contents[0] = contents;
                outside.Push(face);
            }
        }
    }
};

// The faces of brush i that lie outside every other brush (as a list, in the
// order they are saved). Only brushes whose boxes touch it can cut it; the
// grid finds them, and they are taken in list order as a walk over the list
// would.
Face* CutBrush(const BrushGrid& grid, int32_t i) {
    const std::vector<const Brush*>& brushes = grid.Brushes();
    const Brush* b1 = brushes[static_cast<size_t>(i)];
    BrushCut cut;
    CopyBrushFaces(*b1, &cut.outside);
    for (int32_t j : grid.BrushesTouching(i)) {
        if (j == i) continue;
        const Brush* b2 = brushes[static_cast<size_t>(j)];
        // Brushes later in the list win over b1 on shared planes.
        const bool overwrite = j > i;
        cut.inside.Adopt(cut.outside.Release());
        for (const Face* face = b2->faces; face; face = face->next)
            cut.ClipInside(face->planeNum, face->planeSide, overwrite);
        // A solid brush keeps its faces inside sky.
        if (IsSolidContents(b1->contents) &&
            ContentsWithout(b2->contents, kContentsFlag | kContentsDetail) == kContentsSky)
            cut.FreeInside(b2->contents);
        else
            cut.FreeInside(kContentsSolid);
    }
    return cut.outside.Release();
}

// Counts brush after brush and saves its outside faces, in list order.
void SaveInOrder(std::vector<Face*>* outsides, const std::vector<const Brush*>& brushes, int32_t first,
                 int32_t count, BrushDots* dots, PlaneMerges* merges) {
    for (int32_t k = 0; k < count; ++k) {
        dots->Count();
        const bool mirror = !IsSolidContents(brushes[static_cast<size_t>(first + k)]->contents);
        FaceListOwner outside(std::exchange((*outsides)[static_cast<size_t>(k)], nullptr));
        while (Face* face = outside.Pop()) merges->Save(face, mirror);
    }
}

// The same with the planes' merge lists worked on at once, each list taking
// its faces in the order above.
void SaveSpread(std::vector<Face*>* outsides, const std::vector<const Brush*>& brushes, int32_t first,
                int32_t count, BrushDots* dots, PlaneMerges* merges) {
    struct Saved {
        Face* face;
        bool mirror;
    };
    // Faces dealt out but not saved are freed if the dealing stops.
    struct Dealt {
        std::vector<std::vector<Saved>> byList;
        ~Dealt() {
            for (const std::vector<Saved>& list : byList)
                for (const Saved& saved : list) FreeFace(saved.face);
        }
    } dealt;
    dealt.byList.resize(static_cast<size_t>(merges->ListCount()));
    for (int32_t k = 0; k < count; ++k) {
        dots->Count();
        const bool mirror = !IsSolidContents(brushes[static_cast<size_t>(first + k)]->contents);
        FaceListOwner outside(std::exchange((*outsides)[static_cast<size_t>(k)], nullptr));
        while (Face* face = outside.Pop()) {
            const int32_t planeNum = face->planeNum;
            if (planeNum < 0) {
                FreeFace(face);
                CriticalError("Invalid plane number %d", planeNum);
            }
            dealt.byList[static_cast<size_t>(merges->ListOf(planeNum))].push_back({face, mirror});
        }
    }
    TaskGroup group;
    for (std::vector<Saved>& list : dealt.byList) {
        if (list.empty()) continue;
        group.Run([merges, faces = std::move(list)] {
            size_t k = 0;
            try {
                for (; k < faces.size(); ++k) merges->Save(faces[k].face, faces[k].mirror);
            } catch (...) {
                for (++k; k < faces.size(); ++k) FreeFace(faces[k].face);
                throw;
            }
        });
        list.clear();
    }
    group.Wait();
}

}  // namespace

PlaneFaceList* CsgEntityBlocks(const BlockList* list, bool showOk) {
    ProgressTotal = list->count;
    ProgressCount = 0;
    const BrushGrid grid(list->brushes);
    const std::vector<const Brush*>& brushes = grid.Brushes();
    const int32_t count = static_cast<int32_t>(brushes.size());

    // The brushes are cut a piece of work at a time, on any worker; their
    // faces are saved in brush order.
    const bool spread = TasksSpread();
    const int32_t perPiece = kBrushesPerPiece;
    const int32_t pieces = (count + perPiece - 1) / perPiece;
    const int32_t ahead = spread ? 4 * TaskWorkerCount() : 1;
    PlaneMerges merges(spread ? 2 * TaskWorkerCount() : 1);
    BrushDots dots;

    // The outside faces of each piece's brushes, and how many it finished.
    struct PieceFaces {
        std::vector<Face*> outsides;
        int32_t cut = 0;
        ~PieceFaces() {
            for (Face* faces : outsides) FreeFaceList(faces);
        }
    };
    std::vector<PieceFaces> results(static_cast<size_t>(pieces));
    OrderedTasks work;
    int32_t added = 0;
    auto addPiece = [&] {
        const int32_t first = added * perPiece;
        const int32_t n = std::min(perPiece, count - first);
        PieceFaces* out = &results[static_cast<size_t>(added)];
        out->outsides.assign(static_cast<size_t>(n), nullptr);
        work.Add([&grid, first, n, out] {
            for (int32_t k = 0; k < n; ++k) {
                out->outsides[static_cast<size_t>(k)] = CutBrush(grid, first + k);
                out->cut = k + 1;
            }
        });
        ++added;
    };

    for (int32_t piece = 0; piece < pieces; ++piece) {
        while (added < pieces && added <= piece + ahead) addPiece();
        work.Wait(piece);
        PieceFaces& done = results[static_cast<size_t>(piece)];
        const int32_t first = piece * perPiece;
        if (spread)
            SaveSpread(&done.outsides, brushes, first, done.cut, &dots, &merges);
        else
            SaveInOrder(&done.outsides, brushes, first, done.cut, &dots, &merges);
        // The brush a piece stopped on was counted before it was cut.
        if (work.Failed(piece)) dots.Count();
        work.GiveOut(piece);
    }
    if (showOk) LogPrintf(" ok");
    return merges.BuildPlaneFaceLists();
}

PlaneFaceList* CollectEntityBlockFaces(const BlockList* list, bool showOk) {
    ProgressTotal = list->count;
    ProgressCount = 0;
    PlaneMerges merges(1);
    BrushDots dots;
    for (const Brush* brush = list->brushes; brush; brush = brush->next) {
        dots.Count();
        FaceListOwner outside;
        CopyBrushFaces(*brush, &outside);
        const bool mirror = !IsSolidContents(brush->contents);
        while (Face* face = outside.Pop()) merges.Save(face, mirror);
    }
    if (showOk) LogPrintf(" ok");
    return merges.BuildPlaneFaceLists();
}
