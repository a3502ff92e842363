#pragma once
// Detail faces: the faces of detail brushes never take part in the visible
// tree. They are gathered into one array, cut along their texture grid,
// emitted as surfaces of the tree's model, and then attached to every
// non-solid leaf they lie in, so that the leaves draw them.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/polygons/face.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"

// Owns the detail faces of one tree. The leaves that mark them point into it,
// so it must outlive the tree's output.
class FaceArray {
public:
    FaceArray() = default;
    FaceArray(FaceArray&& other) noexcept : faces_(std::move(other.faces_)) { other.faces_.clear(); }
    FaceArray& operator=(FaceArray&& other) noexcept;
    FaceArray(const FaceArray&) = delete;
    FaceArray& operator=(const FaceArray&) = delete;
    ~FaceArray() { Clear(); }

    // Takes a face (its link is cleared).
    void Add(Face* face);
    // Frees every face.
    void Clear();
    // Hands the faces over; the array is empty afterwards.
    std::vector<Face*> Release() { return std::exchange(faces_, {}); }

    bool empty() const { return faces_.empty(); }
    size_t size() const { return faces_.size(); }
    Face* operator[](size_t i) const { return faces_[i]; }
    const std::vector<Face*>& faces() const { return faces_; }

private:
    std::vector<Face*> faces_;
};

// Moves every face of the lists (lists in order, faces in list order) into
// one array and frees the emptied lists. No faces gives an empty array.
FaceArray GatherFaces(PlaneFaceList* lists);

// Cuts every face along its texture grid (SubdivideFace); the pieces, in
// order, replace the faces.
void SubdivideFaces(FaceArray* array, int32_t hull);

// Emits the edges of every face; faces with at least 3 corners then have
// their plane number replaced by their output plane and get a surface.
void EmitFaceSurfaces(const FaceArray& array);

// Filters each face down the tree by the nodes' output planes (the pieces
// made on a plane pushed 0.5 apart) and appends it to the markFaces of every
// non-solid leaf a piece reaches; those leaves get contents bit 0x10 and the
// face gets contents -256 in front and -128 behind.
void MarkLeafFaces(const FaceArray& array, BspNode* root);
