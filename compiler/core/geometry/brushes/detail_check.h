#pragma once
// The detail check of the geometry stage: detail blocks stay out of the
// visible tree, which is only right when no structural face passes through
// them. A detail block that a face of the other blocks cuts through is
// listed, so that the next reading of the source makes it an ordinary block.
#include <cstdint>
#include <vector>

#include "compiler/core/geometry/brushes/brush.h"

// Builds the visible hull of the level's blocks without the detail blocks
// (no outside fill, portals or T-junction fixing) and lists in
// gOrdinaryDetailBlocks every detail block a surface of it cuts through.
// True when no detail block is cut (also when there are none). Logs
// " \nChecking detail intersections ..." and "ok". A level without visible
// blocks is the critical error "E003 - no visible blocks in map".
bool CheckDetailIntersections();

// For each detail brush in order, over the surfaces emitted so far, the first
// surface (texinfo flags AND 0xaf clear) whose centre lies within the brush's
// bounds and inside the brush while one of its corners does not: the brush's
// block number is appended to the list.
void CheckDetailFaces(const BlockList& detailBrushes, std::vector<int32_t>* list);

// Whether the point lies inside the brush: its distances from the brush's
// face planes (taken as the faces use them) that are not within 0.1 of 0 all
// have one sign.
bool InsideBrush(const float point[3], const Brush& brush);
