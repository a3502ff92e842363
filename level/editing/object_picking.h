#pragma once
// The views' picking services on the scope's direct children: the
// depth-sorted pick list under a ray and the rubber-band selection of the
// objects inside six planes. State in gTreeState.

#include <vector>

#include "level/editing/level_tree_state.h"
#include "level/math/line.h"
#include "level/math/plane.h"

// --- Picking (ray in world coordinates; the distances bound the hits).
// The scope's direct children hit by the ray, nearest first (of two at the
// same distance, the later tested first); returns the count.
int BuildPickList(const CLine3& ray, float minDistance, float maxDistance);
// PickTest of one object with these inputs; 0 without a scope.
int PickTestObject(CLevelObj* object, const CLine3& ray, float minDistance, float maxDistance);
// The current inputs against one object; a group is hit only through one of
// its children. Sets gTreeState.hitDistance.
int PickTest(CLevelObj* object);
// Appends the scope's direct children that lie wholly inside the six planes
// (and match the type filter, -1 for any) to out; returns out's count.
int SelectInFrustum(const CPlane planes[6], std::vector<CLevelObj*>& out, int typeFilter);
