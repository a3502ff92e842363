/*
 * Makes the built-in default palette from sixteen interpolated ramps and keeps one CViewPalette
 * derived from a level palette. Build works in a fixed order. It resets the working copy to the
 * level colours and finds the closest pairs among entries 32 to 199. It then reserves each entry
 * from kReservedFirst up to kReservedEnd by merging one pair and moving that entry's level colour
 * into the freed entry. Last, it fills the colour cube and the index map with the nearest entries
 * that are not excluded, and the excluded flags set while reserving keep those look-ups out of the
 * reserved entries.
 */
#include "editor/document/textures/view_palette.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "editor/document/textures/tex_image.h"

namespace {

// Only entries 32 to 199 inclusive, 168 of them, can be paired and merged.
constexpr int kFirstMergeable = 32;
constexpr int kLastMergeable = 199;

struct Ramp {
    PaletteColor from;
    PaletteColor to;
};

// Sixteen ramps of sixteen entries: greys, browns, sand, greens, reds,
// oranges, yellows, purples, teals, dark greens, dark browns, skin tones,
// cyans, blues, light greys and a row of bright colours.
constexpr Ramp kRamps[16] = {
    {{0, 0, 0}, {235, 235, 235}},      // 0: greys (exact values below)
    {{15, 11, 7}, {143, 111, 35}},     // 16: browns
    {{35, 27, 15}, {219, 195, 139}},   // 32: sand
    {{7, 23, 7}, {115, 207, 99}},      // 48: greens
    {{7, 0, 0}, {127, 0, 0}},          // 64: reds
    {{47, 19, 0}, {255, 167, 59}},     // 80: oranges
    {{39, 35, 0}, {255, 243, 107}},    // 96: yellows
    {{23, 0, 31}, {203, 127, 227}},    // 112: purples
    {{0, 27, 27}, {91, 211, 199}},     // 128: teals
    {{11, 19, 7}, {95, 135, 71}},      // 144: dark greens
    {{23, 15, 11}, {151, 119, 99}},    // 160: dark browns
    {{63, 39, 27}, {251, 211, 187}},   // 176: skin tones
    {{0, 31, 47}, {139, 231, 255}},    // 192: cyans
    {{0, 0, 255}, {0, 0, 45}},         // 208: blues, brightest first
    {{99, 99, 111}, {247, 247, 255}},  // 224: light blue-greys
    {{255, 0, 0}, {159, 91, 83}},      // 240: bright colours (entry 255 below)
};

// These replace ramp 0's interpolated greys: interpolation gives 235 * 4 / 15 = 62 for entry 4,
// where the table has 63.
constexpr uint8_t kGreys[16] = {0, 15, 31, 47, 63, 75, 91, 107, 123, 139, 155, 171, 187, 203, 219, 235};

std::array<uint8_t, 768> MakeDefaultPalette() {
    std::array<uint8_t, 768> palette{};
    for (int ramp = 0; ramp < 16; ++ramp) {
        const Ramp& r = kRamps[ramp];
        for (int i = 0; i < 16; ++i) {
            uint8_t* entry = palette.data() + 3 * (16 * ramp + i);
            // Integer division truncates toward zero, so entry 0 is from and entry 15 is to. For
            // the descending blue ramp, entry 1 has blue 255 + (-210 * 1) / 15 = 241.
            entry[0] = uint8_t(r.from.red + (r.to.red - r.from.red) * i / 15);
            entry[1] = uint8_t(r.from.green + (r.to.green - r.from.green) * i / 15);
            entry[2] = uint8_t(r.from.blue + (r.to.blue - r.from.blue) * i / 15);
        }
    }
    for (int i = 0; i < 16; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = kGreys[i];
    for (int i = 0; i < 16; ++i) {  // reds in steps of 8
        palette[3 * (64 + i)] = uint8_t(7 + 8 * i);
        palette[3 * (64 + i) + 1] = palette[3 * (64 + i) + 2] = 0;
    }
    palette[3 * 255] = 159;
    palette[3 * 255 + 1] = 91;
    palette[3 * 255 + 2] = 83;
    return palette;
}

const std::array<uint8_t, 768> kDefaultPalette = MakeDefaultPalette();

PaletteColor ColorAt(const uint8_t* palette, int entry) {
    return {palette[3 * entry], palette[3 * entry + 1], palette[3 * entry + 2]};
}

void StoreColor(uint8_t* palette, int entry, PaletteColor color) {
    palette[3 * entry] = color.red;
    palette[3 * entry + 1] = color.green;
    palette[3 * entry + 2] = color.blue;
}

}  // namespace

const uint8_t* DefaultViewPalette() {
    return kDefaultPalette.data();
}

CViewPalette& TheViewPalette() {
    static CViewPalette palette;
    return palette;
}

CViewPalette::CViewPalette() : RenderPalette{} {
    SetPalette(DefaultViewPalette());
}

PaletteColor CViewPalette::WorkingColor(int entry) const {
    return entry >= 0 && entry < 256 ? ColorAt(workingPalette, entry) : PaletteColor{};
}

PaletteColor CViewPalette::LevelColor(int entry) const {
    return entry >= 0 && entry < 256 ? ColorAt(levelPalette, entry) : PaletteColor{};
}

// A null palette leaves everything as it was; otherwise the merge pairs are zeroed as well.
void CViewPalette::SetPalette(const uint8_t* palette) {
    if (!palette) return;
    std::memcpy(levelPalette, palette, sizeof levelPalette);
    std::memcpy(workingPalette, palette, sizeof workingPalette);
    ResetTables(true);
    std::memset(pairs, 0, sizeof pairs);
}

void CViewPalette::ResetTables(bool clearExcluded) {
    mergesUsed = 0;
    nextReserved = kReservedFirst;
    for (int i = 0; i < 256; ++i) indexMap[i] = uint8_t(i);
    std::memset(entryFlags, 0, sizeof entryFlags);
    if (clearExcluded) std::memset(excluded, 0, sizeof excluded);
    std::memset(colorCube, 0, sizeof colorCube);
    std::memset(cubeColors, 0, sizeof cubeColors);
}

int CViewPalette::NearestIndex(PaletteColor color, const uint8_t* excludedFlags) const {
    return NearestPaletteIndex(workingPalette, color.red, color.green, color.blue, excludedFlags);
}

// The search is greedy. Each round scans every ordered pair of unused entries for the least
// city-block distance, keeps the first one found on a tie, and marks both entries used, so no
// entry is in two pairs. The first minimum always has the lower index as bestI, so equal entries
// 40 and 41 are stored as {41, 40}: 41 is kept and 40 is freed.
void CViewPalette::FindClosestPairs() {
    bool used[256] = {};
    for (int round = 0; round < kPairCount; ++round) {
        int best = -1;
        int bestI = 0;
        int bestJ = 0;
        for (int i = kFirstMergeable; i <= kLastMergeable; ++i) {
            if (used[i]) continue;
            const uint8_t* a = workingPalette + 3 * i;
            for (int j = kFirstMergeable; j <= kLastMergeable; ++j) {
                if (j == i || used[j]) continue;
                const uint8_t* b = workingPalette + 3 * j;
                const int distance = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                if (best < 0 || distance < best) {
                    best = distance;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        if (best < 0) break;  // fewer than two entries left (cannot happen with 168)
        pairs[round][0] = uint8_t(bestJ);
        pairs[round][1] = uint8_t(bestI);
        used[bestI] = used[bestJ] = true;
    }
}

void CViewPalette::SetCubeCell(PaletteColor color, int index) {
    // The cell comes from the top four bits of each channel: (200, 100, 40) gives 12 * 256 + 6 *
    // 16 + 2 = 3170.
    colorCube[(color.red >> 4) * 256 + (color.green >> 4) * 16 + (color.blue >> 4)] = uint8_t(index);
    StoreColor(cubeColors, index, color);
}

void CViewPalette::ReserveEntry(PaletteColor color, int entry, int keep) {
    // Entries out of range and exhausted merges are ignored without a message.
    if (entry < 0 || entry > 255 || mergesUsed >= kViewPaletteMaxMerges) return;
    const int kept = pairs[mergesUsed][0];
    const int freed = pairs[mergesUsed][1];
    ++mergesUsed;
    entryFlags[entry] = keep ? 0 : 1;
    // With pair {41, 40} and entry 200, level index 200 now lives at 40, and index 40's colour is
    // represented by 41.
    indexMap[entry] = uint8_t(freed);
    indexMap[freed] = uint8_t(kept);
    // The cube is updated from the working colours before the two stores below overwrite them.
    // Entry freed must take the entry's old colour before the entry takes the new one.
    SetCubeCell(ColorAt(workingPalette, freed), kept);
    SetCubeCell(ColorAt(workingPalette, kept), kept);
    SetCubeCell(ColorAt(workingPalette, entry), freed);
    StoreColor(workingPalette, freed, ColorAt(workingPalette, entry));
    StoreColor(workingPalette, entry, color);
}

int CViewPalette::AddReserved(PaletteColor color) {
    const int entry = nextReserved;
    ReserveEntry(color, entry, 0);
    // Excluded is set even when ReserveEntry returned without merging, as long as the entry is in
    // range.
    if (entry >= 0 && entry < 256) excluded[entry] = 1;
    if (nextReserved < kReservedEnd) ++nextReserved;
    // The value returned is the next entry, not the one just reserved. At kReservedEnd the counter
    // stops, so further calls reuse that entry.
    return nextReserved;
}

// Unlike AddReserved, this merges no pair, excludes nothing and returns the entry written; an
// out-of-range entry is returned unwritten.
int CViewPalette::AddColor(int red, int green, int blue) {
    const int entry = nextReserved;
    if (entry < 0 || entry > 255) return entry;
    StoreColor(workingPalette, entry, {uint8_t(red), uint8_t(green), uint8_t(blue)});
    if (nextReserved < kReservedEnd) ++nextReserved;
    return entry;
}

void CViewPalette::BuildCube() {
    for (int r = 0; r < 16; ++r) {
        for (int g = 0; g < 16; ++g) {
            for (int b = 0; b < 16; ++b) {
                uint8_t& cell = colorCube[r * 256 + g * 16 + b];
                // A cell the merging placed stays when its index shares a bit
                // with all three channel steps (a bit test, as the palette's
                // build has always made it).
                if ((cell & r & g & b) != 0) continue;
                // A cell reaching here gets the nearest non-excluded entry to its lowest colour:
                // steps (3, 0, 15) give (48, 0, 240). Any cell with a zero step always reaches
                // here, since the AND is then 0.
                const PaletteColor color{uint8_t(16 * r), uint8_t(16 * g), uint8_t(16 * b)};
                cell = uint8_t(NearestIndex(color, excluded));
                StoreColor(cubeColors, cell, color);
            }
        }
    }
    // Cell 0 is set to entry 0 whatever the search found.
    colorCube[0] = 0;
}

void CViewPalette::BuildIndexMap() {
    // This replaces both the identity map and ReserveEntry's remapping. With the reserved entries
    // excluded, no level index maps into them.
    for (int i = 0; i < 256; ++i) indexMap[i] = uint8_t(NearestIndex(ColorAt(levelPalette, i), excluded));
}

void CViewPalette::Build() {
    // Each rebuild starts again from the level's colours: a working palette
    // left by an earlier rebuild has black in the reserved entries, which
    // would otherwise be moved into the freed entries in place of the
    // level's colours 200 to 249.
    std::memcpy(workingPalette, levelPalette, sizeof workingPalette);
    // This also sets mergesUsed to 0 and nextReserved to kReservedFirst, so each rebuild consumes
    // the pairs from the first one.
    ResetTables(true);
    FindClosestPairs();
    while (nextReserved < kReservedEnd) AddReserved(PaletteColor{});
    // After this reset, AddColor writes interface colours starting at the first reserved entry.
    nextReserved = kReservedFirst;
    BuildCube();
    BuildIndexMap();
}
