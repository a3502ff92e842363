/*
 * Builds the box a hull is grown by from three option values, or picks a point, narrow or fat box
 * from a hull box kind. With -nh the narrow kind falls back to a point box.
 */
#include "compiler/core/geometry/brushes/hull_box.h"

#include "compiler/core/common/critical_error.h"
#include "compiler/core/run/options.h"

HullBox HullBoxFromValues(const float values[3]) {
    float w = values[0], h = values[1], o = values[2];
    HullBox box;
    box.mins[0] = box.mins[1] = -w / 2;
    box.maxs[0] = box.maxs[1] = w / 2;
    // For values (32, 56, 4): x and y run from -16 to 16, z from -(28 + 4) = -32 to 28 - 4 = 24.
    box.mins[2] = -(h / 2 + o);
    box.maxs[2] = h / 2 - o;
    return box;
}

HullBox HullBoxOfKind(int32_t kind) {
    switch (kind) {
        case kHullBoxPoint:
            return HullBox();
        case kHullBoxNarrow:
            if (gOptions.nh) return HullBox();
            return HullBoxFromValues(gOptions.narrow);
        case kHullBoxFat:
            return HullBoxFromValues(gOptions.fat);
        default:
            // -sethulls takes any integers; only three boxes exist.
            CriticalError("Invalid hull box %d", kind);
    }
}
