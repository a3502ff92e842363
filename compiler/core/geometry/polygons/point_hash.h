#pragma once
// The cell rule of the compiler's point hashes (output vertices, T-junction
// edge lines): N cells over a rectangle in x and y. Which cell a point falls
// into decides which earlier points it is compared with, so the rule is kept
// exactly, odd as it is: the column position is not cut to a whole column
// before it is scaled, so the cells are slanted strips rather than squares.
#include <cstdint>

class PointHashGrid {
public:
    // N cells over the rectangle from (minX, minY) with extents sizeX, sizeY:
    // scale = sqrt(sizeX x sizeY / N), nx = int(sizeX / scale), ny =
    // int(sizeY / scale), sx = nx / sizeX, sy = ny / sizeY (in float).
    PointHashGrid(int32_t cells, float minX, float minY, float sizeX, float sizeY);

    // h = int((x - minX) x sx x ny + (y - minY) x sy); any h outside 0 .. N-1
    // (and any value that is no number) gives N - 1.
    int32_t Cell(float x, float y) const;

    int32_t cells() const { return cells_; }

private:
    int32_t cells_;
    float minX_, minY_;
    float sx_ = 0.0f, sy_ = 0.0f, ny_ = 0.0f;
};
