#pragma once
// The tables of the colour-table stage: a 256-colour palette and what is
// derived from it for the engine's 8-bit renderer. Every table holds palette
// indices, one byte each.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compiler/core/run/options.h"

inline constexpr int kPaletteColors = 256;
inline constexpr size_t kPaletteBytes = 3 * kPaletteColors;  // (red, green, blue) per entry

// 64 lighting rows of 256 colours: rows 0-31 the light half (row 0 the
// brightest, row 31 the smallest change), rows 32-63 the shade half (row 32
// the smallest change, row 63 the darkest).
inline constexpr int kColormapRows = 64;
inline constexpr int kColormapHalfRows = 32;
inline constexpr size_t kColormapBytes = kColormapRows * kPaletteColors;  // 16384
// 256 x 256: the colour nearest to the mean of two colours.
inline constexpr size_t kMixMapBytes = kPaletteColors * kPaletteColors;  // 65536
// One entry per 16-bit 5:6:5 colour.
inline constexpr size_t kConversionMapBytes = 65536;
// 32 rows of 256: row i blends every colour i/32 of the way to the fog.
inline constexpr int kFogRows = 32;
inline constexpr size_t kFogMapBytes = kFogRows * kPaletteColors;  // 8192
inline constexpr int kFogSlots = 4;
// 128 entries of (blue, green, red, 0); entries 0-3 belong to the fog slots.
inline constexpr size_t kFogColorEntries = 128;
inline constexpr size_t kFogColorBlockBytes = 4 * kFogColorEntries;  // 512

// 256 x (red, green, blue).
using Palette = std::array<uint8_t, kPaletteBytes>;
// 256 x (hue, saturation, lightness or value), each on the scale 0..240.
using HsxTable = std::array<uint8_t, kPaletteBytes>;

// Weights of the first, second and third colour component in the
// nearest-colour searches (-f1, -f2, -f3).
struct ColorWeights {
    double f1 = 1.0;
    double f2 = 1.0;
    double f3 = 1.0;
};

ColorWeights WeightsFromOptions(const CompilerOptions& options = gOptions);

// Whether colour c lies in the range, or in one of the ranges.
bool InColorRange(int c, const ColorRange& range);
bool InColorRanges(int c, const std::vector<ColorRange>& ranges);
