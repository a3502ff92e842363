#include "compiler/core/geometry/bsp/split_chooser.h"

#include "compiler/core/textures/brush_texinfo.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/common/vec_helpers.h"

namespace {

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
    float bestSplits = 9999999.0f;
    float bestMetric = 9e30f;
    PlaneFaceList* choice = nullptr;
    for (PlaneFaceList* p = lists; p; p = p->next) {
        if (p->onNode) continue;
        const Plane plane = WorkingPlane(p->planeNum);
        if (!floors && plane.normal[2] == 1.0f) continue;

        int32_t splits = 0;
        for (const PlaneFaceList* q = lists; q; q = q->next) {
            if (q == p || q->onNode) continue;
            for (const Face* face = q->faces; face; face = face->next) {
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
