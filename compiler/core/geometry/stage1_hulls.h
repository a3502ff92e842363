#pragma once
// The hulls of the geometry stage: the two collision hulls (clip nodes) and
// the visible hull (nodes, regions, surfaces), each built from the level
// entity's blocks grown by the hull's box, and the collision hulls' clip
// nodes merged into the level's table once the visible hull stands.
#include <cstdint>

#include "compiler/core/geometry/brushes/brush.h"

// The fat hull (2) unless -nh, the narrow hull (1), then the visible hull (0),
// with their log lines; the clip-node table is emptied before hulls 1 and 0.
// A level without blocks is the critical error "Level has no geometry !".
void BuildHulls();

// Every entity row with blocks, in table order (ProcessEntity); for a
// collision hull its clip nodes are then saved (StoreHullRegions).
void BuildHull(int32_t hull);

// One entity row's blocks as hull h. Only the level entity may carry blocks
// ("\nProcessEntity: Unexpected map entity.\n"); a visible hull without
// brushes is the critical error "E003 - no visible blocks in map". The
// first entity row gets the outside fill (unless -nofill), and for the
// visible hull the portal file and the T-junction fixing.
void ProcessEntity(int32_t row, int32_t hull);

// Moves every brush with the detail contents bit (0x10) out of the list into
// a new list (both keep their order) and returns it with its brush count.
BlockList* SplitDetailBlocks(BlockList* brushes);

// Widens the level size of the run to the list's largest extent.
void UpdateLevelSize(const BlockList& brushes);

// Saves the collision hull's head nodes and its clip nodes (their planes as
// planes, not as numbers) until the visible hull has been written.
void StoreHullRegions(int32_t hull);

// Appends the saved clip nodes of the hull to the level's table, their planes
// found again among the output planes and their children moved by the table's
// size, and points the level record's head node at them. No saved hull is the
// critical error "Could not retrieve clipping hull %d !"; a hull saved with
// other than one head node logs W021 and adds nothing.
void MergeHullRegions(int32_t hull);

// Drops the saved hulls and the head nodes collected (a new run; tests).
void ClearSavedHulls();
