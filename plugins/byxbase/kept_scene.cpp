/*
 * Decides whether a kept picture may serve a later frame: SameBasis compares every input held in
 * two SceneBasis records, exactly and field by field, and is true only when all of them match.
 */
#include "plugins/byxbase/kept_scene.h"

#include <cstring>

namespace byx {

namespace {

bool Same(V3 a, V3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Compares the camera through its getters; the field of view has no getter here, so it counts
// through Focal, which changes with it at a fixed width.
bool SameCamera(const Camera& a, const Camera& b) {
    return a.Perspective() == b.Perspective() && Same(a.Eye(), b.Eye()) && Same(a.Target(), b.Target()) &&
           Same(a.Right(), b.Right()) && Same(a.Down(), b.Down()) && Same(a.Forward(), b.Forward()) &&
           a.Zoom() == b.Zoom() && a.Width() == b.Width() && a.Height() == b.Height() &&
           a.Depth() == b.Depth() && a.Focal() == b.Focal();
}

}  // namespace

bool SameBasis(const SceneBasis& a, const SceneBasis& b) {
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.pitch == b.pitch &&
           a.bits == b.bits && SameCamera(a.camera, b.camera) && a.renderMode == b.renderMode &&
           a.grid == b.grid && a.gridColors.minor == b.gridColors.minor &&
           a.gridColors.major == b.gridColors.major && a.gridColors.axes == b.gridColors.axes &&
           a.backRgb == b.backRgb && std::memcmp(a.paletteRgb, b.paletteRgb, sizeof a.paletteRgb) == 0 &&
           std::memcmp(a.levelRgb, b.levelRgb, sizeof a.levelRgb) == 0 && a.config == b.config &&
           a.textureGeneration == b.textureGeneration;
}

}  // namespace byx
