#pragma once
// Building the BSP tree of one entity and hull from its faces grouped by
// plane: each inner node splits on the plane of one list and keeps copies of
// the faces on it, the other lists are divided between its children, and a
// node where no list is left to split on becomes a leaf whose contents come
// from the faces that bound it.
#include <cstdint>

#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"

// Builds the tree; the lists (and their faces) are consumed. The root's box
// is the block list's box widened by 24 on every side. midSplit chooses the
// split rule (split_chooser.h). Faces on nodes of hull 0 are cut along their
// texture grid; more than 10000 such cuts log W066 (unless -quiet).
// ProgressTotal is twice the number of lists and ProgressCount counts the
// inner nodes, with a "." logged every 300. The caller owns the tree.
BspNode* BuildBspTree(PlaneFaceList* lists, bool midSplit, int32_t hull, const BlockList* blockList);

// Splits the node on a chosen list and recurses into both children, or makes
// it a leaf when no list is left to split on. The lists are consumed.
void PartitionSurfaces(PlaneFaceList* lists, BspNode* node, int32_t hull, bool midSplit);

// Divides a list (consumed) by a split plane.
// - A list on a plane parallel to the split (normals equal within 0.001 per
//   axis) goes whole to the front when its distance is larger, to the back
//   when smaller. At an equal distance it lies on the node: it is marked
//   onNode and its faces with planeSide 1 move to a copy (also onNode) that
//   goes to the back, the rest stay and go to the front; a side left without
//   faces gets no list.
// - Any other list has its faces split by the plane; a list with fragments
//   on both sides keeps the front ones and a copy takes the back ones, both
//   with new bounds. A list whose fragments all vanished comes back on the
//   back side without faces.
void DividePlane(PlaneFaceList* list, const Plane& split, PlaneFaceList** front, PlaneFaceList** back);

// Gives both children the node's box, cut at an axial split plane.
void DivideNodeBounds(BspNode* node, const Plane& split);

// Cuts the faces of the split list along their texture grid (hull 0), then
// copies every face (whole record), records the copy as the face's nodeCopy
// and returns the copies as a new list (in reverse order) for the node.
Face* LinkNodeFaces(PlaneFaceList* list, int32_t hull);

// Makes the node a leaf from the lists (consumed) that reach it: its contents
// are the front contents of the first face whose texture info lacks flag 0x10
// (-128 when another such face disagrees, with W064; -128 without any), and
// markFaces holds the node copies of its faces. A temporary face (blockNum
// -2) only carries contents: the leaf then gets no faces, and other faces
// beside it are the critical error "E065a: Invalid temporary face". Contents
// above 0 are the critical error "E065".
void LinkConvexFaces(PlaneFaceList* lists, BspNode* leaf);
