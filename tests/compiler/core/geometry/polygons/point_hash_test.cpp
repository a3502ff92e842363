#include "compiler/core/geometry/polygons/point_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(PointHashTest, VertexGridOfTheDefaultBound) {
    // 8192 cells over -56000 .. 56000: scale = 112000 / sqrt(8192), so 90
    // columns and 90 rows; h = int(col x 90 + row) with col and row the
    // unrounded positions in columns and rows.
    PointHashGrid grid(8192, -56000.0f, -56000.0f, 112000.0f, 112000.0f);
    struct Row {
        float x, y;
        int32_t cell;
    };
    const float step = 112000.0f / 90.0f;
    const std::vector<Row> rows = {
        {-56000.0f, -56000.0f, 0},
        {-56000.0f, -56000.0f + 2.5f * step, 2},
        {-56000.0f + 1.01f * step, -56000.0f, 90},
        {-56000.0f + 1.55f * step, -56000.0f, 139},
        {100.0f, 100.0f, 4102},
        {55999.0f, 55999.0f, 8189},
        // Beyond the grid: the last cell, also below it.
        {60000.0f, 0.0f, 8191},
        {-56500.0f, -56000.0f, 8191},
        {1e30f, 0.0f, 8191},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 8191},
    };
    for (const Row& row : rows) EXPECT_EQ(grid.Cell(row.x, row.y), row.cell) << row.x << ", " << row.y;
    // Just below the grid on one axis still truncates to a cell.
    EXPECT_EQ(grid.Cell(-56000.0f, -56000.5f), 0);
}

TEST(PointHashTest, FlatOrLopsidedRectanglesDoNotOverflow) {
    PointHashGrid flat(1024, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(flat.Cell(5.0f, 7.0f), 0);
    // A rectangle far longer than wide: one column, many rows.
    PointHashGrid thin(1024, 0.0f, 0.0f, 1e-6f, 1e6f);
    const int32_t cell = thin.Cell(0.0f, 5e5f);
    EXPECT_GE(cell, 0);
    EXPECT_LT(cell, 1024);
    PointHashGrid wide(1024, 0.0f, 0.0f, 1e6f, 1e-6f);
    EXPECT_EQ(wide.Cell(5e5f, 0.0f), 0);
}

}  // namespace
