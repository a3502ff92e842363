/*
 * Tests EdgeLineTable, which sorts face sides onto shared lines inside a bounding box. For each
 * side it finds or adds a line with a canonical direction, and gives the positions of the side's
 * ends along that line. Corner positions are then added to each line, kept sorted, and any that
 * lie very close to one already there are dropped. The tests also cover null-length sides, which
 * produce a warning naming the current block, and full tables, which raise critical errors.
 */
#include "compiler/core/geometry/bsp/tjunction_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "compiler/core/run/options.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

class TJunctionLinesTest : public GeometryTest {
protected:
    // Builds a table over the cube from -m to m on every axis; the defaults are the real limits,
    // and TablesAreLimited passes tiny ones so that they are reached after a few calls.
    EdgeLineTable Table(float m = 256.0f, int32_t maxLines = EdgeLineTable::kMaxLines,
                        int32_t maxPoints = EdgeLineTable::kMaxPoints) {
        const float mins[3] = {-m, -m, -m}, maxs[3] = {m, m, m};
        return EdgeLineTable(mins, maxs, maxLines, maxPoints);
    }
};

TEST_F(TJunctionLinesTest, CanonicalVectors) {
    struct Row {
        std::array<float, 3> in, out;
        bool ok;
    };
    const float s = 1.0f / std::sqrt(2.0f);
    // The rows expect a unit vector whose first non-zero component is positive: (0, -3, 4) is
    // flipped to (0, 3, -4) and divided by its length 5. A zero vector returns false and is left
    // as (0, 0, 1).
    const std::vector<Row> rows = {
        {{5, 0, 0}, {1, 0, 0}, true},
        {{-5, 0, 0}, {1, 0, 0}, true},
        {{0, -3, 4}, {0, 0.6f, -0.8f}, true},
        {{-1, 1, 0}, {s, -s, 0}, true},
        // Components of 0.001 or less are set to 0 on the way.
        {{0.0005f, -1, 0}, {0, 1, 0}, true},
        {{0.0005f, 0.0005f, -1}, {0, 0, 1}, true},
        {{0, 0, 0}, {0, 0, 1}, false},
    };
    for (const Row& row : rows) {
        std::array<float, 3> d = row.in;
        EXPECT_EQ(CanonicalVector(d.data()), row.ok);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(d[a], row.out[a], 1e-6) << row.in[0] << " " << row.in[1];
    }
}

TEST_F(TJunctionLinesTest, BothDirectionsOfASideFindOneLine) {
    EdgeLineTable table = Table();
    const float a[3] = {0, 16, 8}, b[3] = {64, 16, 8}, c[3] = {200, 16, 8};
    float t1, t2;
    // The side is given from b to a, yet t1 and t2 come back as 0 and 64: positions are x values
    // along the +x direction from the origin (0, 16, 8).
    const int32_t line = table.FindEdge(b, a, &t1, &t2);
    EXPECT_EQ(t1, 0.0f);
    EXPECT_EQ(t2, 64.0f);
    EXPECT_EQ(table.Origin(line)[0], 0.0f);
    EXPECT_EQ(table.Origin(line)[1], 16.0f);
    EXPECT_EQ(table.Origin(line)[2], 8.0f);
    EXPECT_EQ(table.Direction(line)[0], 1.0f);
    EXPECT_EQ(table.FindEdge(a, c, &t1, &t2), line);
    EXPECT_EQ(t2, 200.0f);
    // A parallel side elsewhere is another line.
    const float d[3] = {0, 17, 8}, e[3] = {10, 17, 8};
    // Same direction but y = 17 instead of 16, so this is a second line and the count becomes 2.
    EXPECT_NE(table.FindEdge(d, e, &t1, &t2), line);
    EXPECT_EQ(table.LineCount(), 2);
}

TEST_F(TJunctionLinesTest, PositionsStaySortedAndApart) {
    EdgeLineTable table = Table();
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 100};
    float t1, t2;
    const int32_t line = table.FindEdge(a, b, &t1, &t2);
    // 50.005 and 49.995 fall within the merge distance of 50 and are dropped; 10.02 lies 0.02 from
    // 10 and is kept, which leaves 5 of the 7 positions.
    for (float t : {50.0f, 10.0f, 90.0f, 50.005f, 49.995f, 10.02f, 100.0f}) table.AddVert(line, t);
    EXPECT_EQ(table.Positions(line), (std::vector<float>{10.0f, 10.02f, 50.0f, 90.0f, 100.0f}));
    EXPECT_EQ(table.PointCount(), 5);
    // FirstPositionFrom gives the first stored position at or past the argument, and kEndPosition
    // when none is left.
    EXPECT_EQ(table.FirstPositionFrom(line, 10.01), 10.02f);
    EXPECT_EQ(table.FirstPositionFrom(line, 50.0), 50.0f);
    EXPECT_EQ(table.FirstPositionFrom(line, 100.01), EdgeLineTable::kEndPosition);

    // AddEdge adds both of the side's ends; 100 is already there, so only 0 is new and the point
    // count goes from 5 to 6.
    table.AddEdge(b, a);
    EXPECT_EQ(table.Positions(line).front(), 0.0f);
    EXPECT_EQ(table.PointCount(), 6);
}

TEST_F(TJunctionLinesTest, NullSidesWarnOnceAndPointUp) {
    EdgeLineTable table = Table();
    const float p[3] = {4, 5, 6};
    float t1, t2;
    table.SetCurrentBlock(8);
    // From the cases below, a null side gets the direction (0, 0, 1), so both positions are its z
    // value, 6.
    const int32_t line = table.FindEdge(p, p, &t1, &t2);
    EXPECT_EQ(table.Direction(line)[2], 1.0f);
    EXPECT_EQ(t1, 6.0f);
    EXPECT_EQ(t2, 6.0f);
    table.FindEdge(p, p, &t1, &t2);
    table.SetCurrentBlock(0);
    table.FindEdge(p, p, &t1, &t2);
    // Block 8 is reported as block 7. The second null side in block 8 adds nothing, and with block
    // 0 and no verbose option nothing is printed. WarningCount stays at 0 throughout.
    EXPECT_EQ(capture_.text(), " \nWARNING W201: block 7 - null length edge!");
    EXPECT_EQ(WarningCount.load(), 0);

    ResetWarnings();
    capture_.sink().Clear();
    gOptions.verbose = true;
    // With verbose set, block 0 prints the form without a block number, W202.
    table.FindEdge(p, p, &t1, &t2);
    table.SetCurrentBlock(3);
    table.FindEdge(p, p, &t1, &t2);
    EXPECT_EQ(capture_.text(),
              " \nWARNING W202: null length edge! \nWARNING W201: block 2 - null length edge!");
}

TEST_F(TJunctionLinesTest, TablesAreLimited) {
    EdgeLineTable table = Table(256.0f, 3, 4);
    float t1, t2;
    for (int i = 0; i < 3; ++i) {
        const float a[3] = {0, static_cast<float>(i), 0}, b[3] = {8, static_cast<float>(i), 0};
        table.FindEdge(a, b, &t1, &t2);
    }
    const float a[3] = {0, 9, 0}, b[3] = {8, 9, 0};
    // Three lines fill a table whose limit is 3, so the fourth distinct line raises E101.
    EXPECT_EQ(CriticalMessageOf([&] { table.FindEdge(a, b, &t1, &t2); }), "E101: Map size - too many edges!");
    for (float t : {1.0f, 2.0f, 3.0f, 4.0f}) table.AddVert(0, t);
    // 2.001 merges into 2, so the point count stays at the limit of 4 until 5.0 is added, which
    // raises E103.
    table.AddVert(0, 2.001f);  // already there
    EXPECT_EQ(CriticalMessageOf([&] { table.AddVert(1, 5.0f); }), "E103: Map size - too many edge vertices!");
    EXPECT_EQ(EdgeLineTable::kMaxLines, 524288);
    EXPECT_EQ(EdgeLineTable::kMaxPoints, 1048576);
}

}  // namespace
