#pragma once
// The boxes of the three hulls of a compile: hull 0 is the visible hull, hulls
// 1 and 2 the collision hulls. Each hull takes the box of its -sethulls kind
// (hull_box.h); the level record stores them and the brushes of a hull are
// grown by its box.
#include <cstdint>

#include "compiler/core/geometry/brushes/hull_box.h"

inline constexpr int32_t kHullCount = 3;

// Fills the table from the options: with -nh the narrow values become 0 0 0
// first; then every hull gets the box of its -sethulls kind (an unknown kind
// is the critical error "Invalid hull box %d") times the current -zoomlevel.
void SetupHullBoxes();

// The box of hull h (0 .. 2) as the last SetupHullBoxes left it; a point box
// for any other number or before the table was filled.
const HullBox& HullBoxOfHull(int32_t hull);

// The box kind of hull h: its -sethulls value.
int32_t HullBoxKindOfHull(int32_t hull);

// Back to the state of program start (tests).
void ClearHullBoxTable();
