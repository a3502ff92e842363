#pragma once
// The quick first answer of the visibility stage: for every one-way portal,
// the regions that might be seen through it. A portal q can only be seen
// through a portal p when part of q lies beyond p and part of p lies before
// q; the regions reached by flooding from p's target through such portals
// form p's mightSee row.
#include <cstdint>
#include <vector>

struct VisPortal;

// Fills mightSee and mightSeeCount of every portal of gVis, one progress step
// each (a "." at every 120th), then logs " ok". The portals are flooded on the
// workers -threads asks for; whether a portal may be seen through another is
// only worked out when the flood reaches it.
void BasePortalVis();

// Whether q can be seen through p: a corner of q lies in front of p's plane
// and a corner of p behind q's plane (distances in float, beyond the -eps
// value).
bool PortalMaySee(const VisPortal& p, const VisPortal& q);

// Sets the bits of the regions reachable from region r through the marked
// portals (marks indexed like gVis.portals) in p.mightSee, starting with r;
// returns how many bits it set. Regions already set are not entered again.
int32_t FloodPortalVis(VisPortal& p, int32_t r, const std::vector<uint8_t>& marks);
