#pragma once
// Brushes: the convex solids of one entity and hull, each a list of working
// faces with its bounds and contents, collected in a BlockList that CSG
// consumes.
#include <cstdint>

#include "compiler/core/geometry/polygons/face.h"

struct Brush {
    Brush* next = nullptr;
    float mins[3] = {0.0f, 0.0f, 0.0f};
    float maxs[3] = {0.0f, 0.0f, 0.0f};
    Face* faces = nullptr;  // owned
    int32_t contents = 0;
    int32_t blockNum = 0;  // source block, counted from 1
};

// A zeroed brush.
Brush* AllocBrush();
// Frees a brush with its faces (null is ignored).
void FreeBrush(Brush* brush);

struct BlockList {
    float mins[3] = {9999999.0f, 9999999.0f, 9999999.0f};
    float maxs[3] = {-9999999.0f, -9999999.0f, -9999999.0f};
    Brush* brushes = nullptr;  // owned
    int32_t count = 0;         // source blocks of the entity (not brushes made)
};

// Frees every brush of the list with its faces, then the list (null is
// ignored).
void FreeBlockList(BlockList* list);

// Frees every brush of the list with its faces; the list keeps its bounds and
// block count (all that the tree, its portals and its T-junction fixing ask
// of it once the brushes are cut).
void FreeBlockListBrushes(BlockList* list);

// Bounds of the corners of one brush's faces, from 9999999 and -9999999.
struct BrushBounds {
    float mins[3] = {9999999.0f, 9999999.0f, 9999999.0f};
    float maxs[3] = {-9999999.0f, -9999999.0f, -9999999.0f};
};
