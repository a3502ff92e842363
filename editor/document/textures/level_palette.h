#pragma once
// The level's 256-colour palette: loaded from a picture or palette file,
// installed in the view palette with the editor colours in reserved
// entries, handed to the level objects as their display colours, and
// written as a raw file for the level compiler.

#include <cstdint>

class CLevelObj;
class CZIVView;

// Without a document nothing. The file is found through the resource search
// and copied into the work folder when it lies elsewhere; ".pcx" and ".bmp"
// give their palette, ".lmp" and ".raw" are 768-byte palettes. Shows
// "Palette not found" or "File not found" and keeps the old palette when it
// fails.
void SetLevelPalette(const char* name);
// Installs the 768 bytes (when given) and rebuilds the view palette.
void ApplyLevelPalette(const uint8_t* palette);
// The view palette's tables built again; each editor colour, in table order,
// gets a reserved entry; the select shades follow.
void RebuildViewPalette();
// The eight select shades from the select colour at brightness 1.0 down to
// 0.44, looked up in the colour cube.
void UpdateSelectShades();
const uint8_t* SelectShadeIndices();
// Every object of the sub-tree (the whole level for null) gets its colour
// index by type, its face and axes colour, and, for entities and blocks,
// eight shades of its colour.
void ColorLevelObjects(CLevelObj* object);
// The view's renderer gets the view palette, the grid colours and the
// background colour of its kind of view.
void ApplyViewColors(CZIVView* view);
// The 768 bytes of the palette as loaded to the path (null: the level's name
// with ".raw" in the current folder). 1 when all were written.
int WriteLevelPaletteRaw(const char* path);
