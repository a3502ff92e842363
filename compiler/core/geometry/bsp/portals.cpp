#include "compiler/core/geometry/bsp/portals.h"

#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/live_count.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"

namespace {

LiveCount gPortals;

BspNode& Outside() {
    // The hulls are portalized on threads of their own, each tree from
    // portalizing to freeing its portals on one thread.
    thread_local BspNode node = [] {
        BspNode n;
        n.planeNum = -1;
        n.contents = kContentsSolid;
        return n;
    }();
    return node;
}

// The side of a portal that names the node; -1 when neither does.
int SideOf(const Portal& p, const BspNode* node) {
    if (p.nodes[0] == node) return 0;
    if (p.nodes[1] == node) return 1;
    return -1;
}

// Takes p, which is in node's list on the given side right after `p->prev`,
// out of that list.
void Unlink(Portal* p, int side, BspNode* node) {
    Portal* before = p->prev[side];
    Portal* after = p->next[side];
    if (before)
        before->next[SideOf(*before, node)] = after;
    else
        node->portals = after;
    if (after) {
        const int afterSide = SideOf(*after, node);
        if (afterSide >= 0) after->prev[afterSide] = before;
    }
    p->next[side] = nullptr;
    p->prev[side] = nullptr;
    p->nodes[side] = nullptr;
}

// Frees a portal if it is still held when a critical error unwinds.
struct PortalDeleter {
    void operator()(Portal* p) const { FreePortal(p); }
};
using PortalPtr = std::unique_ptr<Portal, PortalDeleter>;

// The six planes of the block list's box widened by 24, facing inwards: the
// minimum sides of x, y, z at 0, 1, 2, the maximum sides at 3, 4, 5.
void BoxPlanes(const BlockList* blockList, Plane planes[6]) {
    for (int i = 0; i < 3; ++i) {
        const float mins = blockList->mins[i] - 24.0f;
        const float maxs = blockList->maxs[i] + 24.0f;
        Plane& low = planes[i];
        low = Plane();
        low.normal[i] = 1.0f;
        low.dist = mins;
        low.type = i;
        Plane& high = planes[3 + i];
        high = Plane();
        high.normal[i] = -1.0f;
        high.dist = -maxs;
        high.type = i - 3;
    }
}

void CutPortals(BspNode* node, int32_t hull, KeepWinding keep);

// The order in which the box planes are looked up in the plane table.
constexpr int kBoxPlaneOrder[6] = {0, 3, 1, 4, 2, 5};

void FreeNodePortals(BspNode* node) {
    while (Portal* p = node->portals) {
        // Unlink from both sides; the other side may be a node of this tree
        // or the outside node.
        for (BspNode* side : {p->nodes[0], p->nodes[1]})
            if (side) RemovePortalFromNode(p, side);
        FreePortal(p);
    }
}

}  // namespace

Portal* AllocPortal() {
    Portal* p = new Portal();
    gPortals.Added();
    return p;
}

void FreePortal(Portal* portal) {
    if (!portal) return;
    delete portal;
    gPortals.Removed();
}

int32_t LivePortalCount() {
    return gPortals.Live();
}
int32_t PeakPortalCount() {
    return gPortals.Peak();
}

BspNode* OutsideNode() {
    return &Outside();
}

void AddPortalToNodes(Portal* p, BspNode* front, BspNode* back) {
    if (p->nodes[0] || p->nodes[1]) CriticalError("E071");
    BspNode* sides[2] = {front, back};
    for (int side = 0; side < 2; ++side) {
        BspNode* node = sides[side];
        Portal* head = node->portals;
        p->nodes[side] = node;
        p->next[side] = head;
        p->prev[side] = nullptr;
        if (head) {
            const int headSide = SideOf(*head, node);
            if (headSide >= 0) head->prev[headSide] = p;
        }
        node->portals = p;
    }
}

void RemovePortalFromNode(Portal* p, BspNode* node) {
    int side = SideOf(*p, node);
    if (side >= 0) {
        // The usual case: p is where its links say, and leaves at once.
        const Portal* before = p->prev[side];
        const int beforeSide = before ? SideOf(*before, node) : -1;
        const bool linked = before ? beforeSide >= 0 && before->next[beforeSide] == p : node->portals == p;
        if (linked) {
            Unlink(p, side, node);
            return;
        }
    }
    // Otherwise the list is walked, which tells a portal that is not there
    // from a list that holds a portal of another node.
    Portal* before = nullptr;
    for (Portal* t = node->portals;;) {
        if (!t) CriticalError("E072");
        side = SideOf(*t, node);
        if (side < 0) CriticalError("E073");
        if (t == p) {
            p->prev[side] = before;
            Unlink(p, side, node);
            return;
        }
        before = t;
        t = t->next[side];
    }
}

void AddBoxPortalPlanes(int32_t hull, const BlockList* blockList) {
    Plane planes[6];
    BoxPlanes(blockList, planes);
    for (int n : kBoxPlaneOrder) {
        int32_t side = 0;
        FindOrAddPlane(planes[n], &side, hull);
    }
}

void PortalizeTree(BspNode* root, int32_t hull, const BlockList* blockList, KeepWinding keep) {
    BspNode& outside = Outside();

    Plane planes[6];
    BoxPlanes(blockList, planes);
    Portal* heads[6];
    for (int n : kBoxPlaneOrder) {
        const Plane& plane = planes[n];
        PortalPtr p(AllocPortal());
        int32_t side = 0;
        p->planeNum = FindOrAddPlane(plane, &side, hull);
        p->winding = BaseWindingForPlane(plane.normal, plane.dist);
        if (side == 1)
            AddPortalToNodes(p.get(), &outside, root);
        else
            AddPortalToNodes(p.get(), root, &outside);
        heads[n] = p.release();
    }
    for (int n = 0; n < 6; ++n) {
        for (int k = 0; k < 6; ++k) {
            if (k == n) continue;
            heads[n]->winding = Winding::Chop(std::move(heads[n]->winding), planes[k], true, -gOptions.eps);
            if (!heads[n]->winding) break;
        }
        // A box side that vanished stops here with "\nInvalid extent!".
        if (!heads[n]->winding) CriticalError("\nInvalid extent!");
        heads[n]->winding->Check();
    }

    ProgressCount = 0;
    ProgressTotal = 2 * WorkingPlaneCount();
    CutPortals(root, hull, keep);
}

namespace {

// A portal between two leaves is never cut again: unless its winding is
// asked for later, the winding goes at once, and its memory serves the next
// cut.
void Settle(Portal* p, KeepWinding keep) {
    if (keep && p->nodes[0]->IsLeaf() && p->nodes[1]->IsLeaf() && !keep(*p)) p->winding.reset();
}

void CutPortals(BspNode* node, int32_t hull, KeepWinding keep) {
    if (node->IsLeaf()) return;

    const Plane& plane = WorkingPlane(node->planeNum);
    std::unique_ptr<Winding> w = BaseWindingForPlane(plane.normal, plane.dist);
    for (Portal* q = node->portals; q; q = q->NextIn(node)) {
        const int side = SideOf(*q, node);
        if (side < 0) CriticalError("E076");
        const Plane& qPlane = WorkingPlane(q->planeNum);
        const Plane clip = side == 0 ? qPlane : ReversedPlane(qPlane);
        w = Winding::Chop(std::move(w), clip, true, -gOptions.eps);
        if (!w) {
            Warning(WarningKind{.code = "177", .instance = hull}, " \nWARNING 177: Can't create portal!");
            break;
        }
    }
    if (w) {
        PortalPtr p(AllocPortal());
        p->planeNum = node->planeNum;
        p->winding = std::move(w);
        AddPortalToNodes(p.get(), node->children[0], node->children[1]);
        Settle(p.release(), keep);
    }

    // The node's own portals go to the children they now border.
    while (Portal* q = node->portals) {
        const int side = SideOf(*q, node);
        if (side < 0) CriticalError("E077");
        BspNode* other = q->nodes[side ^ 1];
        RemovePortalFromNode(q, q->nodes[0]);
        RemovePortalFromNode(q, q->nodes[1]);

        std::unique_ptr<Winding> front, back;
        Winding::Split(std::move(q->winding), plane, &front, &back);
        auto join = [&](Portal* p, BspNode* child) {
            if (side == 0)
                AddPortalToNodes(p, child, other);
            else
                AddPortalToNodes(p, other, child);
            Settle(p, keep);
        };
        if (!front) {
            q->winding = std::move(back);
            join(q, node->children[1]);
        } else if (!back) {
            q->winding = std::move(front);
            join(q, node->children[0]);
        } else {
            PortalPtr copy(AllocPortal());
            copy->planeNum = q->planeNum;
            copy->winding = std::move(back);
            join(copy.get(), node->children[1]);
            copy.release();
            q->winding = std::move(front);
            join(q, node->children[0]);
        }
    }

    ++ProgressCount;
    CutPortals(node->children[0], hull, keep);
    CutPortals(node->children[1], hull, keep);
}

}  // namespace

void CutNodePortals(BspNode* node, int32_t hull) {
    CutPortals(node, hull, nullptr);
}

bool KeepNoWinding(const Portal&) {
    return false;
}

void BspNode::FreePortals(BspNode* root) {
    if (!root) return;
    if (!root->IsLeaf()) {
        FreePortals(root->children[0]);
        FreePortals(root->children[1]);
    }
    FreeNodePortals(root);
}
