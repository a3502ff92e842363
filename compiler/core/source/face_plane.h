#pragma once
// The plane of a block face from three of its points, as both source formats
// build it: normal = (p0 - p1) x (p2 - p1), so the points run clockwise seen
// from the side the normal points to (the outside of the block).
#include "compiler/core/common/plane.h"

// Rounds half away from zero: 10.5 gives 11, -10.5 gives -11. (Source points
// are rounded this way; the geometry's RoundNearest rounds halves up.)
double RoundHalfAwayFromZero(double value);

// Builds the plane through the three points. Returns false, leaving *plane
// untouched, when every component of the cross product is within 0.001 of 0
// (the points are too close or in a line). Otherwise the normal is made unit
// length and dist = normal . p1; with highPrecision the normal is normalised
// again in single precision and dist taken to the nearest multiple of 0.5.
// Then a normal within 0.00001 of an axis becomes that axis exactly, a dist
// within 0.01 of an integer becomes that integer, and the type is set by
// Plane::ClassifyType.
bool PlaneFromThreePoints(const double points[3][3], bool highPrecision, Plane* plane);
