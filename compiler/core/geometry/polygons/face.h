#pragma once
// The working polygon of the geometry stage: a face of a brush with float
// corners, on a plane of the working plane table. Faces travel in singly
// linked lists (next) from the brushes through CSG and the tree to the output
// tables; they are allocated and freed one by one and counted.
#include <cstdint>

#include "compiler/core/common/thread_free_list.h"

struct Face {
    // The most corners a face may have.
    static constexpr int kMaxPoints = 40;

    // Every field zeroed (or as given below).
    Face() : points{}, edges{} {}
    // The corner and edge arrays left as they are: a face made in the
    // geometry stage gets its corners written before they are read, and its
    // edges when they are emitted, while clearing the arrays of every face
    // cost more than anything else done in making one.
    struct CornersUnset {};
    explicit Face(CornersUnset) {}

    Face* next = nullptr;
    int32_t planeNum = -1;  // working plane number
    // 0: the face's outward normal is the plane's normal; 1: it is the
    // opposite.
    int32_t planeSide = 0;
    int32_t texinfo = 0;           // texture-info index (lump 6)
    int32_t contents[2] = {0, 0};  // contents in front of the face and behind it
    int32_t blockNum = 0;          // source block, counted from 1; -2 marks a temporary face
    Face* nodeCopy = nullptr;      // the copy kept on a tree node
    int32_t surfaceNum = 0;        // output surface number
    int32_t numPoints = 0;         // -1: merged away; 0: removed by the outside fill
    float points[kMaxPoints][3];   // corners in order (numPoints of them)
    int32_t edges[kMaxPoints];     // signed output edge numbers of the corners' edges

    // Finds or adds the output edges of the face's sides (output_vertices_edges.h).
    void EmitEdges();

    ZIV_RECYCLED_ALLOCATION(Face)
};

// A face with planeNum -1, the other fields 0 and its corners not yet set;
// counts it as live.
Face* AllocFace();
// Frees a face (null is ignored) and counts it as gone.
void FreeFace(Face* face);
// A new face with planeNum, planeSide, texinfo, both contents, blockNum and
// nodeCopy of `from`, and no corners.
Face* CopyFace(const Face& from);
// Frees every face of a list linked through next.
void FreeFaceList(Face* list);

// Faces allocated and not yet freed, and the most there were at once.
int32_t LiveFaceCount();
int32_t PeakFaceCount();
