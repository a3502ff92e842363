/*
 * Tests that each LVC record type encodes to fixed byte offsets. Each test sets distinctive field
 * values, encodes the record, and checks the bytes with the little-endian loaders. It then decodes
 * them back to an equal record. The header and the list helpers are checked the same way.
 */
#include "compiler/core/lvc/lvc_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/common/plane.h"

namespace {

// Encodes the record, checks the fields expected at their offsets, and checks
// that decoding gives the record back.
template <typename Record>
std::vector<uint8_t> RoundTrip(const Record& record) {
    // The buffer is prefilled with 0xcc, so any byte Encode does not write keeps that value rather
    // than zero.
    std::vector<uint8_t> bytes(Record::kSize, 0xcc);
    record.Encode(bytes.data());
    EXPECT_EQ(Record::Decode(bytes.data()), record);
    return bytes;
}

TEST(LvcRecords, LevelRecordLayout) {
    LevelRecord record;
    record.mins[0] = 1.5f;
    record.maxs[2] = -2.0f;
    record.origin[1] = 3.0f;
    record.headNode[2] = 77;
    record.hullMins[1][0] = -16;
    record.hullMaxs[3][2] = 123;
    record.numRegions = 5;
    record.firstSurface = -1;
    record.numSurfaces = 9;
    std::vector<uint8_t> b = RoundTrip(record);
    // The layout is: mins at 0, maxs at 12, origin at 24, four headNode words at 36, then hullMins
    // and hullMaxs as four triples from 52 and 100. hullMaxs[3][2] is at 100 + 36 + 8 = 144,
    // followed by numRegions, firstSurface and numSurfaces at 148, 152 and 156.
    EXPECT_EQ(LoadF32(&b[0]), 1.5f);
    EXPECT_EQ(LoadF32(&b[20]), -2.0f);
    EXPECT_EQ(LoadF32(&b[28]), 3.0f);
    EXPECT_EQ(LoadI32(&b[44]), 77);
    EXPECT_EQ(LoadI32(&b[64]), -16);
    EXPECT_EQ(LoadI32(&b[144]), 123);
    EXPECT_EQ(LoadI32(&b[148]), 5);
    EXPECT_EQ(LoadI32(&b[152]), -1);
    EXPECT_EQ(LoadI32(&b[156]), 9);
}

TEST(LvcRecords, TexinfoLayout) {
    Texinfo texinfo;
    texinfo.vecs[0][3] = 4.0f;
    texinfo.vecs[1][0] = -1.0f;
    texinfo.texture = 12;
    texinfo.flags = kTexinfoSmooth | kTexinfoDetail;
    texinfo.reserved40[1] = 0x11;
    texinfo.value1 = 3;
    texinfo.value2 = 50;
    texinfo.reserved44[19] = 0x22;
    std::vector<uint8_t> b = RoundTrip(texinfo);
    // vecs is two rows of four floats, so [0][3] is at 12 and [1][0] at 16. After texture and
    // flags, reserved40 starts at 40, value1 and value2 are single bytes at 42 and 43, and
    // reserved44[19] is at 63.
    EXPECT_EQ(LoadF32(&b[12]), 4.0f);
    EXPECT_EQ(LoadF32(&b[16]), -1.0f);
    EXPECT_EQ(LoadI32(&b[32]), 12);
    EXPECT_EQ(LoadI32(&b[36]), 0x4010);
    EXPECT_EQ(b[41], 0x11);
    EXPECT_EQ(b[42], 3);
    EXPECT_EQ(b[43], 50);
    EXPECT_EQ(b[63], 0x22);
}

TEST(LvcRecords, SmallRecordLayouts) {
    Plane plane{{0.0f, 1.0f, 0.0f}, 64.0f, 1};
    std::vector<uint8_t> p = RoundTrip(plane);
    // The normal is at 0, with normal[1] at 4; the distance is at 12 and the type at 16.
    EXPECT_EQ(LoadF32(&p[4]), 1.0f);
    EXPECT_EQ(LoadF32(&p[12]), 64.0f);
    EXPECT_EQ(LoadI32(&p[16]), 1);

    std::vector<uint8_t> v = RoundTrip(VertexRecord{{1.0f, 2.0f, -3.0f}});
    EXPECT_EQ(LoadF32(&v[8]), -3.0f);

    std::vector<uint8_t> e = RoundTrip(EdgeRecord{{7, 9}});
    EXPECT_EQ(LoadI32(&e[0]), 7);
    EXPECT_EQ(LoadI32(&e[4]), 9);

    ClipNodeRecord clip{3, 0, {5, -128}};
    std::vector<uint8_t> c = RoundTrip(clip);
    // Only bytes 0, 8 and 12 are checked here; the round trip covers the second field.
    EXPECT_EQ(LoadI32(&c[0]), 3);
    EXPECT_EQ(LoadI32(&c[8]), 5);
    EXPECT_EQ(LoadI32(&c[12]), -128);
}

TEST(LvcRecords, SurfaceLayout) {
    SurfaceRecord surface;
    surface.reserved[1] = 0x33;
    surface.side = 1;
    surface.firstEdge = 100000;
    surface.numEdges = 28;
    surface.texinfo = 300;
    surface.lightmapScale = kNoLightmapScale;
    surface.lightmapPage = 63;
    surface.lightmapS = 200;
    surface.lightmapT = 201;
    surface.lightmapOffset = -1;
    surface.planeNum = 42;
    std::vector<uint8_t> b = RoundTrip(surface);
    // 16-bit fields sit at 2, 8 and 10, and byte fields at 12 to 15. kNoLightmapScale is stored as
    // the byte 255.
    EXPECT_EQ(b[1], 0x33);
    EXPECT_EQ(LoadI16(&b[2]), 1);
    EXPECT_EQ(LoadI32(&b[4]), 100000);
    EXPECT_EQ(LoadI16(&b[8]), 28);
    EXPECT_EQ(LoadI16(&b[10]), 300);
    EXPECT_EQ(b[12], 255);
    EXPECT_EQ(b[13], 63);
    EXPECT_EQ(b[14], 200);
    EXPECT_EQ(b[15], 201);
    EXPECT_EQ(LoadI32(&b[16]), -1);
    EXPECT_EQ(LoadI32(&b[20]), 42);
}

TEST(LvcRecords, RegionAndNodeLayouts) {
    RegionRecord region;
    region.contents = -256;
    region.visOffset = 17;
    region.mins[0] = -29010;
    region.maxs[2] = 29000;
    region.reserved[7] = 0x44;
    region.firstMarkSurface = 8;
    region.numMarkSurfaces = 2;
    std::vector<uint8_t> r = RoundTrip(region);
    EXPECT_EQ(LoadI32(&r[0]), -256);
    EXPECT_EQ(LoadI32(&r[4]), 17);
    // The bounds are 16-bit: mins at 8 to 13 and maxs at 14 to 19, so maxs[2] is at 18. reserved
    // runs from 20 to 27.
    EXPECT_EQ(LoadI16(&r[8]), -29010);
    EXPECT_EQ(LoadI16(&r[18]), 29000);
    EXPECT_EQ(r[27], 0x44);
    EXPECT_EQ(LoadI32(&r[28]), 8);
    EXPECT_EQ(LoadI32(&r[32]), 2);

    NodeRecord node;
    node.planeNum = 6;
    node.mins[1] = -3;
    node.maxs[0] = 4;
    node.children[0] = 1;
    node.children[1] = -1;
    node.firstSurface = 10;
    node.numSurfaces = 3;
    std::vector<uint8_t> n = RoundTrip(node);
    EXPECT_EQ(LoadI32(&n[0]), 6);
    // Node mins start at 8 and maxs at 14, as 16-bit values. The children are at 24 and 28.
    EXPECT_EQ(LoadI16(&n[10]), -3);
    EXPECT_EQ(LoadI16(&n[14]), 4);
    EXPECT_EQ(LoadI32(&n[24]), 1);
    EXPECT_EQ(LoadI32(&n[28]), -1);
    EXPECT_EQ(LoadI32(&n[32]), 10);
    EXPECT_EQ(LoadI32(&n[36]), 3);
}

TEST(LvcRecords, HeaderLayout) {
    LvcHeader header;
    std::memcpy(header.magic, "LVC6", 4);
    header.offset[0] = 140;
    header.length[0] = 6;
    header.offset[16] = 0xfffffff0u;
    header.length[16] = 196608;
    uint8_t bytes[kLvcHeaderSize];
    header.Encode(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "LVC6");
    EXPECT_EQ(LoadU32(bytes + 4), 140u);
    EXPECT_EQ(LoadU32(bytes + 8), 6u);
    // offset[16] is at 4 + 8 × 16 = 132 and its length at 136. The test also checks that the value
    // near 2^32 survives decoding unchanged.
    EXPECT_EQ(LoadU32(bytes + 132), 0xfffffff0u);
    EXPECT_EQ(LoadU32(bytes + 136), 196608u);
    LvcHeader back = LvcHeader::Decode(bytes);
    EXPECT_EQ(back.offset[16], 0xfffffff0u);
    EXPECT_EQ(back.length[0], 6u);
}

TEST(LvcRecords, ListsEncodeRecordAfterRecord) {
    std::vector<EdgeRecord> edges = {{{0, 0}}, {{1, 2}}, {{2, 3}}};
    std::vector<uint8_t> bytes = EncodeRecords(edges);
    // Three 8-byte edges give 24 bytes; the last edge's second word is at 20.
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(LoadI32(&bytes[20]), 3);
    std::vector<EdgeRecord> back = {{{9, 9}}};
    // The stale {9, 9} entry must be gone afterwards, so decoding replaces the list's contents.
    DecodeRecords(bytes.data(), 3, &back);
    EXPECT_EQ(back, edges);

    std::vector<int32_t> values = {1, -2, 3};
    std::vector<uint8_t> words = EncodeInt32List(values);
    EXPECT_EQ(LoadI32(&words[4]), -2);
    std::vector<int32_t> decoded;
    DecodeInt32List(words.data(), 3, &decoded);
    EXPECT_EQ(decoded, values);
}

}  // namespace
