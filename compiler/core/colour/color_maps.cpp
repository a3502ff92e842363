/*
 * Derives lookup tables from the palette, or from the palette and a fog colour. Each entry is
 * found by computing a target RGB colour and asking NearestColor for the closest palette index.
 */
#include "compiler/core/colour/color_maps.h"

#include "compiler/core/colour/color_spaces.h"

void BuildMixMap(std::vector<uint8_t>* mixMap, const Palette& palette) {
    mixMap->assign(kMixMapBytes, 0);
    for (int j = 0; j < kPaletteColors; ++j) {
        (*mixMap)[j + kPaletteColors * j] = static_cast<uint8_t>(j);
        // Each unordered pair is searched once and written to both cells. The mean truncates, so
        // components 200 and 101 give 150.
        for (int k = j + 1; k < kPaletteColors; ++k) {
            const uint8_t mix =
                static_cast<uint8_t>(NearestColor(palette, (palette[3 * j] + palette[3 * k]) >> 1,
                                                  (palette[3 * j + 1] + palette[3 * k + 1]) >> 1,
                                                  (palette[3 * j + 2] + palette[3 * k + 2]) >> 1));
            (*mixMap)[j + kPaletteColors * k] = mix;
            (*mixMap)[k + kPaletteColors * j] = mix;
        }
    }
}

void BuildConversionMap(std::vector<uint8_t>* conversionMap, const Palette& palette) {
    conversionMap->resize(kConversionMapBytes);
    // For w = 0xFFFF the target is (248, 252, 248), since the low bits of each 8-bit component
    // stay zero.
    for (uint32_t w = 0; w < kConversionMapBytes; ++w)
        (*conversionMap)[w] = static_cast<uint8_t>(
            NearestColor(palette, (w & 0xF800) >> 8, (w & 0x07E0) >> 3, (w & 0x1F) << 3));
}

FogColor DoubledFogColor(const int32_t option[3]) {
    // Widened before doubling so an extreme option value cannot overflow int32.
    return FogColor{2 * static_cast<int64_t>(option[0]), 2 * static_cast<int64_t>(option[1]),
                    2 * static_cast<int64_t>(option[2])};
}

void BuildFogMap(std::vector<uint8_t>* fogMap, const Palette& palette, const FogColor& fog) {
    fogMap->resize(kFogMapBytes);
    for (int i = 0; i < kFogRows; ++i) {
        for (int k = 0; k < kPaletteColors; ++k) {
            // 64-bit: the doubled option values may be anything.
            const int64_t r = (i * fog.r + (32 - i) * palette[3 * k]) / 32;
            const int64_t g = (i * fog.g + (32 - i) * palette[3 * k + 1]) / 32;
            const int64_t b = (i * fog.b + (32 - i) * palette[3 * k + 2]) / 32;
            (*fogMap)[static_cast<size_t>(i) * kPaletteColors + k] =
                static_cast<uint8_t>(NearestColor(palette, r, g, b));
        }
    }
}
