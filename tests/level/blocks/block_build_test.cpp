/*
 * Tests for building a block's geometry. One path builds it from a set of planes, and the other
 * from explicit vertex and face lists. The plane-set table checks the counts of vertices, faces,
 * edges and ring corners for good and unbounded sets. Other tests check that planes which give no
 * face also drop their surfaces, that nearly equal corners weld together, and that a failed build
 * leaves the old block in place. The rest check that SetFromFaces validates its lists and fills
 * zero planes from the rings, that FacePlaneFromPolygon refuses degenerate rings, and that
 * RecomputePlanes follows moved vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/level/block_test_shapes.h"
#include "tests/level/math_expect.h"
#include "tests/level/test_level_objects.h"

namespace {

class BlockBuildTest : public LevelStateTest {};

// The 64-unit cube at the origin, with its planes in BoxPlanes order, so index 4 is the bottom and
// index 5 the top.
std::vector<CPlane> CubePlanes() {
    return BoxPlanes(CVec3(0, 0, 0), CVec3(64, 64, 64));
}

// Taking the vector by value leaves the caller's list unchanged; the extra plane goes last, after
// the six of the cube.
std::vector<CPlane> With(std::vector<CPlane> planes, const CPlane& extra) {
    planes.push_back(extra);
    return planes;
}

}  // namespace

// Every good row obeys Euler's V - E + F = 2 for a closed convex solid: cube 8 - 12 + 6, wedge 6 -
// 9 + 5, cut corner 10 - 15 + 7. The last three rows bound no solid, so the build must fail.
TEST_F(BlockBuildTest, PlaneSetTable) {
    struct Case {
        std::string what;
        std::vector<CPlane> planes;
        bool built;
        size_t vertices, faces, edges;
        std::vector<int> faceSizes;
    };
    const std::vector<CPlane> cube = CubePlanes();
    // The duplicate top plane sits 0.005 off z = 64 and still adds no face. The corner cut x + y +
    // z = 160 leaves only (64,64,64) outside, since its sum is 192. It adds three corners at 32
    // along the edges from that corner, for 10 vertices. The +x, +y and +z squares (indices 1, 3,
    // 5) become pentagons, and the cut gives the final triangle.
    const Case cases[] = {
        {"cube", cube, true, 8, 6, 12, {4, 4, 4, 4, 4, 4}},
        {"wedge", WedgePlanes(), true, 6, 5, 9, {4, 4, 3, 3, 4}},
        {"duplicate plane",
         With(cube, MakePlane({0, 0, 1}, {10, 20, 64.005f})),
         true,
         8,
         6,
         12,
         {4, 4, 4, 4, 4, 4}},
        {"plane outside the solid",
         With(cube, MakePlane({0, 0, 1}, {0, 0, 100})),
         true,
         8,
         6,
         12,
         {4, 4, 4, 4, 4, 4}},
        {"corner cut off",
         With(cube, MakePlane({1, 1, 1}, {64, 64, 32})),
         true,
         10,
         7,
         15,
         {4, 5, 4, 5, 4, 5, 3}},
        {"three planes", {cube[0], cube[1], cube[5]}, false, 0, 0, 0, {}},
        {"open prism", {cube[0], cube[1], cube[2], cube[3]}, false, 0, 0, 0, {}},
        {"box without a lid", {cube[0], cube[1], cube[2], cube[3], cube[4]}, false, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBlockObj block;
        // One surface per plane; a count that differs makes the build fail, as
        // FailedBuildKeepsTheOldGeometry shows.
        const bool built = block.BuildFromPlanes(c.planes, NamedSurfaces(c.planes.size()));
        EXPECT_EQ(built, c.built);
        // A failed build on a fresh block must leave it empty, with no partial vertices or faces.
        if (!built) {
            EXPECT_TRUE(block.vertices.empty());
            EXPECT_TRUE(block.faces.empty());
            continue;
        }
        EXPECT_EQ(block.vertices.size(), c.vertices);
        EXPECT_EQ(block.faces.size(), c.faces);
        // Planes and surfaces are trimmed to one per face, so planes that gave no face are gone
        // from both lists.
        EXPECT_EQ(block.planes.size(), c.faces);
        EXPECT_EQ(block.surfaces.size(), c.faces);
        std::vector<int> sizes;
        for (const CFacePoly& f : block.faces) sizes.push_back(f.GetCount());
        EXPECT_EQ(sizes, c.faceSizes);
        // Edges are only counted after an Update that asks for them to be rebuilt.
        block.Update(CMat4(), kRebuildEdges);
        EXPECT_EQ(block.edges.size(), c.edges);
        EXPECT_TRUE(FaceRingsFollowPlanes(block));
    }
}

TEST_F(BlockBuildTest, EveryCubeCornerLiesOnThreeFaces) {
    // The box is off the origin and not cubic, so a corner's coordinates cannot all be equal;
    // exact equality holds because each corner comes from axis planes meeting at whole numbers.
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(-16, 0, 8), CVec3(16, 48, 40)));
    for (size_t v = 0; v < block->vertices.size(); ++v) {
        const CVec3& p = block->vertices[v].pos;
        EXPECT_TRUE(p.x == -16 || p.x == 16) << VecText(p);
        EXPECT_TRUE(p.y == 0 || p.y == 48) << VecText(p);
        EXPECT_TRUE(p.z == 8 || p.z == 40) << VecText(p);
        int faces = 0;
        for (const CFacePoly& f : block->faces)
            if (f.FindEdgeFrom(int32_t(v)) >= 0) ++faces;
        EXPECT_EQ(faces, 3);
    }
    EXPECT_VEC_NEAR(block->boxMin, CVec3(-16, 0, 8), 0.0f);
    EXPECT_VEC_NEAR(block->boxMax, CVec3(16, 48, 40), 0.0f);
}

TEST_F(BlockBuildTest, FacesTakeTheSurfacesOfTheirPlanes) {
    // The duplicate (index 2) and the outside plane (index 4) make no face.
    std::vector<CPlane> planes = CubePlanes();
    // The list is now -x, +x, copy of +x, -y, +y, -z, +z.
    planes.insert(planes.begin() + 2, planes[1]);
    // This index counts the first insert, so the list becomes -x, +x, copy, -y, outside, +y, -z,
    // +z. Dropping indices 2 and 4 leaves tex0, tex1, tex3, tex5, tex6, tex7.
    planes.insert(planes.begin() + 4, MakePlane({0, 1, 0}, {0, 500, 0}));
    CBlockObj block;
    ASSERT_TRUE(block.BuildFromPlanes(planes, NamedSurfaces(planes.size())));
    std::vector<std::string> names;
    for (const CSurface& s : block.surfaces) names.push_back(s.textureName);
    EXPECT_EQ(names, (std::vector<std::string>{"tex0", "tex1", "tex3", "tex5", "tex6", "tex7"}));
    // The third surviving face is -y, which came from input index 3.
    EXPECT_VEC_NEAR(block.planes[2].normal, CVec3(0, -1, 0), 0.0f);
}

TEST_F(BlockBuildTest, CornersCloserThanTheWeldDistanceBecomeOne) {
    // A cut 0.03 deep at the (64, 64, 64) corner makes three corners a few
    // hundredths apart: they weld into one vertex and the cut gives no face.
    const CPlane cut = MakePlane({1, 1, 1}, {64, 64, 63.97f});
    CBlockObj block;
    // Seven surfaces match the seven planes, so a failure here would come from the geometry and
    // not the lists.
    ASSERT_TRUE(block.BuildFromPlanes(With(CubePlanes(), cut), NamedSurfaces(7)));
    EXPECT_EQ(block.vertices.size(), 8u);
    EXPECT_EQ(block.faces.size(), 6u);
    EXPECT_TRUE(FaceRingsFollowPlanes(block));
}

TEST_F(BlockBuildTest, FailedBuildKeepsTheOldGeometry) {
    // The old block is a 32-cube, while the failing calls use 64-cube planes, so any partial
    // update would show in boxMax.
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(32, 32, 32)));
    const std::vector<CPlane> cube = CubePlanes();
    EXPECT_FALSE(block->BuildFromPlanes({cube[0], cube[1], cube[2], cube[3]}, NamedSurfaces(4)));
    EXPECT_FALSE(block->BuildFromPlanes({cube[0], cube[1], cube[2]}, NamedSurfaces(3)));
    // Six planes but five surfaces.
    EXPECT_FALSE(block->BuildFromPlanes(cube, NamedSurfaces(5)));  // a surface short
    EXPECT_EQ(block->faces.size(), 6u);
    EXPECT_EQ(block->vertices.size(), 8u);
    EXPECT_VEC_NEAR(block->boxMax, CVec3(32, 32, 32), 0.0f);
    EXPECT_STREQ(block->surfaces[0].textureName, "tex0");
}

TEST_F(BlockBuildTest, RebuildingReplacesTheGeometry) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    ASSERT_TRUE(block->BuildFromPlanes(WedgePlanes(), NamedSurfaces(5)));
    // The edges follow the new faces at once: none may name a vertex that went.
    EXPECT_EQ(block->vertices.size(), 6u);
    EXPECT_EQ(block->edges.size(), 9u);
    for (const MeshEdge& e : block->edges) {
        EXPECT_LT(e.v[0], 6);
        EXPECT_LT(e.v[1], 6);
    }
    // The expected size counts 28 bytes per face plus 8 per ring corner; the wedge's rings have 4
    // + 4 + 3 + 3 + 4 = 18 corners.
    EXPECT_EQ(block->textureRecords.SizeBytes(), 28u * 5 + 8u * 18);
}

TEST_F(BlockBuildTest, SetFromFacesChecksItsLists) {
    const std::vector<CVec3> corners = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {0, 0, 64}};
    // A tetrahedron, each ring clockwise seen from outside.
    const std::vector<CFacePoly> faces = {CFacePoly::Triangle(0, 1, 2), CFacePoly::Triangle(0, 3, 1),
                                          CFacePoly::Triangle(0, 2, 3), CFacePoly::Triangle(1, 3, 2)};
    // Default planes, which SetFromFaces fills from the rings.
    const std::vector<CPlane> zeroPlanes(4);
    const std::vector<CSurface> surfaces = NamedSurfaces(4);

    struct Case {
        std::string what;
        std::vector<CVec3> vertices;
        std::vector<CFacePoly> faces;
        bool ok;
    };
    std::vector<CFacePoly> badIndex = faces;
    // Face 3 now points at vertex 4, one past the four corners.
    badIndex[3].GetEdge(1)->second = 4;
    std::vector<CFacePoly> negative = faces;
    negative[2].GetEdge(0)->first = -1;
    std::vector<CFacePoly> twoCorners = faces;
    // Removing an edge leaves a two-corner ring.
    twoCorners[1].RemoveEdge(twoCorners[1].GetEdge(2));
    std::vector<CFacePoly> threeFaces(faces.begin(), faces.begin() + 3);
    const Case cases[] = {
        {"tetrahedron", corners, faces, true},
        {"three vertices", {corners[0], corners[1], corners[2]}, faces, false},
        {"three faces", corners, threeFaces, false},
        {"index past the vertices", corners, badIndex, false},
        {"negative index", corners, negative, false},
        {"face of two corners", corners, twoCorners, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBlockObj block;
        std::vector<CPlane> planes(c.faces.size());
        // Surfaces are cut to the face count, so only the list under test is wrong.
        std::vector<CSurface> faceSurfaces(surfaces.begin(), surfaces.begin() + long(c.faces.size()));
        EXPECT_EQ(block.SetFromFaces(c.vertices, c.faces, planes, faceSurfaces), c.ok);
        // A refused list leaves the fresh block with no faces.
        EXPECT_EQ(block.faces.size(), c.ok ? 4u : 0u);
        if (c.ok) {
            EXPECT_TRUE(FaceRingsFollowPlanes(block));
        }
    }
    CBlockObj block;
    // Three planes for four faces, then five surfaces for four faces: both counts must match.
    EXPECT_FALSE(block.SetFromFaces(corners, faces, std::vector<CPlane>(3), surfaces));
    EXPECT_FALSE(block.SetFromFaces(corners, faces, zeroPlanes, NamedSurfaces(5)));
}

TEST_F(BlockBuildTest, ZeroPlanesComeFromTheRingsWhenFinished) {
    const std::vector<CVec3> corners = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {0, 0, 64}};
    const std::vector<CFacePoly> faces = {CFacePoly::Triangle(0, 1, 2), CFacePoly::Triangle(0, 3, 1),
                                          CFacePoly::Triangle(0, 2, 3), CFacePoly::Triangle(1, 3, 2)};
    CBlockObj block;
    // Face 0 runs (0,0,0), (64,0,0), (0,64,0): clockwise from below, so its normal is -z. Face 3
    // lies on x + y + z = 64, so its unit normal is (1,1,1)/sqrt 3 and d = 64/sqrt 3, about 36.95.
    ASSERT_TRUE(block.SetFromFaces(corners, faces, std::vector<CPlane>(4), NamedSurfaces(4)));
    EXPECT_VEC_NEAR(block.planes[0].normal, CVec3(0, 0, -1), 1e-5f);
    EXPECT_VEC_NEAR(block.planes[1].normal, CVec3(0, -1, 0), 1e-5f);
    EXPECT_VEC_NEAR(block.planes[2].normal, CVec3(-1, 0, 0), 1e-5f);
    const float k = 1.0f / std::sqrt(3.0f);
    EXPECT_VEC_NEAR(block.planes[3].normal, CVec3(k, k, k), 1e-5f);
    EXPECT_NEAR(block.planes[3].d, 64 * k, 1e-3f);
}

TEST_F(BlockBuildTest, FacePlaneFromPolygonNeedsARealFace) {
    std::vector<RenderVertex> v(5);
    v[0].pos.Set(0, 0, 0);
    v[1].pos.Set(0.5f, 0, 0);
    v[2].pos.Set(0, 0.5f, 0);
    v[3].pos.Set(10, 0, 0);
    v[4].pos.Set(20, 0, 0);
    CPlane plane = MakePlane({0, 0, 1}, {0, 0, 7});
    const CPlane before = plane;
    // The longest edge is shorter than 1.
    EXPECT_FALSE(CBlockObj::FacePlaneFromPolygon(v, CFacePoly::Triangle(0, 1, 2), plane));
    // Corners on one line.
    EXPECT_FALSE(CBlockObj::FacePlaneFromPolygon(v, CFacePoly::Triangle(0, 3, 4), plane));
    // No edges, or an index past the vertices.
    EXPECT_FALSE(CBlockObj::FacePlaneFromPolygon(v, CFacePoly(), plane));
    // Index 9 is past the five vertices.
    EXPECT_FALSE(CBlockObj::FacePlaneFromPolygon(v, CFacePoly::Triangle(0, 3, 9), plane));
    // None of the failures may write to the output plane.
    EXPECT_EQ(plane.d, before.d);
    EXPECT_EQ(plane.normal, before.normal);
}

TEST_F(BlockBuildTest, RecomputePlanesFollowsMovedVertices) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    // Lifting all four top corners keeps the top square flat at z = 96.
    for (RenderVertex& v : block->vertices)
        if (v.pos.z == 64) v.pos.z = 96;
    block->RecomputePlanes();
    // Index 5 is still the top, because the build kept BoxPlanes order.
    EXPECT_VEC_NEAR(block->planes[5].normal, CVec3(0, 0, 1), 1e-5f);
    EXPECT_NEAR(block->planes[5].d, 96.0f, 1e-4f);
    EXPECT_TRUE(FaceRingsFollowPlanes(*block));
}
