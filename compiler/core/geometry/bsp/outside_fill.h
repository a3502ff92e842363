#pragma once
// The outside fill: between the first and the final tree of a hull, every leaf
// that can be reached from beyond the level's box without crossing solid
// space is filled with solid, so that the faces only the outside could see
// disappear. Entities mark the leaves that hold them; a flood from the
// outside that reaches one of them means the level leaks, and then nothing is
// filled.
#include <cstdint>

#include "compiler/core/geometry/bsp/bsp_node.h"

// The leaf that holds the point: from the root, front (children[0]) when
// dot(normal, p) - dist is above 0 in float, else back.
BspNode* PointInLeaf(BspNode* root, const float point[3]);

// Puts entity k into the leaf holding the point. False, placing nothing, when
// that leaf is solid for the fill (contents with bits 0x05 cleared are -128).
bool PlaceOccupant(int32_t k, const float point[3], BspNode* root);

// Floods from the leaf through its portals under a new fill mark, filling
// the leaves reached with -128 when fill is set. Solid-for-fill leaves and
// leaves already marked stop the flood (sky and other see-through leaves do
// not). Returns true, ending the flood, as soon as an occupied leaf is
// reached.
bool RecursiveFill(BspNode* leaf, bool fill);

// Places every entity from 1 on that has an origin (the level itself and the
// sun are not placed), at its origin times the zoom, and fills the outside of
// the portalized tree. False, filling nothing, with -nofill or when
// no entity could be placed. A leak is reported (leak_report.h) and fills
// nothing, but still returns true. Afterwards every leaf that is solid for the
// fill loses its faces: the faces it marks get 0 corners (the tree is then
// rebuilt without them) and its markFaces are emptied.
bool FillOutside(BspNode* root, int32_t hull);
