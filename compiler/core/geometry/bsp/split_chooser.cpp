#include "compiler/core/geometry/bsp/split_chooser.h"

#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/run/options.h"
#include "compiler/core/textures/brush_texinfo.h"

namespace {

// A list with the box of its faces' corners.
struct ListBox {
    const PlaneFaceList* list = nullptr;
    float mins[3] = {0.0f, 0.0f, 0.0f};
    float maxs[3] = {0.0f, 0.0f, 0.0f};
    bool empty = true;

    static ListBox Of(const PlaneFaceList* list) {
        ListBox box;
        box.list = list;
        for (const Face* face = list->faces; face; face = face->next) {
            for (int i = 0; i < face->numPoints; ++i) {
                for (int a = 0; a < 3; ++a) {
                    const float v = face->points[i][a];
                    if (box.empty || v < box.mins[a]) box.mins[a] = v;
                    if (box.empty || v > box.maxs[a]) box.maxs[a] = v;
                }
                box.empty = false;
            }
        }
        return box;
    }

    // Whether no face of the list can have corners on both sides of the
    // plane, by the tests of FaceSide: on an axial plane no coordinate
    // beyond it on one side; on any other plane the distance, which can only
    // grow (or only shrink) with each coordinate, computed at the box corner
    // where it is largest (or smallest) in the same float steps.
    bool OneSide(const Plane& plane) const {
        if (empty) return true;
        const float epsilon = gOptions.eps;
        if (plane.type >= kPlaneX && plane.type <= kPlaneZ) {
            const int axis = plane.type;
            return maxs[axis] <= plane.dist + epsilon || mins[axis] >= plane.dist - epsilon;
        }
        float high[3], low[3];
        for (int a = 0; a < 3; ++a) {
            const bool up = plane.normal[a] >= 0.0f;
            high[a] = up ? maxs[a] : mins[a];
            low[a] = up ? mins[a] : maxs[a];
        }
        const float most = DotProduct(high, plane.normal) - plane.dist;
        const float least = DotProduct(low, plane.normal) - plane.dist;
        return most <= epsilon || least >= -epsilon;
    }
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
    // The lists to count against, each with the box of its corners: a list
    // whose box lies wholly on one side of a plane has no face on both
    // sides of it, adds nothing to the count and need not be walked.
    std::vector<ListBox> others;
    for (const PlaneFaceList* q = lists; q; q = q->next)
        if (!q->onNode) others.push_back(ListBox::Of(q));

    float bestSplits = 9999999.0f;
    float bestMetric = 9e30f;
    PlaneFaceList* choice = nullptr;
    for (PlaneFaceList* p = lists; p; p = p->next) {
        if (p->onNode) continue;
        const Plane plane = WorkingPlane(p->planeNum);
        if (!floors && plane.normal[2] == 1.0f) continue;

        int32_t splits = 0;
        for (const ListBox& q : others) {
            if (q.list == p || q.OneSide(plane)) continue;
            for (const Face* face = q.list->faces; face; face = face->next) {
                if (FaceSide(*face, plane) != FaceSideResult::kBoth) continue;
                ++splits;
                if (splits >= bestSplits) break;
            }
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
