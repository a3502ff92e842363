#pragma once
// What the compiler fuzz targets share: the process-wide state of the compiler (options, warnings,
// the entity table, the level image, the visibility data) back to its start for every input, and
// the critical error, which is how the compiler refuses a file, caught.
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/detail_blocks.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/visibility/vis_data.h"

namespace fuzz {

inline void ResetCompilerState() {
    ResetOptions();
    ResetWarnings();
    ClearEntities();
    gDetailBlockCount = 0;
    gOrdinaryDetailBlocks.clear();
    gVis.Clear();
}

// The level image too (its stores are large: only the targets that use it clear it).
inline void ResetCompilerAndLevel() {
    ResetCompilerState();
    gLevel.Reset();
}

// Runs body; false when it stopped with a critical error.
template <typename Body>
bool WithoutCriticalError(Body&& body) {
    return RunCatchingCriticalError(body) == 0;
}

}  // namespace fuzz
