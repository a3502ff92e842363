#pragma once
// Layout constants of the compiled level file: the header, the lump numbers
// and the fixed capacities of the level's in-memory stores.
#include <cstddef>
#include <cstdint>

// The header: a 4-character magic, then offset and length of every lump.
inline constexpr int kLvcLumpCount = 17;
inline constexpr size_t kLvcHeaderSize = 4 + 8 * kLvcLumpCount;  // 140
inline constexpr char kLvcMagic6[4] = {'L', 'V', 'C', '6'};      // 24-bit lightmap pages
inline constexpr char kLvcMagic5[4] = {'L', 'V', 'C', '5'};      // old lightmaps only (-nod3dlmaps)

// Lump numbers. The file holds them in the order the components write them,
// which is not this order.
enum LvcLump : int {
    kLumpColorTables = 0,
    kLumpPlanes = 1,
    kLumpTextures = 2,
    kLumpVertices = 3,
    kLumpVisibility = 4,
    kLumpNodes = 5,
    kLumpTexinfo = 6,
    kLumpSurfaces = 7,
    kLumpOldLightmaps = 8,
    kLumpClipNodes = 9,
    kLumpRegions = 10,
    kLumpMarkSurfaces = 11,
    kLumpEdges = 12,
    kLumpSurfaceEdges = 13,
    kLumpLevelRecord = 14,
    kLumpObjects = 15,
    kLumpLightmapPages = 16,
};

// Fixed stores of the level in memory; a lump read from a file must fit them.
inline constexpr size_t kOldLightmapSpace = 8u * 1024 * 1024;  // lump 8
inline constexpr size_t kVisibilitySpace = 8u * 1024 * 1024;   // lump 4
inline constexpr size_t kObjectLumpSpace = 1024u * 1024;       // lump 15

// Lightmap pages (lump 16): 256 x 256 texels of 3 bytes (blue, green, red).
inline constexpr int kLightmapPageSide = 256;
inline constexpr size_t kLightmapPageBytes = size_t{kLightmapPageSide} * kLightmapPageSide * 3;  // 196608
inline constexpr int kMaxLightmapPages = 64;

// Texture-name table.
inline constexpr int kMaxTextureNames = 4096;
inline constexpr size_t kTextureNameLength = 16;
// The texinfo list stops below this many entries.
inline constexpr int32_t kMaxTexinfos = 67108863;

// The message of every file whose structure does not add up.
inline constexpr const char* kInvalidLvcFormat = " \nInvalid LVC file format";
