#pragma once
// The level in memory: the four components that the compiled level file is
// read into and written from. Every stage works on the one process-wide image.
#include <array>

#include "compiler/core/lvc/bsp_component.h"
#include "compiler/core/lvc/geometry_component.h"
#include "compiler/core/lvc/object_component.h"
#include "compiler/core/lvc/texture_component.h"

struct LevelImage {
    LevelImage() = default;
    LevelImage(const LevelImage&) = delete;
    LevelImage& operator=(const LevelImage&) = delete;

    GeometryComponent geometry;
    TextureComponent textures;
    BspComponent bsp;
    ObjectComponent objects;

    // The order in which the file reads and writes them.
    std::array<LevelComponent*, 4> Components() { return {&geometry, &textures, &bsp, &objects}; }

    // Each component's Clear, in the order geometry, textures, objects, BSP.
    void Clear();
    // Everything back to the state of program start, including what Clear
    // keeps (texinfos, colour tables, the level size); for a new run and tests.
    void Reset();
};

extern LevelImage gLevel;

// Empties the process-wide level image before a compile.
void ClearLevelImage();
