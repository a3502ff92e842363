/*
 * FaceArray owns its faces one by one, each unlinked, and frees them on Clear or when assigned
 * over. GatherFaces pours a PlaneFaceList chain into such an array; SubdivideFaces links the array
 * into one list, lets SubdivideFaceList cut it and refills the array with the pieces in list
 * order. EmitFaceSurfaces writes edges and surfaces, and MarkLeafFaces pushes each face down a
 * tree to record it in the non-solid leaves it reaches.
 */
#include "compiler/core/geometry/brushes/detail_faces.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/geometry/output/output_planes.h"
#include "compiler/core/geometry/output/output_surfaces.h"
#include "compiler/core/geometry/bsp/subdivide.h"
#include "compiler/core/geometry/polygons/winding.h"

namespace {

const Plane& OutputPlane(int32_t n) {
    const std::vector<Plane>& planes = gLevel.geometry.planes;
    if (n < 0 || static_cast<size_t>(n) >= planes.size()) CriticalError("Invalid plane number %d", n);
    return planes[static_cast<size_t>(n)];
}

// The non-solid leaves that pieces of the winding reach.
void FilterIntoLeaves(std::unique_ptr<Winding> winding, BspNode* root, std::vector<BspNode*>* leaves) {
    // An explicit stack instead of recursion; the back piece is pushed first, so the front side is
    // walked first.
    std::vector<std::pair<BspNode*, std::unique_ptr<Winding>>> pending;
    pending.emplace_back(root, std::move(winding));
    while (!pending.empty()) {
        BspNode* node = pending.back().first;
        std::unique_ptr<Winding> w = std::move(pending.back().second);
        pending.pop_back();
        if (node->IsLeaf()) {
            // A piece reaching a solid leaf is dropped.
            if (!IsSolidContents(node->contents)) leaves->push_back(node);
            continue;
        }
        std::unique_ptr<Winding> front, back;
        Winding::SplitByNode(std::move(w), OutputPlane(node->outputPlane), &front, &back, 0.5);
        if (front && back) {
            pending.emplace_back(node->children[1], std::move(back));
            pending.emplace_back(node->children[0], std::move(front));
        } else if (front) {
            pending.emplace_back(node->children[0], std::move(front));
        } else {
            pending.emplace_back(node->children[1], std::move(back));
        }
    }
}

}  // namespace

FaceArray& FaceArray::operator=(FaceArray&& other) noexcept {
    if (this != &other) {
        // Own faces are freed first and other is left empty, so each moved face has one owner;
        // self-assignment changes nothing.
        Clear();
        faces_ = std::move(other.faces_);
        other.faces_.clear();
    }
    return *this;
}

void FaceArray::Add(Face* face) {
    // next is cleared so an entry never drags a list behind it.
    face->next = nullptr;
    faces_.push_back(face);
}

void FaceArray::Clear() {
    for (Face* face : faces_) FreeFace(face);
    faces_.clear();
}

FaceArray GatherFaces(PlaneFaceList* listsIn) {
    PlaneFaceListChain lists(listsIn);
    FaceArray array;
    while (PlaneFaceList* list = lists.Pop()) {
        // The faces are detached before the node is freed; lists come in chain order and faces in
        // list order.
        Face* face = std::exchange(list->faces, nullptr);
        FreePlaneFaceList(list);
        while (face) {
            Face* next = face->next;
            array.Add(face);
            face = next;
        }
    }
    return array;
}

void SubdivideFaces(FaceArray* array, int32_t hull) {
    // One list of all the faces, in order, walked piece by piece: the pieces
    // a cut leaves after a face are cut in their turn.
    std::vector<Face*> faces = array->Release();
    Face* head = nullptr;
    // Walking backwards while pushing at the head keeps the array's order in the list.
    for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
        (*it)->next = head;
        head = *it;
    }
    // The cuts relink the list through head; whatever it holds when an error
    // unwinds is freed.
    struct ListGuard {
        Face*& head;
        ~ListGuard() { FreeFaceList(head); }
    } guard{head};
    SubdivideFaceList(&head, hull);
    // On success this loop moves every piece back and leaves head null before the guard runs.
    while (head) {
        Face* next = head->next;
        array->Add(head);
        head = next;
    }
}

void EmitFaceSurfaces(const FaceArray& array) {
    for (Face* face : array.faces()) {
        face->EmitEdges();
        // Faces with fewer than 3 points get edges but keep their working plane number and get no
        // surface; every edge is emitted before the first surface is appended.
        if (face->numPoints >= 3) face->planeNum = OutputPlaneIndex(face->planeNum);
    }
    for (Face* face : array.faces())
        if (face->numPoints >= 3) AppendFaceSurface(face, face->planeNum);
}

void MarkLeafFaces(const FaceArray& array, BspNode* root) {
    for (Face* face : array.faces()) {
        std::vector<BspNode*> leaves;
        FilterIntoLeaves(Winding::FromFace(*face), root, &leaves);
        // Sorting by pointer and removing repeats makes each leaf record the face once.
        std::sort(leaves.begin(), leaves.end());
        leaves.erase(std::unique(leaves.begin(), leaves.end()), leaves.end());
        // Every face gets empty in front and solid behind, even one that reaches no non-solid
        // leaf.
        face->contents[0] = kContentsEmpty;
        face->contents[1] = kContentsSolid;
        for (BspNode* leaf : leaves) {
            leaf->markFaces.push_back(face);
            leaf->contents |= kContentsDetail;
        }
    }
}
