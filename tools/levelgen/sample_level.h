#pragma once
// The sample level that ships in samples/: its name and the parameters it is
// generated from. Changing either changes the committed files, which a test
// keeps in step with the generator.

#include <string>

#include "tools/levelgen/level_generator.h"

namespace levelgen {

inline constexpr const char kSampleName[] = "sample";

LevelParams SampleLevelParams();

}  // namespace levelgen
