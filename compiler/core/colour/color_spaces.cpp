/*
 * Converts palette entries to hue-based scales and searches the palette for the nearest colour
 * under several distance measures. Hue computes the shared parts once per colour, and BuildTable
 * passes them to a per-model lambda that writes three bytes. Each search scans all 256 entries in
 * order and keeps the first best.
 */
#include "compiler/core/colour/color_spaces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct HueParts {
    double maximum, minimum, delta, hue;  // hue in sixths, 0..6
};

// The hue of (r, g, b) on 0..1 and the extremes it comes from; hue 0 for a
// grey.
HueParts Hue(double r, double g, double b) {
    HueParts parts{};
    parts.maximum = std::max({r, g, b});
    parts.minimum = std::min({r, g, b});
    parts.delta = parts.maximum - parts.minimum;
    // A grey has no defined hue; leaving it at 0 also avoids dividing by a zero delta.
    if (parts.maximum == parts.minimum) return parts;
    const double d = parts.delta;
    const double rc = (parts.maximum - r) / d;
    const double gc = (parts.maximum - g) / d;
    const double bc = (parts.maximum - b) / d;
    // Pure red (1, 0, 0) takes 5 + bc = 6 and so scales to 240. Green gives 2 (80), blue gives 4
    // (160), and yellow gives 1 - gc = 1 (40).
    if (r == parts.maximum)
        parts.hue = g == parts.minimum ? 5 + bc : 1 - gc;
    else if (g == parts.maximum)
        parts.hue = b == parts.minimum ? 1 + rc : 3 - bc;
    else
        parts.hue = r == parts.minimum ? 3 + gc : 5 - rc;
    return parts;
}

uint8_t Scale(double value, double factor) {
    // Truncates toward zero rather than rounding, so hue 1.99 gives 79.
    return static_cast<uint8_t>(static_cast<int>(value * factor));
}

template <typename Fill>
void BuildTable(const Palette& palette, HsxTable* table, Fill fill) {
    for (int i = 0; i < kPaletteColors; ++i) {
        const double r = palette[3 * i] / 255.0;
        const double g = palette[3 * i + 1] / 255.0;
        const double b = palette[3 * i + 2] / 255.0;
        fill(Hue(r, g, b), &(*table)[3 * i]);
    }
}

}  // namespace

void BuildHslTable(const Palette& palette, HsxTable* table) {
    BuildTable(palette, table, [](const HueParts& p, uint8_t* out) {
        const double lightness = (p.maximum + p.minimum) / 2;
        double saturation = 0;
        if (p.maximum != p.minimum)
            saturation =
                lightness < 0.5 ? p.delta / (p.maximum + p.minimum) : p.delta / (2 - p.maximum - p.minimum);
        out[0] = Scale(p.hue, 40);
        out[1] = Scale(saturation, 240);
        out[2] = Scale(lightness, 240);
    });
}

void BuildHsvTable(const Palette& palette, HsxTable* table) {
    BuildTable(palette, table, [](const HueParts& p, uint8_t* out) {
        // Value is the largest component, so saturation divides by it. A grey, black included, has
        // max equal to min and gets 0.
        const double saturation = p.maximum != p.minimum ? p.delta / p.maximum : 0;
        out[0] = Scale(p.hue, 40);
        out[1] = Scale(saturation, 240);
        out[2] = Scale(p.maximum, 240);
    });
}

int NearestColor(const Palette& palette, int64_t r, int64_t g, int64_t b) {
    // In doubles: exact for every target a palette search can sensibly be
    // asked for, and no overflow for the absurd ones a fog option can give.
    int best = 0;
    double bestDistance = 0;
    for (int i = 0; i < kPaletteColors; ++i) {
        const double dr = static_cast<double>(r - palette[3 * i]);
        const double dg = static_cast<double>(g - palette[3 * i + 1]);
        const double db = static_cast<double>(b - palette[3 * i + 2]);
        const double distance = dr * dr + dg * dg + db * db;
        // A distance of 0 cannot be beaten, so the scan stops there.
        if (distance == 0) return i;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int NearestColorRgb(const ColorTriple& target, const Palette& palette, const ColorWeights& weights) {
    int best = 0;
    double bestDistance = 0;
    for (int i = 0; i < kPaletteColors; ++i) {
        const double dr = target.c1 - palette[3 * i];
        const double dg = target.c2 - palette[3 * i + 1];
        const double db = target.c3 - palette[3 * i + 2];
        // The square root keeps the order of distances, so it does not change which index wins.
        const double distance = std::sqrt(dr * dr * weights.f1 + dg * dg * weights.f2 + db * db * weights.f3);
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int NearestColorHsx(const ColorTriple& target, const HsxTable& table, int start,
                    const ColorWeights& weights) {
    const int h = target.c1, s = target.c2, x = target.c3;

    // Hue counts a little less for fully saturated targets.
    double hw = 3 - s / 240;
    int dh = std::abs(h - 40);
    // Folds large hue gaps: h = 200 gives dh = 160, which folds to 40.
    if (dh > 120) dh = std::abs(120 - dh);
    double xw = 240 - 4 * x;
    if (xw <= 3) xw = 3;
    // The lightness weight falls as x rises, never below 3. It is then scaled from 0.75 at dh 0 to
    // 1.25 at dh 120.
    xw = ((dh - 60) / 240.0 + 1) * xw;
    // Integer division again: s = 200 gives 2, and any s below 160 gives 1.
    double sw = std::max(s / 80, 1);
    if (x < 15) {
        xw *= 1.5;
        hw /= 1.2;
        sw /= 1.1;
    }
    // The checks overlap: x above 180 also passes x > 120, so xw grows tenfold and sw ninefold.
    // Likewise, x below 8 has already passed x < 15.
    if (x > 180) {
        xw *= 5;
        sw *= 3;
    }
    if (x > 120) {
        xw *= 2;
        sw *= 3;
    }
    if (x < 8) {
        sw *= 1.3;
        hw /= 3;
        xw *= 2;
    }

    auto distance = [&](int p) {
        const double d1 = h - table[3 * p];
        const double d2 = s - table[3 * p + 1];
        const double d3 = x - table[3 * p + 2];
        return hw * d1 * d1 * weights.f1 + sw * d2 * d2 * weights.f2 + xw * d3 * d3 * weights.f3;
    };
    // Clamped so any start, even negative or above 255, picks a valid first entry.
    int best = std::clamp(start, 0, kPaletteColors - 1);
    double bestDistance = distance(best);
    for (int p = 0; p < kPaletteColors; ++p) {
        const double d = distance(p);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}
