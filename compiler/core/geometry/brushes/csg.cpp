#include "compiler/core/geometry/brushes/csg.h"

#include <utility>
#include <vector>

#include "compiler/core/common/log.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/geometry/brushes/brush_grid.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/face_list.h"
#include "compiler/core/geometry/polygons/face_merge_lists.h"
#include "compiler/core/geometry/polygons/face_split.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/progress.h"

namespace {

// The state of one run: the faces of the brush being cut that are known to
// lie outside the brushes seen so far, those still inside the brush being
// cut against, and the surviving faces sorted by plane.
struct CsgRun {
    FaceListOwner outside;
    FaceListOwner inside;
    FaceMergeLists merged;

    // The merged faces grouped by plane.
    PlaneFaceList* BuildPlaneFaceLists() {
        PlaneBuckets buckets;
        for (int32_t plane = 0; plane < merged.ListLimit(); ++plane)
            if (Face* faces = merged.Take(plane)) buckets.At(plane) = faces;
        return buckets.BuildPlaneFaceLists();
    }
};

void CountBrush() {
    if (++ProgressCount % 60 == 0) LogPrintf(".");
}

// Copies of every face of the brush (whole records) on the outside list,
// empty in front and the brush's contents behind; the list ends up in reverse
// face order.
void CopyBrushFaces(const Brush& brush, CsgRun* run) {
    for (const Face* face = brush.faces; face; face = face->next) {
        Face* copy = AllocFace();
        *copy = *face;
        copy->contents[0] = kContentsEmpty;
        copy->contents[1] = brush.contents;
        run->outside.Push(copy);
    }
}

// Cuts the inside faces by one face plane of the brush being cut against.
// What lies on the face's outer side is outside that brush and joins the
// outside list; the rest stays inside. A face on the plane itself stays
// inside when it faces the other way or when the brush overwrites it,
// otherwise it is outside.
void ClipInside(CsgRun* run, int32_t planeNum, int32_t side, bool overwrite) {
    const Plane plane = WorkingPlane(planeNum);
    FaceListOwner rest(run->inside.Release());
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
        if (frags[side]) run->outside.Push(frags[side]);
        if (frags[side ^ 1]) stillInside.Push(frags[side ^ 1]);
    }
    run->inside.Adopt(stillInside.Release());
}

// The faces left inside: gone when the brush they lie in counts as solid,
// else back outside with that brush's contents in front of them.
void FreeInside(CsgRun* run, int32_t contents) {
    FaceListOwner inside(run->inside.Release());
    while (Face* face = inside.Pop()) {
        if (IsSolidContents(contents)) {
            FreeFace(face);
        } else {
            face->contents[0] = contents;
            run->outside.Push(face);
        }
    }
}

// Moves the outside faces into their planes' buckets, merging as they go;
// with mirror, each face also gets a reversed twin (see-through brushes are
// seen from both sides).
void SaveOutside(CsgRun* run, bool mirror) {
    while (Face* popped = run->outside.Pop()) {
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
        run->merged.Merge(face.Release(), planeNum);
        if (twin) run->merged.Merge(twinOwner.Release(), planeNum);
        run->merged.Purge(planeNum);
    }
}

}  // namespace

PlaneFaceList* CsgEntityBlocks(const BlockList* list, bool showOk) {
    CsgRun run;
    ProgressTotal = list->count;
    ProgressCount = 0;
    // Only brushes whose boxes touch b1's can cut it; the grid finds them,
    // and they are taken in list order as a walk over the list would.
    const BrushGrid grid(list->brushes);
    const std::vector<const Brush*>& brushes = grid.Brushes();
    for (int32_t i = 0; i < static_cast<int32_t>(brushes.size()); ++i) {
        const Brush* b1 = brushes[static_cast<size_t>(i)];
        CountBrush();
        CopyBrushFaces(*b1, &run);
        for (int32_t j : grid.BrushesTouching(i)) {
            if (j == i) continue;
            const Brush* b2 = brushes[static_cast<size_t>(j)];
            // Brushes later in the list win over b1 on shared planes.
            const bool overwrite = j > i;
            run.inside.Adopt(run.outside.Release());
            for (const Face* face = b2->faces; face; face = face->next)
                ClipInside(&run, face->planeNum, face->planeSide, overwrite);
            // A solid brush keeps its faces inside sky.
            if (IsSolidContents(b1->contents) &&
                ContentsWithout(b2->contents, kContentsFlag | kContentsDetail) == kContentsSky)
                FreeInside(&run, b2->contents);
            else
                FreeInside(&run, kContentsSolid);
        }
        SaveOutside(&run, !IsSolidContents(b1->contents));
    }
    if (showOk) LogPrintf(" ok");
    return run.BuildPlaneFaceLists();
}

PlaneFaceList* CollectEntityBlockFaces(const BlockList* list, bool showOk) {
    CsgRun run;
    ProgressTotal = list->count;
    ProgressCount = 0;
    for (const Brush* brush = list->brushes; brush; brush = brush->next) {
        CountBrush();
        CopyBrushFaces(*brush, &run);
        SaveOutside(&run, !IsSolidContents(brush->contents));
    }
    if (showOk) LogPrintf(" ok");
    return run.BuildPlaneFaceLists();
}
