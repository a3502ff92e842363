#pragma once
// The planes lump: every tree appends its own copies of the working planes
// its nodes and faces use (so the plane numbers of one tree's output are
// contiguous), through a cache from working plane number to output plane
// number that is emptied for each tree. The clipping hulls' planes are merged
// in by exact comparison instead.
#include <cstdint>

#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/common/plane.h"

// The output plane of working plane w in the current tree, appended on first
// use (a full table is the critical error "E013: Map size - too many
// surfaces").
int32_t OutputPlaneIndex(int32_t w);

// Empties the cache; the next tree starts its own planes. (RemapPlanes does
// this itself.)
void ClearOutputPlaneCache();

// The nodes and leaves that the last RemapPlanes visited.
int32_t RemappedNodeCount();
