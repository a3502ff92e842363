/*
 * Fills one 32-row half of the colormap at a time. Each public builder passes a row mapper
 * (LightRow or ShadeRow) and a per-step change to a shared loop. That loop writes a colour's own
 * index into every row when the colour is outside the ranges, and otherwise stores the palette
 * colour nearest to the changed one. Prepare leaves a vector of the right size as it is, so both
 * halves can be built into one vector in either order without erasing each other.
 */
#include "compiler/core/colour/colormap_builders.h"

#include <algorithm>

#include "compiler/core/colour/color_spaces.h"

namespace {

// The rows of one half: light rows run 31 down to 0, shade rows 32 up to 63.
int LightRow(int step) {
    return kColormapHalfRows - 1 - step;
}
// Step 0 lands on row 32, the first row after the light half.
int ShadeRow(int step) {
    return kColormapHalfRows + step;
}

void Prepare(std::vector<uint8_t>* colormap) {
    if (colormap->size() != kColormapBytes) colormap->resize(kColormapBytes);
}

// row maps a step to its row, so the same loop fills either half.
void KeepOwnIndex(std::vector<uint8_t>* colormap, int color, int (*row)(int)) {
    for (int step = 0; step < kColormapHalfRows; ++step)
        (*colormap)[ColormapIndex(row(step), color)] = static_cast<uint8_t>(color);
}

// The RGB halves: each step changes every component of the colour by the
// function's amount and takes the nearest palette colour.
template <typename Change>
void BuildHalfRgb(std::vector<uint8_t>* colormap, const Palette& palette,
                  const std::vector<ColorRange>& ranges, const ColorWeights& weights, int (*row)(int),
                  Change change) {
    Prepare(colormap);
    for (int c = 0; c < kPaletteColors; ++c) {
        if (!InColorRanges(c, ranges)) {
            KeepOwnIndex(colormap, c, row);
            continue;
        }
        for (int step = 0; step < kColormapHalfRows; ++step) {
            const ColorTriple target{change(palette[3 * c], step), change(palette[3 * c + 1], step),
                                     change(palette[3 * c + 2], step)};
            (*colormap)[ColormapIndex(row(step), c)] =
                static_cast<uint8_t>(NearestColorRgb(target, palette, weights));
        }
    }
}

// The HSL and HSV halves: hue and saturation stay, the third component
// changes by step, and each step searches from the previous step's result.
template <typename Change>
void BuildHalfHsx(std::vector<uint8_t>* colormap, const HsxTable& table,
                  const std::vector<ColorRange>& ranges, const ColorWeights& weights, int (*row)(int),
                  Change change) {
    Prepare(colormap);
    for (int c = 0; c < kPaletteColors; ++c) {
        if (!InColorRanges(c, ranges)) {
            KeepOwnIndex(colormap, c, row);
            continue;
        }
        // previous starts at c, so the first step's search begins at the colour's own index.
        int previous = c;
        for (int step = 0; step < kColormapHalfRows; ++step) {
            const ColorTriple target{table[3 * c], table[3 * c + 1], change(table[3 * c + 2], step)};
            previous = NearestColorHsx(target, table, previous, weights);
            (*colormap)[ColormapIndex(row(step), c)] = static_cast<uint8_t>(previous);
        }
    }
}

}  // namespace

void BuildLightHalfByRange(std::vector<uint8_t>* colormap, const Palette& palette,
                           const std::vector<ColorRange>& ranges) {
    Prepare(colormap);
    auto sum = [&](int i) { return palette[3 * i] + palette[3 * i + 1] + palette[3 * i + 2]; };
    for (int c = 0; c < kPaletteColors; ++c) {
        // Ranges are tried in order; when ranges overlap, the first one holding c decides.
        const ColorRange* holder = nullptr;
        for (const ColorRange& range : ranges) {
            if (InColorRange(c, range)) {
                holder = &range;
                break;
            }
        }
        if (!holder) {
            KeepOwnIndex(colormap, c, LightRow);
            continue;
        }
        const int first = holder->start;
        const int last = holder->start + holder->count - 1;
        for (int i = 0; i < kColormapHalfRows; ++i) {
            // The walk goes from c towards last when last's component sum is larger, else towards
            // first. For example, c = 10 in a range of 8..15 with 15 brighter gives 10 + 31*5/32 =
            // 14 at i = 31 (row 0), and c itself at i = 0 (row 31).
            const int entry = sum(first) < sum(last) ? c + i * (last - c) / 32 : c - i * (c - first) / 32;
            (*colormap)[ColormapIndex(LightRow(i), c)] = static_cast<uint8_t>(entry);
        }
    }
}

void BuildLightHalfRgb(std::vector<uint8_t>* colormap, const Palette& palette,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights) {
    // j = 0 raises a component of 100 by int(2.1) = 2 to 102; j = 31 raises it by int(67.2) = 67
    // to 167; results are capped at 255.
    BuildHalfRgb(colormap, palette, ranges, weights, LightRow,
                 [](int v, int j) { return std::min(v + static_cast<int>(v * 0.007 * (3 * j + 3)), 255); });
}

void BuildShadeHalfRgb(std::vector<uint8_t>* colormap, const Palette& palette,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights) {
    // j = 0 keeps the colour unchanged; a component of 200 at j = 31 loses int(199.64) = 199,
    // leaving 1.
    BuildHalfRgb(colormap, palette, ranges, weights, ShadeRow,
                 [](int v, int j) { return v - static_cast<int>(v * 0.0322 * j); });
}

void BuildLightHalfHsx(std::vector<uint8_t>* colormap, const HsxTable& table,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights) {
    BuildHalfHsx(colormap, table, ranges, weights, LightRow, [](int x, int j) {
        // The raise is j/32 of the smaller of 0.75x and the room up to 240: x = 200 at j = 31
        // gives 200 + 31*40/32 = 238.75, truncated to 238.
        const double raised = x + j * std::min(0.75 * x, 240.0 - x) / 32;
        return static_cast<int>(std::min(raised, 240.0));
    });
}

void BuildShadeHalfHsx(std::vector<uint8_t>* colormap, const HsxTable& table,
                       const std::vector<ColorRange>& ranges, const ColorWeights& weights) {
    // Integer arithmetic: x = 64 gives 62 at j = 0 and 0 at j = 31, so even row 32 is slightly
    // darker than the colour.
    BuildHalfHsx(colormap, table, ranges, weights, ShadeRow, [](int x, int j) { return x * (31 - j) / 32; });
}
