/*
 * Small helpers that read the colour weights from the options and test palette indices against
 * inclusive colour ranges.
 */
#include "compiler/core/colour/color_types.h"

ColorWeights WeightsFromOptions(const CompilerOptions& options) {
    return ColorWeights{options.f1, options.f2, options.f3};
}

bool InColorRange(int c, const ColorRange& range) {
    // Inclusive at both ends: start 10 with count 4 covers 10-13, and a count of 0 covers nothing.
    return c >= range.start && c <= range.start + range.count - 1;
}

bool InColorRanges(int c, const std::vector<ColorRange>& ranges) {
    for (const ColorRange& range : ranges)
        if (InColorRange(c, range)) return true;
    return false;
}
