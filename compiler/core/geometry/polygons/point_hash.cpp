#include "compiler/core/geometry/polygons/point_hash.h"

#include <cmath>

namespace {

// int(v) for a float that may be out of the int range or no number at all;
// -1 stands for "not a cell".
int32_t TruncatedCell(float v, int32_t cells) {
    if (!(v > -1.0f && v < static_cast<float>(cells))) return -1;
    return static_cast<int32_t>(v);
}

}  // namespace

PointHashGrid::PointHashGrid(int32_t cells, float minX, float minY, float sizeX, float sizeY)
    : cells_(cells), minX_(minX), minY_(minY) {
    const float scale = std::sqrt(sizeX * sizeY / static_cast<float>(cells));
    // A flat or empty rectangle has no grid: every point falls into cell 0.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    // The column and row counts are whole numbers, but only ever used as
    // floats; truncating in float keeps a lopsided rectangle from
    // overflowing an int.
    const float nx = std::trunc(sizeX / scale);
    const float ny = std::trunc(sizeY / scale);
    sx_ = nx / sizeX;
    sy_ = ny / sizeY;
    ny_ = ny;
}

int32_t PointHashGrid::Cell(float x, float y) const {
    const float v = (x - minX_) * sx_ * ny_ + (y - minY_) * sy_;
    const int32_t h = TruncatedCell(v, cells_);
    return h >= 0 && h < cells_ ? h : cells_ - 1;
}
