#pragma once
// Choosing the split plane of a tree node among the plane lists that reach
// it. Two rules: the mid-split rule takes the axial plane nearest the middle
// of the lists' box without looking at faces (fast; the first tree of a hull
// only serves the outside fill), the split-counting rule takes the plane that
// cuts the fewest faces, axial planes nearer the middle winning ties.
#include <cstdint>

#include "compiler/core/common/plane.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"

enum class FaceSideResult { kFront, kBack, kBoth };

// The side of the plane the face lies on; corners within the -eps value of
// it do not count. A face on the plane is kBack.
FaceSideResult FaceSide(const Face& face, const Plane& plane);

// How far an axial plane lies from the middle of the box (smaller is nearer):
// the squared distances from the plane's coordinate to both box sides on its
// axis, plus twice the squared box size on each other axis.
float AxisMetric(const Plane& plane, const float mins[3], const float maxs[3]);

// The list to split on, or null when no list is a candidate (a candidate is
// not onNode and has a face whose texture info lacks flag 0x10). A single
// candidate is taken; otherwise the rule's chooser picks from every list that
// is not onNode, given the box of all lists.
PlaneFaceList* SelectPartition(PlaneFaceList* lists, bool midSplit);

// The mid-split rule: among the lists that are not onNode and lie on axial
// planes, the one of the smallest AxisMetric (the later list on ties); with
// none, the first list that is not onNode; with none of those, the critical
// error "E061".
PlaneFaceList* ChooseMidPlane(PlaneFaceList* lists, const float mins[3], const float maxs[3]);

// The split-counting rule: the list whose plane cuts the fewest faces of the
// other lists (counting stops once the best count so far is passed). On equal
// counts a general plane never replaces the choice, and an axial one does
// unless its AxisMetric is larger. Without floors, planes whose normal is
// straight up are skipped. Null when every list is onNode.
PlaneFaceList* ChoosePlane(PlaneFaceList* lists, const float mins[3], const float maxs[3], bool floors);
