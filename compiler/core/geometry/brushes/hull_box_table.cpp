#include "compiler/core/geometry/brushes/hull_box_table.h"

#include "compiler/core/run/options.h"

namespace {

HullBox gHullBoxes[kHullCount];

bool ValidHull(int32_t hull) {
    return hull >= 0 && hull < kHullCount;
}

}  // namespace

void SetupHullBoxes() {
    if (gOptions.nh)
        for (float& value : gOptions.narrow) value = 0.0f;
    // The blocks are read enlarged by the zoom, and the compiled level is
    // scaled back by it: the boxes grow with them, so that the hulls fit the
    // configured player at the level's own size.
    const float zoom = gOptions.zoomLevel;
    for (int32_t hull = 0; hull < kHullCount; ++hull) {
        HullBox box = HullBoxOfKind(gOptions.setHulls[hull]);
        for (int axis = 0; axis < 3; ++axis) {
            box.mins[axis] *= zoom;
            box.maxs[axis] *= zoom;
        }
        gHullBoxes[hull] = box;
    }
}

const HullBox& HullBoxOfHull(int32_t hull) {
    static const HullBox kPoint;
    return ValidHull(hull) ? gHullBoxes[hull] : kPoint;
}

int32_t HullBoxKindOfHull(int32_t hull) {
    return ValidHull(hull) ? gOptions.setHulls[hull] : 0;
}

void ClearHullBoxTable() {
    for (HullBox& box : gHullBoxes) box = HullBox();
}
