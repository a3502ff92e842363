#pragma once
// The vertices and edges lumps. Within one model (one tree with its detail
// faces) corners that lie within 0.1 of each other share a vertex, and two
// faces with the same contents in front that walk one side in opposite
// directions share its edge: the first face that uses an edge stores it as
// +n, the second as -n. A third face on the same side gets an edge of its own.
#include <cstdint>

#include "compiler/core/geometry/polygons/face.h"

// Starts a model: empties the vertex hash (8192 cells over -bound .. +bound
// in x and y) and the edge owners, and makes the edges from the current edge
// count on the ones that later faces may share. An empty edge table first
// gets the dummy edge 0, so that every real edge number is positive.
void StartModelEdges();

// The vertex of a point: each coordinate within 0.001 of a whole number is
// rounded to it; a vertex of this model in the point's hash cell within 0.1
// on every axis is reused, else the point is appended ("E015: Map size - too
// many vertices" when the table is full).
int32_t GetVertex(const float point[3]);

// The signed edge number of the side p1 -> p2 of the face: minus the number
// of an edge of this model that runs p2 -> p1, has no second owner and whose
// first owner has the same front contents (the face becomes its second
// owner); else a new edge p1 -> p2 owned by the face ("E023: Map size - too
// many edges" when the table is full). A face whose front contents are 0 is
// the critical error "E09A".
int32_t GetEdge(const float p1[3], const float p2[3], Face* face);
