#include "compiler/core/geometry/bsp/split_chooser.h"

#include <limits>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/run/options.h"
#include "compiler/core/textures/brush_texinfo.h"

namespace {

// The faces of the lists a choice counts against, gathered once per choice:
// each face by the range of each of its coordinates, in one array, so that
// counting the faces an axial plane cuts reads the array instead of walking
// the face lists (a face is cut by an axial plane exactly when a coordinate
// lies beyond the plane on each side, which its range tells), and each list
// with the box of its corners, so that a list wholly on one side of a plane
// is not looked at.
class CountingLists {
public:
    struct Range {
        float mins[3], maxs[3];
    };
    struct List {
        const PlaneFaceList* list = nullptr;
        float mins[3] = {0.0f, 0.0f, 0.0f};
        float maxs[3] = {0.0f, 0.0f, 0.0f};
        bool empty = true;
        size_t first = 0, last = 0;  // its faces in faces_ and ranges_
    };

    explicit CountingLists(const PlaneFaceList* lists) {
        for (const PlaneFaceList* q = lists; q; q = q->next)
            if (!q->onNode) Add(q);
    }

    const std::vector<List>& Lists() const { return lists_; }

    // The faces of the list cut by the plane, counted up to `limit`.
    int32_t Cuts(const List& q, const Plane& plane, int32_t limit) const {
        int32_t cuts = 0;
        if (plane.type >= kPlaneX && plane.type <= kPlaneZ) {
            const int axis = plane.type;
            const float epsilon = gOptions.eps;
            for (size_t i = q.first; i < q.last && cuts < limit; ++i) {
                const Range& range = ranges_[i];
                if (range.maxs[axis] > plane.dist + epsilon && range.mins[axis] < plane.dist - epsilon)
                    ++cuts;
            }
            return cuts;
        }
        for (size_t i = q.first; i < q.last && cuts < limit; ++i)
            if (FaceSide(*faces_[i], plane) == FaceSideResult::kBoth) ++cuts;
        return cuts;
    }

    // Whether no face of the list can have corners on both sides of the
    // plane, by the tests of FaceSide: on an axial plane no coordinate
    // beyond it on one side; on any other plane the distance, which can only
    // grow (or only shrink) with each coordinate, computed at the box corner
    // where it is largest (or smallest) in the same float steps.
    static bool OneSide(const List& q, const Plane& plane) {
        if (q.empty) return true;
        const float epsilon = gOptions.eps;
        if (plane.type >= kPlaneX && plane.type <= kPlaneZ) {
            const int axis = plane.type;
            return q.maxs[axis] <= plane.dist + epsilon || q.mins[axis] >= plane.dist - epsilon;
        }
        float high[3], low[3];
        for (int a = 0; a < 3; ++a) {
            const bool up = plane.normal[a] >= 0.0f;
            high[a] = up ? q.maxs[a] : q.mins[a];
            low[a] = up ? q.mins[a] : q.maxs[a];
        }
        const float most = DotProduct(high, plane.normal) - plane.dist;
        const float least = DotProduct(low, plane.normal) - plane.dist;
        return most <= epsilon || least >= -epsilon;
    }

private:
    void Add(const PlaneFaceList* list) {
        List box;
        box.list = list;
        box.first = faces_.size();
        for (const Face* face = list->faces; face; face = face->next) {
            // Not-a-number coordinates are on neither side of any plane.
            Range range;
            for (int a = 0; a < 3; ++a) {
                range.mins[a] = std::numeric_limits<float>::infinity();
                range.maxs[a] = -std::numeric_limits<float>::infinity();
            }
            for (int i = 0; i < face->numPoints; ++i) {
                for (int a = 0; a < 3; ++a) {
                    const float v = face->points[i][a];
                    if (box.empty || v < box.mins[a]) box.mins[a] = v;
                    if (box.empty || v > box.maxs[a]) box.maxs[a] = v;
                    if (v < range.mins[a]) range.mins[a] = v;
                    if (v > range.maxs[a]) range.maxs[a] = v;
                }
                box.empty = false;
            }
            faces_.push_back(face);
            ranges_.push_back(range);
        }
        box.last = faces_.size();
        lists_.push_back(box);
    }

    std::vector<List> lists_;
    std::vector<const Face*> faces_;
    std::vector<Range> ranges_;
};

bool IsCandidate(const PlaneFaceList& list) {
    if (list.onNode) return false;
    for (const Face* face = list.faces; face; face = face->next)
        if (!(TexinfoAt(face->texinfo).flags & kTexinfoDetail)) return true;
    return false;
}

}  // namespace

FaceSideResult FaceSide(const Face& face, const Plane& plane) {
    const float epsilon = gOptions.eps;
    bool front = false, back = false;
    if (plane.type >= kPlaneX && plane.type <= kPlaneZ) {
        // Axial planes compare one coordinate.
        const int axis = plane.type;
        for (int i = 0; i < face.numPoints; ++i) {
            float v = face.points[i][axis];
            if (v > plane.dist + epsilon) {
                if (back) return FaceSideResult::kBoth;
                front = true;
            } else if (v < plane.dist - epsilon) {
                if (front) return FaceSideResult::kBoth;
                back = true;
            }
        }
    } else {
        for (int i = 0; i < face.numPoints; ++i) {
            float d = DotProduct(face.points[i], plane.normal) - plane.dist;
            if (d > epsilon) {
                if (back) return FaceSideResult::kBoth;
                front = true;
            } else if (d < -epsilon) {
                if (front) return FaceSideResult::kBoth;
                back = true;
            }
        }
    }
    return front ? FaceSideResult::kFront : FaceSideResult::kBack;
}

float AxisMetric(const Plane& plane, const float mins[3], const float maxs[3]) {
    const int axis = AxialPlaneAxis(plane.type);
    const float c = plane.dist * plane.normal[axis];
    float value = 0.0f;
    float d = maxs[axis] - c;
    value += d * d;
    d = c - mins[axis];
    value += d * d;
    for (int j = 0; j < 3; ++j) {
        if (j == axis) continue;
        d = maxs[j] - mins[j];
        value += 2.0f * d * d;
    }
    return value;
}

PlaneFaceList* SelectPartition(PlaneFaceList* lists, bool midSplit) {
    int candidates = 0;
    PlaneFaceList* single = nullptr;
    for (PlaneFaceList* list = lists; list; list = list->next) {
        if (!IsCandidate(*list)) continue;
        ++candidates;
        single = list;
    }
    if (candidates == 0) return nullptr;
    if (candidates == 1) return single;

    float mins[3] = {9999999.0f, 9999999.0f, 9999999.0f};
    float maxs[3] = {-9999999.0f, -9999999.0f, -9999999.0f};
    for (const PlaneFaceList* list = lists; list; list = list->next) {
        for (int a = 0; a < 3; ++a) {
            if (list->mins[a] < mins[a]) mins[a] = list->mins[a];
            if (list->maxs[a] > maxs[a]) maxs[a] = list->maxs[a];
        }
    }
    return midSplit ? ChooseMidPlane(lists, mins, maxs) : ChoosePlane(lists, mins, maxs, true);
}

PlaneFaceList* ChooseMidPlane(PlaneFaceList* lists, const float mins[3], const float maxs[3]) {
    float best = 1610612736.0f;  // 6 x 16384^2
    PlaneFaceList* choice = nullptr;
    for (PlaneFaceList* list = lists; list; list = list->next) {
        if (list->onNode) continue;
        const Plane& plane = WorkingPlane(list->planeNum);
        if (AxialPlaneAxis(plane.type) < 0) continue;
        float metric = AxisMetric(plane, mins, maxs);
        if (metric <= best) {
            best = metric;
            choice = list;
        }
    }
    if (choice) return choice;
    for (PlaneFaceList* list = lists; list; list = list->next)
        if (!list->onNode) return list;
    CriticalError("E061");
}

PlaneFaceList* ChoosePlane(PlaneFaceList* lists, const float mins[3], const float maxs[3], bool floors) {
    const CountingLists counting(lists);

    float bestSplits = 9999999.0f;
    float bestMetric = 9e30f;
    PlaneFaceList* choice = nullptr;
    for (PlaneFaceList* p = lists; p; p = p->next) {
        if (p->onNode) continue;
        const Plane plane = WorkingPlane(p->planeNum);
        if (!floors && plane.normal[2] == 1.0f) continue;

        // A list's faces are counted until the count reaches the best so far
        // (one more once it is there), and the lists until it passes it.
        int32_t splits = 0;
        for (const CountingLists::List& q : counting.Lists()) {
            if (q.list == p || CountingLists::OneSide(q, plane)) continue;
            const float room = bestSplits - static_cast<float>(splits);
            splits += counting.Cuts(q, plane, room >= 1.0f ? static_cast<int32_t>(room) : 1);
            if (splits > bestSplits) break;
        }
        if (splits > bestSplits) continue;

        const bool axial = AxialPlaneAxis(plane.type) >= 0;
        if (!axial) {
            // A general plane only replaces the choice with fewer splits.
            if (splits == bestSplits) continue;
            bestSplits = static_cast<float>(splits);
            choice = p;
            continue;
        }
        float metric = AxisMetric(plane, mins, maxs);
        if (splits == bestSplits && metric > bestMetric) continue;
        bestSplits = static_cast<float>(splits);
        bestMetric = metric;
        choice = p;
    }
    return choice;
}
