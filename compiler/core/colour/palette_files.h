#pragma once
// Reading the colour-table stage's input files: the palette in one of four
// forms, and ready-made colormap and mix map files. Each reader returns false
// after recording the reason with the file's name (color_error.h); the output
// is then unspecified. Every length and offset in a file is checked before it
// is used.
#include <string>

#include "compiler/core/colour/color_types.h"

// A raw palette (".lmp", ".raw", ...): exactly 768 bytes of (red, green, blue).
bool ReadRawPalette(const std::string& fileName, Palette* palette);
// The palette at the end of an 8-bit PCX picture.
bool ReadPcxPalette(const std::string& fileName, Palette* palette);
// The colour table of an 8-bit BMP picture.
bool ReadBmpPalette(const std::string& fileName, Palette* palette);
// The CMAP chunk of a "PBM " IFF picture (Deluxe Paint's LBM).
bool ReadLbmPalette(const std::string& fileName, Palette* palette);
// The reader for the palette kind (-pal's extension).
bool ReadPalette(PaletteKind kind, const std::string& fileName, Palette* palette);

// Table files: exactly 16384 and 65536 bytes.
bool ReadColormapFile(const std::string& fileName, std::vector<uint8_t>* colormap);
bool ReadMixtabFile(const std::string& fileName, std::vector<uint8_t>* mixtab);
