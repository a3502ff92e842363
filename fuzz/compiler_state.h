#pragma once
// What the compiler fuzz targets share: the process-wide state of the compiler (options, warnings,
// the entity table, the level image, the visibility data) emptied for every input, and the
// critical error, which is how the compiler refuses a file, caught.
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/detail_blocks.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/visibility/vis_data.h"

namespace fuzz {

// Back to the state of program start as far as any reader can tell. The entity table and the
// level image are large: only the rows in use are cleared (rows beyond the count are always
// clear), and the level image's stores are emptied by their lengths, not zeroed, since nothing
// reads them beyond their lengths. Doing it all would take most of a target's time.
inline void ResetCompilerState() {
    ResetOptions();
    ResetWarnings();
    for (int32_t row = 0; row < gEntityCount; ++row) gEntities[row].Clear();
    gEntityCount = 0;
    gPlacedObjectSlots = 0;
    gDetailBlockCount = 0;
    gOrdinaryDetailBlocks.clear();
    gVis.Clear();
    gLevel.Clear();
    gLevel.geometry.Reset();
    gLevel.textures.texinfos.clear();
    gLevel.textures.colorTables.clear();
}

// Runs body; false when it stopped with a critical error.
template <typename Body>
bool WithoutCriticalError(Body&& body) {
    return RunCatchingCriticalError(body) == 0;
}

}  // namespace fuzz
