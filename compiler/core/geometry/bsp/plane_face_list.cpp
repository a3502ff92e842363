/*
 * Counts live and peak PlaneFaceList records and turns faces sorted by plane into a chain of
 * lists. Faces enter PlaneBuckets through Push, which grows the bucket array as plane numbers
 * demand. BuildPlaneFaceLists then moves each usable bucket into a new list, takes its fields from
 * the bucket's first face, computes its bounds and frees every face left behind.
 */
#include "compiler/core/geometry/bsp/plane_face_list.h"

#include <algorithm>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/live_count.h"
#include "compiler/core/geometry/polygons/plane_table.h"

namespace {
LiveCount gLists;
}  // namespace

void PlaneFaceList::ComputeBounds() {
    if (!faces) CriticalError("E062");
    for (int a = 0; a < 3; ++a) {
        // Sentinels that the first corner replaces: a single corner at x = 5 leaves mins[0] and
        // maxs[0] both 5.
        mins[a] = 9999999.0f;
        maxs[a] = -9999999.0f;
    }
    for (const Face* face = faces; face; face = face->next) {
        if (face->contents[0] >= 0 || face->contents[1] >= 0) CriticalError("E063");
        for (int i = 0; i < face->numPoints; ++i) {
            for (int a = 0; a < 3; ++a) {
                float v = face->points[i][a];
                if (v < mins[a]) mins[a] = v;
                if (v > maxs[a]) maxs[a] = v;
            }
        }
    }
}

PlaneFaceList* AllocPlaneFaceList() {
    PlaneFaceList* list = new PlaneFaceList();
    gLists.Added();
    return list;
}

void FreePlaneFaceList(PlaneFaceList* list) {
    if (!list) return;
    delete list;
    gLists.Removed();
}

void FreePlaneFaceLists(PlaneFaceList* lists) {
    while (lists) {
        PlaneFaceList* next = lists->next;
        FreeFaceList(lists->faces);
        FreePlaneFaceList(lists);
        lists = next;
    }
}

int32_t LivePlaneFaceListCount() {
    return gLists.Live();
}
int32_t PeakPlaneFaceListCount() {
    return gLists.Peak();
}

int32_t CountPlaneFaceLists(const PlaneFaceList* lists) {
    int32_t n = 0;
    for (; lists; lists = lists->next) ++n;
    return n;
}

Face*& PlaneBuckets::At(int32_t planeNum) {
    if (planeNum < 0) CriticalError("Invalid plane number %d", planeNum);
    if (static_cast<size_t>(planeNum) >= buckets_.size())
        buckets_.resize(static_cast<size_t>(planeNum) + 1, nullptr);
    return buckets_[static_cast<size_t>(planeNum)];
}

void PlaneBuckets::Push(Face* face) {
    Face*& head = At(face->planeNum);
    // Each push goes in front, so a bucket holds its faces in reverse order of arrival.
    face->next = head;
    head = face;
}

void PlaneBuckets::Clear() {
    for (Face*& head : buckets_) {
        FreeFaceList(head);
        head = nullptr;
    }
    buckets_.clear();
}

PlaneFaceList* PlaneBuckets::BuildPlaneFaceLists() {
    PlaneFaceListChain result;
    // Buckets at or beyond the plane table's size get no list; Clear below frees their faces.
    const size_t count = std::min(static_cast<size_t>(WorkingPlaneCount()), buckets_.size());
    for (size_t i = 0; i < count; ++i) {
        if (!buckets_[i]) continue;
        PlaneFaceList* list = AllocPlaneFaceList();
        result.Push(list);
        // The bucket is emptied so that Clear does not free faces the list now owns.
        list->faces = std::exchange(buckets_[i], nullptr);
        list->planeNum = static_cast<int32_t>(i);
        list->blockNum = list->faces->blockNum;
        list->contents[0] = list->faces->contents[0];
        list->contents[1] = list->faces->contents[1];
        list->ComputeBounds();
    }
    Clear();
    return result.Release();
}
