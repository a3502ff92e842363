#include "tools/levelgen/sample_level.h"

namespace levelgen {

LevelParams SampleLevelParams() {
    LevelParams params;
    params.rooms = 4;
    // The four rooms' structure and a few crates in their corners.
    params.targetBlocks = 50;
    params.seed = 21;
    return params;
}

}  // namespace levelgen
