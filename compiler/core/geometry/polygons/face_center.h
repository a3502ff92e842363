#pragma once
// Points of an emitted surface that the detail check and the lighting need.
#include <cstdint>

#include "compiler/core/geometry/polygons/convex_hull_2d.h"
#include "compiler/core/common/plane.h"

// The corners of surface i in surface-edge order: an entry e >= 0 gives the
// first vertex of edge e, an entry e < 0 the second vertex of edge -e.
HullPointList SurfaceCorners(int32_t surface);

// The surface's plane as its front sees it: the plane record, negated for a
// surface on the plane's back side.
Plane SurfacePlane(int32_t surface);

// The centre of surface i, one unit in front of it: the average of its
// corners left by ReduceToHull on its plane, plus the plane's normal (both
// as its front sees them).
void FaceCenter(int32_t surface, float out[3]);
