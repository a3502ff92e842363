/*
 * Holds the process-wide visibility state; Clear zeroes its counts and releases its vectors'
 * memory.
 */
#include "compiler/core/visibility/vis_data.h"

VisData gVis;

void VisData::Clear() {
    regionCount = 0;
    portalCount = 0;
    rowWords = 0;
    portals.clear();
    portals.shrink_to_fit();
    regionPortals.clear();
    regionPortals.shrink_to_fit();
    windings.clear();
    windings.shrink_to_fit();
}
