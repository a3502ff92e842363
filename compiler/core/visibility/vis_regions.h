#pragma once
// The visibility rows of the regions: a region sees every region that one of
// its portals sees, and itself. The rows are stored compressed, one after
// another, in the visibility lump of the level image, and each region record
// points to its row.
#include <cstdint>

// The flood, the flow, a check of every portal's polygon, and the row of
// every region in order, written from the start of the visibility lump.
void CalcVisibility();

// The row of region i (region record i + 1): the OR of the visible rows of
// its portals (a portal that is not done is the critical error "E113"), and
// its own bit (" \nWARNING W110: Misplaced portal!" when a portal saw it
// already). Appended to the visibility lump (" \nE111: Map size -
// Visibility list overrun" when it would not fit). A region the level or
// the portal file does not hold is "E116".
void RegionVis(int32_t i);
