#pragma once
// Levels made in memory for the compiled-level tests: a synthetic level that
// fills every lump, and object lumps with chosen records.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_format.h"

namespace lvc_test {

// One object record: its type word, zero bytes up to size, and the word at
// byte 24 (the flags of a sun record) when the record is long enough.
inline std::vector<uint8_t> ObjectRecord(int32_t type, size_t size, int32_t word24 = 0) {
    std::vector<uint8_t> record(size, 0);
    StoreI32(record.data(), type);
    if (size >= 28) StoreI32(record.data() + 24, word24);
    return record;
}

// An object lump: record count, `slots` offset slots (at least the record
// count), then the records.
inline std::vector<uint8_t> ObjectLump(const std::vector<std::vector<uint8_t>>& records, size_t slots) {
    std::vector<uint8_t> lump(4 + 4 * slots, 0);
    StoreI32(lump.data(), static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        StoreI32(lump.data() + 4 + 4 * i, static_cast<int32_t>(lump.size()));
        lump.insert(lump.end(), records[i].begin(), records[i].end());
    }
    return lump;
}

inline void SetObjectLump(LevelImage& level, const std::vector<uint8_t>& lump) {
    if (!lump.empty()) std::memcpy(level.objects.lump.data(), lump.data(), lump.size());
    level.objects.lumpLength = static_cast<int32_t>(lump.size());
}

// A level with every lump filled, lengths that need fill bytes, reserved bytes
// that are not zero, two lightmap pages and a sun record (after a light) that
// says so.
inline std::unique_ptr<LevelImage> SyntheticLevel() {
    auto level = std::make_unique<LevelImage>();
    GeometryComponent& geometry = level->geometry;
    LevelRecord& record = geometry.level;
    for (int i = 0; i < 3; ++i) {
        record.mins[i] = -100.5f - static_cast<float>(i);
        record.maxs[i] = 200.25f + static_cast<float>(i);
        record.origin[i] = 0.0f;
    }
    record.headNode[0] = 0;
    record.headNode[1] = 1;
    record.headNode[2] = 3;
    record.hullMins[1][0] = -16;
    record.hullMins[1][2] = -24;
    record.hullMaxs[1][0] = 16;
    record.hullMaxs[2][2] = 32;
    record.numRegions = 2;
    record.firstSurface = 0;
    record.numSurfaces = 2;
    geometry.vertices = {{{0, 0, 0}}, {{64, 0, 0}}, {{64, 64, 0}}};
    geometry.edges = {{{0, 0}}, {{0, 1}}, {{1, 2}}};
    geometry.surfaceEdges = {1, 2, -1};
    geometry.planes = {Plane{{0, 0, 1}, 0, 2}, Plane{{1, 0, 0}, 64, 0}};
    SurfaceRecord surface;
    surface.side = 1;
    surface.firstEdge = 0;
    surface.numEdges = 3;
    surface.texinfo = 1;
    surface.lightmapScale = 4;
    surface.lightmapPage = 1;
    surface.lightmapS = 17;
    surface.lightmapT = 33;
    surface.lightmapOffset = 4;
    surface.planeNum = 0;
    SurfaceRecord other = surface;
    other.reserved[0] = 0x5a;  // reserved bytes travel unchanged
    other.side = 0;
    other.planeNum = 1;
    other.lightmapOffset = -1;
    geometry.surfaces = {surface, other};

    TextureComponent& textures = level->textures;
    Texinfo texinfo;
    texinfo.vecs[0][0] = 1.0f;
    texinfo.vecs[1][1] = -1.0f;
    texinfo.vecs[0][3] = 8.5f;
    texinfo.texture = 1;
    texinfo.flags = kTexinfoDetail;
    texinfo.value2 = 50;
    Texinfo smooth = texinfo;
    smooth.flags = kTexinfoSmooth | kTexinfoNoLightmap;
    smooth.value1 = 3;
    smooth.reserved44[5] = 0xa5;
    textures.texinfos = {texinfo, smooth};
    const uint8_t oldLightmaps[6] = {1, 2, 3, 4, 5, 6};  // 6 bytes: stored with 2 fill bytes
    std::memcpy(textures.oldLightmaps.data(), oldLightmaps, sizeof oldLightmaps);
    textures.oldLightmapLength = 6;
    textures.lightmapCount = 2;
    textures.textureLump = {2, 0, 0, 0, 12, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 'W', 'A', 'L', 'L', '1'};
    textures.colorTables = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 42};
    textures.FindOrAddTextureName("WALL1");
    textures.FindOrAddTextureName("FLOOR");
    for (int i = 0; i < 2; ++i) {
        LightmapBlock block = textures.AllocLightmapBlock(256, 256);
        uint8_t* page = textures.LightmapPage(block.page);
        for (size_t b = 0; b < kLightmapPageBytes; ++b) page[b] = static_cast<uint8_t>(b * 7 + i);
    }

    BspComponent& bsp = level->bsp;
    RegionRecord solid;
    solid.contents = -128;
    RegionRecord open;
    open.contents = -256 | 0x10;
    open.visOffset = 0;
    open.mins[0] = -100;
    open.maxs[2] = 29010;
    open.reserved[3] = 7;
    open.firstMarkSurface = 0;
    open.numMarkSurfaces = 3;
    bsp.regions = {solid, open};
    NodeRecord node;
    node.planeNum = 1;
    node.mins[1] = -5;
    node.maxs[1] = 5;
    node.children[0] = -2;
    node.children[1] = -1;
    node.firstSurface = 0;
    node.numSurfaces = 2;
    bsp.nodes = {node};
    bsp.clipNodes = {ClipNodeRecord{0, 0, {1, -128}}, ClipNodeRecord{1, 0, {-256, -128}}};
    bsp.markSurfaces = {0, 1, 1};
    const uint8_t rows[5] = {0x03, 0x00, 0x03, 0x05, 0x01};  // 5 bytes: 3 fill bytes
    std::memcpy(bsp.visibility.data(), rows, sizeof rows);
    bsp.visibilityLength = 5;

    SetObjectLump(*level, ObjectLump({ObjectRecord(2, 36), ObjectRecord(5, 64, kSunHasLightmapPages)}, 3));
    return level;
}

}  // namespace lvc_test
