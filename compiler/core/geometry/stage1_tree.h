#pragma once
// Pieces the geometry stage's hull builds and its detail check share: owners
// that free a tree (with its portals) or a brush list when a critical error
// unwinds the stage, and the output of a finished visible tree.
#include <utility>

#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/brushes/detail_faces.h"

// Owns a tree and the portals in it.
class TreeOwner {
public:
    explicit TreeOwner(BspNode* root) : root_(root) {}
    TreeOwner(const TreeOwner&) = delete;
    TreeOwner& operator=(const TreeOwner&) = delete;
    ~TreeOwner() { Reset(nullptr); }

    BspNode* get() const { return root_; }
    // Frees the tree held (portals first) and holds root.
    void Reset(BspNode* root);
    // Hands the tree over; its portals must have been freed.
    BspNode* Release() { return std::exchange(root_, nullptr); }

private:
    BspNode* root_;
};

// Owns a brush list.
class BlockListOwner {
public:
    explicit BlockListOwner(BlockList* list) : list_(list) {}
    BlockListOwner(const BlockListOwner&) = delete;
    BlockListOwner& operator=(const BlockListOwner&) = delete;
    ~BlockListOwner() { Reset(nullptr); }

    BlockList* get() const { return list_; }
    void Reset(BlockList* list) { FreeBlockList(std::exchange(list_, list)); }

private:
    BlockList* list_;
};

// The output of a finished visible tree: output planes, surfaces, then the
// detail faces (cut along their texture grid, emitted, marked in the leaves
// they lie in), then nodes, regions and mark surfaces. The detail faces must
// outlive the tree's output; the tree is the caller's to free.
void EmitVisibleTree(BspNode* root, FaceArray* detailFaces);
