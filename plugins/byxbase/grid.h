#pragma once
// The grid under the level: lines (or dots) at multiples of the grid spacing
// in the plane of a 2-D view, or on the ground plane (z = 0) around the
// look-at point of the 3-D view. Every hi-th line is drawn in the second
// colour and the lines through the origin in the third.

#include <cstdint>

#include "plugins/byxbase/projection.h"
#include "plugins/byxbase/raster.h"

namespace byx {

struct GridSettings {
    int mode = 0;        // 0 no grid, 2 dots at the crossings, any other lines
    float size = 16.0f;  // spacing in world units
    int hi = 8;          // every hi-th line is a major line (below 1: none)
    int autoSize = 1;    // 2-D: double the spacing until lines lie minPixels apart
    int minPixels = 15;

    bool operator==(const GridSettings&) const = default;
};

struct GridColors {
    uint32_t minor = 0x3C3C3C;  // 0x00RRGGBB
    uint32_t major = 0x646464;
    uint32_t axes = 0x78A078;
};

// The spacing a 2-D view at this zoom draws; 0 when it draws no grid (grid
// off, no positive size, or lines closer than two pixels without auto size).
float GridSpacing2D(const GridSettings& grid, float zoom);

// Draws the grid of a parallel view (no depth test, nothing written to the
// depth buffer); returns the spacing drawn, 0 for none.
float DrawGrid2D(Raster& raster, const Camera& camera, const GridSettings& grid, const GridColors& colors);

// Draws the ground grid of the 3-D view, 64 spacings each way around the
// look-at point, tested against the depth buffer; returns the spacing, 0 for
// none.
float DrawGrid3D(Raster& raster, const Camera& camera, const GridSettings& grid, const GridColors& colors,
                 const DepthRule& rule);

}  // namespace byx
