#pragma once
// Removing T-junctions from a finished visible tree: wherever a corner of one
// face lies inside a side of another, the corner is inserted into that side,
// so that the faces meet without cracks once they are drawn. A face that
// grows beyond kMaxTJunctionCorners is cut into a chain of faces: the face
// keeps one part and links the others through nodeCopy, so that a leaf that
// marks the face also draws every part.
#include <cstdint>

#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/polygons/face.h"
#include "compiler/core/geometry/bsp/tjunction_lines.h"

// The most corners a face keeps after T-junction fixing.
inline constexpr int kMaxTJunctionCorners = 28;

// Collects the sides of every face of the tree's inner nodes (tree order) on
// edge lines, then fixes the faces of every inner node and rebuilds its face
// list from the results (each pushed at the head, so the order reverses).
// Nothing happens with -notjunc.
void FixTJunctions(BspNode* root, const BlockList* blockList);

// Inserts into the face every position of the table that lies inside one of
// its sides (more than 0.01 from both ends), then pushes the face onto *list,
// cut into a chain first when it has more than kMaxTJunctionCorners corners.
// The face being fixed may take any number of corners on the way.
void FixFaceEdges(Face* face, EdgeLineTable* table, Face** list);
