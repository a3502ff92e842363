#pragma once
// Portals: the convex openings between neighbouring leaves of a BSP tree. They
// are cut from the split planes down the tree, starting from six portals
// between the root and an outside node that stands for everything beyond the
// level's box. The outside fill floods through them, and the portal file
// hands the final tree's portals to the visibility stage.
//
// A leaf's portals form a list threaded through the portals themselves: for a
// portal p in the list of node n, the next one is p.next[0] when p.nodes[0] is
// n, else p.next[1]. nodes[0] is the node in front of the portal's plane. The
// lists are linked both ways (prev), so that a portal leaves a list at once:
// the outside node borders a good share of a large level's portals, and
// walking its list for every portal cut or freed made portalizing quadratic.
#include <cstdint>
#include <memory>

#include "compiler/core/common/thread_free_list.h"
#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/polygons/winding.h"

struct Portal {
    int32_t planeNum = 0;                    // working plane
    BspNode* nodes[2] = {nullptr, nullptr};  // in front of the plane, behind it
    Portal* next[2] = {nullptr, nullptr};    // next in nodes[0]'s list, in nodes[1]'s list
    Portal* prev[2] = {nullptr, nullptr};    // previous in those lists (null at the head)
    std::unique_ptr<Winding> winding;

    // The next portal in the list of `node` (one of the portal's two nodes).
    Portal* NextIn(const BspNode* node) const { return nodes[0] == node ? next[0] : next[1]; }
    // The node on the other side from `node`.
    BspNode* OtherSide(const BspNode* node) const { return nodes[0] == node ? nodes[1] : nodes[0]; }

    ZIV_RECYCLED_ALLOCATION(Portal)
};

// A new empty portal, counted as live.
Portal* AllocPortal();
// Frees a portal with its winding (null is ignored). It must be unlinked.
void FreePortal(Portal* portal);
// Portals allocated and not yet freed, and the most there were at once.
int32_t LivePortalCount();
int32_t PeakPortalCount();

// The node beyond the level's box: contents -128, holding the six box
// portals of the tree last portalized on the calling thread. One for each
// thread.
BspNode* OutsideNode();

// Puts p at the head of front's list as nodes[0] and of back's list as
// nodes[1]. A portal that already has a node is the critical error "E071".
void AddPortalToNodes(Portal* p, BspNode* front, BspNode* back);

// Unlinks p from node's list; p's entry for node becomes null. Not finding p
// is the critical error "E072"; a portal in the list that does not name the
// node is "E073". A portal that names the node leaves its list in constant
// time; the list is only walked to tell the two errors apart.
void RemovePortalFromNode(Portal* p, BspNode* node);

// Builds the portals of a tree: six portals on the faces of the block list's
// box widened by 24, between the root and the outside node (their planes
// found in the working plane table with the hull number as box index), then
// the portals of every split plane down the tree (CutNodePortals).
// ProgressTotal is twice the working plane count; ProgressCount counts the
// inner nodes. With `keep`, a portal between two leaves loses its winding as
// soon as it is made unless keep says the winding is asked for later (the
// outside fill only walks the portals' nodes; the portal file writes some
// windings only).
using KeepWinding = bool (*)(const Portal&);
void PortalizeTree(BspNode* root, int32_t hull, const BlockList* blockList, KeepWinding keep = nullptr);
// Keeps no winding (a tree only for the outside fill).
bool KeepNoWinding(const Portal&);

// Finds or adds the planes of those six portals in the working plane table,
// in the order PortalizeTree does, so that the table can be complete before
// trees are portalized on several threads.
void AddBoxPortalPlanes(int32_t hull, const BlockList* blockList);

// Makes the portal of an inner node's split plane (its plane's huge square cut
// down by the node's portals) between its two children, then divides the
// node's portals between the children and recurses, front first. A portal
// square that vanishes logs " \nWARNING 177: Can't create portal!" (first
// time per hull number unless -verbose; counted). A portal list that does
// not name the node is the critical error "E076" or "E077".
void CutNodePortals(BspNode* node, int32_t hull);
