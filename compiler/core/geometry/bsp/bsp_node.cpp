/*
 * Allocates and frees BSP nodes while counting those still live, and turns a finished tree back
 * into faces grouped by plane. RecollectFaces first moves every inner node's faces into plane
 * buckets, detaching them from their nodes, and only then frees the tree, which would otherwise
 * free those faces with it.
 */
#include "compiler/core/geometry/bsp/bsp_node.h"

#include "compiler/core/common/live_count.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"

namespace {

LiveCount gNodes;

void CollectNodeFaces(BspNode* node, PlaneBuckets* buckets) {
    // Tree order (front before back); iterative on the back side, which keeps
    // the stack shallow on long chains.
    while (node && !node->IsLeaf()) {
        Face* face = node->faces;
        // Detached here so that FreeBspTree, run afterwards, finds no faces to free.
        node->faces = nullptr;
        while (face) {
            Face* next = face->next;
            face->next = nullptr;
            if (face->numPoints == 0) {
                FreeFace(face);
            } else {
                face->nodeCopy = nullptr;
                buckets->Push(face);
            }
            face = next;
        }
        CollectNodeFaces(node->children[0], buckets);
        node = node->children[1];
    }
}

}  // namespace

BspNode* AllocBspNode() {
    BspNode* node = new BspNode();
    gNodes.Added();
    return node;
}

void FreeBspTree(BspNode* root) {
    while (root) {
        FreeFaceList(root->faces);
        FreeBspTree(root->children[1]);
        // The front child is read before the node is deleted; the back subtree is freed by
        // recursion, the front by the loop.
        BspNode* front = root->children[0];
        delete root;
        gNodes.Removed();
        root = front;
    }
}

int32_t LiveBspNodeCount() {
    return gNodes.Live();
}

PlaneFaceList* BspNode::RecollectFaces(BspNode* root) {
    PlaneBuckets buckets;
    CollectNodeFaces(root, &buckets);
    FreeBspTree(root);
    return buckets.BuildPlaneFaceLists();
}
