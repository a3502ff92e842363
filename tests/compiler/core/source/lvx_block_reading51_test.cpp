// Blocks in the vertex-list form: the vertex list, faces by index, their
// polygons, and the errors and limits of the form.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/source/lvx_reader51.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/largest_allocation.h"
#include "tests/compiler/core/lvx_block_test_support.h"

namespace {

using block_test::BlockSourceTest;
using block_test::BoxBlock51;
using block_test::CountBlocks;
using block_test::CountFaces;
using block_test::Source51;

// A tetrahedron on the corner of the axes; its faces are lines 10 to 13.
// Line 14 and on: the property group and the end of the level record.
std::vector<std::string> TetrahedronLines() {
    return {
        "version 510",                       // 1
        "{",                                 // 2
        "0",                                 // 3
        "level.$$w",                         // 4
        "level.pcx",                         // 5
        "{",                                 // 6
        "vertices 4",                        // 7
        "faces 4",                           // 8
        "0 0 0   64 0 0   0 64 0   0 0 64",  // 9
        "3  0 1 2 : stone 0 0 0 1 1",        // 10
        "3  0 3 1 : stone 0 0 0 1 1",        // 11
        "3  0 2 3 : stone 0 0 0 1 1",        // 12
        "3  1 3 2 : stone 0 0 0 1 1",        // 13
        "{",                                 // 14
        "0000",                              // 15
        "ndef",                              // 16
        "0",                                 // 17
        "}",                                 // 18
        "}",                                 // 19
        "}",                                 // 20
    };
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The tetrahedron as the second block of the level (a box of 17 lines before
// it), with some of its lines replaced: "block 1" in messages, and a
// tetrahedron line n stands on line n + 17 of the file.
std::string SecondBlock(std::vector<std::pair<int, std::string>> replaced) {
    std::vector<std::string> lines = TetrahedronLines();
    for (const auto& [line, text] : replaced) lines[static_cast<size_t>(line - 1)] = text;
    std::vector<std::string> box = {"{", "vertices 8", "faces 6", "0 0 100  64 0 100  64 64 100",
                                    "0 64 100  0 0 164  64 0 164  64 64 164  0 64 164"};
    for (const std::string& face : block_test::BoxFaces51()) box.push_back(face);
    for (const char* line : {"{", "0000", "ndef", "0", "}", "}"}) box.push_back(line);
    lines.insert(lines.begin() + 5, box.begin(), box.end());
    return Join(lines);
}

// A face line of the tetrahedron's vertices with n corners.
std::string FaceWithCorners(int n) {
    std::string line = std::to_string(n) + " ";
    for (int i = 0; i < n; ++i) line += " " + std::to_string(i % 4);
    return line + " : stone 0 0 0 1 1";
}

class LvxBlockReading51Test : public BlockSourceTest {};

// Gives the test the vertex list of a block.
class VertexReader : public LvxReader51 {
public:
    using LvxReader51::LvxReader51;
    void SetVertices(std::vector<float> vertices) { vertices_ = std::move(vertices); }
};

TEST_F(LvxBlockReading51Test, FacesGetTheirPlanesAndPolygons) {
    // Unrounded corners: the plane is built from rounded points, the polygon
    // keeps the corners as listed (zoomed).
    std::vector<std::string> lines = TetrahedronLines();
    lines[8] = "0 0 0   64.3 0 0   0 64 0   0 0 64";
    gOptions.zoomLevel = 2;
    ASSERT_EQ(Read(Join(lines)), "");
    ASSERT_EQ(CountBlocks(LevelBlocks()), 1);
    ASSERT_EQ(CountFaces(LevelBlocks()), 4);
    const BlockFace* slope = LevelBlocks()->faces;  // read last
    const BlockFace* bottom = slope->next->next->next;
    EXPECT_EQ(bottom->plane, (Plane{{0, 0, -1}, 0, kPlaneNegZ}));
    ASSERT_NE(bottom->polygon, nullptr);
    ASSERT_EQ(bottom->polygon->numPoints, 3);
    const double expected[3][3] = {{0, 0, 0}, {128.6f, 0, 0}, {0, 128, 0}};
    for (int i = 0; i < 3; ++i)
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(bottom->polygon->points[i][axis], expected[i][axis]);
    // The slope through 128.6 (rounded to 129), 128 and 128.
    EXPECT_GT(slope->plane.normal[0], 0.5f);
    EXPECT_EQ(slope->plane.type, kPlaneAnyX);
    EXPECT_EQ(static_cast<LvxReader51&>(*reader_).Vertices().size(), 12u);
}

TEST(LvxBlockReading51PlanePointsTest, PlanePointsSpanTheLargestTriangle) {
    // Positions are into the face's index list.
    struct Case {
        std::vector<float> vertices;
        std::vector<int32_t> indices;
        int k, j, i;
    };
    const Case cases[] = {
        // A square: every triangle is as large; the first wins.
        {{0, 0, 0, 64, 0, 0, 64, 64, 0, 0, 64, 0}, {0, 1, 2, 3}, 0, 1, 2},
        // Two nearly coinciding corners are not taken together.
        {{0, 0, 0, 1, 0, 0, 64, 64, 0, 0, 64, 0}, {0, 1, 2, 3}, 0, 2, 3},
        // Three corners in a line are passed over.
        {{0, 0, 0, 64, 0, 0, 65, 0, 0, 0, 64, 0}, {0, 1, 2, 3}, 0, 2, 3},
        {{0, 0, 0, 64, 0, 0, 65, 0, 0, 0, 64, 0}, {3, 1, 0, 2}, 0, 2, 3},
        {{0, 0, 0, 64, 0, 0, 0, 64, 0}, {2, 1, 0}, 0, 1, 2},
    };
    for (const Case& c : cases) {
        VertexReader reader("level.$$M");
        reader.SetVertices(c.vertices);
        LvxReader51::PlanePoints chosen = reader.ChoosePlanePoints(c.indices);
        EXPECT_EQ(chosen.k, c.k);
        EXPECT_EQ(chosen.j, c.j);
        EXPECT_EQ(chosen.i, c.i);
    }
}

TEST_F(LvxBlockReading51Test, VertexListAndFaceErrors) {
    struct Case {
        std::vector<std::pair<int, std::string>> lines;  // replaced, by tetrahedron line
        std::string error;
    };
    const Case cases[] = {
        {{{7, "vertexes 4"}}, "Version count missing, block 1 line 24\n"},
        {{{7, "vertices"}}, "Vertex count missing, block 1\n"},
        {{{7, "vertices 0"}}, "Illegal vertex count, block 1\n"},
        {{{7, "vertices -4"}}, "Illegal vertex count, block 1\n"},
        {{{7, "vertices 357913942"}}, "Illegal vertex count, block 1\n"},
        {{{8, "facets 4"}}, "Face tag missing, block 1\n"},
        {{{8, "faces"}}, "Face count missing, block 1\n"},
        {{{9, "0 0 0   60000 0 0   0 64 0   0 0 64"}},
         "Block outside level boundaries !\nUse -bound XXX to increase size !\n"},
        {{{8, "faces 3"}}, "More faces than expected, block 1"},
        {{{10, "2  0 1 : stone 0 0 0 1 1"}}, "Invalid face definition, line 27"},
        {{{10, "1073741823  0 1 2 : stone 0 0 0 1 1"}}, "Invalid face definition, line 27"},
        {{{10, "x  0 1 2 : stone 0 0 0 1 1"}}, "Invalid face definition, line 27"},
        {{{10, "3  0 1 4 : stone 0 0 0 1 1"}}, "Index out of bounds, line 27\n"},
        {{{10, "3  0 -1 2 : stone 0 0 0 1 1"}}, "Index out of bounds, line 27\n"},
        {{{10, "3  0 1 : stone 0 0 0 1 1"}}, "Separator ':' missing, line 27"},
        {{{10, "3  0 1 2 stone 0 0 0 1 1"}}, "Separator ':' missing, line 27"},
        {{{10, "3  0 1 2"}}, "Separator ':' missing, line 27"},
        {{{10, "3  0 1 2 :"}}, "\nTexture name missing in %s, line 27"},
        {{{10, "3  0 1"}}, " \nInvalid line 27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ClearEntities();
        std::string expected = c.error;
        std::string error = Read(SecondBlock(c.lines));
        if (expected.find("%s") != std::string::npos) expected.replace(expected.find("%s"), 2, path_);
        EXPECT_EQ(error, expected);
    }
}

TEST_F(LvxBlockReading51Test, TheBoundAppliesToZoomedVertices) {
    const std::string source = SecondBlock({{9, "0 0 0   30000 0 0   0 64 0   0 0 64"}});
    EXPECT_EQ(Read(source), "");
    ClearEntities();
    gOptions.zoomLevel = 2;
    EXPECT_EQ(Read(source), "Block outside level boundaries !\nUse -bound XXX to increase size !\n");
    ClearEntities();
    gOptions.bound = 60000;
    EXPECT_EQ(Read(source), "");
    // A coordinate that is no number at all is never inside.
    ClearEntities();
    EXPECT_EQ(Read(SecondBlock({{9, "0 0 0   nan 0 0   0 64 0   0 0 64"}})),
              "Block outside level boundaries !\nUse -bound XXX to increase size !\n");
}

TEST_F(LvxBlockReading51Test, AVertexListThatRunsOutOfNumbers) {
    std::vector<std::string> lines = TetrahedronLines();
    lines.resize(9);
    lines[8] = "0 0 0   64 0 0   0 64 0   0 0";
    EXPECT_EQ(Read(Join(lines)), "Invalid vertex list, block 0 line 10\n");
}

TEST_F(LvxBlockReading51Test, HugeCountsAreRefusedAtOnceWithoutLargeAllocations) {
    constexpr size_t kSmall = 64 * 1024;
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> lines;
        std::string error;
    };
    const Case cases[] = {
        // More vertices than the rest of the file could hold.
        {"vertex count", {{7, "vertices 357913941"}}, "Invalid vertex list, block 1 line 25\n"},
        {"a count the rest of the file cannot hold",
         {{7, "vertices 200"}},
         "Invalid vertex list, block 1 line 25\n"},
        // More corners than a polygon holds: refused before its indices.
        {"corner count",
         {{10, "1073741822  0 1 2 : stone 0 0 0 1 1"}},
         "Too many intersection points requested !"},
        {"65 corners", {{10, FaceWithCorners(65)}}, "Too many intersection points requested !"},
        // A face count is only an upper bound: the faces there are are read.
        {"face count", {{8, "faces 2000000000"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEntities();
        std::string source = SecondBlock(c.lines);
        LargestAllocation largest;
        EXPECT_EQ(Read(source), c.error);
        if (LargestAllocation::Available()) {
            EXPECT_LT(largest.largest(), kSmall);
        }
        if (c.error.empty()) {
            EXPECT_EQ(CountBlocks(LevelBlocks()), 2);
        }
    }
}

TEST_F(LvxBlockReading51Test, ABlockWithoutFacesIsPassedOver) {
    // Its face lines are not read as objects of the level entity.
    ASSERT_EQ(Read(SecondBlock({{8, "faces 0"}})), "");
    EXPECT_EQ(CountBlocks(LevelBlocks()), 1);
    EXPECT_EQ(reader_->AcceptedBlockCount(), 1);
    EXPECT_EQ(gEntityCount, 1);
    EXPECT_EQ(gEntities[0].pairs.size(), 3u);  // type, wad, palette
    // A later block still gets the next number.
    ClearEntities();
    std::string text = Source51({BoxBlock51({0, 0, 200}, {64, 64, 264}),
                                 block_test::Block51({"vertices 1", "faces -3", "0 0 0"}, {}),
                                 BoxBlock51({0, 0, 0}, {64, 64, 64})});
    ASSERT_EQ(Read(text), "");
    ASSERT_EQ(CountBlocks(LevelBlocks()), 2);
    EXPECT_EQ(LevelBlocks()->blockNum, 2);
}

}  // namespace
