#pragma once
// The exact answer of the visibility stage: for every one-way portal, the
// regions seen through it. From the portal's target the flow follows chains
// of portals; at every step the next portal is cut down to what can be seen
// through all the portals before it, using the planes that separate the
// source portal from the portals passed (how many kinds of them is the
// -level value), and a chain ends where nothing is left. Portals are flowed
// in order of rising mightSeeCount, so that the rows of finished portals,
// smaller than their mightSee rows, prune the later flows.
#include <memory>

#include "compiler/core/visibility/vis_data.h"

// With -fast every portal's visible row is its mightSee row. Otherwise logs
// " \nCalculating visibility ...", flows every portal that NextPortal would
// pick, in the order it would pick them (sorted once), on the workers -threads
// asks for, and logs " ok". A flow reads the visible rows of the portals
// flowed before it in that order (waiting for them when they are still under
// way) and the mightSee rows of the others, so the rows, the log and the
// warnings are those of one worker flowing them in turn.
void RunPortalFlow();

// Flows portals one after another, as NextPortal picks them, until none is
// left, one progress step each (a "." at every 60th).
void PortalWorker(int worker);

// The portal not started yet with the smallest mightSeeCount (the first of
// equal ones), now marked working; null when none is left.
VisPortal* NextPortal();

// Fills p.visible and marks p done. A portal that is not marked working is
// the critical error "E122".
void PortalFlow(VisPortal& p);

// Cuts target down to what lies on pass's side of every plane through an
// edge of source and a corner of pass that has source wholly on one side
// and pass wholly on the other (with at least one corner of pass off the
// plane); with flipClip the other side is kept. Returns what is left of
// target, or none.
std::unique_ptr<Winding> ClipToSeparators(const Winding& source, const Winding& pass,
                                          std::unique_ptr<Winding> target, bool flipClip);
