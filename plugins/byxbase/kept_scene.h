#pragma once
// A frame's picture kept for the frames after it (KeepScene and
// BeginKeptScene): while a drag runs, the editor draws what does not move
// once and then only the selection over it. Besides the level, a picture is
// drawn from the surface, the camera, the depth shown, the grid, the
// colours, the plug-in's settings and the textures; the kept picture serves
// a later frame only while all of these are the same.

#include <cstdint>

#include "plugins/byxbase/byx_config.h"
#include "plugins/byxbase/grid.h"
#include "plugins/byxbase/projection.h"
#include "plugins/byxbase/raster.h"

namespace byx {

struct SceneBasis {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0, bits = 0;
    Camera camera;
    uint32_t renderMode = 0;  // at the frame's start: the grid's depth rule follows it
    GridSettings grid;
    GridColors gridColors;
    uint32_t backRgb = 0;
    uint32_t paletteRgb[256] = {};
    uint32_t levelRgb[256] = {};
    Config config;
    uint64_t textureGeneration = 0;
};

bool SameBasis(const SceneBasis& a, const SceneBasis& b);

struct KeptScene {
    bool valid = false;
    RasterCopy picture;
    SceneBasis basis;
    float gridSpacing = 0.0f;  // what the frame reported
};

}  // namespace byx
