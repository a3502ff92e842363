#include "compiler/core/geometry/brushes/hull_expansion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/vec_helpers.h"
#include "tests/compiler/core/geometry_fixture.h"

namespace {

class HullExpansionTest : public GeometryTest {
protected:
    HullExpansionTest() { SetTexinfoFlags({0}); }

    // The face records of a block, as CreateBrush copies them.
    static std::vector<BlockFace> RecordsOf(const SourceBlock& block) {
        std::vector<BlockFace> records;
        for (const BlockFace* f = block.faces; f; f = f->next) {
            BlockFace record;
            record.texinfo = f->texinfo;
            record.plane = f->plane;
            records.push_back(std::move(record));
        }
        return records;
    }

    // Cuts the block's faces, grows the records by the box, and returns the
    // records with whether anything changed.
    static bool Expand(const SourceBlock& block, const HullBox& box, std::vector<BlockFace>* records) {
        BrushBounds bounds;
        Face* faces = MakeBrushFaces(block, *records, 1, &bounds);
        bool changed = ExpandBrush(box, records, faces, bounds);
        FreeFaceList(faces);
        return changed;
    }
};

const HullBox kNarrow = {{-16, -16, -16}, {16, 16, 16}};

TEST_F(HullExpansionTest, CubeMovesOutByTheBoxWithoutBevels) {
    BlockPtr cube = MakeBlock(1, CubePlanes(0, 64));
    std::vector<BlockFace> records = RecordsOf(*cube);
    EXPECT_TRUE(Expand(*cube, kNarrow, &records));
    ASSERT_EQ(records.size(), 6u) << "every bevel equals a grown face or cuts through the hull corners";
    const float dists[] = {80, 16, 80, 16, 80, 16};
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].plane.dist, dists[i]) << i;
    EXPECT_EQ(HullPointCount(), 8);
    EXPECT_EQ(HullEdgeCount(), 12);

    BrushPtr brush(CreateBrush(*cube, 1, kNarrow));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(CountFaces(brush->faces), 6);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(brush->mins[a], -16.0f);
        EXPECT_EQ(brush->maxs[a], 80.0f);
    }
    for (const Face* f = brush->faces; f; f = f->next) {
        EXPECT_EQ(f->numPoints, 4);
        EXPECT_EQ(f->texinfo, 0) << "collision hulls use texture info 0";
    }
}

TEST_F(HullExpansionTest, WedgeGainsItsAxialBevels) {
    BlockPtr wedge = MakeBlock(1, WedgePlanes());
    std::vector<BlockFace> records = RecordsOf(*wedge);
    EXPECT_TRUE(Expand(*wedge, kNarrow, &records));
    ASSERT_EQ(records.size(), 7u);
    // The slope moves out by the box corner (16, ., 16).
    EXPECT_FLOAT_EQ(records[4].plane.dist, (64 + 32) * std::sqrt(0.5f));
    // The wedge's far ends on x and z have no face of their own: bevels at the
    // grown bounds.
    const Plane& x = records[5].plane;
    EXPECT_EQ(x.normal[0], 1.0f);
    EXPECT_EQ(x.dist, 80.0f);
    EXPECT_EQ(x.type, kPlaneX);
    const Plane& z = records[6].plane;
    EXPECT_EQ(z.normal[2], 1.0f);
    EXPECT_EQ(z.dist, 80.0f);
    EXPECT_EQ(z.type, kPlaneZ);
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_EQ(records[i].texinfo, records[0].texinfo);
        EXPECT_EQ(records[i].next, nullptr);
        EXPECT_EQ(records[i].blockNum, 0);
        EXPECT_EQ(records[i].polygon, nullptr);
    }

    BrushPtr brush(CreateBrush(*wedge, 1, kNarrow));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(CountFaces(brush->faces), 7);
    EXPECT_EQ(brush->maxs[0], 80.0f);
    EXPECT_EQ(brush->maxs[2], 80.0f);
    EXPECT_EQ(brush->mins[1], -16.0f);
}

TEST_F(HullExpansionTest, PointBoxKeepsTheShapeButAddsBevels) {
    // A collision hull with a point box (-nh) is not moved, but the wedge
    // still gets its bevels at its own bounds.
    BlockPtr wedge = MakeBlock(1, WedgePlanes());
    std::vector<BlockFace> records = RecordsOf(*wedge);
    EXPECT_TRUE(Expand(*wedge, HullBox(), &records));
    ASSERT_EQ(records.size(), 7u);
    EXPECT_FLOAT_EQ(records[4].plane.dist, 64 * std::sqrt(0.5f));
    EXPECT_EQ(records[5].plane.dist, 64.0f);
    EXPECT_EQ(records[6].plane.dist, 64.0f);
}

TEST_F(HullExpansionTest, GrownVisibleHullGivesBevelsTextureInfosOfTheirOwn) {
    gOptions.setHulls[0] = 1;
    BlockPtr wedge = MakeBlock(1, WedgePlanes());
    std::vector<BlockFace> records = RecordsOf(*wedge);
    Expand(*wedge, kNarrow, &records);
    ASSERT_EQ(records.size(), 7u);
    const std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    // +x: base axes s = (0, 1, 0), t = (0, 0, -1); +z: s = (1, 0, 0), t = (0, -1, 0).
    const Texinfo& x = texinfos.at(static_cast<size_t>(records[5].texinfo));
    EXPECT_EQ(x.vecs[0][1], 1.0f);
    EXPECT_EQ(x.vecs[1][2], -1.0f);
    const Texinfo& z = texinfos.at(static_cast<size_t>(records[6].texinfo));
    EXPECT_EQ(z.vecs[0][0], 1.0f);
    EXPECT_EQ(z.vecs[1][1], -1.0f);
    EXPECT_NE(records[5].texinfo, records[6].texinfo);
    EXPECT_EQ(x.flags, 0);
    EXPECT_EQ(x.texture, 0) << "texture info 0 with other axes";
    EXPECT_EQ(texinfos.size(), 4u);
}

TEST_F(HullExpansionTest, PlaneInBrushTable) {
    BlockPtr cube = MakeBlock(1, CubePlanes(0, 64));
    std::vector<BlockFace> records = RecordsOf(*cube);
    const struct {
        const char* name;
        Plane plane;
        bool in;
    } cases[] = {
        {"same plane", PlaneOf(1, 0, 0, 64), true},
        {"within eps", PlaneOf(1, 0, 0, 64.04f), true},
        {"beyond eps", PlaneOf(1, 0, 0, 64.06f), false},
        {"normal within 0.001", PlaneOf(0.9995f, 0.0009f, 0, 64), true},
        {"normal beyond 0.001", PlaneOf(0.998f, 0.002f, 0, 64), false},
        {"opposite of a face", PlaneOf(-1, 0, 0, -64), true},
        {"opposite, within eps", PlaneOf(0, 0, -1, -64.03f), true},
        {"parallel elsewhere", PlaneOf(1, 0, 0, 32), false},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaneInBrush(c.plane, records), c.in) << c.name;
    gOptions.eps = 0.1f;
    EXPECT_TRUE(PlaneInBrush(PlaneOf(1, 0, 0, 64.06f), records));
}

TEST_F(HullExpansionTest, AddBrushPlaneChecksTheNormal) {
    std::vector<BlockFace> records;
    BlockPtr cube = MakeBlock(1, CubePlanes(0, 64), 1);
    records = RecordsOf(*cube);
    Plane half;
    half.normal[0] = 0.5f;
    EXPECT_EQ(CriticalMessageOf([&] { AddBrushPlane(half, &records); }), " \nE702");
    Plane face = records[0].plane;
    EXPECT_FALSE(AddBrushPlane(face, &records));
    Plane diagonal = PlaneThrough(1, 1, 0, 64, 64, 0);
    EXPECT_TRUE(AddBrushPlane(diagonal, &records));
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[6].texinfo, 1);
}

TEST_F(HullExpansionTest, TestAddPlaneTurnsSeparatorsAwayFromTheBox) {
    std::vector<BlockFace> records;
    const float p[3] = {0, 0, 0};
    AddHullPoint(p, kNarrow);
    // The box around the point lies wholly in front of x = -20: the plane is
    // turned to face away.
    Plane behind;
    behind.normal[0] = 1;
    behind.dist = -20;
    EXPECT_TRUE(TestAddPlane(behind, &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].plane.normal[0], -1.0f);
    EXPECT_EQ(records[0].plane.dist, 20.0f);
    EXPECT_EQ(records[0].plane.type, kPlaneNegX);
    // Wholly behind x = 16 (corners on it count as on): kept as it is.
    Plane touching;
    touching.normal[0] = 1;
    touching.dist = 16;
    EXPECT_TRUE(TestAddPlane(touching, &records));
    EXPECT_EQ(records[1].plane.dist, 16.0f);
    // Through the box: not added.
    Plane through;
    through.normal[1] = 1;
    through.dist = 3;
    EXPECT_FALSE(TestAddPlane(through, &records));
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(HullExpansionTest, HullPointsAndTheirCorners) {
    const float p[3] = {10, 20, 30};
    EXPECT_EQ(AddHullPoint(p, kNarrow), 0);
    const float near[3] = {10.0009f, 19.9991f, 30};
    EXPECT_EQ(AddHullPoint(near, kNarrow), 0);
    const float other[3] = {10.002f, 20, 30};
    EXPECT_EQ(AddHullPoint(other, kNarrow), 1);
    // x outermost, z innermost, the minimum first.
    const HullBox box = {{-1, -2, -3}, {4, 5, 6}};
    ClearHullTables();
    AddHullPoint(p, box);
    const float expected[8][3] = {{9, 18, 27},  {9, 18, 36},  {9, 25, 27},  {9, 25, 36},
                                  {14, 18, 27}, {14, 18, 36}, {14, 25, 27}, {14, 25, 36}};
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(HullCorner(0, c)[a], expected[c][a]) << c << " " << a;
}

TEST_F(HullExpansionTest, HullTableLimits) {
    for (int i = 0; i < kMaxHullPoints; ++i) {
        const float p[3] = {static_cast<float>(i), 0, 0};
        ASSERT_EQ(AddHullPoint(p, kNarrow), i);
    }
    const float extra[3] = {-5, 0, 0};
    EXPECT_EQ(CriticalMessageOf([&] { AddHullPoint(extra, kNarrow); }), " \nBlock with too many vertices");
    EXPECT_EQ(HullPointCount(), kMaxHullPoints);
    const float known[3] = {3, 0, 0};
    EXPECT_EQ(AddHullPoint(known, kNarrow), 3) << "a known point is still found";

    // Edges: one known in either direction is not stored again.
    ClearHullTables();
    std::vector<BlockFace> records;
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 64};
    AddHullEdge(a, b, kNarrow, &records);
    AddHullEdge(b, a, kNarrow, &records);
    EXPECT_EQ(HullEdgeCount(), 1);
    EXPECT_EQ(HullPointCount(), 2);

    // 256 edges among 24 points, then one more.
    ClearHullTables();
    records.clear();
    int edges = 0;
    for (int i = 0; i < 24 && edges < kMaxHullEdges; ++i) {
        for (int j = i + 1; j < 24 && edges < kMaxHullEdges; ++j, ++edges) {
            const float p1[3] = {static_cast<float>(i), static_cast<float>(i * i), 0};
            const float p2[3] = {static_cast<float>(j), static_cast<float>(j * j), 0};
            AddHullEdge(p1, p2, HullBox(), &records);
        }
    }
    ASSERT_EQ(HullEdgeCount(), kMaxHullEdges);
    const float p1[3] = {22, 22 * 22, 0}, p2[3] = {23, 23 * 23, 0};
    EXPECT_EQ(CriticalMessageOf([&] { AddHullEdge(p1, p2, HullBox(), &records); }),
              "E012a: Map size - too many edges");
    EXPECT_EQ(HullEdgeCount(), kMaxHullEdges);
}

TEST_F(HullExpansionTest, EdgeBevelsOnlyForEdgesSquareToAnAxis) {
    // A block with a sharp ridge along y (x from 0 to 32, the ridge at x = 16,
    // z = 64): its ends on x and its top have no face, so three axial bevels
    // come in; the edge bevel candidates all equal a grown face or a bevel, or
    // cut through the hull corners.
    std::vector<Plane> planes = {
        PlaneThrough(0, -1, 0, 0, 0, 0), PlaneThrough(0, 1, 0, 0, 64, 0), PlaneThrough(0, 0, -1, 0, 0, 0),
        PlaneThrough(-4, 0, 1, 0, 0, 0), PlaneThrough(4, 0, 1, 32, 0, 0),
    };
    BlockPtr ridge = MakeBlock(1, planes);
    std::vector<BlockFace> records = RecordsOf(*ridge);
    EXPECT_TRUE(Expand(*ridge, kNarrow, &records));
    // Axial bevels: -x, +x and +z (the ridge has no face there).
    int axial = 0;
    for (size_t i = planes.size(); i < records.size(); ++i)
        if (AxialPlaneAxis(records[i].plane.type) >= 0) ++axial;
    EXPECT_EQ(axial, 3);
    BrushPtr brush(CreateBrush(*ridge, 1, kNarrow));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->maxs[2], 64.0f + 16.0f);
    EXPECT_EQ(brush->mins[0], -16.0f);
    EXPECT_EQ(brush->maxs[0], 32.0f + 16.0f);
}

// A random convex block around a random centre: planes with small whole-number
// normals (as blocks drawn in the editor have) at random distances, plus four
// planes in tetrahedral directions so that it is closed.
std::vector<Plane> RandomBlockPlanes(std::mt19937& rng, float centre[3]) {
    std::uniform_int_distribution<int> coordinate(-3000, 3000);
    std::uniform_int_distribution<int> component(-3, 3);
    std::uniform_int_distribution<int> count(2, 12);
    std::uniform_real_distribution<float> reach(8.0f, 200.0f);
    for (int a = 0; a < 3; ++a) centre[a] = static_cast<float>(coordinate(rng));

    std::vector<Plane> planes;
    auto add = [&](float x, float y, float z, float r) {
        float length = std::sqrt(x * x + y * y + z * z);
        float n[3] = {x / length, y / length, z / length};
        planes.push_back(
            PlaneThrough(x, y, z, centre[0] + n[0] * r, centre[1] + n[1] * r, centre[2] + n[2] * r));
    };
    add(1, 1, 1, reach(rng) + 100);
    add(1, -1, -1, reach(rng) + 100);
    add(-1, 1, -1, reach(rng) + 100);
    add(-1, -1, 1, reach(rng) + 100);
    int extra = count(rng);
    for (int i = 0; i < extra; ++i) {
        int x = component(rng), y = component(rng), z = component(rng);
        if (x == 0 && y == 0 && z == 0) continue;
        add(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), reach(rng));
    }
    return planes;
}

HullBox RandomBox(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0:
            return HullBox();
        case 1:
            return kNarrow;
        case 2:
            return HullBoxFromValues(gOptions.fat);
        default: {
            std::uniform_int_distribution<int> size(2, 80), offset(-12, 12);
            const float values[3] = {static_cast<float>(size(rng)), static_cast<float>(size(rng)),
                                     static_cast<float>(offset(rng))};
            return HullBoxFromValues(values);
        }
    }
}

TEST_F(HullExpansionTest, RandomBlocksGrowToContainTheirSweptShape) {
    // The expanded brush must hold the original brush grown by the box (every
    // corner of the original moved to every corner of the box), and its
    // bounds are the original bounds grown by the box: the axial bevels see
    // to that. Bevels are tested against the hull corners with the -eps
    // margin, so that is the tolerance.
    std::mt19937 rng(20261214);
    const float tolerance = gOptions.eps + 0.01f;
    int checked = 0, bevelled = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        float centre[3];
        BlockPtr block = MakeBlock(trial + 1, RandomBlockPlanes(rng, centre));
        HullBox box = RandomBox(rng);

        BrushPtr original(CreateBrush(*block, 0, HullBox()));
        ASSERT_NE(original, nullptr);
        BrushPtr grown(CreateBrush(*block, 1, box));
        ASSERT_NE(grown, nullptr);
        ASSERT_GE(CountFaces(grown->faces), 4);

        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(grown->mins[a], original->mins[a] + box.mins[a], tolerance) << "axis " << a;
            EXPECT_NEAR(grown->maxs[a], original->maxs[a] + box.maxs[a], tolerance) << "axis " << a;
        }
        for (const Face* g = grown->faces; g; g = g->next) {
            const Plane& plane = WorkingPlane(g->planeNum);
            float n[3] = {plane.normal[0], plane.normal[1], plane.normal[2]};
            float d = plane.dist;
            if (g->planeSide) {
                VecNegate(n);
                d = -d;
            }
            float worst = -1e30f;
            for (const Face* f = original->faces; f; f = f->next) {
                for (int k = 0; k < f->numPoints; ++k) {
                    for (int c = 0; c < 8; ++c) {
                        float p[3] = {f->points[k][0] + ((c & 4) ? box.maxs[0] : box.mins[0]),
                                      f->points[k][1] + ((c & 2) ? box.maxs[1] : box.mins[1]),
                                      f->points[k][2] + ((c & 1) ? box.maxs[2] : box.mins[2])};
                        float out = DotProduct(p, n) - d;
                        if (out > worst) worst = out;
                    }
                }
            }
            EXPECT_LE(worst, tolerance) << "a swept corner lies outside a grown face";
        }
        ++checked;
        if (CountFaces(grown->faces) > CountFaces(original->faces)) ++bevelled;
        // Keep the plane table from growing without end over the trials.
        ClearWorkingPlanes();
    }
    EXPECT_EQ(checked, 300);
    // Most random blocks need bevels; the test is about them.
    EXPECT_GT(bevelled, 150) << bevelled;
}

}  // namespace
