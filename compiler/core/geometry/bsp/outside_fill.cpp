#include "compiler/core/geometry/bsp/outside_fill.h"

#include <atomic>
#include <vector>

#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/bsp/leak_report.h"
#include "compiler/core/geometry/bsp/portals.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/entity.h"

namespace {

// The mark of the last flood; each flood takes a new one, for the whole run
// (the hulls are filled on several threads).
std::atomic<int32_t> gFillMark{0};

// What the start leaf is marked with after a leak, so that the filling flood
// stops at once.
constexpr int32_t kLeakOccupant = 1;

void ClearSolidLeafFaces(BspNode* node) {
    while (node && !node->IsLeaf()) {
        ClearSolidLeafFaces(node->children[0]);
        node = node->children[1];
    }
    if (!node || !IsSolidForFill(node->contents)) return;
    for (Face* face : node->markFaces) face->numPoints = 0;
    node->markFaces.clear();
}

}  // namespace

BspNode* PointInLeaf(BspNode* node, const float point[3]) {
    while (!node->IsLeaf()) {
        const Plane& plane = WorkingPlane(node->planeNum);
        const float d = DotProduct(plane.normal, point) - plane.dist;
        node = node->children[d > 0.0f ? 0 : 1];
    }
    return node;
}

bool PlaceOccupant(int32_t k, const float point[3], BspNode* root) {
    BspNode* leaf = PointInLeaf(root, point);
    if (IsSolidForFill(leaf->contents)) return false;
    leaf->occupant = k;
    return true;
}

bool RecursiveFill(BspNode* start, bool fill) {
    // A depth-first walk through the portals, each leaf's portals in list
    // order, kept on a stack of its own: the leaves of a large level may
    // chain deeper than a thread's stack would allow.
    const int32_t mark = ++gFillMark;
    struct Visit {
        BspNode* leaf;
        Portal* next;  // the next portal of the leaf to go through
    };
    std::vector<Visit> stack;
    enum class Entered { kBlocked, kOccupied, kFilled };
    auto enter = [&](BspNode* leaf) {
        if (IsSolidForFill(leaf->contents) || leaf->fillMark == mark) return Entered::kBlocked;
        if (leaf->occupant) return Entered::kOccupied;
        leaf->fillMark = mark;
        if (fill) leaf->contents = kContentsSolid;
        stack.push_back({leaf, leaf->portals});
        return Entered::kFilled;
    };

    if (enter(start) == Entered::kOccupied) return true;
    while (!stack.empty()) {
        Visit& visit = stack.back();
        Portal* p = visit.next;
        if (!p) {
            stack.pop_back();
            continue;
        }
        BspNode* leaf = visit.leaf;
        visit.next = p->NextIn(leaf);
        if (enter(p->OtherSide(leaf)) == Entered::kOccupied) return true;
    }
    return false;
}

bool FillOutside(BspNode* root, int32_t /*hull*/) {
    if (gOptions.noFill) return false;

    // Entities without an origin of their own (the sun) have no place in the
    // level: at the world origin they would sit outside any level that does
    // not enclose it and count as a leak. Origins are read at the level's own
    // size, the blocks enlarged by the zoom.
    const float zoom = gOptions.zoomLevel;
    bool placed = false;
    for (int32_t k = 1; k < gEntityCount; ++k) {
        const Entity& entity = gEntities[k];
        if (!*ValueForKey(entity, "origin")) continue;
        const float at[3] = {entity.origin[0] * zoom, entity.origin[1] * zoom, entity.origin[2] * zoom};
        if (PlaceOccupant(k, at, root)) placed = true;
    }
    if (!placed) return false;

    BspNode* outside = OutsideNode();
    Portal* first = outside->portals;
    if (!first) return false;  // the tree was never portalized
    const int s = first->nodes[1] == outside ? 0 : 1;
    BspNode* start = first->nodes[s];

    if (RecursiveFill(start, false)) {
        ReportLeak(start->occupant != 0);
        start->occupant = kLeakOccupant;
    }
    RecursiveFill(start, true);

    ClearSolidLeafFaces(root);
    return true;
}
