#pragma once
// Growing a brush by a hull's box for the collision hulls: every face plane
// moves outwards by the box, and bevel planes (axial ones at the grown bounds,
// and ones along the edges) are added where the grown brush would otherwise
// reach too far, so that the brush keeps close to its shape swept by the box.
//
// The work happens on a brush's face records (the planes it is cut from); the
// caller cuts the faces again from the grown records. The hull point and edge
// tables are scratch space of the calling thread, cleared for each brush.
#include <cstdint>
#include <vector>

#include "compiler/core/common/plane.h"
#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/brushes/hull_box.h"
#include "compiler/core/source/source_block.h"

// Limits of the scratch tables.
inline constexpr int kMaxHullPoints = 128;
inline constexpr int kMaxHullEdges = 256;

// Grows the records by the box: clears the hull tables and adds every corner
// of every face as a hull point, moves every record's plane out by the box,
// adds the six axial bevels at bounds grown by the box, then the edge bevels
// of every face edge. Returns whether a plane was moved or added.
bool ExpandBrush(const HullBox& box, std::vector<BlockFace>* records, const Face* faces,
                 const BrushBounds& bounds);

// True when a record has the plane's normal (within 0.001 per axis) and its
// distance (within the -eps value), or the opposite normal and distance.
bool PlaneInBrush(const Plane& plane, const std::vector<BlockFace>& records);

// Appends a record on the plane unless the brush has it already (returns
// whether it did). Its texture info is the first record's, or, when hull 0's
// box index is not 0 (a grown visible hull), BevelTexinfo of the plane. A
// normal whose length is not within 0.999 to 1.001 is the critical error
// " \nE702".
bool AddBrushPlane(const Plane& plane, std::vector<BlockFace>* records);

// Adds the plane, facing away from the box corners of the hull points, when
// all of those corners lie on one side of it (within the -eps value) and the
// brush does not have it already. Returns whether it was added.
bool TestAddPlane(const Plane& plane, std::vector<BlockFace>* records);

// The index of the hull point within 0.001 of p on every axis, stored with
// its 8 box corners when new. A 129th point is the critical error
// " \nBlock with too many vertices".
int AddHullPoint(const float p[3], const HullBox& box);

// Adds both points and, unless the edge is known in either direction, the
// edge with its bevel candidates. A 257th edge is the critical error
// "E012a: Map size - too many edges". Returns whether any plane was added.
bool AddHullEdge(const float p1[3], const float p2[3], const HullBox& box, std::vector<BlockFace>* records);

// Empties the hull point and edge tables.
void ClearHullTables();
int HullPointCount();
int HullEdgeCount();
// Box corner c (0..7: x outermost, z innermost, the minimum before the
// maximum) of hull point i.
const float* HullCorner(int point, int corner);
