// The 2-D hull that cleans surface corner lists, the centre of an emitted
// surface, and the inside test of the detail check.
#include "compiler/core/geometry/polygons/convex_hull_2d.h"

#include <gtest/gtest.h>

#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/geometry/brushes/detail_check.h"
#include "compiler/core/geometry/polygons/face_center.h"
#include "compiler/core/lvc/level_image.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

// Builds an axis-aligned plane whose normal is ±1 on one axis, with that axis index as its type.
Plane Axial(int axis, float sign, float dist) {
    Plane plane;
    plane.normal[axis] = sign;
    plane.dist = dist;
    plane.type = axis;
    return plane;
}

TEST(ReduceToHull, CornersRemainInTheirOrder) {
    const Plane floor = Axial(2, 1.0f, 0.0f);
    struct Case {
        const char* name;
        HullPointList in;
        HullPointList out;
    };
    // Only corners lying between their neighbours, or repeating them, are dropped. Collinear input
    // without area and lists shorter than three points come back unchanged.
    const Case cases[] = {
        {"a T-junction corner goes",
         {{0, 0, 0}, {32, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}},
         {{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}}},
        {"doubled corners go",
         {{0, 0, 0}, {64, 0, 0}, {64, 0, 0}, {64, 64, 0}, {64, 64, 0}, {0, 64, 0}, {0, 64, 0}, {0, 0, 0}},
         {{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}}},
        {"a clean polygon stays", {{0, 0, 0}, {64, 0, 0}, {32, 64, 0}}, {{0, 0, 0}, {64, 0, 0}, {32, 64, 0}}},
        {"points on one line stay",
         {{0, 0, 0}, {16, 16, 0}, {32, 32, 0}, {48, 48, 0}},
         {{0, 0, 0}, {16, 16, 0}, {32, 32, 0}, {48, 48, 0}}},
        {"fewer than three stay", {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HullPointList points = c.in;
        ReduceToHull(floor, &points);
        EXPECT_EQ(points, c.out);
    }
}

TEST(ReduceToHull, ProjectsAlongTheNormalsLargestAxis) {
    // A wall facing x: in (x, y) all points would lie on one line.
    HullPointList points = {{16, 0, 0}, {16, 64, 0}, {16, 64, 32}, {16, 64, 64}, {16, 0, 64}};
    // The normal's largest component is x, so the corners are compared in (y, z). There (16,64,32)
    // lies on the side from (16,64,0) to (16,64,64) and is dropped.
    ReduceToHull(Axial(0, -1.0f, -16.0f), &points);
    EXPECT_EQ(points, (HullPointList{{16, 0, 0}, {16, 64, 0}, {16, 64, 64}, {16, 0, 64}}));
}

TEST(ConvexHull2D, InnerPointsGoAndTheChainsClose) {
    std::vector<HullPoint2D> points = {{0, 0, 0}, {10, -1, 1}, {20, 0, 2}, {10, 5, 3}, {10, 9, 4}, {0, 8, 5}};
    // Each point carries its input index in the third field. (10,5) lies inside and is dropped,
    // while (10,-1) dips below the line from (0,0) to (20,0) and stays.
    std::vector<HullPoint2D> hull = ConvexHull2D(points).Build(6);
    std::vector<int32_t> order;
    for (const HullPoint2D& p : hull) order.push_back(p.index);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 4, 5}));
}

class FaceCenterTest : public GeometryTest {};

TEST_F(FaceCenterTest, CentreLiesOneUnitInFrontOfTheSurface) {
    GeometryComponent& geometry = gLevel.geometry;
    geometry.vertices = {{{0, 0, 8}}, {{64, 0, 8}}, {{64, 32, 8}}, {{0, 32, 8}}, {{32, 0, 8}}};
    // Edge 0 is the dummy; the square has a T-junction corner at (32, 0).
    geometry.edges = {{{0, 0}}, {{0, 4}}, {{4, 1}}, {{1, 2}}, {{2, 3}}, {{3, 0}}};
    // Surface 0 walks edges 1 to 5 forward, and surface 1 walks the same five backward in reverse
    // order.
    geometry.surfaceEdges = {1, 2, 3, 4, 5, -5, -4, -3, -2, -1};
    geometry.planes = {Axial(2, 1.0f, 8.0f)};
    SurfaceRecord front;
    front.firstEdge = 0;
    front.numEdges = 5;
    SurfaceRecord back = front;
    back.firstEdge = 5;
    back.side = 1;
    geometry.surfaces = {front, back};

    // Corners are edge starts, read from v[1] for backward edges: -5 starts at vertex 0 and -4 at
    // vertex 3. The T-junction corner at (32,0) stays in the list.
    EXPECT_EQ(SurfaceCorners(1), (HullPointList{{0, 0, 8}, {0, 32, 8}, {64, 32, 8}, {64, 0, 8}, {32, 0, 8}}));
    float centre[3];
    FaceCenter(0, centre);
    // A plain average of all five corners would give y = 12.8; 16 is the middle of the four square
    // corners.
    EXPECT_FLOAT_EQ(centre[0], 32.0f) << "the T-junction corner does not pull the centre";
    EXPECT_FLOAT_EQ(centre[1], 16.0f);
    // The surface lies at z = 8, and the centre sits one unit along the +z normal.
    EXPECT_FLOAT_EQ(centre[2], 9.0f);
    FaceCenter(1, centre);
    EXPECT_FLOAT_EQ(centre[2], 7.0f) << "a back-side surface faces the other way";
    // For side 1 the plane is flipped to normal -z and dist -8, so the centre lands at 8 − 1 = 7.
    EXPECT_EQ(SurfacePlane(1).dist, -8.0f);
}

TEST_F(FaceCenterTest, InsideBrushAllowsPointsOnItsFaces) {
    SetTexinfoFlags({0});
    BlockPtr block = MakeBlock(1, CubePlanes(0, 64));
    BlockListPtr brushes(BuildEntityBlocks(block.get(), 0));
    ASSERT_NE(brushes->brushes, nullptr);
    const Brush& cube = *brushes->brushes;
    struct Case {
        float point[3];
        bool inside;
    };
    // Points within 0.05 of a face count as inside whichever side they are on, and so does the far
    // corner (64,64,64); points one unit out do not.
    const Case cases[] = {
        {{32, 32, 32}, true},  {{0.05f, 32, 32}, true}, {{-0.05f, 32, 32}, true}, {{64, 64, 64}, true},
        {{-1, 32, 32}, false}, {{32, 65, 32}, false},   {{70, 70, 70}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsideBrush(c.point, cube), c.inside)
            << c.point[0] << " " << c.point[1] << " " << c.point[2];
}

}  // namespace
