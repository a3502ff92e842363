#pragma once
// Lump 0 of the compiled level: the colour tables, 181,520 bytes at fixed
// offsets.
//
//   0       4      palette offset (0: the tables stand at the offsets below)
//   4       4      mix map offset (0)
//   8       4      table count (7)
//   12      4      colormap offset (0)
//   16      768    palette
//   784     16384  colormap
//   17168   65536  mix map
//   82704   4x8192 fog maps 1-4 (an unused slot holds the colormap's shade half)
//   115472  65536  conversion map
//   181008  512    fog colours
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/core/colour/color_types.h"

inline constexpr size_t kColorLumpPalette = 16;
inline constexpr size_t kColorLumpColormap = kColorLumpPalette + kPaletteBytes;               // 784
inline constexpr size_t kColorLumpMixMap = kColorLumpColormap + kColormapBytes;               // 17168
inline constexpr size_t kColorLumpFogMaps = kColorLumpMixMap + kMixMapBytes;                  // 82704
inline constexpr size_t kColorLumpConversion = kColorLumpFogMaps + kFogSlots * kFogMapBytes;  // 115472
inline constexpr size_t kColorLumpFogColors = kColorLumpConversion + kConversionMapBytes;     // 181008
inline constexpr size_t kColorLumpSize = kColorLumpFogColors + kFogColorBlockBytes;           // 181520

// Everything the colour stage builds.
struct ColorTables {
    Palette palette{};
    std::vector<uint8_t> colormap;       // kColormapBytes
    std::vector<uint8_t> mixMap;         // kMixMapBytes
    std::vector<uint8_t> conversionMap;  // kConversionMapBytes
    // kFogMapBytes for a used slot, empty for an unused one.
    std::array<std::vector<uint8_t>, kFogSlots> fogMaps;
    // 128 x (blue, green, red, 0); the used slots' colours in entries 0-3.
    std::array<uint8_t, kFogColorBlockBytes> fogColors{};
};

// Sets fog slot (0-3) to the colour's low bytes.
void SetFogColorEntry(ColorTables* tables, int slot, int64_t r, int64_t g, int64_t b);

// The lump's bytes. The colormap, mix map and conversion map must be
// complete.
std::vector<uint8_t> EncodeColorLump(const ColorTables& tables);

// Reads the compiled level at outputPath, replaces its lump 0 and writes it
// back whole. A level that is missing or holds no level records
// " could not open file" with its path and returns false; nothing is written.
bool WriteColorLump(const std::string& outputPath, const ColorTables& tables);
