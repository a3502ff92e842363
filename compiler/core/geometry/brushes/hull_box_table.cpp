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
    for (int32_t hull = 0; hull < kHullCount; ++hull)
        gHullBoxes[hull] = HullBoxOfKind(gOptions.setHulls[hull]);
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
