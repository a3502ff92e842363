/*
 * Moves the BSP tables between the level image and the compiled level file through the file's lump
 * helpers, and empties them between compiles. The visibility block keeps its fixed size for the
 * whole run, and only its first visibilityLength bytes are lump data.
 */
#include "compiler/core/lvc/bsp_component.h"

#include <algorithm>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/lvc/lvc_format.h"

BspComponent::BspComponent() : visibility(kVisibilitySpace, uint8_t{0}) {}

void BspComponent::Write(LvcFile& file) {
    file.WriteRecordLump(kLumpRegions, regions);
    file.WriteRecordLump(kLumpNodes, nodes);
    file.WriteRecordLump(kLumpClipNodes, clipNodes);
    file.WriteInt32Lump(kLumpMarkSurfaces, markSurfaces);
    // A negative or too large length would write bytes outside the filled block, so either one
    // stops the compile.
    if (visibilityLength < 0 || static_cast<size_t>(visibilityLength) > visibility.size())
        CriticalError(" \nE111: Map size - Visibility list overrun");
    file.WriteLump(kLumpVisibility, visibility.data(), static_cast<size_t>(visibilityLength));
}

void BspComponent::Read(LvcFile& file) {
    file.ReadRecordLump(kLumpRegions, &regions);
    file.ReadRecordLump(kLumpNodes, &nodes);
    file.ReadRecordLump(kLumpClipNodes, &clipNodes);
    file.ReadInt32Lump(kLumpMarkSurfaces, &markSurfaces);
    uint32_t length = file.LumpLength(kLumpVisibility);
    // The block cannot grow, so a longer lump is refused before any byte is read.
    if (length > visibility.size()) CriticalError("%s", kInvalidLvcFormat);
    if (length > 0) file.ReadLumpInto(kLumpVisibility, visibility.data(), length);
    visibilityLength = static_cast<int32_t>(length);
}

void BspComponent::PrintStats() {
    LogPrintf(" \n%d regions", static_cast<int>(regions.size()));
}

void BspComponent::Clear() {
    regions.clear();
    nodes.clear();
    clipNodes.clear();
    markSurfaces.clear();
    visibilityLength = 0;
}

void BspComponent::Reset() {
    Clear();
    // Clear only drops the length; Reset also zeroes the block so that no old rows remain.
    std::fill(visibility.begin(), visibility.end(), uint8_t{0});
}
