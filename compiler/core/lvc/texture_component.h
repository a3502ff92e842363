#pragma once
// The level's textures: texture infos (lump 6), the old lightmaps (lump 8),
// the texture lump (2), the colour tables (0), the 24-bit lightmap pages (16),
// and the texture-name table that the texture lump is built from.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/core/lvc/level_component.h"
#include "compiler/core/lighting/lightmap_pages.h"
#include "compiler/core/lvc/lvc_format.h"
#include "compiler/core/lvc/lvc_records.h"

class TextureComponent : public LevelComponent {
public:
    using TextureName = std::array<char, kTextureNameLength>;  // zero-filled, not terminated when full

    TextureComponent();

    std::vector<Texinfo> texinfos;  // lump 6
    // Old lightmaps: the lighting stage fills this fixed space from the start
    // (kOldLightmapSpace bytes); oldLightmapLength bytes of it are the lump.
    std::vector<uint8_t> oldLightmaps;
    int32_t oldLightmapLength = 0;
    // Old-lightmap blocks reserved; lump 8 is written only when it is above 1
    // (or with -litmapsonly).
    int32_t lightmapCount = 0;
    std::vector<uint8_t> textureLump;  // lump 2
    std::vector<uint8_t> colorTables;  // lump 0, carried through stages that do not rebuild it
    std::vector<TextureName> textureNames;
    LightmapPages pages;  // lump 16

    // Writes lumps 6, 8, 2, 0, 16 in that order. Lump 8 is empty unless
    // -litmapsonly is set or more than one old-lightmap block was reserved;
    // lump 16 is empty with -nod3dlmaps, without pages, and with a single page
    // unless -litmapsonly is set.
    void Write(LvcFile& file) override;
    // Reads the lumps back. Pages are read only when the file's sun record says
    // it has them and lump 16 is a whole number of pages.
    void Read(LvcFile& file) override;
    void PrintStats() override;
    // Empties the name table, the old lightmaps, the texture lump and the
    // pages (with their free space); the texinfos and the colour tables stay.
    void Clear() override;

    // The index of the name (its first 16 characters, case kept) in the name
    // table, added when missing; the 4097th name is the critical error
    // "E019: Texture size overrun".
    virtual int FindOrAddTextureName(const char* name);
    // The index of an equal texinfo (SameTexinfo), added when missing. The
    // first one registered also leaves a default copy at index 0 (flags 0,
    // further values 0 and 50), so it gets index 1.
    virtual int FindOrAddTexinfo(const Texinfo& texinfo);

    LightmapBlock AllocLightmapBlock(int width, int height) { return pages.AllocBlock(width, height); }
    // Page n (taken as 8 bits), or null.
    uint8_t* LightmapPage(int n) { return pages.Page(n); }
    void IncLightmapCount() { ++lightmapCount; }

    // The name at index, without the zero fill; empty for an unknown index.
    std::string TextureNameAt(int index) const;
    // The texture count stored at the start of the texture lump (0 without one).
    int32_t TextureLumpCount() const;

    // Back to the state of program start.
    void Reset();
};
