// Models and terrains read as wireframes: unique vertices and edges of the
// first frame, the skin and frame forms, the checks of the header, and
// short or damaged files that fail without touching the result.

#include "level/imports/model_wireframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "level/math/matrix.h"
#include "level/objects/mesh_object.h"
#include "library/memfile.h"
#include "tests/level/model_file_builder.h"

namespace {

using model_test::Bytes;
using model_test::HeaderFields;
using model_test::ModelBytes;
using model_test::Packed;

using Reader = int (*)(file_t*, ModelWireframe&);

// Runs the reader over the bytes held in a memory file.
int Read(Reader reader, const Bytes& bytes, ModelWireframe& out) {
    // An empty vector hands the memory file a null pointer with length 0, which the cut-off test
    // uses at length 0.
    Bytes copy = bytes;
    smemfile_t file("model", copy.empty() ? nullptr : copy.data(), long(copy.size()), true);
    return reader(&file, out);
}

// Each edge is stored low index first, so 0-1 and 1-0 count once; a set as large as the edge list
// shows no edge appears twice in either direction.
std::set<std::pair<int, int>> EdgeSet(const ModelWireframe& w) {
    std::set<std::pair<int, int>> edges;
    for (const ModelEdge& e : w.edges)
        edges.insert({std::min(e.first, e.second), std::max(e.first, e.second)});
    return edges;
}

// A model of one frame of the given triangles over the given corners.
Bytes TriangleModel(const std::vector<Packed>& corners, const std::vector<std::vector<int>>& triangles) {
    // One frame with 16-bit triangle indices; the header's vertex and triangle counts come from
    // the argument sizes.
    HeaderFields h;
    h.vertices = int32_t(corners.size());
    h.triangles = int32_t(triangles.size());
    ModelBytes b;
    b.Append(model_test::Header(h));
    b.Append(model_test::Triangles16(triangles));
    b.Append(model_test::SimpleFrame(corners));
    return b.bytes;
}

// Checks the wireframe of the box model, whichever form or reader produced it.
void ExpectBoxWireframe(const ModelWireframe& w) {
    ASSERT_EQ(w.vertices.size(), 8u);
    EXPECT_EQ(w.edges.size(), 18u);  // twelve sides and six diagonals
    EXPECT_EQ(EdgeSet(w).size(), 18u);
    // Bounds start at the first vertex and ExtendBounds widens them vertex by vertex: x and y must
    // span -10 to 10 and z 0 to 20.
    CVec3 lo = w.vertices[0], hi = w.vertices[0];
    for (const CVec3& v : w.vertices) v.ExtendBounds(lo, hi);
    EXPECT_EQ(lo, CVec3(-10.0f, -10.0f, 0.0f));
    EXPECT_EQ(hi, CVec3(10.0f, 10.0f, 20.0f));
    // Every edge joins two distinct vertices among the eight.
    for (const ModelEdge& e : w.edges) {
        EXPECT_GE(e.first, 0);
        EXPECT_LT(e.first, 8);
        EXPECT_GE(e.second, 0);
        EXPECT_LT(e.second, 8);
        EXPECT_NE(e.first, e.second);
    }
}

// Versions 3 to 6 differ in the fourth byte of the magic; the old form has its own reader,
// ReadMdlMeshOld.
TEST(ModelWireframeTest, BoxModelOfEveryVersionGivesEightVerticesAndEighteenEdges) {
    for (char digit : {'3', '4', '5', '6'}) {
        SCOPED_TRACE(digit);
        ModelWireframe w;
        ASSERT_EQ(Read(ReadMdlMesh, model_test::BoxModel(digit), w), 1);
        ExpectBoxWireframe(w);
    }
    ModelWireframe old;
    ASSERT_EQ(Read(ReadMdlMeshOld, model_test::OldBoxModel(), old), 1);
    ExpectBoxWireframe(old);
}

TEST(ModelWireframeTest, VerticesAndEdgesComeInTheOrderTheTrianglesMeetThem) {
    // Corner 2 and corner 3 lie at one position: they become one vertex.
    const Bytes bytes =
        TriangleModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 4, 3}});
    ModelWireframe w;
    ASSERT_EQ(Read(ReadMdlMesh, bytes, w), 1);
    // Five corners become four vertices, numbered in the order the triangles first use them:
    // corners 0, 1 and 2 give 0, 1 and 2, corner 4 gives 3, and corner 3 reuses 2.
    ASSERT_EQ(w.vertices.size(), 4u);
    EXPECT_EQ(w.vertices[0], CVec3(0, 0, 0));
    EXPECT_EQ(w.vertices[1], CVec3(1, 0, 0));
    EXPECT_EQ(w.vertices[2], CVec3(0, 1, 0));
    EXPECT_EQ(w.vertices[3], CVec3(1, 1, 0));
    // The first triangle gives 0-1, 1-2 and 2-0; the second, as vertices 1, 3, 2, gives 1-3 and
    // 3-2, while its 2-1 is the 1-2 already held and is dropped.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}};
    ASSERT_EQ(w.edges.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.edges[i].first, expected[i].first) << i;
        EXPECT_EQ(w.edges[i].second, expected[i].second) << i;
    }
}

// The shared side 1-2 is stored once, so two triangles give 3 + 3 - 1 = 5 edges.
TEST(ModelWireframeTest, TwoTrianglesSharingAnEdgeGiveFiveEdges) {
    ModelWireframe w;
    ASSERT_EQ(Read(ReadMdlMesh,
                   TriangleModel({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {9, 9, 0}}, {{0, 1, 2}, {2, 1, 3}}), w),
              1);
    EXPECT_EQ(w.vertices.size(), 4u);
    EXPECT_EQ(w.edges.size(), 5u);
}

TEST(ModelWireframeTest, TrianglesWithIndicesOutsideTheVerticesArePassedOver) {
    // -1 (0xFFFF as a signed 16-bit index) and 4 (one past the last).
    ModelWireframe w;
    ASSERT_EQ(
        Read(ReadMdlMesh,
             TriangleModel({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {9, 9, 0}}, {{0, -1, 2}, {0, 1, 2}, {1, 4, 3}}),
             w),
        1);
    // Only triangle (0, 1, 2) is used, so corner 3, named only by the skipped triangle, never
    // becomes a vertex: 3 vertices and 3 edges.
    EXPECT_EQ(w.vertices.size(), 3u);
    EXPECT_EQ(w.edges.size(), 3u);
    // 0x8000 is -32768 as an index.
    ModelWireframe none;
    // The two preset vertices must be gone: a read that succeeds replaces the result, and with its
    // one triangle skipped the model still returns 1 with nothing in it.
    none.vertices.resize(2);
    EXPECT_EQ(Read(ReadMdlMesh, TriangleModel({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {{0, 0x8000, 2}}), none), 1);
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_TRUE(none.edges.empty());
}

// The triangles and frame must be found right after the last skin record, which needs each
// record's size taken exactly: 6 bytes for the 8-bit picture, 12 for the 16-bit one, a count, two
// times and two pictures for the group, and nothing for type 7.
TEST(ModelWireframeTest, SkinsOfEveryKindArePassedOver) {
    HeaderFields h;
    h.skins = 4;
    h.skinWidth = 3;
    h.skinHeight = 2;
    h.vertices = 3;
    h.triangles = 1;
    ModelBytes b;
    b.Append(model_test::Header(h));
    b.I32(0).Zeros(6);                                 // 8-bit picture
    b.I32(3).Zeros(12);                                // 16-bit picture
    b.I32(1).I32(2).F32(0.1f).F32(0.2f).Zeros(2 * 6);  // group of two pictures
    b.I32(7);                                          // unknown: no picture
    b.Append(model_test::Triangles16({{0, 1, 2}}));
    b.Append(model_test::SimpleFrame({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    ModelWireframe w;
    ASSERT_EQ(Read(ReadMdlMesh, b.bytes, w), 1);
    EXPECT_EQ(w.edges.size(), 3u);
}

// Each record is a type, a width and a height followed by its pixels: 3 x 5 = 15 bytes for type 0,
// 2 bytes a pixel for type 2, and for type 11 the levels 16x8, 8x4, 4x2 and 2x1 at 2 bytes a
// pixel.
TEST(ModelWireframeTest, MipSkinsArePassedOverWithTheirLevelsAndTheFirstSizeIsReported) {
    ModelBytes b;
    b.I32(0).I32(3).I32(5).Zeros(15);                                      // 8-bit
    b.I32(2).I32(2).I32(2).Zeros(8);                                       // 16-bit
    b.I32(11).I32(16).I32(8).Zeros(2 * (16 * 8 + 8 * 4 + 4 * 2 + 2 * 1));  // with levels
    b.U8(0x5A);
    smemfile_t file("skins", b.bytes.data(), long(b.bytes.size()), true);
    int32_t width = 0, height = 0;
    ASSERT_EQ(SkipModelSkinsMip(file, 3, width, height), 1);
    // The reported size is the first record's, 3 by 5, not a later one's.
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 5);
    // The marker byte right after the skins shows that exactly the three records were consumed.
    EXPECT_EQ(file.Getc(), 0x5A);
}

TEST(ModelWireframeTest, BadMipSkinRecordsAreRefused) {
    struct Case {
        int32_t type, width, height;
    };
    // Types 1, 4, 9, 12 and -1 are refused, as are a zero or negative side and sizes whose byte
    // count overflows or passes the 64 bytes present.
    for (const Case& c : {Case{1, 2, 2}, Case{4, 2, 2}, Case{9, 2, 2}, Case{12, 2, 2}, Case{-1, 2, 2},
                          Case{0, 0, 2}, Case{0, 2, -2}, Case{0, 0x7FFFFFFF, 0x7FFFFFFF},
                          Case{11, 0x7FFFFFFF, 0x7FFFFFFF}, Case{10, 0x40000000, 0x7FFFFFFF}}) {
        ModelBytes b;
        b.I32(c.type).I32(c.width).I32(c.height).Zeros(64);
        smemfile_t file("skins", b.bytes.data(), long(b.bytes.size()), true);
        int32_t width = -7, height = -7;
        EXPECT_EQ(SkipModelSkinsMip(file, 1, width, height), 0)
            << c.type << " " << c.width << " " << c.height;
    }
    smemfile_t empty(0);
    int32_t width = 0, height = 0;
    // With no bytes, a zero count of mip skins is refused, while SkipModelSkins accepts a count of
    // 0 or below.
    EXPECT_EQ(SkipModelSkinsMip(empty, 0, width, height), 0);
    EXPECT_EQ(SkipModelSkins(empty, 0, 4, 4), 1);
    EXPECT_EQ(SkipModelSkins(empty, -3, 4, 4), 1);
}

// The same bytes with no skin record pass as version 4 and fail as version 5.
TEST(ModelWireframeTest, AVersionFiveModelNeedsASkinAndAVersionFourModelDoesNot) {
    HeaderFields h;
    h.vertices = 3;
    h.triangles = 1;
    for (char digit : {'4', '5'}) {
        h.magic[3] = digit;
        ModelBytes b;
        b.Append(model_test::Header(h));
        b.Append(model_test::Triangles16({{0, 1, 2}}));
        b.Append(model_test::SimpleFrame({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        ModelWireframe w;
        EXPECT_EQ(Read(ReadMdlMesh, b.bytes, w), digit == '4' ? 1 : 0) << digit;
    }
}

// Each vertex is its packed position times the scale plus the origin, taken from the third frame
// of the group: (8, 0, 8) * 0.5 + (0, 0, 100) = (4, 0, 104).
TEST(ModelWireframeTest, AFrameGroupGivesItsLastFrame) {
    HeaderFields h;
    h.vertices = 3;
    h.triangles = 1;
    h.scale[0] = h.scale[1] = h.scale[2] = 0.5f;
    h.origin[2] = 100.0f;
    ModelBytes b;
    b.Append(model_test::Header(h));
    b.Append(model_test::Triangles16({{0, 1, 2}}));
    b.Append(model_test::FrameGroup({{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
                                     {{0, 0, 4}, {4, 0, 4}, {0, 4, 4}},
                                     {{0, 0, 8}, {8, 0, 8}, {0, 8, 8}}}));
    ModelWireframe w;
    ASSERT_EQ(Read(ReadMdlMesh, b.bytes, w), 1);
    ASSERT_EQ(w.vertices.size(), 3u);
    EXPECT_EQ(w.vertices[0], CVec3(0, 0, 104));
    EXPECT_EQ(w.vertices[1], CVec3(4, 0, 104));
    EXPECT_EQ(w.vertices[2], CVec3(0, 4, 104));
}

// 16-bit frames hold positions up to 65535; 40000 and 65535 must come back as those values, not as
// negative numbers.
TEST(ModelWireframeTest, SixteenBitFramesAndUnknownFrameTypes) {
    HeaderFields h;
    h.vertices = 3;
    h.triangles = 1;
    const Bytes head = model_test::Header(h);
    ModelBytes wide;
    wide.Append(head).Append(model_test::Triangles16({{0, 1, 2}}));
    wide.Append(model_test::Frame16({{0, 0, 0}, {1000, 0, 0}, {0, 40000, 65535}}));
    ModelWireframe w;
    ASSERT_EQ(Read(ReadMdlMesh, wide.bytes, w), 1);
    EXPECT_EQ(w.vertices[1], CVec3(1000, 0, 0));
    EXPECT_EQ(w.vertices[2], CVec3(0, 40000, 65535));

    // A frame type of 3, -1 or 1000 refuses the model even with 64 bytes following.
    for (int32_t type : {3, -1, 1000}) {
        ModelBytes bad;
        bad.Append(head).Append(model_test::Triangles16({{0, 1, 2}})).I32(type).Zeros(64);
        ModelWireframe untouched;
        EXPECT_EQ(Read(ReadMdlMesh, bad.bytes, untouched), 0) << type;
    }
}

// Each case breaks one header count; the frame and 256 zero bytes after it keep a short file from
// being the cause of the refusal.
TEST(ModelWireframeTest, HeaderChecksRefuseTheModel) {
    struct Case {
        const char* what;
        int32_t vertices, triangles, frames, skinVertices;
    };
    for (const Case& c :
         {Case{"no vertices", 0, 1, 1, 0}, Case{"negative vertices", -3, 1, 1, 0},
          Case{"no frames", 3, 1, 0, 0}, Case{"no triangles", 3, 0, 1, 0},
          Case{"negative triangles", 3, -1, 1, 0}, Case{"negative skin vertices", 3, 1, 1, -1}}) {
        HeaderFields h;
        h.vertices = c.vertices;
        h.triangles = c.triangles;
        h.frames = c.frames;
        h.skinVertices = c.skinVertices;
        ModelBytes b;
        b.Append(model_test::Header(h)).Append(model_test::Triangles16({{0, 1, 2}}));
        b.Append(model_test::SimpleFrame({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})).Zeros(256);
        ModelWireframe w;
        EXPECT_EQ(Read(ReadMdlMesh, b.bytes, w), 0) << c.what;
    }
    ModelWireframe w;
    // A null file is refused by all three readers.
    EXPECT_EQ(ReadMdlMesh(nullptr, w), 0);
    EXPECT_EQ(ReadMdlMeshOld(nullptr, w), 0);
    EXPECT_EQ(ReadHmpMesh(nullptr, w), 0);
}

// Counts far beyond the file are refused before anything is allocated for
// them (under the sanitizers a multi-gigabyte allocation would fail the
// test).
TEST(ModelWireframeTest, HugeCountsAreRefusedByTheBytesThereAre) {
    struct Case {
        const char* what;
        int32_t skins, skinWidth, skinHeight, vertices, triangles, skinVertices;
    };
    // The largest int32_t value.
    const int32_t huge = 0x7FFFFFFF;
    for (const Case& c :
         {Case{"vertices", 0, 0, 0, huge, 1, 0}, Case{"triangles", 0, 0, 0, 3, huge, 0},
          Case{"skin vertices", 0, 0, 0, 3, 1, huge}, Case{"skins", huge, 4, 4, 3, 1, 0},
          Case{"skin size", 1, huge, huge, 3, 1, 0}, Case{"negative skin size", 1, -huge, -2, 3, 1, 0}}) {
        HeaderFields h;
        h.skins = c.skins;
        h.skinWidth = c.skinWidth;
        h.skinHeight = c.skinHeight;
        h.vertices = c.vertices;
        h.triangles = c.triangles;
        h.skinVertices = c.skinVertices;
        ModelBytes b;
        b.Append(model_test::Header(h)).I32(0).Zeros(16);
        b.Append(model_test::Triangles16({{0, 1, 2}}))
            .Append(model_test::SimpleFrame({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        ModelWireframe w;
        EXPECT_EQ(Read(ReadMdlMesh, b.bytes, w), 0) << c.what;
        // Both readers must refuse each case; a refused read leaves w as it was, so one w serves
        // every case.
        EXPECT_EQ(Read(ReadMdlMeshOld, b.bytes, w), 0) << c.what;
    }
    // A frame group claiming more frames than the file holds.
    HeaderFields h;
    h.vertices = 3;
    h.triangles = 1;
    ModelBytes group;
    group.Append(model_test::Header(h)).Append(model_test::Triangles16({{0, 1, 2}}));
    group.I32(1).I32(huge).Zeros(8 + 64);
    ModelWireframe w;
    EXPECT_EQ(Read(ReadMdlMesh, group.bytes, w), 0);
}

// Every prefix shorter than the whole file, down to zero bytes, must return 0 and leave the preset
// vertex and edge exactly as they were, so a failed read never leaves a partial result behind.
TEST(ModelWireframeTest, EveryCutOffModelFailsAndLeavesTheResultAlone) {
    const std::vector<std::pair<Reader, Bytes>> files = {{ReadMdlMesh, model_test::BoxModel('4')},
                                                         {ReadMdlMesh, model_test::BoxModel('6')},
                                                         {ReadMdlMeshOld, model_test::OldBoxModel()},
                                                         {ReadHmpMesh, model_test::Terrain('4', 3, 2)},
                                                         {ReadHmpMesh, model_test::Terrain('5', 3, 2)}};
    for (const auto& [reader, whole] : files) {
        ModelWireframe w;
        ASSERT_EQ(Read(reader, whole, w), 1);
        for (size_t length = 0; length < whole.size(); ++length) {
            ModelWireframe kept;
            kept.vertices.push_back(CVec3(1, 2, 3));
            kept.edges.push_back(ModelEdge{7, 9});
            EXPECT_EQ(Read(reader, Bytes(whole.begin(), whole.begin() + long(length)), kept), 0) << length;
            ASSERT_EQ(kept.vertices.size(), 1u);
            EXPECT_EQ(kept.vertices[0], CVec3(1, 2, 3));
            ASSERT_EQ(kept.edges.size(), 1u);
            EXPECT_EQ(kept.edges[0].second, 9);
        }
    }
}

TEST(ModelWireframeTest, DamagedModelsGiveOnlyEdgesBetweenTheirVertices) {
    const std::vector<std::pair<Reader, Bytes>> files = {{ReadMdlMesh, model_test::BoxModel('3')},
                                                         {ReadMdlMesh, model_test::BoxModel('5')},
                                                         {ReadMdlMeshOld, model_test::OldBoxModel()},
                                                         {ReadHmpMesh, model_test::Terrain('4', 4, 3)},
                                                         {ReadHmpMesh, model_test::Terrain('5', 4, 3)}};
    // A fixed seed gives the same 600 damaged copies of each file on every run.
    std::mt19937 random(20240611);
    for (const auto& [reader, whole] : files) {
        for (int round = 0; round < 600; ++round) {
            Bytes bytes = whole;
            const int changes = 1 + int(random() % 4);
            for (int i = 0; i < changes; ++i) {
                const size_t at = random() % bytes.size();
                // One change in three writes 0xFF, which makes a 16-bit index -1 and sets the sign
                // bit of a wider field.
                bytes[at] = (random() % 3 == 0) ? 0xFF : uint8_t(random());
            }
            ModelWireframe w;
            // Refused files are passed over; only a file that reads must keep each edge inside its
            // vertex list.
            if (!Read(reader, bytes, w)) continue;
            for (const ModelEdge& e : w.edges) {
                ASSERT_GE(e.first, 0);
                ASSERT_LT(size_t(e.first), w.vertices.size());
                ASSERT_GE(e.second, 0);
                ASSERT_LT(size_t(e.second), w.vertices.size());
            }
        }
    }
}

TEST(ModelWireframeTest, TerrainOfFourByThreeGivesSeventeenGridEdges) {
    ModelWireframe w;
    ASSERT_EQ(Read(ReadHmpMesh, model_test::Terrain('5', 4, 3), w), 1);
    // 4 x 3 samples give 12 vertices; each row holds 3 horizontal edges (9, edges 0 to 8) and each
    // column 2 vertical ones (8, edges 9 to 16).
    ASSERT_EQ(w.vertices.size(), 12u);
    ASSERT_EQ(w.edges.size(), 17u);
    // Horizontal edges row by row, then vertical ones.
    EXPECT_EQ(w.edges[0].first, 0);
    EXPECT_EQ(w.edges[0].second, 1);
    EXPECT_EQ(w.edges[8].first, 10);
    EXPECT_EQ(w.edges[8].second, 11);
    // Vertical edges step by the row width of 4, so the first joins 0 and 4 and the last joins 7
    // and 11.
    EXPECT_EQ(w.edges[9].first, 0);
    EXPECT_EQ(w.edges[9].second, 4);
    EXPECT_EQ(w.edges[16].first, 7);
    EXPECT_EQ(w.edges[16].second, 11);
    // The grid spans 0..65535 in x and y, the first row at the largest y;
    // heights are the samples' low 16 bits times the z scale of 0.5.
    EXPECT_EQ(w.vertices[0], CVec3(0, 65535, 0));
    // x steps by 65535 / 3 = 21845 per column, and y falls by 65535 / 2 per row.
    EXPECT_EQ(w.vertices[1], CVec3(21845, 65535, 5));
    EXPECT_EQ(w.vertices[3], CVec3(65535, 65535, 15));
    EXPECT_EQ(w.vertices[5], CVec3(21845, 32768, 25));  // trunc(32767.5 + 0.5)
    EXPECT_EQ(w.vertices[11], CVec3(65535, 0, 55));
}

TEST(ModelWireframeTest, TerrainsWithoutAGridFrameUseThePackedPositions) {
    // Version 4 with format 2 and version 5 with format 1 take positions from the packed frame: 3
    // x 2 samples give 6 vertices and 2 * 2 + 3 * 1 = 7 edges.
    for (const auto& [digit, format] : {std::pair{'4', 2}, std::pair{'5', 1}}) {
        ModelWireframe w;
        ASSERT_EQ(Read(ReadHmpMesh, model_test::Terrain(digit, 3, 2, format), w), 1) << digit;
        ASSERT_EQ(w.vertices.size(), 6u);
        EXPECT_EQ(w.edges.size(), 7u);
        EXPECT_EQ(w.vertices[4], CVec3(1, 1, 20));
    }
}

TEST(ModelWireframeTest, TerrainHeaderChecks) {
    struct Case {
        const char* what;
        int32_t format;
        float perRow;
        int32_t vertices, triangles, skinVertices;
    };
    // Each case breaks one rule: the format, the vertex count as a multiple of the row width (6 is
    // not a multiple of 4), a row width of 0, NaN, negative or 1e20, or a terrain with triangles,
    // with skin vertices or with no vertices.
    for (const Case& c :
         {Case{"format 0", 0, 3, 6, 0, 0}, Case{"not a multiple of the row", 2, 4, 6, 0, 0},
          Case{"no row width", 2, 0, 6, 0, 0}, Case{"row width not a number", 2, NAN, 6, 0, 0},
          Case{"negative row width", 2, -3, 6, 0, 0}, Case{"huge row width", 2, 1e20f, 6, 0, 0},
          Case{"triangles", 2, 3, 6, 1, 0}, Case{"skin vertices", 2, 3, 6, 0, 4},
          Case{"no vertices", 2, 3, 0, 0, 0}}) {
        HeaderFields h;
        std::memcpy(h.magic, "HMP4", 5);
        h.format = c.format;
        h.perRow = c.perRow;
        h.vertices = c.vertices;
        h.triangles = c.triangles;
        h.skinVertices = c.skinVertices;
        ModelBytes b;
        b.Append(model_test::Header(h)).I32(2).Zeros(32).Zeros(6 * 8);
        ModelWireframe w;
        EXPECT_EQ(Read(ReadHmpMesh, b.bytes, w), 0) << c.what;
    }
}

TEST(ModelWireframeTest, SingleRowAndSingleColumnGridsStayFinite) {
    for (const auto& [perRow, rows] : {std::pair{5, 1}, std::pair{1, 4}, std::pair{1, 1}}) {
        ModelWireframe w;
        ASSERT_EQ(Read(ReadHmpMesh, model_test::Terrain('5', perRow, rows), w), 1);
        // Edges are rows * (perRow - 1) + perRow * (rows - 1): 5 by 1 gives 4, 1 by 4 gives 3, and
        // 1 by 1 gives 0.
        EXPECT_EQ(w.edges.size(), size_t(rows * (perRow - 1) + perRow * (rows - 1)));
        // With one column or one row there is no span to step across, yet every coordinate must
        // still be finite.
        for (const CVec3& v : w.vertices) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
    }
}

TEST(ModelWireframeTest, GridEdgesNeedTheWholeGrid) {
    ModelWireframe w;
    // BuildGridEdges needs the vertex count to equal perRow * rows: 11 for a 4 by 3 grid is
    // refused, 12 gives the 17 edges.
    EXPECT_EQ(BuildGridEdges(0, 0, 0, w), 0);
    EXPECT_EQ(BuildGridEdges(11, 4, 3, w), 0);
    EXPECT_EQ(BuildGridEdges(12, 4, 3, w), 1);
    EXPECT_EQ(w.edges.size(), 17u);
    // BuildMeshEdges with no triangles or with no vertices returns 0 and leaves the 17 edges of
    // the grid call in place.
    EXPECT_EQ(BuildMeshEdges({}, {CVec3()}, w), 0);
    EXPECT_EQ(BuildMeshEdges({ModelTriangle{{0, 0, 0}}}, {}, w), 0);
    EXPECT_EQ(w.edges.size(), 17u);
}

TEST(ModelWireframeTest, UniqueVerticesCompareExactlyWithBothZerosEqual) {
    ModelWireframe w;
    WireframeBuilder builder(w);
    // Vertices compare with ==: -0.0 equals 0.0 and reuses index 0, the next float above 2 is new,
    // and NaN never equals itself, so each NaN gets its own index.
    EXPECT_EQ(builder.AddUniqueVertex(CVec3(0.0f, 1.0f, 2.0f)), 0);
    EXPECT_EQ(builder.AddUniqueVertex(CVec3(-0.0f, 1.0f, 2.0f)), 0);
    EXPECT_EQ(builder.AddUniqueVertex(CVec3(0.0f, 1.0f, 2.0000002f)), 1);
    EXPECT_EQ(builder.AddUniqueVertex(CVec3(NAN, 0.0f, 0.0f)), 2);
    EXPECT_EQ(builder.AddUniqueVertex(CVec3(NAN, 0.0f, 0.0f)), 3);
    // Edges ignore direction, so 1-0 repeats 0-1; a loop 1-1 is kept once, leaving 2 edges.
    builder.AddUniqueEdge(0, 1);
    builder.AddUniqueEdge(1, 0);
    builder.AddUniqueEdge(1, 1);
    builder.AddUniqueEdge(1, 1);
    EXPECT_EQ(w.edges.size(), 2u);
}

TEST(ModelWireframeTest, WireframesBecomeMeshesOfEdgesWithTheModelsAxesTurned) {
    ModelWireframe box;
    ASSERT_EQ(Read(ReadMdlMesh, model_test::BoxModel('4'), box), 1);
    // BuildWireframeMesh returns a new mesh that the caller deletes; its bounds are checked after
    // Update with the identity matrix.
    CMeshObj* mesh = BuildWireframeMesh(box);
    ASSERT_NE(mesh, nullptr);
    mesh->Update(CMat4(), 0);
    EXPECT_EQ(mesh->vertices.size(), 8u);
    EXPECT_EQ(mesh->edges.size(), 18u);
    EXPECT_EQ(mesh->triangles.size(), 0u);
    // x -10..10 and y -10..10 turned: (-y, x, z).
    EXPECT_EQ(mesh->boxMin, CVec3(-10, -10, 0));
    EXPECT_EQ(mesh->boxMax, CVec3(10, 10, 20));
    EXPECT_EQ(mesh->vertices[1].pos, CVec3(-box.vertices[1].y, box.vertices[1].x, box.vertices[1].z));
    // All the edges go into one segment.
    ASSERT_EQ(mesh->segments.size(), 1u);
    EXPECT_EQ(mesh->segments[0].edgeCount, 18);
    delete mesh;

    ModelWireframe terrain;
    ASSERT_EQ(Read(ReadHmpMesh, model_test::Terrain('5', 4, 3), terrain), 1);
    mesh = BuildWireframeMesh(terrain);
    ASSERT_NE(mesh, nullptr);
    mesh->Update(CMat4(), 0);
    EXPECT_EQ(mesh->vertices.size(), 12u);
    EXPECT_EQ(mesh->edges.size(), 17u);
    // The terrain's x of 0 to 65535 becomes y, and its y of 0 to 65535 becomes an x of -65535 to
    // 0.
    EXPECT_EQ(mesh->boxMin, CVec3(-65535, 0, 0));
    EXPECT_EQ(mesh->boxMax, CVec3(0, 65535, 55));
    delete mesh;

    ModelWireframe broken = terrain;
    broken.edges.push_back(ModelEdge{0, 12});
    // An edge naming vertex 12 of a 12-vertex list makes the build return nullptr.
    EXPECT_EQ(BuildWireframeMesh(broken), nullptr);
}

}  // namespace
