/*
 * Shrinks the level image by the zoom factor. Float planes, vertices and level bounds are
 * multiplied directly. The int16 node and region boxes are unpacked, scaled and repacked. The
 * int32 hull boxes go through a clamped truncation.
 */
#include "compiler/core/visibility/unzoom_level.h"

#include <cmath>
#include <limits>

#include "compiler/core/geometry/output/bsp_output.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"

namespace {

// Beyond plus or minus 29000, each packed unit stands for 1024 units.
constexpr int32_t kPackLimit = 29000;
constexpr int32_t kPackStep = 1024;

// Truncated toward zero, held within int32 so that a wild value read from a
// file cannot make the conversion undefined.
int32_t ScaleInt(int32_t value, float f) {
    // For example, -33 times 0.5 gives -16.5, which truncates to -16.
    const float c = static_cast<float>(value) * f;
    if (std::isnan(c)) return 0;
    const float limit = 2147483520.0f;  // the largest float below 2^31
    if (c >= limit) return std::numeric_limits<int32_t>::max();
    if (c <= -limit) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(c);
}

// The coordinate a packed value stands for (the lowest of its step).
float UnpackCoordinate(int16_t value) {
    // 29001 unpacks to 29000 + 1 * 1024 = 30024; -29002 unpacks to -29000 - 2 * 1024 = -31048.
    if (value > kPackLimit) return static_cast<float>(kPackLimit + (value - kPackLimit) * kPackStep);
    if (value < -kPackLimit) return static_cast<float>(-kPackLimit + (value + kPackLimit) * kPackStep);
    return static_cast<float>(value);
}

void ScaleBox(int16_t mins[3], int16_t maxs[3], float f) {
    for (int axis = 0; axis < 3; ++axis) {
        mins[axis] = ScalePackedCoordinate(mins[axis], f);
        maxs[axis] = ScalePackedCoordinate(maxs[axis], f);
    }
}

}  // namespace

int16_t ScalePackedCoordinate(int16_t value, float f) {
    return PackCoordinate(UnpackCoordinate(value) * f);
}

void UnzoomLevel() {
    // A zoom of 4 gives f = 0.25.
    const float f = 1.0f / gOptions.zoomLevel;
    GeometryComponent& geometry = gLevel.geometry;
    for (Plane& plane : geometry.planes) plane.dist *= f;
    for (VertexRecord& vertex : geometry.vertices)
        for (float& c : vertex.point) c *= f;
    for (RegionRecord& region : gLevel.bsp.regions) ScaleBox(region.mins, region.maxs, f);
    for (NodeRecord& node : gLevel.bsp.nodes) ScaleBox(node.mins, node.maxs, f);

    LevelRecord& level = geometry.level;
    for (int axis = 0; axis < 3; ++axis) {
        level.mins[axis] *= f;
        level.maxs[axis] *= f;
        level.origin[axis] *= f;
    }
    for (int hull = 0; hull < 4; ++hull) {
        for (int axis = 0; axis < 3; ++axis) {
            // Hull boxes are int32, so they are clamped rather than cast directly.
            level.hullMins[hull][axis] = ScaleInt(level.hullMins[hull][axis], f);
            level.hullMaxs[hull][axis] = ScaleInt(level.hullMaxs[hull][axis], f);
        }
    }
}
