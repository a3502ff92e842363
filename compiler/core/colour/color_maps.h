#pragma once
// The colour stage's other tables: the transparency mix map, the map from
// 16-bit colours to palette indices, and the fog maps.
#include <cstdint>
#include <vector>

#include "compiler/core/colour/color_types.h"

// Entry j + 256 k (and k + 256 j): the colour nearest to the mean of colours
// j and k; entry j + 256 j is j.
void BuildMixMap(std::vector<uint8_t>* mixMap, const Palette& palette);
// Entry w: the colour nearest to the 5:6:5 colour w (red in bits 11-15, green
// in 5-10, blue in 0-4), its components shifted up to 8 bits.
void BuildConversionMap(std::vector<uint8_t>* conversionMap, const Palette& palette);

// A fog colour as the stage uses it: doubled from the option's values, so its
// components may be above 255 (or, from odd options, anything).
struct FogColor {
    int64_t r = 0;
    int64_t g = 0;
    int64_t b = 0;
};

// The doubled colour of a -fogN option.
FogColor DoubledFogColor(const int32_t option[3]);
// Row i, column k: the colour nearest to colour k blended i/32 of the way
// toward the fog colour.
void BuildFogMap(std::vector<uint8_t>* fogMap, const Palette& palette, const FogColor& fog);
