#pragma once
// The convex solid bounded by a set of planes, as blocks and the level
// readers build it: its corners, and per plane that bounds it a face ring
// with the plane and the plane's surface.

#include <vector>

#include "level/blocks/face_polygon.h"
#include "level/blocks/face_surface.h"
#include "level/math/plane.h"
#include "level/math/vec.h"

struct PlaneSolid {
    std::vector<CVec3> vertices;
    std::vector<CFacePoly> faces;
    std::vector<CPlane> planes;
    std::vector<CSurface> surfaces;
    // Per face, the index of its plane in the plane set it was built from.
    std::vector<int> sources;
};

// Planes that repeat an earlier one are passed over; each remaining plane
// gives a face when at least three edges of the solid lie on it. false when
// the lists differ in length, a face's edges do not close into one ring, or
// fewer than four faces come out.
bool BuildPlaneSolid(const std::vector<CPlane>& planeSet, const std::vector<CSurface>& surfaceSet,
                     PlaneSolid& out);
