#pragma once
// The colour palette of our generated levels and textures: 256 colours in
// sixteen ramps of sixteen shades each, dark to bright, so that textures are
// drawn by choosing a ramp and a shade. Written as a raw 768-byte palette
// file, the kind the level compiler takes with -pal.

#include <array>
#include <cstdint>
#include <string>

namespace levelgen {

using Palette = std::array<uint8_t, 768>;

// The ramps, by index.
enum PaletteRamp : int {
    kRampGrey = 0,
    kRampBrick = 1,
    kRampWood = 2,
    kRampSand = 3,
    kRampMoss = 4,
    kRampSlate = 5,
    kRampRust = 6,
    kRampGold = 7,
    kRampBlue = 8,
    kRampPurple = 9,
    kRampTeal = 10,
    kRampOlive = 11,
    kRampRose = 12,
    kRampWine = 13,
    kRampSteel = 14,
    kRampLamp = 15,
};

inline constexpr int kRampShades = 16;

// The palette index of shade 0 (darkest) to 15 (brightest) of a ramp;
// shades outside that range are clamped.
uint8_t RampColor(int ramp, int shade);

// The generated palette (the same on every call).
const Palette& LevelPalette();

// The palette entry nearest to (r, g, b) by the editor's rule for mip levels
// and imported pictures (NearestPaletteIndex): weighted squared distance 0.3,
// 0.59, 0.11; an exact match returns at once (the first one), otherwise the
// smallest distance wins and, among equal distances, the later entry.
uint8_t NearestPaletteColor(const uint8_t* palette, int r, int g, int b);

// Writes the 768 bytes through a temporary file beside the target; false
// (the previous file untouched) when anything fails.
bool WritePaletteRaw(const std::string& path, const uint8_t* palette);

}  // namespace levelgen
