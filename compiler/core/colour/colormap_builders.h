#pragma once
// The two halves of the colormap (64 rows x 256 colours, color_types.h). Each
// builder fills the 32 rows of its half for every colour; a colour in none of
// the ranges keeps its own index in all 32 rows.
#include <cstdint>
#include <vector>

#include "compiler/core/colour/color_types.h"

// Row r, column c of a colormap of kColormapBytes.
inline size_t ColormapIndex(int row, int color) {
    return static_cast<size_t>(row) * kPaletteColors + static_cast<size_t>(color);
}

// -ml: row 31 - i walks i/32 of the way from c to the brighter end of the
// first range holding c (the end whose colour has the larger component sum).
void BuildLightHalfByRange(std::vector<uint8_t>* colormap, const Palette& palette,
                           const std::vector<ColorRange>& ranges);
// Row 31 - j: every component raised by 2.1% x (j + 1), the nearest colour by
// weighted RGB distance.
void BuildLightHalfRgb(std::vector<uint8_t>* colormap, const Palette& palette,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights);
// Row 31 - j: lightness or value raised by j/32 of the room to full (at most
// three quarters of the colour's own), hue and saturation kept; each step
// searches from the previous step's colour.
void BuildLightHalfHsx(std::vector<uint8_t>* colormap, const HsxTable& table,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights);
// Row 32 + j: every component lowered by 3.22% x j.
void BuildShadeHalfRgb(std::vector<uint8_t>* colormap, const Palette& palette,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights);
// Row 32 + j: lightness or value scaled by (31 - j)/32.
void BuildShadeHalfHsx(std::vector<uint8_t>* colormap, const HsxTable& table,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights);
