/*
 * Frees a held tree, portals first, and writes a finished visible tree: remapped planes, surfaces,
 * any detail faces, then the tree.
 */
#include "compiler/core/geometry/stage1_tree.h"

#include "compiler/core/geometry/bsp/portals.h"

void TreeOwner::Reset(BspNode* root) {
    if (root_) {
        BspNode::FreePortals(root_);
        FreeBspTree(root_);
    }
    root_ = root;
}

void EmitVisibleTree(BspNode* root, FaceArray* detailFaces) {
    BspNode::RemapPlanes(root);
    BspNode::EmitSurfaces(root);
    // No detail faces: nothing to subdivide, emit or mark.
    if (!detailFaces->empty()) {
        SubdivideFaces(detailFaces, 0);
        EmitFaceSurfaces(*detailFaces);
        MarkLeafFaces(*detailFaces, root);
    }
    BspNode::EmitTree(root);
}
