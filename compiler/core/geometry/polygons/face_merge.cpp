#include "compiler/core/geometry/polygons/face_merge.h"

#include <algorithm>
#include <vector>

#include "compiler/core/common/plane.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"
#include "compiler/core/geometry/polygons/face_merge_lists.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/ordered_tasks.h"

namespace {

constexpr double kEqualEpsilon = 0.001;
constexpr float kContinuousEpsilon = 0.001f;
// Corners closer than this give an edge whose direction, worked out in float
// at level coordinates, says nothing: the convexity tests look past them.
constexpr float kShortEdge = 0.01f;

bool SameCorner(const float a[3], const float b[3]) {
    return VecEqualEps(a, b, kEqualEpsilon);
}

float Distance(const float a[3], const float b[3]) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return VecLength(d);
}

// The first of the face's corners other than those of the shared edge, from
// index `start` on in steps of `step` (1 or -1, wrapping), that lies at least
// kShortEdge from `from`; null when none does (a sliver).
const float* CornerAwayFrom(const Face* face, int start, int step, const float from[3]) {
    const int n = face->numPoints;
    for (int tries = 0, k = start; tries < n - 2; ++tries, k += step) {
        const float* corner = face->points[((k % n) + n) % n];
        if (Distance(corner, from) >= kShortEdge) return corner;
    }
    return nullptr;
}

// How far `point` lies outside the line through `from` along `edge`, on the
// face's plane (positive: outside a clockwise polygon).
float OutsideEdge(const float normal[3], const float edge[3], const float from[3], const float point[3]) {
    float out[3];
    CrossProduct(normal, edge, out);
    VecNormalize(out);
    float delta[3] = {point[0] - from[0], point[1] - from[1], point[2] - from[2]};
    return DotProduct(delta, out);
}

// Whether `point` lies ahead of `from` along `edge`.
bool Ahead(const float edge[3], const float from[3], const float point[3]) {
    const float delta[3] = {point[0] - from[0], point[1] - from[1], point[2] - from[2]};
    return DotProduct(delta, edge) > 0.0f;
}

}  // namespace

Face* TryMerge(const Face* f1, const Face* f2) {
    const int n1 = f1->numPoints;
    const int n2 = f2->numPoints;
    if (n1 + n2 >= 41) return nullptr;
    if (n1 <= 0 || n2 <= 0) return nullptr;  // merged away (or emptied)
    if (f1->planeSide != f2->planeSide || f1->texinfo != f2->texinfo) return nullptr;
    if (f1->contents[0] != f2->contents[0] || f1->contents[1] != f2->contents[1]) return nullptr;

    int i = -1, j = -1;
    for (int a = 0; a < n1 && i < 0; ++a) {
        for (int b = 0; b < n2; ++b) {
            if (SameCorner(f1->points[a], f2->points[(b + 1) % n2]) &&
                SameCorner(f1->points[(a + 1) % n1], f2->points[b])) {
                i = a;
                j = b;
                break;
            }
        }
    }
    if (i < 0) return nullptr;

    const Plane& plane = WorkingPlane(f1->planeNum);
    float normal[3] = {plane.normal[0], plane.normal[1], plane.normal[2]};
    if (f1->planeSide) VecNegate(normal);

    const float* p1 = f1->points[i];
    const float* p2 = f1->points[(i + 1) % n1];

    // Convexity where f2 leaves f1's corner i: f2's next corner must not lie
    // outside f1's edge into that corner. On its line it must lie beyond the
    // corner: one lying back along the edge means that the faces also touch
    // along the edge's line, each on its side, and their union folds there.
    const float* before = CornerAwayFrom(f1, i - 1, -1, p1);
    const float* next1 = CornerAwayFrom(f2, j + 2, 1, p1);
    if (!before || !next1) return nullptr;
    float edge[3] = {p1[0] - before[0], p1[1] - before[1], p1[2] - before[2]};
    float d1 = OutsideEdge(normal, edge, p1, next1);
    if (d1 > kContinuousEpsilon) return nullptr;
    const bool keep1 = d1 < -kContinuousEpsilon;
    if (!keep1 && !Ahead(edge, p1, next1)) return nullptr;

    // ... and where it joins again at corner i + 1.
    const float* after = CornerAwayFrom(f1, i + 2, 1, p2);
    const float* last2 = CornerAwayFrom(f2, j - 1, -1, p2);
    if (!after || !last2) return nullptr;
    float edge2[3] = {after[0] - p2[0], after[1] - p2[1], after[2] - p2[2]};
    float d2 = OutsideEdge(normal, edge2, p2, last2);
    if (d2 > kContinuousEpsilon) return nullptr;
    const bool keep2 = d2 < -kContinuousEpsilon;
    if (!keep2 && Ahead(edge2, p2, last2)) return nullptr;

    Face* merged = CopyFace(*f1);
    auto add = [merged](const float point[3]) {
        for (int a = 0; a < 3; ++a) merged->points[merged->numPoints][a] = point[a];
        ++merged->numPoints;
    };
    for (int k = (i + 1) % n1; k != i; k = (k + 1) % n1) {
        if (k == (i + 1) % n1 && !keep2) continue;
        add(f1->points[k]);
    }
    for (int l = (j + 1) % n2; l != j; l = (l + 1) % n2) {
        if (l == (j + 1) % n2 && !keep1) continue;
        add(f2->points[l]);
    }
    return merged;
}

Face* TryMergeFace(Face* face, Face* list) {
    for (Face* g = list; g;) {
        Face* merged = TryMerge(face, g);
        if (!merged) {
            g = g->next;
            continue;
        }
        FreeFace(face);
        g->numPoints = -1;
        face = merged;
        g = list;  // the bigger face may now merge with faces already passed
    }
    face->next = list;
    return face;
}

Face* PurgeMergedFaces(Face* list) {
    Face* head = nullptr;
    while (list) {
        Face* next = list->next;
        if (list->numPoints == -1) {
            FreeFace(list);
        } else {
            list->next = head;
            head = list;
        }
        list = next;
    }
    return head;
}

namespace {

// Each list merges into a new list of its own, kept as TryMergeFace would
// keep it.
void MergeListFaces(PlaneFaceList* list) {
    FaceMergeLists merged;
    Face* face = list->faces;
    list->faces = nullptr;
    while (face) {
        Face* next = face->next;
        face->next = nullptr;
        merged.Merge(face, 0);
        face = next;
    }
    merged.Purge(0);
    list->faces = merged.Take(0);
}

// Lists merged by one task.
constexpr size_t kListsPerTask = 64;

}  // namespace

void MergePlaneFaces(PlaneFaceList* lists) {
    // The lists have nothing to do with each other: they are merged at once.
    std::vector<PlaneFaceList*> all;
    for (PlaneFaceList* list = lists; list; list = list->next) all.push_back(list);
    OrderedTasks pieces;
    for (size_t first = 0; first < all.size(); first += kListsPerTask) {
        const size_t last = std::min(all.size(), first + kListsPerTask);
        pieces.Add([&all, first, last] {
            for (size_t k = first; k < last; ++k) MergeListFaces(all[k]);
        });
    }
    for (int32_t i = 0; i < pieces.Count(); ++i) pieces.Finish(i);
}
