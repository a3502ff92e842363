/*
 * Holds the one option set, resets it or only its worker count, and gives the colour ranges to
 * walk.
 */
#include "compiler/core/run/options.h"

CompilerOptions gOptions;

void ResetOptions() {
    gOptions = CompilerOptions{};
}

void ResetWorkerCount() {
    gOptions.threads = 1;
}

std::vector<ColorRange> EffectiveColorRanges(const CompilerOptions& options) {
    if (options.colorRanges.empty()) return {ColorRange{0, 256}};
    return options.colorRanges;
}
