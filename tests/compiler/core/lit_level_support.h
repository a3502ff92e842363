#pragma once
// Reading a lit level back for the lighting tests: each surface's lightmap
// size worked out again from its corners and texture axes, its page block and
// its old-lightmap block, and whether it kept the shared dark lightmap. Used
// on the process-wide level image or on a level read from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/lvc_format.h"
#include "compiler/core/lvc/lvc_records.h"

namespace lit_level {

struct SurfaceLightmap {
    int32_t index = 0;
    std::array<float, 3> centre{};  // average of the corners
    std::array<float, 3> normal{};  // as the surface's front sees it
    int32_t size[2] = {0, 0};       // at the spacing its scale code names
    bool hasLightmap = false;       // texinfo without the no-lightmap flag
    bool dark = false;              // the shared dark page at (0, 0)
};

inline int SpacingOfScale(uint8_t scale) {
    return scale <= 4 ? (1 << scale) : 16;
}

// The corners of a surface in surface-edge order.
inline std::vector<std::array<float, 3>> Corners(const LevelImage& level, const SurfaceRecord& surface) {
    std::vector<std::array<float, 3>> corners;
    for (int32_t i = 0; i < surface.numEdges; ++i) {
        const int32_t e = level.geometry.surfaceEdges[static_cast<size_t>(surface.firstEdge + i)];
        const EdgeRecord& edge = level.geometry.edges[static_cast<size_t>(e >= 0 ? e : -e)];
        const VertexRecord& v = level.geometry.vertices[static_cast<size_t>(e >= 0 ? edge.v[0] : edge.v[1])];
        corners.push_back({v.point[0], v.point[1], v.point[2]});
    }
    return corners;
}

// The lightmap size of a surface at a spacing, from its texture extents.
inline void LightmapSize(const LevelImage& level, const SurfaceRecord& surface, int spacing,
                         int32_t size[2]) {
    const Texinfo& texinfo = level.textures.texinfos[static_cast<size_t>(surface.texinfo)];
    for (int axis = 0; axis < 2; ++axis) {
        float lo = 9999999.0f, hi = -9999999.0f;
        for (const auto& c : Corners(level, surface)) {
            const float* v = texinfo.vecs[axis];
            const float value = c[0] * v[0] + c[1] * v[1] + c[2] * v[2] + v[3];
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
        const float step = static_cast<float>(spacing);
        size[axis] = static_cast<int32_t>(1.0f + std::ceil(hi / step) - std::floor(lo / step));
    }
}

inline std::vector<SurfaceLightmap> Surfaces(const LevelImage& level) {
    std::vector<SurfaceLightmap> out;
    for (size_t i = 0; i < level.geometry.surfaces.size(); ++i) {
        const SurfaceRecord& surface = level.geometry.surfaces[i];
        SurfaceLightmap s;
        s.index = static_cast<int32_t>(i);
        const auto corners = Corners(level, surface);
        for (const auto& c : corners)
            for (int axis = 0; axis < 3; ++axis) s.centre[static_cast<size_t>(axis)] += c[axis];
        for (float& x : s.centre) x /= static_cast<float>(std::max<size_t>(corners.size(), 1));
        const Plane& plane = level.geometry.planes[static_cast<size_t>(surface.planeNum)];
        for (int axis = 0; axis < 3; ++axis)
            s.normal[static_cast<size_t>(axis)] = surface.side ? -plane.normal[axis] : plane.normal[axis];
        const Texinfo& texinfo = level.textures.texinfos[static_cast<size_t>(surface.texinfo)];
        s.hasLightmap = (texinfo.flags & kTexinfoNoLightmap) == 0;
        s.dark = surface.lightmapS == 0 && surface.lightmapT == 0;
        LightmapSize(level, surface, SpacingOfScale(surface.lightmapScale), s.size);
        out.push_back(s);
    }
    return out;
}

// The page texel (blue, green, red) at x, y of the surface's block.
inline const uint8_t* Texel(const LevelImage& level, const SurfaceRecord& surface, int32_t x, int32_t y) {
    const uint8_t* page = level.textures.pages.Page(surface.lightmapPage);
    if (!page) return nullptr;
    const size_t at = (static_cast<size_t>(surface.lightmapT + y) * kLightmapPageSide +
                       static_cast<size_t>(surface.lightmapS + x)) *
                      3;
    return page + at;
}

// The mean of all channels of a surface's page block.
inline double PageMean(const LevelImage& level, const SurfaceLightmap& s) {
    const SurfaceRecord& surface = level.geometry.surfaces[static_cast<size_t>(s.index)];
    double sum = 0.0;
    int64_t count = 0;
    for (int32_t y = 0; y < s.size[1]; ++y)
        for (int32_t x = 0; x < s.size[0]; ++x) {
            const uint8_t* texel = Texel(level, surface, x, y);
            if (!texel) return -1.0;
            sum += texel[0] + texel[1] + texel[2];
            count += 3;
        }
    return count ? sum / static_cast<double>(count) : 0.0;
}

inline float Distance(const std::array<float, 3>& a, const float b[3]) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace lit_level
