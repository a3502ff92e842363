/*
 * Builds each region's stored visibility row once the flood and the flow are done. CalcVisibility
 * resets the lump length to zero and then calls RegionVis for each region in rising order.
 * RegionVis ORs the visible rows of the region's one-way portals and adds the region's own bit. It
 * then compresses the row and appends it at visibilityLength, so the offsets rise with the region
 * number and the lump stays packed.
 */
#include "compiler/core/visibility/vis_regions.h"

#include <algorithm>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/visibility/vis_data.h"
#include "compiler/core/visibility/vis_flood.h"
#include "compiler/core/visibility/vis_flow.h"

void RegionVis(int32_t i) {
    std::vector<RegionRecord>& regions = gLevel.bsp.regions;
    // The portal file's region count was held against the level's when it
    // was read.
    if (i < 0 || i >= gVis.regionCount || static_cast<size_t>(i) + 1 >= regions.size()) CriticalError("E116");

    // Working row of rowWords 64-bit words. It starts empty, so a region with no portals ends up
    // seeing only itself.
    std::vector<VisWord> row(gVis.rowWords, 0);
    for (int32_t index : gVis.regionPortals[static_cast<size_t>(i)]) {
        const VisPortal& p = gVis.portals[static_cast<size_t>(index)];
        // Only a finished flow has a complete visible row; an unfinished one would leave regions
        // out.
        if (p.status != kPortalDone) CriticalError("E113");
        for (size_t j = 0; j < row.size(); ++j) row[j] |= p.visible[j];
    }
    // The bit is set either way, so the warning changes nothing in the row.
    if (TestVisBit(row.data(), i)) Warning("W110", " \nWARNING W110: Misplaced portal!");
    SetVisBit(row.data(), i);

    const std::vector<uint8_t> stored = CompressVis(row.data(), gVis.regionCount);
    BspComponent& bsp = gLevel.bsp;
    // A negative length counts as an empty lump.
    const size_t offset = static_cast<size_t>(std::max(bsp.visibilityLength, 0));
    if (offset + stored.size() > bsp.visibility.size())
        CriticalError(" \nE111: Map size - Visibility list overrun");
    std::copy(stored.begin(), stored.end(), bsp.visibility.begin() + static_cast<std::ptrdiff_t>(offset));
    // Region records are shifted by one because record 0 is the solid region, so region 0's offset
    // goes into record 1.
    regions[static_cast<size_t>(i) + 1].visOffset = static_cast<int32_t>(offset);
    bsp.visibilityLength = static_cast<int32_t>(offset + stored.size());
}

void CalcVisibility() {
    BasePortalVis();
    RunPortalFlow();
    for (const std::unique_ptr<Winding>& w : gVis.windings) w->Check();
    // RegionVis appends at visibilityLength, so without this reset the rows would follow whatever
    // the loaded level already held.
    gLevel.bsp.visibilityLength = 0;
    for (int32_t i = 0; i < gVis.regionCount; ++i) RegionVis(i);
}
