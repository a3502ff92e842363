// Blocks read from level sources: both forms of faces, their planes, texture
// infos and flags, the warnings that drop faces and blocks, and the errors
// that stop the reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/source/detail_blocks.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/textures/texture_vectors.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/lvx_block_test_support.h"

namespace {

using block_test::BlockSourceTest;
using block_test::BoxBlock50;
using block_test::BoxBlock51;
using block_test::BoxFaces50;
using block_test::BoxFaces51;
using block_test::BoxVertices51;
using block_test::CountBlocks;
using block_test::CountFaces;
using block_test::Face50;
using block_test::Source;
using block_test::Source50;
using block_test::Source51;
using source_test::DataPath;

const char kRereading[] = "\n--Invalid blocks detected- recompiling with HiPrec--\n";

// What a reading left of one block: its faces' planes, polygons and texture
// infos, the last face read first.
struct FaceSnapshot {
    Plane plane;
    int corners;  // 0 without a polygon
    Texinfo texinfo;
};

std::vector<FaceSnapshot> Snapshot(const SourceBlock* block) {
    std::vector<FaceSnapshot> faces;
    for (const BlockFace* face = block->faces; face; face = face->next) {
        EXPECT_EQ(face->blockNum, block->blockNum);
        faces.push_back({face->plane, face->polygon ? face->polygon->numPoints : 0,
                         gLevel.textures.texinfos.at(static_cast<size_t>(face->texinfo))});
    }
    return faces;
}

class LvxBlockReadingTest : public BlockSourceTest {
protected:
    void ResetLevel() {
        ClearEntities();
        gLevel.Reset();
    }
};

TEST_F(LvxBlockReadingTest, TheSameCubeInBothFormsGivesTheSamePlanesAndTextureInfos) {
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        gOptions.zoomLevel = zoom;
        ResetLevel();
        ASSERT_EQ(ReadFile(DataPath("cube50.$$M")), "");
        ASSERT_EQ(reader_->Format(), 50);
        ASSERT_EQ(CountBlocks(LevelBlocks()), 1);
        std::vector<FaceSnapshot> threePoint = Snapshot(LevelBlocks());
        std::vector<Texinfo> threePointTexinfos = gLevel.textures.texinfos;

        ResetLevel();
        ASSERT_EQ(ReadFile(DataPath("cube51.$$M")), "");
        ASSERT_EQ(reader_->Format(), 51);
        ASSERT_EQ(CountBlocks(LevelBlocks()), 1);
        std::vector<FaceSnapshot> vertexList = Snapshot(LevelBlocks());

        EXPECT_EQ(gLevel.textures.texinfos, threePointTexinfos);
        ASSERT_EQ(threePoint.size(), 6u);
        ASSERT_EQ(vertexList.size(), 6u);
        // Faces were read -z, +z, -y, +x, +y, -x; the list runs backwards.
        const float far = 64.0f * zoom;
        const Plane expected[6] = {
            {{-1, 0, 0}, 0, kPlaneNegX}, {{0, 1, 0}, far, kPlaneY}, {{1, 0, 0}, far, kPlaneX},
            {{0, -1, 0}, 0, kPlaneNegY}, {{0, 0, 1}, far, kPlaneZ}, {{0, 0, -1}, 0, kPlaneNegZ},
        };
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(threePoint[i].plane, expected[i]) << i;
            EXPECT_EQ(vertexList[i].plane, expected[i]) << i;
            EXPECT_TRUE(SameTexinfo(threePoint[i].texinfo, vertexList[i].texinfo)) << i;
            EXPECT_EQ(threePoint[i].corners, 0) << i;  // only vertex lists give polygons
            EXPECT_EQ(vertexList[i].corners, 4) << i;
        }
        EXPECT_EQ(log_.text(), "");
        EXPECT_EQ(WarningCount, 0);
    }

    // Two texture infos worked out by hand: the top face (sky, rotated 90,
    // flags word 0101, values 10 and 60) and the -x wall (45 degrees, value
    // 25).
    Texinfo sky;
    const float up[3] = {0, 0, 1};
    ComputeTextureVectors(sky, up, 0, 0, 1, 1, 90);
    sky.texture = gLevel.textures.FindOrAddTextureName("SKY_BLUE");
    sky.flags = 5;
    sky.value1 = 10;
    sky.value2 = 60;
    Texinfo wall;
    const float west[3] = {-1, 0, 0};
    ComputeTextureVectors(wall, west, -8, -4, 1, 1, 45);
    wall.texture = gLevel.textures.FindOrAddTextureName("STONE");
    wall.value1 = 25;
    wall.value2 = 50;
    std::vector<FaceSnapshot> faces = Snapshot(LevelBlocks());
    EXPECT_TRUE(SameTexinfo(faces[4].texinfo, sky));
    EXPECT_TRUE(SameTexinfo(faces[0].texinfo, wall));
}

TEST_F(LvxBlockReadingTest, FlagsTailOfBothForms) {
    struct Case {
        bool vertexList;
        const char* texture;
        int32_t flags;
        int value1, value2;
    };
    const Case cases[] = {
        {false, "stone 0 0 0 1 1", 0, 0, 50},                      // no tail: the defaults
        {false, "sky_blue 0 0 0 1 1 : 0000 0 50 ndef", 5, 0, 50},  // word 0 keeps the name's flags
        {true, "sky_blue 0 0 0 1 1 : 0000 0 50 ndef", 0, 0, 50},   // in format 51 it replaces them
        {false, "stone 0 0 0 1 1 : 0100 12 75 ndef", 5, 12, 75},
        {true, "stone 0 0 0 1 1 : 0100 12 75 ndef", 5, 12, 75},
        {true, "stone 0 0 0 1 1 : 00100000 0 50 ndef", 0x20, 0, 50},  // no low bits: no 1
        {false, "stone 0 0 0 1 1 : 00100000 0 50 ndef", 0x21, 0, 50},
        // A level source's three-point tail carries the high flags apart.
        {false, "stone 0 0 0 1 1 : 0001 0 50 ndef ndef 0.0 00000011", 0x30001, 0, 50},
        {false, "stone 0 0 0 1 1 : 0000 0 50 ndef ndef 0.0 00000011", 0x30000, 0, 50},
        // Values are kept in a byte each.
        {false, "*water 0 0 0 1 1 : 0000 300 -1 ndef", 73, 44, 255},
        {true, "stone 0 0 0 1 1 : 0001 7.9 1e12 ndef", 1, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        ClearEntities();
        gLevel.Reset();
        const std::vector<std::string> textures(6, c.texture);
        std::string source =
            c.vertexList ? Source51({block_test::Block51(BoxVertices51({0, 0, 0}, {64, 64, 64}),
                                                         BoxFaces51(textures))})
                         : Source50({block_test::Block50(BoxFaces50({0, 0, 0}, {64, 64, 64}, textures))});
        ASSERT_EQ(Read(source), "");
        ASSERT_NE(LevelBlocks(), nullptr);
        for (const BlockFace* face = LevelBlocks()->faces; face; face = face->next) {
            const Texinfo& texinfo = gLevel.textures.texinfos.at(static_cast<size_t>(face->texinfo));
            EXPECT_EQ(texinfo.flags, c.flags);
            EXPECT_EQ(texinfo.value1, c.value1);
            EXPECT_EQ(texinfo.value2, c.value2);
        }
    }
}

// Faces of a box, without the ones at the given positions (-z, +z, -y, +x,
// +y, -x).
std::vector<std::string> BoxFacesWithout(std::vector<size_t> left, const block_test::Point& lo = {0, 0, 0},
                                         const block_test::Point& hi = {64, 64, 64}) {
    std::vector<std::string> all = BoxFaces50(lo, hi), faces;
    for (size_t i = 0; i < all.size(); ++i)
        if (std::find(left.begin(), left.end(), i) == left.end()) faces.push_back(all[i]);
    return faces;
}

// Texture axes that fit the faces of a box, in the order of BoxFaces51.
std::vector<std::string> BoxAxes(const std::string& top) {
    const std::string floor = "stone ( 1 0 0 0 ) ( 0 -1 0 0 ) : 0000 0 50 ndef";
    const std::string wallY = "stone ( 1 0 0 0 ) ( 0 0 -1 0 ) : 0000 0 50 ndef";
    const std::string wallX = "stone ( 0 1 0 0 ) ( 0 0 -1 0 ) : 0000 0 50 ndef";
    return {floor, top, wallY, wallX, wallY, wallX};
}

TEST_F(LvxBlockReadingTest, WarningsDropFacesAndBlocks) {
    const std::string box50 = BoxBlock50({0, 0, 0}, {64, 64, 64});
    const std::string box51 = BoxBlock51({0, 0, 0}, {64, 64, 64});
    std::vector<std::string> reordered = BoxFaces50({0, 0, 0}, {64, 64, 64});
    std::reverse(reordered.begin(), reordered.end());
    const std::string threeFaces = block_test::Block50(BoxFacesWithout({1, 3, 4}));
    std::vector<std::string> narrow = BoxFaces50({0, 0, 0}, {64, 64, 64});
    narrow.push_back(Face50({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    std::vector<std::string> twice = BoxFaces50({0, 0, 0}, {64, 64, 64});
    twice.push_back(twice[0]);
    const std::string edgeOn =
        block_test::Block51(BoxVertices51({0, 0, 0}, {64, 64, 64}),
                            BoxFaces51(BoxAxes("stone ( 1 0 0 0 ) ( 0 0 1 0 ) : 0000 0 50 ndef")));
    const std::string fitting =
        block_test::Block51(BoxVertices51({0, 0, 0}, {64, 64, 64}),
                            BoxFaces51(BoxAxes("stone ( 1 0 0 0 ) ( 0 -1 0 0 ) : 0000 0 50 ndef")));

    const std::string w075 = "\nWARNING W075: Invalid brush 0 - not a volume !\n";
    const std::string w075a = " WARNING W075a: block 0 - not a volume !\n Marked for rereading...\n";
    const std::string w071 = " \nWARNING W071: block 0 - duplicate planes 7 and 6!\n";
    struct Case {
        const char* name;
        std::string source;
        bool hiPrec, verbose, quiet;
        std::string log;
        int warnings;
        int blocks;     // accepted
        int faces = 6;  // of the last block accepted
    };
    const Case cases[] = {
        {"identical blocks, format 51", Source51({box51, box51}), false, false, false,
         " \nWARNING W074: Duplicate blocks 0 and 1!\n", 1, 1},
        {"identical blocks, faces in another order", Source50({box50, block_test::Block50(reordered)}), false,
         false, false, " \nWARNING W074: Duplicate blocks 0 and 1!\n", 1, 1},
        {"a box and a taller box", Source50({box50, BoxBlock50({0, 0, 0}, {64, 64, 65})}), false, false,
         false, "", 0, 2},
        // Not a volume: marked on the first reading, refused on the second.
        {"three-face block", Source50({threeFaces}), false, false, false, kRereading + w075, 1, 0},
        {"three-face block, -hiprec", Source50({threeFaces}), true, false, false, w075, 1, 0},
        {"three-face block, -verbose", Source50({threeFaces}), false, true, false, w075a + kRereading + w075,
         1, 0},
        {"three-face block, -quiet", Source50({threeFaces}), true, false, true, "", 1, 0},
        // Each kind is shown once unless -verbose, and always counted.
        {"two three-face blocks", Source50({threeFaces, threeFaces}), true, false, false, w075, 2, 0},
        {"two three-face blocks, -verbose", Source50({threeFaces, threeFaces}), true, true, false,
         w075 + w075, 2, 0},
        // A refused block takes no number.
        {"numbers after a refused block", Source50({threeFaces, box50, threeFaces}), true, true, false,
         w075 + "\nWARNING W075: Invalid brush 1 - not a volume !\n", 2, 1},
        {"narrow face", Source50({block_test::Block50(narrow)}), false, false, false,
         " \nWARNING W072: block 0 - plane 7 too narrow!\n", 1, 1},
        {"face on a plane already in the block, -hiprec", Source50({block_test::Block50(twice)}), true, false,
         false, w071, 1, 1},
        {"face on a plane already in the block", Source50({block_test::Block50(twice)}), false, false, false,
         kRereading + w071, 1, 1},
        {"texture axes edge-on to their face", Source("511", {edgeOn}), false, false, false,
         " \nWARNING W073: removed block 0 - plane too narrow!\n", 1, 0},
        {"texture axes that fit", Source("511", {fitting}), false, false, false, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetOptions();
        ResetWarnings();
        log_.sink().Clear();
        ClearEntities();
        gOptions.hiPrec = c.hiPrec;
        gOptions.verbose = c.verbose;
        gOptions.quiet = c.quiet;
        ASSERT_EQ(Read(c.source), "");
        EXPECT_EQ(log_.text(), c.log);
        EXPECT_EQ(WarningCount, c.warnings);
        EXPECT_EQ(reader_->AcceptedBlockCount(), c.blocks);
        EXPECT_EQ(CountBlocks(LevelBlocks()), c.blocks);
        if (c.blocks > 0) {
            EXPECT_EQ(CountFaces(LevelBlocks()), c.faces);
        }
    }
}

TEST_F(LvxBlockReadingTest, AMarkedBlockIsReadAgainUnrounded) {
    // A low ridge roof: rounded, both halves lie on z = 64 and the second is
    // refused as a duplicate, so the block is marked; read unrounded they are
    // two planes and the block keeps all seven faces. The second block is not
    // marked and is rounded on both readings (64.5 becomes 65).
    std::vector<std::string> ridge = BoxFacesWithout({1});
    ridge.push_back(Face50({32, 0, 64.4}, {0, 0, 64}, {0, 64, 64}));
    ridge.push_back(Face50({64, 0, 64}, {32, 0, 64.4}, {32, 64, 64.4}));
    const std::string source =
        Source50({block_test::Block50(ridge), BoxBlock50({100, 0, 0}, {164.5, 64, 64})});

    gOptions.verbose = true;
    ASSERT_EQ(Read(source), "");
    EXPECT_EQ(
        log_.text(),
        std::string(" WARNING W071a: block 0 - Narrow planes!\n Marked for rereading...\n") + kRereading);
    EXPECT_EQ(WarningCount, 0);
    EXPECT_TRUE(reader_->Rereading());
    ASSERT_EQ(CountBlocks(LevelBlocks()), 2);
    const SourceBlock* box = LevelBlocks();
    const SourceBlock* roof = box->next;
    EXPECT_EQ(roof->blockNum, 1);
    EXPECT_EQ(box->blockNum, 2);
    EXPECT_EQ(CountFaces(roof), 7);
    // The two roof faces lean apart; high precision puts their distances on
    // half units.
    const Plane& second = roof->faces->plane;
    const Plane& first = roof->faces->next->plane;
    EXPECT_GT(second.normal[0], 0.01f);
    EXPECT_LT(first.normal[0], -0.01f);
    EXPECT_EQ(first.dist, 64.0f);
    EXPECT_EQ(second.dist, 65.0f);
    // +x is the third face from the end of the box's list.
    EXPECT_EQ(box->faces->next->next->plane.dist, 165.0f);
}

TEST_F(LvxBlockReadingTest, PointsAreRoundedHalfAwayFromZeroUnlessHighPrecision) {
    struct Case {
        bool vertexList;
        bool hiPrec;
        float dist;
    };
    const Case cases[] = {
        {false, false, 11.0f}, {true, false, 11.0f}, {false, true, 10.5f}, {true, true, 10.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertexList << c.hiPrec);
        ClearEntities();
        gOptions.hiPrec = c.hiPrec;
        const block_test::Point lo{-10.5, -10.5, -10.5}, hi{10.5, 10.5, 10.5};
        ASSERT_EQ(Read(c.vertexList ? Source51({BoxBlock51(lo, hi)}) : Source50({BoxBlock50(lo, hi)})), "");
        ASSERT_EQ(CountFaces(LevelBlocks()), 6);
        for (const BlockFace* face = LevelBlocks()->faces; face; face = face->next)
            EXPECT_EQ(face->plane.dist, c.dist);
        // Polygons keep the vertices as they were.
        if (c.vertexList) {
            EXPECT_EQ(LevelBlocks()->faces->polygon->points[0][0], -10.5);
        }
    }
}

TEST_F(LvxBlockReadingTest, ThreePointSyntaxErrors) {
    // Lines: 1-7 the header and level record, 8-19 a first box, 20 the
    // second block's "{", 21 its first face.
    const std::vector<std::string> box = BoxFaces50({0, 0, 0}, {64, 64, 64});
    const char kTail[] = " stone 0 0 0 1 1 : 0000 0 50 ndef";
    struct Case {
        std::string face;
        std::string error;  // "%s" stands for the source's path
    };
    const Case cases[] = {
        {std::string("0 64 0 ) ( 0 0 0 ) ( 64 0 0 )") + kTail, "Block 1 invalid syntax\n"},
        {std::string("( 0 64 0 ) ( 0 0 0 ) 64 0 0 )") + kTail, "Block 1 invalid syntax\n"},
        {std::string("( 0 64 0 ( 0 0 0 ) ( 64 0 0 )") + kTail, "Block 1 invalid syntax\n"},
        {std::string("( 0 64 0 ) [ 0 0 0 ] ( 64 0 0 )") + kTail, "Block 1 invalid syntax\n"},
        {"( 0 64\n0 ) ( 0 0 0 ) ( 64 0 0 )", " \nInvalid line 21"},
        {"( 0 64 0 ) ( 0 0 0 ) ( 64 0 0 )", "\nTexture name missing in %s, line 21"},
        {std::string("( 0 64 0 ) ( 0 0 0 ) ( 64 0 0 ) stone 0 0 0 1 1 : 0000 0"), " \nInvalid line 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        ClearEntities();
        std::vector<std::string> faces = box;
        faces[0] = c.face;
        std::string error = Read(Source50({BoxBlock50({0, 0, 0}, {64, 64, 64}), block_test::Block50(faces)}));
        std::string expected = c.error;
        if (expected.find("%s") != std::string::npos) expected.replace(expected.find("%s"), 2, path_);
        EXPECT_EQ(error, expected);
    }
    // The second and third points may stand on later lines.
    ClearEntities();
    std::vector<std::string> faces = box;
    faces[0] = "( 0 64 0 )\n( 0 0 0 )\n( 64 0 0 ) stone 0 0 0 1 1";
    EXPECT_EQ(Read(Source50({block_test::Block50(faces)})), "");
    EXPECT_EQ(CountFaces(LevelBlocks()), 6);
}

TEST_F(LvxBlockReadingTest, ThreePointFacesAreZoomed) {
    gOptions.zoomLevel = 3;
    ASSERT_EQ(Read(Source50({BoxBlock50({0, 0, 0}, {10.2, 64, 64})})), "");
    // 10.2 x 3 = 30.6, rounded after zooming.
    EXPECT_EQ(LevelBlocks()->faces->next->next->plane.dist, 31.0f);
}

TEST_F(LvxBlockReadingTest, DetailBlocksRegisterTheirTextureInfosWithTheDetailFlag) {
    struct Case {
        bool noDetail;
        int32_t flags;
        int32_t texinfoFlags;
    };
    for (const Case& c : {Case{false, 0x10, 0x10}, Case{true, 0, 0}}) {
        ClearEntities();
        gLevel.Reset();
        gDetailBlockCount = 0;
        gOptions.noDetail = c.noDetail;
        ASSERT_EQ(Read(Source50({block_test::Block50(BoxFaces50({0, 0, 0}, {64, 64, 64}), "00010000")})), "");
        EXPECT_EQ(LevelBlocks()->flags, c.flags);
        EXPECT_EQ(gDetailBlockCount, c.noDetail ? 0 : 1);
        for (const BlockFace* face = LevelBlocks()->faces; face; face = face->next)
            EXPECT_EQ(gLevel.textures.texinfos.at(static_cast<size_t>(face->texinfo)).flags, c.texinfoFlags);
    }
}

}  // namespace

namespace {

TEST_F(LvxBlockReadingTest, BlocksReadBuildTheirBrushes) {
    // The export with an arena and a pillar on it: both blocks become solid
    // brushes of six four-cornered faces in the visible hull.
    ClearWorkingPlanes();
    ASSERT_EQ(ReadFile(DataPath("every_object.$$M")), "");
    BlockList* list = BuildEntityBlocks(LevelBlocks(), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 2);
    int brushes = 0;
    for (const Brush* brush = list->brushes; brush; brush = brush->next, ++brushes) {
        int faces = 0;
        for (const Face* face = brush->faces; face; face = face->next, ++faces) EXPECT_EQ(face->numPoints, 4);
        EXPECT_EQ(faces, 6);
    }
    EXPECT_EQ(brushes, 2);
    const float mins[3] = {-64, -64, 0}, maxs[3] = {64, 64, 96};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(list->mins[axis], mins[axis]);
        EXPECT_EQ(list->maxs[axis], maxs[axis]);
    }
    FreeBlockList(list);
    ClearWorkingPlanes();
}

}  // namespace
