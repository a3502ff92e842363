#pragma once
// The working plane table: every plane of every face of the geometry stage,
// process-wide, in the order of first use; a plane's index is its working
// plane number. The planes in it are canonical (see CanonicalizePlane), so a
// plane and its opposite share one entry and faces record which side they
// use. It lives for the whole run and every hull of every entity appends to
// it.
#include <cstdint>

#include "compiler/core/common/plane.h"

// Brings a plane to its canonical form for box index boxIndex. Normals keep
// their negative axes only for the box index of hull 1 with -nh; otherwise a
// component of exactly -1 becomes +1 with dist negated (x, then y, then z).
// Then the type: 0, 1, 2 for a component of exactly 1; -3, -2, -1 for one of
// exactly -1 (negative axes kept); else 3, 4, 5 by the largest absolute
// component, and the whole plane is negated when that component is negative.
void CanonicalizePlane(Plane* plane, int32_t boxIndex);

// The working plane number of the plane, appended when the table has none
// within 0.01 of its distance and with a normal whose dot product with its own
// is above 0.99999 (the first such entry wins). *side is 1 when the canonical
// plane faces against the given one, else 0. A normal whose length is not
// within 0.99999 to 1.00001 is the critical error " \nE701".
int32_t FindOrAddPlane(const Plane& plane, int32_t* side, int32_t boxIndex);

int32_t WorkingPlaneCount();
// Plane n of the table; a number outside it is the critical error
// "Invalid plane number %d".
const Plane& WorkingPlane(int32_t planeNum);

// Empties the table (a new run; tests).
void ClearWorkingPlanes();

// While a scope lives, several threads read the table, so it must not grow:
// every plane the work looks up must be in it already. A plane added then
// is a fault of the program, which stops with a message on standard error.
class SharedWorkingPlanes {
public:
    SharedWorkingPlanes();
    ~SharedWorkingPlanes();
    SharedWorkingPlanes(const SharedWorkingPlanes&) = delete;
    SharedWorkingPlanes& operator=(const SharedWorkingPlanes&) = delete;
};
