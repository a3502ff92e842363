#pragma once
// The BSP tree of one entity and hull. One record type serves for inner nodes
// (a split plane, the faces lying on it, two children) and leaves (contents
// and the faces that bound them). The tree owns its nodes and the faces of
// its inner nodes; a leaf's markFaces only point at faces of inner nodes (or,
// later, at detail faces owned elsewhere).
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/core/common/thread_free_list.h"
#include "compiler/core/geometry/polygons/face.h"

struct Portal;
struct PlaneFaceList;

struct BspNode {
    float mins[3] = {0.0f, 0.0f, 0.0f};  // box of the node
    float maxs[3] = {0.0f, 0.0f, 0.0f};
    int32_t planeNum = 0;      // working plane of the split; -1 for a leaf
    int32_t outputPlane = 0;   // output plane number; stays 0 for leaves
    int32_t firstSurface = 0;  // range of output surfaces of the node's faces
    int32_t numSurfaces = 0;
    BspNode* children[2] = {nullptr, nullptr};  // front (0) and back (1); owned
    // Inner node: the copies of the faces on its split plane (owned).
    Face* faces = nullptr;
    // Leaf contents word; 0 for inner nodes.
    int32_t contents = 0;
    // Leaf: the faces (node copies) that bound it, in the order met.
    std::vector<Face*> markFaces;
    Portal* portals = nullptr;  // portal list (outside fill and portal file)
    int32_t regionNum = 0;      // leaf number in the portal file
    int32_t fillMark = 0;       // visit mark of the outside fill
    int32_t occupant = 0;       // entity placed in the leaf, 0 if none

    bool IsLeaf() const { return contents != 0; }

    // Puts the faces of every inner node back into plane buckets (faces whose
    // corner count is 0, removed by the outside fill, are freed), frees the
    // tree and returns the faces grouped by plane as CSG returns them. The
    // portals must have been freed first.
    static PlaneFaceList* RecollectFaces(BspNode* root);

    // Unlinks every portal from the nodes of the tree (children first) and
    // frees it with its winding (portals.h).
    static void FreePortals(BspNode* root);
    // Numbers the leaves and writes the portal file (portal_file.h).
    static void WritePortalFile(BspNode* root);
    // Gives every inner node its output plane; returns the nodes and leaves
    // visited (output_planes.h).
    static int32_t RemapPlanes(BspNode* root);
    // Vertices, edges and surfaces of the faces of every inner node
    // (output_surfaces.h).
    static void EmitSurfaces(BspNode* root);

    // The visible tree as nodes, regions and mark surfaces, and the level
    // record's fields of hull 0 (bsp_output.h).
    static void EmitTree(BspNode* root);
    // Appends the node and, depth first (front before back), its subtree;
    // returns the node's index.
    static int32_t EmitNode(BspNode* node);
    // Appends the leaf's region with its mark surfaces; returns its index.
    static int32_t EmitRegion(BspNode* leaf);
    // A collision hull's tree as clip nodes (bsp_output.h).
    static void EmitClipNodes(BspNode* root);

    ZIV_RECYCLED_ALLOCATION(BspNode)
};

// A zeroed node.
BspNode* AllocBspNode();
// Frees a tree: its nodes, the faces of its inner nodes and the leaves'
// markFaces arrays (not the faces they point at). Portals are not touched.
// Null is ignored.
void FreeBspTree(BspNode* root);

// Nodes allocated and not yet freed.
int32_t LiveBspNodeCount();

struct BspTreeDeleter {
    void operator()(BspNode* root) const { FreeBspTree(root); }
};
using BspTreePtr = std::unique_ptr<BspNode, BspTreeDeleter>;
