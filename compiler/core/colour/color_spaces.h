#pragma once
// The palette in other colour spaces, and the searches for the palette colour
// nearest to a target colour.
#include <cstdint>

#include "compiler/core/colour/color_types.h"

// Hue, saturation and lightness of every palette entry, each truncated to the
// scale 0..240 (hue in sixths of the circle times 40).
void BuildHslTable(const Palette& palette, HsxTable* table);
// Hue, saturation and value, likewise.
void BuildHsvTable(const Palette& palette, HsxTable* table);

// The index with the smallest squared RGB distance to (r, g, b); an exact
// match is taken at once and the lowest index wins ties. The target may lie
// outside 0..255 (fog colours are doubled).
int NearestColor(const Palette& palette, int64_t r, int64_t g, int64_t b);

// A colour by its three components in some colour space.
struct ColorTriple {
    int c1 = 0;
    int c2 = 0;
    int c3 = 0;
};

// The index with the smallest weighted RGB distance
// sqrt(dr^2 f1 + dg^2 f2 + db^2 f3); the lowest index wins ties.
int NearestColorRgb(const ColorTriple& target, const Palette& palette, const ColorWeights& weights);

// The entry of an HSL or HSV table nearest to the target (hue, saturation,
// lightness or value), with weights that depend on the target (brightness
// matters more for light colours, hue less for dark ones). The search starts
// from the start index, which an entry replaces only with a strictly smaller
// distance.
int NearestColorHsx(const ColorTriple& target, const HsxTable& table, int start, const ColorWeights& weights);
