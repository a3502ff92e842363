#include "tools/levelgen/palette.h"

#include "editor/document/textures/tex_image.h"
#include "library/picture_file.h"

namespace levelgen {

namespace {

struct Rgb {
    int r, g, b;
};

// The colour of each ramp at shade 11; brighter shades go past it towards
// white, darker ones towards black.
constexpr Rgb kRampBase[16] = {
    {200, 200, 200},  // grey
    {176, 72, 52},    // brick
    {150, 100, 58},   // wood
    {206, 182, 132},  // sand
    {92, 140, 64},    // moss
    {96, 112, 140},   // slate
    {190, 104, 40},   // rust
    {220, 180, 60},   // gold
    {56, 84, 176},    // blue
    {128, 76, 156},   // purple
    {52, 150, 146},   // teal
    {136, 136, 64},   // olive
    {210, 136, 140},  // rose
    {128, 32, 40},    // wine
    {150, 160, 176},  // steel
    {255, 236, 180},  // lamp
};

uint8_t Channel(int base, int shade) {
    // Shades 0..11 scale the base up from black, 12..15 blend it towards white.
    int value = shade <= 11 ? base * (shade + 1) / 12 : base + (255 - base) * (shade - 11) / 5;
    return uint8_t(value > 255 ? 255 : value);
}

Palette MakePalette() {
    Palette palette{};
    for (int ramp = 0; ramp < 16; ++ramp)
        for (int shade = 0; shade < kRampShades; ++shade) {
            const int i = 3 * (ramp * kRampShades + shade);
            palette[size_t(i)] = Channel(kRampBase[ramp].r, shade);
            palette[size_t(i) + 1] = Channel(kRampBase[ramp].g, shade);
            palette[size_t(i) + 2] = Channel(kRampBase[ramp].b, shade);
        }
    // Index 0 is true black, as palettes conventionally keep it.
    palette[0] = palette[1] = palette[2] = 0;
    return palette;
}

}  // namespace

uint8_t RampColor(int ramp, int shade) {
    if (shade < 0) shade = 0;
    if (shade >= kRampShades) shade = kRampShades - 1;
    return uint8_t(((ramp & 15) * kRampShades) + shade);
}

const Palette& LevelPalette() {
    static const Palette palette = MakePalette();
    return palette;
}

uint8_t NearestPaletteColor(const uint8_t* palette, int r, int g, int b) {
    return uint8_t(NearestPaletteIndex(palette, r, g, b));
}

bool WritePaletteRaw(const std::string& path, const uint8_t* palette) {
    if (!palette) return false;
    PictureWriter writer;
    if (!writer.Open(path.c_str())) return false;
    writer.Write(palette, 768);
    return writer.Commit();
}

}  // namespace levelgen
