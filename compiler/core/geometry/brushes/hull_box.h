#pragma once
// The boxes the collision hulls are grown by. A hull's box index (its
// -sethulls value) names a box kind: 0 a point, 1 the narrow box (-narrow),
// 2 the fat box (-fat).
#include <cstdint>

enum HullBoxKind : int32_t {
    kHullBoxPoint = 0,
    kHullBoxNarrow = 1,
    kHullBoxFat = 2,
};

struct HullBox {
    float mins[3] = {0.0f, 0.0f, 0.0f};
    float maxs[3] = {0.0f, 0.0f, 0.0f};
};

// The box of three values (w, h, o): minimum (-w/2, -w/2, -(h/2 + o)),
// maximum (w/2, w/2, h/2 - o).
HullBox HullBoxFromValues(const float values[3]);

// The box of a box kind from the options; with -nh the narrow box is a point.
// A kind other than 0, 1 and 2 is the critical error "Invalid hull box %d".
HullBox HullBoxOfKind(int32_t kind);
