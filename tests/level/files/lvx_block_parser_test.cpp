// The two block body forms as the level source reader parses them: faces,
// surfaces, the property group, and the limits of a block.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/files/lvx_reader.h"
#include "tests/level/lvx_test_levels.h"
#include "tests/level/math_expect.h"

namespace reader_test {
namespace {

using Text = std::vector<std::string>;

// Single-precision pi, so the ring coordinates are computed in float.
constexpr float kPi = 3.14159265f;

// Six fixed decimals, so whole coordinates are written exactly.
std::string Num(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// A double pyramid over a 32-gon: 34 vertices, 64 triangles, all convex.
struct Bipyramid {
    // The 32 ring corners come first, then the top at 32 and the bottom at 33.
    std::vector<CVec3> vertices;
    std::vector<std::vector<int>> faces;  // clockwise seen from outside
};

Bipyramid MakeBipyramid() {
    Bipyramid b;
    const int n = 32;
    // Corners are rounded to whole units so that the written text holds them exactly.
    for (int i = 0; i < n; ++i)
        b.vertices.push_back(CVec3(std::round(256.0f * std::cos(2 * kPi * float(i) / float(n))),
                                   std::round(256.0f * std::sin(2 * kPi * float(i) / float(n))), 0.0f));
    b.vertices.push_back(CVec3(0, 0, 128));   // top, index 32
    b.vertices.push_back(CVec3(0, 0, -128));  // bottom, index 33
    for (int i = 0; i < n; ++i) {
        // The last ring corner pairs with corner 0.
        const int j = (i + 1) % n;
        b.faces.push_back({i, 32, j});
        b.faces.push_back({j, 33, i});
    }
    return b;
}

Text VertexBody(const std::vector<CVec3>& vertices, const std::vector<std::vector<int>>& faces,
                int statedFaces = -1) {
    Text body = {"\tvertices " + std::to_string(vertices.size()),
                 "\tfaces " + std::to_string(statedFaces < 0 ? int(faces.size()) : statedFaces)};
    for (const CVec3& v : vertices) body.push_back("\t" + Num(v.x) + " " + Num(v.y) + " " + Num(v.z));
    for (const std::vector<int>& face : faces) {
        std::string line = "\t" + std::to_string(face.size()) + " ";
        for (int index : face) line += " " + std::to_string(index);
        body.push_back(line);
    }
    return body;
}

// Each face of the bipyramid by three of its corners.
Text ThreePointBody(const Bipyramid& b, int extraLines = 0) {
    Text body;
    auto point = [&b](int i) {
        const CVec3& v = b.vertices[size_t(i)];
        return "( " + Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + " )";
    };
    for (const std::vector<int>& face : b.faces)
        body.push_back("\t" + point(face[0]) + " " + point(face[1]) + " " + point(face[2]));
    for (int i = 0; i < extraLines; ++i) body.push_back(body.front());
    return body;
}

std::vector<std::vector<int>> BoxFaces() {
    // Each face lists its four corners by index into BoxVertices. {1, 0, 2, 3} is the x = -16
    // side.
    return {{1, 0, 2, 3}, {4, 5, 7, 6}, {0, 1, 5, 4}, {3, 2, 6, 7}, {2, 0, 4, 6}, {1, 3, 7, 5}};
}

std::vector<CVec3> BoxVertices() {
    std::vector<CVec3> v;
    // Bit 2 of the index picks x, bit 1 picks y, and bit 0 picks z between 0 and 128: a 32 by 32
    // by 128 box.
    for (int i = 0; i < 8; ++i) v.push_back(CVec3(i & 4 ? 16 : -16, i & 2 ? 16 : -16, i & 1 ? 128 : 0));
    return v;
}

class LvxBlockTest : public LvxReaderTest {
protected:
    // Opens the small level with the block body and reads the block's item.
    bool ReadBlock(const Text& body) {
        // The text is kept so tests can find line numbers with LineOf.
        level_ = SmallLevel(body);
        if (!OpenLines(level_)) return false;
        return reader_.ReadItem(item_, 1, 0);
    }

    ReaderFace Face(int i) {
        // On a failed read the default face is returned and the EXPECT reports it.
        ReaderFace face;
        EXPECT_TRUE(reader_.GetBlockFace(i, face));
        return face;
    }

    Text level_;
    ReaderItem item_;
};

struct LimitCase {
    const char* what;
    Text body;
    // loads tells whether the block reads. faces and vertices are the counts expected when it
    // does.
    bool loads;
    int faces;
    int vertices;
};

TEST_F(LvxBlockTest, Limits) {
    const Bipyramid bipyramid = MakeBipyramid();
    std::vector<CVec3> many = BoxVertices();
    // Padding with one repeated point brings the list to 2048 vertices while the faces use only
    // the first eight.
    many.resize(2048, CVec3(1, 2, 3));
    std::vector<CVec3> tooMany = many;
    tooMany.push_back(CVec3());
    std::vector<std::vector<int>> wide = BoxFaces();
    std::vector<std::vector<int>> tooWide = BoxFaces();
    // 32 corners on one face: the ring runs round the face's four corners
    // eight times over.
    for (int i = 0; i < 28; ++i) wide[0].push_back(wide[0][size_t(i % 4)]);
    // 4 + 29 gives 33 corners, one more than allowed.
    for (int i = 0; i < 29; ++i) tooWide[0].push_back(tooWide[0][size_t(i % 4)]);
    std::vector<std::vector<int>> badIndex = BoxFaces();
    // Index 8 is one past the last of the eight vertices.
    badIndex[3][2] = 8;
    std::vector<std::vector<int>> negativeIndex = BoxFaces();
    negativeIndex[5][0] = -1;
    std::vector<std::vector<int>> twoCorners = BoxFaces();
    // A face with only two corners.
    twoCorners[1] = {4, 5};

    // The limits shown: at most 64 faces, 2048 vertices and 32 indices per face. A face needs at
    // least 3 indices, and the stated face count must be 4 to 64 and match the lines. Repeated
    // three-point lines of a box collapse to six faces, but a 65th line fails even when it repeats
    // one.
    const LimitCase cases[] = {
        {"64 faces by three points", ThreePointBody(bipyramid), true, 64, 34},
        {"65 face lines by three points", ThreePointBody(bipyramid, 1), false, 0, 0},
        {"64 repeated face lines make a box",
         [] {
             Text body;
             const Text box = BoxThreePointFaces();
             for (int i = 0; i < 64; ++i) body.push_back(box[size_t(i % 6)]);
             return body;
         }(),
         true, 6, 8},
        {"64 faces in a vertex list", VertexBody(bipyramid.vertices, bipyramid.faces), true, 64, 34},
        {"a vertex list saying 65 faces", VertexBody(bipyramid.vertices, bipyramid.faces, 65), false, 0, 0},
        {"a vertex list saying 3 faces", VertexBody(BoxVertices(), BoxFaces(), 3), false, 0, 0},
        {"2048 vertices", VertexBody(many, BoxFaces()), true, 6, 2048},
        {"2049 vertices", VertexBody(tooMany, BoxFaces()), false, 0, 0},
        {"3 vertices",
         VertexBody({CVec3(), CVec3(1, 0, 0), CVec3(0, 1, 0)}, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}}),
         false, 0, 0},
        {"32 indices on a face", VertexBody(BoxVertices(), wide), true, 6, 8},
        {"33 indices on a face", VertexBody(BoxVertices(), tooWide), false, 0, 0},
        {"2 indices on a face", VertexBody(BoxVertices(), twoCorners), false, 0, 0},
        {"an index beyond the vertices", VertexBody(BoxVertices(), badIndex), false, 0, 0},
        {"a negative index", VertexBody(BoxVertices(), negativeIndex), false, 0, 0},
        {"a face line short of its indices",
         [] {
             Text body = VertexBody(BoxVertices(), BoxFaces());
             body[10] = "\t4  0 1 5";
             return body;
         }(),
         false, 0, 0},
        {"a vertex that is no number",
         [] {
             Text body = VertexBody(BoxVertices(), BoxFaces());
             body[3] = "\t16 x 0";
             return body;
         }(),
         false, 0, 0},
    };
    for (const LimitCase& c : cases) {
        EXPECT_EQ(ReadBlock(c.body), c.loads) << c.what;
        // A failed block must leave a message and no face to hand out.
        if (!c.loads) {
            EXPECT_FALSE(Errors(reader_).empty()) << c.what;
            ReaderFace face;
            EXPECT_FALSE(reader_.GetBlockFace(0, face)) << c.what;
            continue;
        }
        EXPECT_EQ(item_.faceCount, c.faces) << c.what;
        EXPECT_EQ(item_.vertexCount, c.vertices) << c.what;
        for (int i = 0; i < item_.faceCount; ++i) {
            const ReaderFace face = Face(i);
            // Every index a loaded face hands out lies within the vertex list.
            for (int k = 0; k < face.indexCount; ++k) {
                EXPECT_GE(face.indices[k], 0) << c.what;
                EXPECT_LT(face.indices[k], item_.vertexCount) << c.what;
            }
        }
    }
}

TEST_F(LvxBlockTest, The65thFaceLineIsNamedInTheMessage) {
    const Text body = ThreePointBody(MakeBipyramid(), 1);
    EXPECT_FALSE(ReadBlock(body));
    // One message from the block, one from the object that asked for it,
    // which names the block's line too.
    const std::string faceLine = "line " + std::to_string(LineOf(level_, "block 0 {   // Pillar") + 65);
    // The object's message carries the block's line as a prefix.
    EXPECT_EQ(Errors(reader_),
              (std::vector<std::string>{"line " + std::to_string(LineOf(level_, "\tblock 0")) +
                                            ": block 0, " + faceLine + ": more than 64 faces",
                                        faceLine + ": more than 64 faces"}));
}

TEST_F(LvxBlockTest, AFailedVertexListBlockLeavesOnlyTheObjectsMessage) {
    Text body = VertexBody(BoxVertices(), BoxFaces());
    // The header now claims 65 faces.
    body[1] = "\tfaces 65";
    EXPECT_FALSE(ReadBlock(body));
    EXPECT_EQ(Errors(reader_),
              (std::vector<std::string>{"line " + std::to_string(LineOf(level_, "\tblock 0")) +
                                        ": block 0, line " + std::to_string(LineOf(level_, "\tfaces 65")) +
                                        ": face count outside 4 to 64"}));
}

TEST_F(LvxBlockTest, ThreePointFacesWithAndWithoutTextures) {
    Text body = BoxThreePointFaces();
    // Name, offsets 8 and -4, rotation 15, scales 0.5 and 2; after the colon come flags, a value,
    // albedo 40 and the second name. The trailing 0010000000000001 is 0x2001: bit 13 stays at
    // 0x2000, bit 0 moves to bit 16 (0x10000), and with 0101 the total is 0x12005.
    body[0] += " stone1 8 -4 15 0.5 2 : 0101 12.5 40 glow ndef 0.0 0010000000000001";
    // Without a colon part, the flags are 0 and the albedo takes its default 50.
    body[1] += " brick 1 2 3 4 5";
    // Bracketed axes give the offsets from their fourth numbers, 7 and -3. Then follow rotation 90
    // and scales 2 and 0.25. Flags 0011 read as 3, and ndef reads as an empty second name.
    body[2] += " wood [ 1 0 0 7 ] [ 0 1 0 -3 ] 90 2 0.25 : 0011 0 60 ndef";
    body[3] += " broken [ 1 0 0 7 ] 0 1 0 -3 ] 90 2 0.25";
    // A face whose points lie on one line is left out.
    body.insert(body.begin() + 4, "\t( 0 0 0 ) ( 1 1 1 ) ( 2 2 2 ) lost 0 0 0 1 1");
    // The property group: the bit string 0101 gives blockFlags 5, the name is cut to its field,
    // and the line after it is ignored.
    body.insert(body.end(), {"\t{", "\t\t0101", "\t\tdoor_property_name_too_long", "\t\tignored", "\t}"});
    ASSERT_TRUE(ReadBlock(body));
    ASSERT_EQ(item_.faceCount, 6);
    EXPECT_EQ(item_.vertexCount, 8);
    ASSERT_NE(item_.blockProperties, nullptr);
    EXPECT_EQ(item_.blockProperties->blockFlags, 5u);
    // The name is kept to its first 19 characters.
    EXPECT_STREQ(item_.blockProperties->propertyName, "door_property_name_");

    const CSurface& s0 = Face(0).info->surface;
    EXPECT_STREQ(s0.textureName, "stone1");
    EXPECT_EQ(s0.xOffset, 8);
    EXPECT_EQ(s0.rotation, 15.0f);
    EXPECT_EQ(s0.yScale, 2.0f);
    EXPECT_EQ(s0.albedo, 40.0f);
    EXPECT_STREQ(s0.name2, "glow");
    // 0101, then bits 12-15 as they stand and bits 0-7 moved to 16-23.
    EXPECT_EQ(uint32_t(s0.faceFlags), 0x00012005u);
    const ReaderFace f1 = Face(1);
    EXPECT_EQ(f1.info->flags, kFaceInfoPlane | kFaceInfoSurface | kFaceInfoPoints);
    EXPECT_STREQ(f1.info->surface.textureName, "brick");
    EXPECT_EQ(f1.info->surface.yScale, 5.0f);
    EXPECT_EQ(f1.info->surface.faceFlags, 0);
    EXPECT_EQ(f1.info->surface.albedo, 50.0f);
    const CSurface& s2 = Face(2).info->surface;
    EXPECT_STREQ(s2.textureName, "wood");
    EXPECT_EQ(s2.xOffset, 7);
    EXPECT_EQ(s2.yOffset, -3);
    EXPECT_EQ(s2.rotation, 90.0f);
    EXPECT_EQ(s2.yScale, 0.25f);
    EXPECT_EQ(s2.faceFlags, 3);
    EXPECT_STREQ(s2.name2, "");
    // Brackets out of place: no texture.
    EXPECT_EQ(Face(3).info->flags, kFaceInfoPlane | kFaceInfoPoints);
    EXPECT_EQ(Face(4).info->flags, kFaceInfoPlane | kFaceInfoPoints);
    // The first face's plane faces outwards, -x; the points it was read as
    // come with it.
    const ReaderFaceInfo& first = *Face(0).info;
    EXPECT_NEAR(first.plane.normal.x, -1.0f, 1e-6f);
    // These are the points written on the first face line.
    EXPECT_EQ(first.points[0], CVec3(-16, 0, 0));
    EXPECT_EQ(first.points[1], CVec3(-16, 500, 0));
    EXPECT_EQ(first.points[2], CVec3(-16, 0, 500));
}

TEST_F(LvxBlockTest, AThreePointPointMissingFailsTheBlock) {
    Text body = BoxThreePointFaces();
    // The third point has only two numbers.
    body[2] = "\t( 0 -16 0 ) ( 0 -16 500 ) ( 500 -16 )";
    EXPECT_FALSE(ReadBlock(body));
    // As with the 65th face line: one message from the block and one from the object.
    EXPECT_EQ(Errors(reader_).size(), 2u);
}

TEST_F(LvxBlockTest, FewerThanFourFacesOrNoSolidFailTheBlock) {
    Text three = BoxThreePointFaces();
    // Three faces are too few.
    three.resize(3);
    EXPECT_FALSE(ReadBlock(three));
    Text open = BoxThreePointFaces();
    open.resize(5);  // no top: the solid is not closed
    EXPECT_FALSE(ReadBlock(open));
}

TEST_F(LvxBlockTest, VertexListFacesWithMappingsProjectionsAndFlags) {
    Text body = VertexBody(BoxVertices(), BoxFaces());
    // Lines 2-9 hold the vertices, 10-15 the faces.
    body[10] += " : stone1 8 -4 15 0.5 2 : 00000000000000010010001100000101 12.5 40 glow";
    // The test expects offset 0 with parenthesised axes, flags 3 and albedo 60.
    body[11] += " : stone1 ( 0 1 0 8 ) ( 0 0 -1 -4 ) : 0011 1 60 ndef";
    // The x stops the mapping. The offset 8 read before it stays, and the flags after the colon
    // are never reached.
    body[12] += " : stone1 8 x : 0111 1 60 ndef";
    // A bare name gives a surface whose scales keep the default 1.
    body[13] += " : only_name";
    // 1111000000000010 is 0xF002. Bits 12-15 stay at 0xF000, 0x02 moves to 0x20000, and with 0101
    // the total is 0x2F005.
    body[14] += " : stone1 1 2 3 4 5 : 0101 1 2 three ndef 0.0 1111000000000010";
    ASSERT_TRUE(ReadBlock(body));
    const CSurface& s0 = Face(0).info->surface;
    EXPECT_EQ(uint32_t(s0.faceFlags), 0x00012305u);
    EXPECT_EQ(s0.rotation, 15.0f);
    const CSurface& s1 = Face(1).info->surface;
    EXPECT_STREQ(s1.textureName, "stone1");
    EXPECT_EQ(s1.xOffset, 0);
    EXPECT_EQ(s1.faceFlags, 3);
    EXPECT_EQ(s1.albedo, 60.0f);
    // A mapping that does not read ends the face's tail.
    const CSurface& s2 = Face(2).info->surface;
    EXPECT_EQ(s2.xOffset, 8);
    EXPECT_EQ(s2.faceFlags, 0);
    const ReaderFace f3 = Face(3);
    EXPECT_EQ(f3.info->flags, kFaceInfoPlane | kFaceInfoSurface);
    EXPECT_STREQ(f3.info->surface.textureName, "only_name");
    EXPECT_EQ(f3.info->surface.xScale, 1.0f);
    EXPECT_EQ(uint32_t(Face(4).info->surface.faceFlags), 0x0002F005u);
    // The last face has no tail, so only its plane is set.
    EXPECT_EQ(Face(5).info->flags, kFaceInfoPlane);
}

TEST_F(LvxBlockTest, VerticesMayStandAnyNumberToALine) {
    Text body = VertexBody(BoxVertices(), BoxFaces());
    std::string all = "\t";
    // All eight vertex lines are joined onto one line.
    for (int i = 2; i < 10; ++i) all += body[size_t(i)].substr(1) + "   ";
    body.erase(body.begin() + 2, body.begin() + 10);
    // A comment line and an empty line between vertices and faces are skipped.
    body.insert(body.begin() + 2, {all, "\t// a comment between", ""});
    ASSERT_TRUE(ReadBlock(body));
    ReaderVertex vertex;
    // Vertex 5 has index bits 101: x 16, y -16, z 128.
    ASSERT_TRUE(reader_.GetBlockVertex(5, vertex));
    EXPECT_EQ(vertex.position.x, 16.0f);
    EXPECT_EQ(vertex.position.z, 128.0f);
}

TEST_F(LvxBlockTest, VerticesAreHandedOutRoundedToThousandths) {
    std::vector<CVec3> vertices = BoxVertices();
    // Each coordinate lies within half a thousandth of a whole value.
    vertices[0] = CVec3(-16.00049f, -15.9996f, 0.0004f);
    ASSERT_TRUE(ReadBlock(VertexBody(vertices, BoxFaces())));
    ReaderVertex vertex;
    ASSERT_TRUE(reader_.GetBlockVertex(0, vertex));
    EXPECT_EQ(vertex.position.x, -16.0f);
    EXPECT_EQ(vertex.position.y, -16.0f);
    EXPECT_EQ(vertex.position.z, 0.0f);
    // The second position gets the same rounded value.
    EXPECT_EQ(vertex.position2.y, vertex.position.y);
}

TEST_F(LvxBlockTest, AFaceTooSmallForAPlaneFailsTheBlock) {
    std::vector<CVec3> vertices = BoxVertices();
    // Face 4 (2 0 4 6) shrinks to a sliver under half a unit.
    vertices[2] = CVec3(-16, -16, 0.2f);
    vertices[4] = CVec3(-16, -16, 0.1f);
    vertices[6] = CVec3(-16, -16, 0.3f);
    EXPECT_FALSE(ReadBlock(VertexBody(vertices, BoxFaces())));
}

// A long face has its plane when it has some width, however long: a plank
// 25600 by 16 loads, a sliver of a hundredth of a unit does not.
TEST_F(LvxBlockTest, LongFacesNeedWidthNotProportion) {
    // The faces of the long block face as the cube's do.
    ASSERT_TRUE(ReadBlock(VertexBody(BoxVertices(), BoxFaces())));
    std::vector<CVec3> normals;
    // The cube's normals serve as the reference for the stretched block.
    for (int i = 0; i < 6; ++i) normals.push_back(Face(i).info->plane.normal);
    for (const float width : {16.0f, 1.0f, 0.01f}) {
        SCOPED_TRACE(width);
        std::vector<CVec3> vertices = BoxVertices();
        for (CVec3& v : vertices) {
            // Multiplying by 800 makes the block 25600 units long, and y then runs from 0 to the
            // width.
            v.x *= 800.0f;
            v.y = v.y > 0 ? width : 0.0f;
        }
        // Of the widths tried, only 0.01 is too thin to load.
        const bool loads = width > 0.05f;
        ASSERT_EQ(ReadBlock(VertexBody(vertices, BoxFaces())), loads);
        if (!loads) continue;
        for (int i = 0; i < 6; ++i)
            EXPECT_VEC_NEAR(Face(i).info->plane.normal, normals[size_t(i)], 1e-6f) << i;
    }
}

TEST_F(LvxBlockTest, ABlockNamedTwiceInARowIsParsedBothTimes) {
    Text level = SmallLevel();
    // The line before "light 1" now names the block too, so item 2 reads it again.
    level[size_t(LineOf(level, "\tlight 1") - 1)] = "\tblock 0";
    ASSERT_TRUE(OpenLines(level));
    ReaderItem item;
    ASSERT_TRUE(reader_.ReadItem(item, 1, 0));
    ASSERT_TRUE(reader_.ReadItem(item, 2, 0));
    // The second read parses the block fully, giving six faces.
    EXPECT_EQ(item.faceCount, 6);
}

}  // namespace
}  // namespace reader_test
