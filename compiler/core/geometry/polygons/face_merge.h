#pragma once
// Merging coplanar faces that share an edge into larger convex faces.
#include "compiler/core/geometry/polygons/face.h"

struct PlaneFaceList;

// The face made of f1 and f2 joined along a shared edge, or null when they do
// not merge: their corner counts must sum to less than 41, neither may be
// merged away, planeSide, texinfo and both contents must be equal, they must
// share an edge (f1[i] -> f1[i+1] equal to f2[j+1] -> f2[j] within 0.001)
// and the result must stay convex at both ends of that edge. Convexity is
// judged on the corners next to the edge's ends, passing over those closer
// than 0.01 to them (their direction is noise); a neighbour in line with the
// edge it is tested against must continue it, not turn back along it. Corners
// of the edge that come out collinear with their neighbours are left out. The
// inputs are not changed.
Face* TryMerge(const Face* f1, const Face* f2);

// Merges the face into the list: on the first face g it merges with, the face
// is freed, g is marked merged away (numPoints -1) and the new face is tried
// against the list again; a face that merges with nothing is pushed at the
// head. Returns the new head.
Face* TryMergeFace(Face* face, Face* list);

// Frees the faces marked merged away and keeps the others, in reverse order.
// Returns the new head.
Face* PurgeMergedFaces(Face* list);

// Merges the faces of every list of the chain among themselves.
void MergePlaneFaces(PlaneFaceList* lists);
