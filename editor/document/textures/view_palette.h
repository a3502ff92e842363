#pragma once
// The view palette: the level's palette, a working copy in which entries 200
// to 249 are set aside for the editor's interface colours, a 16 x 16 x 16
// colour cube for nearest-colour look-ups, and a map from level indices to
// working indices. The renderers receive the whole object; the texture code
// reads its level palette and its cube.
//
// To free 50 entries without losing the level's colours, the 64 closest
// pairs among entries 32 to 199 are found, the closest are merged, and the
// level's colours 200 to 249 move into the entries merging freed.

#include <cstdint>

#include "level/objects/view_renderer.h"

// Of the 64 stored merge pairs at most 63 are consumed.
inline constexpr int kViewPaletteMaxMerges = 63;

struct PaletteColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The fields (the record the renderers receive) are RenderPalette's.
class CViewPalette : public RenderPalette {
public:
    // Installs the built-in default palette.
    CViewPalette();

    // Level and working palette := the 768 bytes; every table back to its
    // empty state.
    void SetPalette(const uint8_t* palette);
    // Merges used 0, next reserved entry 200, identity index map, entry
    // flags cleared, cube and cube colours cleared; excluded cleared when
    // asked.
    void ResetTables(bool clearExcluded);
    // The nearest working entry not excluded (when a table is given).
    int NearestIndex(PaletteColor color, const uint8_t* excludedFlags) const;
    // The 64 merge pairs of entries 32 to 199 by city-block distance.
    void FindClosestPairs();
    // Consumes the next pair to free one entry and puts the colour into
    // entry s (the level colour at s moves to the freed entry).
    void ReserveEntry(PaletteColor color, int entry, int keep);
    // ReserveEntry at the next reserved entry, which becomes excluded; the
    // next reserved entry grows up to 250. Returns the new next entry.
    int AddReserved(PaletteColor color);
    // Writes the working entry at the next reserved entry and returns it;
    // the next entry grows while below 250.
    int AddColor(int red, int green, int blue);
    void BuildCube();
    void BuildIndexMap();
    // The whole rebuild.
    void Build();

    // The cube cell of an 8-bit colour (each channel / 16).
    uint8_t CubeIndex(int red, int green, int blue) const {
        return colorCube[((red >> 4) & 15) * 256 + ((green >> 4) & 15) * 16 + ((blue >> 4) & 15)];
    }
    PaletteColor WorkingColor(int entry) const;
    PaletteColor LevelColor(int entry) const;

private:
    void SetCubeCell(PaletteColor color, int index);
};

// The one view palette of the program.
CViewPalette& TheViewPalette();

// The built-in default palette (768 bytes).
const uint8_t* DefaultViewPalette();
