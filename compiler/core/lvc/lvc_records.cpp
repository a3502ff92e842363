/*
 * Converts each lump record between its struct and its little-endian byte image at fixed byte
 * offsets, using the Store/Load helpers. Encode and Decode of each record use the same offsets, so
 * a level that is read and written again comes out unchanged. Reserved bytes are copied as they
 * are in both directions. The caller supplies a buffer of at least the record's kSize bytes; no
 * bounds are checked here. The int32 list helpers do the same for the plain lists of lumps 11 and
 * 13.
 */
#include "compiler/core/lvc/lvc_records.h"

#include <cstring>

#include "compiler/core/lvc/little_endian.h"

// Layout: the three float triples sit at 0, 12 and 24, the four head nodes at 36..51, the hull
// mins at 52..99 (12 bytes per hull) and the hull maxs at 100..147, then three counts at 148, 152
// and 156, ending at kSize 160. For example, hull 2's max z lands at 100 + 12 * 2 + 4 * 2 = 132.
void LevelRecord::Encode(uint8_t* out) const {
    for (int i = 0; i < 3; ++i) {
        StoreF32(out + 4 * i, mins[i]);
        StoreF32(out + 12 + 4 * i, maxs[i]);
        StoreF32(out + 24 + 4 * i, origin[i]);
    }
    for (int hull = 0; hull < 4; ++hull) {
        StoreI32(out + 36 + 4 * hull, headNode[hull]);
        for (int i = 0; i < 3; ++i) {
            StoreI32(out + 52 + 12 * hull + 4 * i, hullMins[hull][i]);
            StoreI32(out + 100 + 12 * hull + 4 * i, hullMaxs[hull][i]);
        }
    }
    StoreI32(out + 148, numRegions);
    StoreI32(out + 152, firstSurface);
    StoreI32(out + 156, numSurfaces);
}

// Reads exactly the offsets Encode writes; if an offset changes in one direction only, a reread
// level no longer matches.
LevelRecord LevelRecord::Decode(const uint8_t* in) {
    LevelRecord record;
    for (int i = 0; i < 3; ++i) {
        record.mins[i] = LoadF32(in + 4 * i);
        record.maxs[i] = LoadF32(in + 12 + 4 * i);
        record.origin[i] = LoadF32(in + 24 + 4 * i);
    }
    for (int hull = 0; hull < 4; ++hull) {
        record.headNode[hull] = LoadI32(in + 36 + 4 * hull);
        for (int i = 0; i < 3; ++i) {
            record.hullMins[hull][i] = LoadI32(in + 52 + 12 * hull + 4 * i);
            record.hullMaxs[hull][i] = LoadI32(in + 100 + 12 * hull + 4 * i);
        }
    }
    record.numRegions = LoadI32(in + 148);
    record.firstSurface = LoadI32(in + 152);
    record.numSurfaces = LoadI32(in + 156);
    return record;
}

// The two axis vectors take 32 bytes (16 per axis), so vecs[1][3] goes to 16 + 12 = 28. Texture
// and flags follow at 32 and 36, then two reserved bytes, the one-byte values at 42 and 43, and 20
// reserved bytes that end at 64.
void Texinfo::Encode(uint8_t* out) const {
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 4; ++i) StoreF32(out + 16 * axis + 4 * i, vecs[axis][i]);
    StoreI32(out + 32, texture);
    StoreI32(out + 36, flags);
    std::memcpy(out + 40, reserved40, sizeof reserved40);
    StoreU8(out + 42, value1);
    StoreU8(out + 43, value2);
    std::memcpy(out + 44, reserved44, sizeof reserved44);
}

Texinfo Texinfo::Decode(const uint8_t* in) {
    Texinfo texinfo;
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 4; ++i) texinfo.vecs[axis][i] = LoadF32(in + 16 * axis + 4 * i);
    texinfo.texture = LoadI32(in + 32);
    texinfo.flags = LoadI32(in + 36);
    std::memcpy(texinfo.reserved40, in + 40, sizeof texinfo.reserved40);
    texinfo.value1 = in[42];
    texinfo.value2 = in[43];
    std::memcpy(texinfo.reserved44, in + 44, sizeof texinfo.reserved44);
    return texinfo;
}

bool SameTexinfo(const Texinfo& a, const Texinfo& b) {
    if (a.texture != b.texture || a.flags != b.flags || a.value1 != b.value1 || a.value2 != b.value2)
        return false;
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 4; ++i)
            if (a.vecs[axis][i] != b.vecs[axis][i]) return false;
    return true;
}

void VertexRecord::Encode(uint8_t* out) const {
    for (int i = 0; i < 3; ++i) StoreF32(out + 4 * i, point[i]);
}

VertexRecord VertexRecord::Decode(const uint8_t* in) {
    VertexRecord vertex;
    for (int i = 0; i < 3; ++i) vertex.point[i] = LoadF32(in + 4 * i);
    return vertex;
}

void EdgeRecord::Encode(uint8_t* out) const {
    StoreI32(out, v[0]);
    StoreI32(out + 4, v[1]);
}

EdgeRecord EdgeRecord::Decode(const uint8_t* in) {
    EdgeRecord edge;
    edge.v[0] = LoadI32(in);
    edge.v[1] = LoadI32(in + 4);
    return edge;
}

// The two reserved bytes come first, then side as int16 at 2, firstEdge at 4, numEdges and texinfo
// as int16 at 8 and 10, the four one-byte lightmap fields at 12..15, lightmapOffset at 16 and
// planeNum at 20.
void SurfaceRecord::Encode(uint8_t* out) const {
    std::memcpy(out, reserved, sizeof reserved);
    StoreI16(out + 2, side);
    StoreI32(out + 4, firstEdge);
    StoreI16(out + 8, numEdges);
    StoreI16(out + 10, texinfo);
    StoreU8(out + 12, lightmapScale);
    StoreU8(out + 13, lightmapPage);
    StoreU8(out + 14, lightmapS);
    StoreU8(out + 15, lightmapT);
    StoreI32(out + 16, lightmapOffset);
    StoreI32(out + 20, planeNum);
}

SurfaceRecord SurfaceRecord::Decode(const uint8_t* in) {
    SurfaceRecord surface;
    std::memcpy(surface.reserved, in, sizeof surface.reserved);
    surface.side = LoadI16(in + 2);
    surface.firstEdge = LoadI32(in + 4);
    surface.numEdges = LoadI16(in + 8);
    surface.texinfo = LoadI16(in + 10);
    surface.lightmapScale = in[12];
    surface.lightmapPage = in[13];
    surface.lightmapS = in[14];
    surface.lightmapT = in[15];
    surface.lightmapOffset = LoadI32(in + 16);
    surface.planeNum = LoadI32(in + 20);
    return surface;
}

// The int16 box covers 8..19 (mins 8..13, maxs 14..19), and the 8 reserved bytes 20..27 are kept.
// The mark-surface range sits at 28 and 32.
void RegionRecord::Encode(uint8_t* out) const {
    StoreI32(out, contents);
    StoreI32(out + 4, visOffset);
    for (int i = 0; i < 3; ++i) {
        StoreI16(out + 8 + 2 * i, mins[i]);
        StoreI16(out + 14 + 2 * i, maxs[i]);
    }
    std::memcpy(out + 20, reserved, sizeof reserved);
    StoreI32(out + 28, firstMarkSurface);
    StoreI32(out + 32, numMarkSurfaces);
}

RegionRecord RegionRecord::Decode(const uint8_t* in) {
    RegionRecord region;
    region.contents = LoadI32(in);
    region.visOffset = LoadI32(in + 4);
    for (int i = 0; i < 3; ++i) {
        region.mins[i] = LoadI16(in + 8 + 2 * i);
        region.maxs[i] = LoadI16(in + 14 + 2 * i);
    }
    std::memcpy(region.reserved, in + 20, sizeof region.reserved);
    region.firstMarkSurface = LoadI32(in + 28);
    region.numMarkSurfaces = LoadI32(in + 32);
    return region;
}

// Same box placement as a region, with whole reserved words at 4 and 20 kept as read. The children
// sit at 24 and 28, and the surface range at 32 and 36.
void NodeRecord::Encode(uint8_t* out) const {
    StoreI32(out, planeNum);
    StoreI32(out + 4, reserved4);
    for (int i = 0; i < 3; ++i) {
        StoreI16(out + 8 + 2 * i, mins[i]);
        StoreI16(out + 14 + 2 * i, maxs[i]);
    }
    StoreI32(out + 20, reserved20);
    StoreI32(out + 24, children[0]);
    StoreI32(out + 28, children[1]);
    StoreI32(out + 32, firstSurface);
    StoreI32(out + 36, numSurfaces);
}

NodeRecord NodeRecord::Decode(const uint8_t* in) {
    NodeRecord node;
    node.planeNum = LoadI32(in);
    node.reserved4 = LoadI32(in + 4);
    for (int i = 0; i < 3; ++i) {
        node.mins[i] = LoadI16(in + 8 + 2 * i);
        node.maxs[i] = LoadI16(in + 14 + 2 * i);
    }
    node.reserved20 = LoadI32(in + 20);
    node.children[0] = LoadI32(in + 24);
    node.children[1] = LoadI32(in + 28);
    node.firstSurface = LoadI32(in + 32);
    node.numSurfaces = LoadI32(in + 36);
    return node;
}

void ClipNodeRecord::Encode(uint8_t* out) const {
    StoreI32(out, planeNum);
    StoreI32(out + 4, reserved4);
    StoreI32(out + 8, children[0]);
    StoreI32(out + 12, children[1]);
}

ClipNodeRecord ClipNodeRecord::Decode(const uint8_t* in) {
    ClipNodeRecord clip;
    clip.planeNum = LoadI32(in);
    clip.reserved4 = LoadI32(in + 4);
    clip.children[0] = LoadI32(in + 8);
    clip.children[1] = LoadI32(in + 12);
    return clip;
}

// Four bytes per value in list order; an empty list gives an empty byte vector.
std::vector<uint8_t> EncodeInt32List(const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i) StoreI32(bytes.data() + 4 * i, values[i]);
    return bytes;
}

// Clears the output first, so earlier contents are replaced. The bytes must hold count * 4 bytes.
void DecodeInt32List(const uint8_t* bytes, size_t count, std::vector<int32_t>* values) {
    values->clear();
    values->reserve(count);
    for (size_t i = 0; i < count; ++i) values->push_back(LoadI32(bytes + 4 * i));
}
