#pragma once
// Cutting a working face by a plane, and dropping corners that coincide.
#include "compiler/core/geometry/polygons/face.h"

struct Plane;

// Splits a face by the plane, corners within the -eps value of it counting as
// on it. The face is consumed whatever happens:
// - nothing in front: *front is null and *back is the face itself (after
//   RemoveDuplicatePoints; freed and null when fewer than 3 corners remain);
// - nothing behind: the same the other way round;
// - otherwise two new faces (CopyFace fields) get the corners on their side,
//   corners on the plane and the crossing points going to both; a fragment
//   left with fewer than 3 distinct corners is freed and reported as null,
//   and the input is freed.
// A face merged away (negative corner count) is the critical error " \nE703";
// a fragment of more than 40 corners "\nE09F - Block %i has too many edges"
// (block number minus 1).
void SplitFace(Face* face, const Plane& plane, Face** front, Face** back);

// Removes every corner that equals its successor (the last corner's
// successor is the first) within 0.001 on every axis, while more than 2
// corners remain. Returns whether more than 2 corners remain.
bool RemoveDuplicatePoints(Face* face);
