/*
 * Tests CBody, which holds a mesh (vertices, triangles, edges), a placement (scale, rotation,
 * position) composed into localMatrix and, through GetParentMatrix, worldMatrix, plus derived
 * bounds (centroid, box, radius) and an optional box mesh buffer. The expected order is to fill
 * vertices, call Rebuild to derive bounds, then call BuildBoxMesh, which reads those bounds.
 * PlainBody supplies the parent lookup and MakeBox writes the eight corners and rebuilds.
 * RecordingRenderer captures each draw call so that its text and arrays can be compared.
 */
#include "level/math/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "level/math/angles.h"
#include "tests/level/math_expect.h"
#include "tests/level/recording_renderer.h"

namespace {

// A body with the parent lookup every level object gives it.
class PlainBody : public CBody {
public:
    // With no parent, a reference to a function-local static identity is returned, so the
    // reference stays valid after the call.
    const CMat4& GetParentMatrix() const override {
        static const CMat4 identity;
        return parent ? parent->worldMatrix : identity;
    }
};

// The remaining vertex fields keep their defaults, so the normal stays (0, 0, 1) until a Rebuild
// with kRebuildNormals.
void AddVertex(CBody& b, float x, float y, float z) {
    RenderVertex v;
    v.pos.Set(x, y, z);
    b.vertices.push_back(v);
}

void AddTriangle(CBody& b, uint16_t a, uint16_t c, uint16_t d) {
    MeshTriangle t;
    t.v[0] = a;
    t.v[1] = c;
    t.v[2] = d;
    b.triangles.push_back(t);
}

// The eight corners of [lo, hi], rebuilt.
void MakeBox(CBody& b, const CVec3& lo, const CVec3& hi) {
    b.vertices.clear();
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z, so corner 5 is (hi.x, lo.y, hi.z) and
    // corner 7 is hi.
    for (int i = 0; i < 8; ++i)
        AddVertex(b, (i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    // Flags 0 recomputes only the bounds, which BuildBoxMesh reads afterwards.
    b.Rebuild(b.GetParentMatrix(), 0);
}

}  // namespace

TEST(Body, StartsEmptyAtTheOrigin) {
    PlainBody b;
    EXPECT_EQ(b.parent, nullptr);
    EXPECT_TRUE(b.vertices.empty() && b.triangles.empty() && b.edges.empty());
    EXPECT_EQ(b.scale, CVec3(1, 1, 1));
    EXPECT_EQ(b.position, CVec3());
    EXPECT_EQ(b.rotation, CVec3());
    EXPECT_EQ(b.localMatrix, CMat4());
    EXPECT_EQ(b.radius, 0.0f);
    EXPECT_EQ(b.boxMesh.get(), nullptr);
    // Grown elements: vertices face up, indices are zero.
    b.vertices.resize(1);
    b.triangles.resize(1);
    b.edges.resize(1);
    EXPECT_EQ(b.vertices[0].pos, CVec3());
    EXPECT_EQ(b.vertices[0].normal, CVec3(0, 0, 1));
    EXPECT_EQ(b.vertices[0].u, 0.0f);
    EXPECT_EQ(b.triangles[0].v[2], 0);
    EXPECT_EQ(b.edges[0].v[1], 0);
}

// Rebuild returns 1 with no vertices and zeroes the stale bounds, yet still composes worldMatrix
// from position, so the world position comes back as (10, 20, 30).
TEST(Body, RebuildWithoutVerticesStillUpdatesWorldMatrix) {
    PlainBody b;
    b.centroid.Set(1, 2, 3);
    b.boxMax.Set(5, 5, 5);
    b.radius = 7;
    b.position.Set(10, 20, 30);
    EXPECT_EQ(b.Rebuild(CMat4(), kRebuildNormals | kRebuildEdges), 1);
    EXPECT_EQ(b.centroid, CVec3());
    EXPECT_EQ(b.boxMax, CVec3());
    EXPECT_EQ(b.boxMin, CVec3());
    EXPECT_EQ(b.radius, 0.0f);
    CVec3 world;
    EXPECT_EQ(b.GetWorldPosition(world), CVec3(10, 20, 30));

    RecordingRenderer r;
    b.DrawGeometry(r);
    EXPECT_TRUE(r.calls.empty());
}

// Centroid is the vertex mean, (4, 4, 4) / 4 = (1, 1, 1); the radius is the farthest vertex from
// it, (4, 0, 0) - (1, 1, 1) = (3, -1, -1), length sqrt(11). With flags 0 no edges are made and
// normals keep their default.
TEST(Body, RebuildDerivesCentroidBoundsRadiusNormalsAndEdges) {
    PlainBody b;
    AddVertex(b, 0, 0, 0);
    AddVertex(b, 4, 0, 0);
    AddVertex(b, 0, 4, 0);
    AddVertex(b, 0, 0, 4);
    AddTriangle(b, 0, 1, 2);
    AddTriangle(b, 2, 1, 3);
    b.Rebuild(CMat4(), 0);
    EXPECT_EQ(b.centroid, CVec3(1, 1, 1));
    EXPECT_EQ(b.boxMin, CVec3(0, 0, 0));
    EXPECT_EQ(b.boxMax, CVec3(4, 4, 4));
    EXPECT_FLOAT_EQ(b.radius, std::sqrt(11.0f));
    EXPECT_TRUE(b.edges.empty());
    EXPECT_EQ(b.vertices[1].normal, CVec3(0, 0, 1));

    // Each triangle adds its three edges in winding order, and an edge already held in either
    // direction, here (2, 1) against (1, 2), is skipped.
    b.Rebuild(CMat4(), kRebuildNormals | kRebuildEdges);
    // Normals point away from the vertices' mean.
    EXPECT_VEC_NEAR(b.vertices[0].normal, CVec3(-1, -1, -1).Normalize(), 1e-6f);
    // Vertex 1 at (4, 0, 0) minus the centroid (1, 1, 1) gives (3, -1, -1) before normalising.
    EXPECT_VEC_NEAR(b.vertices[1].normal, CVec3(3, -1, -1).Normalize(), 1e-6f);
    // First triangle: (0,1) (1,2) (2,0); the second adds only (1,3) and (3,2).
    const uint16_t expected[5][2] = {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}};
    ASSERT_EQ(b.edges.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b.edges[i].v[0], expected[i][0]) << i;
        EXPECT_EQ(b.edges[i].v[1], expected[i][1]) << i;
    }
}

// With a last argument of 0 the setters only store the value, so worldMatrix stays identity;
// SetPosition returns that argument.
TEST(Body, PlacementScalesThenRotatesThenMoves) {
    PlainBody b;
    b.SetScale(CVec3(2, 1, 1), 0);
    b.SetRotation(CVec3(kHalfPi, 0, 0), 0);
    EXPECT_EQ(b.SetPosition(CVec3(10, 0, 0), 0), 0);
    EXPECT_EQ(b.worldMatrix, CMat4());
    EXPECT_EQ(b.SetPosition(CVec3(10, 0, 0), 1), 1);
    CVec3 p;
    // (1, 0, 0) -> scaled (2, 0, 0) -> heading +90 turns +x to -y -> moved.
    EXPECT_VEC_NEAR(b.localMatrix.TransformPointTo(p, CVec3(1, 0, 0)), CVec3(10, -2, 0), 1e-5f);
    // (0, 1, 0) is unchanged by the x scale, the heading turns +y to +x, and the move gives (11,
    // 0, 0).
    EXPECT_VEC_NEAR(b.localMatrix.TransformPointTo(p, CVec3(0, 1, 0)), CVec3(11, 0, 0), 1e-5f);
    EXPECT_EQ(b.worldMatrix, b.localMatrix);
}

// Child local matrix times group world matrix is the expected world matrix; the child offset (1,
// 0, 0) turns to (0, -1, 0) under the group heading and adds to (0, 5, 0), giving (0, 4, 0).
TEST(Body, WorldMatrixFollowsParent) {
    PlainBody group, child;
    child.parent = &group;
    group.SetPosition(CVec3(0, 5, 0), 1);
    child.SetPosition(CVec3(1, 0, 0), 1);
    CVec3 p;
    EXPECT_EQ(child.GetWorldPosition(p), CVec3(1, 5, 0));

    group.SetRotation(CVec3(kHalfPi, 0, 0), 1);
    child.SetRotation(CVec3(0.3f, 0.2f, 0.1f), 1);
    CMat4 expected;
    expected.Multiply(child.localMatrix, group.worldMatrix);
    EXPECT_EQ(child.worldMatrix, expected);
    EXPECT_VEC_NEAR(child.GetWorldPosition(p), CVec3(0, 4, 0), 1e-5f);
    CVec3 angles;
    EXPECT_VEC_NEAR(child.GetWorldRotation(angles), CVec3(0.3f + kHalfPi, 0.2f, 0.1f), 2e-5f);
}

// World scale is the component product up the chain, (2, 1, 1) times (1, 3, 1), whatever the
// rotations. AccumulatePlacement is expected to add positions (1 + 4, 2 + 5, 3 + 6) and angles
// (0.7 - 1, 0.1 + 0.5, 0.2 + 0); the group has no vertices, so its world radius is 0.
TEST(Body, WorldScaleMultipliesTheChainWhateverTheRotations) {
    PlainBody group, child;
    child.parent = &group;
    group.SetScale(CVec3(1, 3, 1), 0);
    group.SetRotation(CVec3(0.7f, 0.1f, 0.2f), 0);
    group.SetPosition(CVec3(1, 2, 3), 1);
    child.SetScale(CVec3(2, 1, 1), 0);
    child.SetRotation(CVec3(-1.0f, 0.5f, 0), 0);
    child.SetPosition(CVec3(4, 5, 6), 1);
    CVec3 s;
    EXPECT_EQ(child.GetWorldScale(s), CVec3(2, 3, 1));
    CVec3 pos, rot;
    child.AccumulatePlacement(pos, rot, s);
    EXPECT_EQ(pos, CVec3(5, 7, 9));
    EXPECT_VEC_NEAR(rot, CVec3(-0.3f, 0.6f, 0.2f), 1e-6f);
    EXPECT_EQ(group.GetWorldRadius(), 0.0f);
}

// The hi corner (10, 20, 30) is turned by the heading so that x 10 becomes y -10 and y 20 becomes
// x 20, then moved by 100 along x; the extent is the box size with x and y swapped.
TEST(Body, WorldBoxCornersAndExtent) {
    PlainBody b;
    MakeBox(b, CVec3(0, 0, 0), CVec3(10, 20, 30));
    b.SetPosition(CVec3(100, 0, 0), 0);
    b.SetRotation(CVec3(kHalfPi, 0, 0), 1);
    CVec3 lo, hi, extent;
    b.GetWorldBox(lo, hi);
    // The corners are transformed, not re-sorted into a world-axis box.
    EXPECT_VEC_NEAR(lo, CVec3(100, 0, 0), 1e-5f);
    EXPECT_VEC_NEAR(hi, CVec3(120, -10, 30), 1e-4f);
    EXPECT_VEC_NEAR(b.GetWorldBoxMin(lo), CVec3(100, 0, 0), 1e-5f);
    EXPECT_VEC_NEAR(b.GetWorldBoxMax(hi), CVec3(120, -10, 30), 1e-4f);
    EXPECT_VEC_NEAR(b.GetWorldExtent(extent), CVec3(20, 10, 30), 1e-4f);
}

// The expectations are that x, 3 wide, grows by 1 on each side, z, 0 wide, grows by 4 on each
// side, and y at exactly 4 wide stays put.
TEST(Body, WidenThinBoundsGrowsAxesBelowFour) {
    PlainBody b;
    b.boxMin.Set(0, 10, 5);
    b.boxMax.Set(3, 14, 5);
    b.WidenThinBounds();
    EXPECT_EQ(b.boxMin, CVec3(-1, 10, 1));
    EXPECT_EQ(b.boxMax, CVec3(4, 14, 9));
}

// The whole mesh is one 736-byte block: 8 vertices fill 256 bytes (32 each), 12 edges 48 bytes (4
// each), 6 planes 168 bytes (28 each), 30 polygon ints 120 bytes, and the records fill the last
// 144.
TEST(Body, BoxMeshLayoutAndOutwardPlanes) {
    PlainBody b;
    MakeBox(b, CVec3(-1, -2, -3), CVec3(4, 5, 6));
    CPlane* last = b.BuildBoxMesh();
    ASSERT_TRUE(b.boxMesh);
    const CMeshBuffer& m = *b.boxMesh;
    EXPECT_EQ(last, &m.planes[5]);
    EXPECT_EQ(m.vertexCount, 8);
    EXPECT_EQ(m.triangleCount, 0);
    EXPECT_EQ(m.edgeCount, 12);
    EXPECT_EQ(m.planeCount, 6);
    EXPECT_EQ(m.polyIndexCount, 24);
    EXPECT_EQ(m.blockSize, 736u);
    const auto* base = reinterpret_cast<const uint8_t*>(m.vertices);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(m.edges) - base, 256);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(m.planes) - base, 304);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(m.polygons) - base, 472);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(m.records) - base, 592);

    // The corner order differs from MakeBox's: index 0 is (hi.x, lo.y, hi.z) and index 6 is lo.
    const CVec3 corners[8] = {{4, -2, 6},  {4, 5, 6},  {-1, -2, 6},  {-1, 5, 6},
                              {4, -2, -3}, {4, 5, -3}, {-1, -2, -3}, {-1, 5, -3}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m.vertices[i].pos, corners[i]) << i;
        EXPECT_EQ(m.vertices[i].normal, CVec3()) << i;
    }
    const uint16_t edges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                   {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m.edges[i].v[0], edges[i][0]) << i;
        EXPECT_EQ(m.edges[i].v[1], edges[i][1]) << i;
    }
    // Each face is stored as a count of 4 followed by four vertex indices, so face f starts at f *
    // 5, and 6 faces take 30 ints.
    const int32_t polygons[30] = {4, 1, 0, 2, 3, 4, 0, 1, 5, 4, 4, 2, 0, 4, 6,
                                  4, 3, 2, 6, 7, 4, 1, 3, 7, 5, 4, 4, 5, 7, 6};
    for (int i = 0; i < 30; ++i) EXPECT_EQ(m.polygons[i], polygons[i]) << i;

    // Every face plane points out of the box: top, +x, -y, -x, +y, bottom.
    const struct {
        CVec3 normal;
        float d;
    } planes[6] = {{{0, 0, 1}, 6},  {{1, 0, 0}, 4}, {{0, -1, 0}, 2},
                   {{-1, 0, 0}, 1}, {{0, 1, 0}, 5}, {{0, 0, -1}, 3}};
    for (int f = 0; f < 6; ++f) {
        EXPECT_VEC_NEAR(m.planes[f].normal, planes[f].normal, 1e-6f) << f;
        EXPECT_FLOAT_EQ(m.planes[f].d, planes[f].d) << f;
        EXPECT_EQ(m.planes[f].point, m.vertices[m.polygons[f * 5 + 1]].pos) << f;
        CVec3 centre;
        centre.SetSum(b.boxMin, b.boxMax).Scale(0.5f);
        EXPECT_EQ(m.planes[f].Side(centre, 0.01f), -1) << f;
    }
}

// A second BuildBoxMesh keeps the same buffer and rewrites it from the new box: top d 16, bottom d
// 8 for z = -8 along -z.
TEST(Body, BoxMeshRefreshKeepsTheBufferAndFollowsTheBox) {
    PlainBody b;
    MakeBox(b, CVec3(0, 0, 0), CVec3(1, 1, 1));
    b.BuildBoxMesh();
    const CMeshBuffer* first = b.boxMesh.get();
    MakeBox(b, CVec3(-8, -8, -8), CVec3(8, 8, 16));
    b.BuildBoxMesh();
    EXPECT_EQ(b.boxMesh.get(), first);
    EXPECT_EQ(b.boxMesh->vertices[1].pos, CVec3(8, 8, 16));
    EXPECT_EQ(b.boxMesh->vertices[6].pos, CVec3(-8, -8, -8));
    EXPECT_FLOAT_EQ(b.boxMesh->planes[0].d, 16.0f);
    EXPECT_FLOAT_EQ(b.boxMesh->planes[5].d, 8.0f);
    EXPECT_EQ(b.boxMesh->polygons[5], 4);
    EXPECT_EQ(b.boxMesh->edges[11].v[1], 6);
}

// Triangles are drawn with 4 vertices and 6 indices taken straight from the arrays, and the
// vertices byte for byte.
TEST(Body, DrawGeometryPassesArraysAsTheyLie) {
    PlainBody b;
    AddVertex(b, 0, 0, 0);
    AddVertex(b, 1, 0, 0);
    AddVertex(b, 0, 1, 0);
    AddVertex(b, 0, 0, 1);
    AddTriangle(b, 0, 1, 2);
    AddTriangle(b, 2, 1, 3);
    b.Rebuild(CMat4(), kRebuildEdges);

    RecordingRenderer r;
    b.DrawGeometry(r);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].Text(), "DrawTriangles(4, 6, vertices[4], indices[6])");
    EXPECT_EQ(r.calls[0].indices, (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
    ASSERT_EQ(r.calls[0].vertices.size(), 4u);
    EXPECT_EQ(std::memcmp(r.calls[0].vertices.data(), b.vertices.data(), 4 * sizeof(RenderVertex)), 0);

    // Without triangles the edges are drawn, even when there are none.
    b.triangles.clear();
    // The five edges from Rebuild become 10 indices in stored order.
    r.Clear();
    b.DrawGeometry(r);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].Text(), "DrawEdges(4, 10, vertices[4], indices[10])");
    EXPECT_EQ(r.calls[0].indices, (std::vector<int32_t>{0, 1, 1, 2, 2, 0, 1, 3, 3, 2}));
    b.edges.clear();
    r.Clear();
    b.DrawGeometry(r);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].name, "DrawEdges");
    EXPECT_EQ(r.calls[0].args[1], "0");
}

// Without a box mesh nothing is drawn. A second argument of 1 draws the 12 edges as 24 indices and
// 0 draws the 6 faces with their planes; polygon index 25 is the count that opens the sixth face.
TEST(Body, DrawBoxMeshAsEdgesOrPolygons) {
    PlainBody b;
    RecordingRenderer r;
    b.DrawBoxMesh(r, 0);
    EXPECT_TRUE(r.calls.empty());

    MakeBox(b, CVec3(0, 0, 0), CVec3(2, 2, 2));
    b.BuildBoxMesh();
    b.DrawBoxMesh(r, 1);
    b.DrawBoxMesh(r, 0);
    ASSERT_EQ(r.Texts(),
              (std::vector<std::string>{"DrawEdges(8, 24, vertices[8], indices[24])",
                                        "DrawPolygons(8, 6, vertices[8], polygons[6], planes[6])"}));
    EXPECT_EQ(r.calls[0].indices,
              (std::vector<int32_t>{0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 0, 4, 1, 5, 3, 7, 2, 6}));
    EXPECT_EQ(r.calls[0].vertices[1].pos, CVec3(2, 2, 2));
    EXPECT_EQ(r.calls[1].indices.size(), 30u);
    EXPECT_EQ(r.calls[1].indices[25], 4);
    ASSERT_EQ(r.calls[1].planes.size(), 6u);
    EXPECT_EQ(r.calls[1].planes[4].normal, b.boxMesh->planes[4].normal);
}

// The box spans -10 to 10, so a ray from y = -50 along +y meets the -y face after 40. A miss
// leaves dist untouched, and dist is a length in world units even for a non-unit direction, as the
// last two cases show: 20 * sqrt(2) and 40 * sqrt(1.02).
TEST(Body, HitBoxMeshFindsTheNearestFaceInRange) {
    PlainBody b;
    MakeBox(b, CVec3(-10, -10, -10), CVec3(10, 10, 10));
    CLine3 ray;
    float dist = 123.0f;
    // No box mesh yet: everything counts as a hit, the distance is left alone.
    EXPECT_EQ(b.HitBoxMesh(ray, 0, 1000, dist), 1);
    EXPECT_EQ(dist, 123.0f);
    b.BuildBoxMesh();

    const struct {
        CVec3 from, dir;
        float minD, maxD;
        int hit;
        float dist;
    } cases[] = {
        {{0, -50, 0}, {0, 1, 0}, 0, 1000, 1, 40},     // front face
        {{3, -50, -4}, {0, 1, 0}, 0, 30, 0, 0},       // both faces beyond the range
        {{0, 0, 0}, {0, 1, 0}, 0, 1000, 1, 10},       // from inside: the face ahead
        {{0, 0, 0}, {0, 1, 0}, -1000, 1000, 1, -10},  // ... or the one behind, when allowed
        {{0, -50, 20}, {0, 1, 0}, 0, 1000, 0, 0},     // passes above
        {{10, -50, 10}, {0, 1, 0}, 0, 1000, 1, 40},   // along an edge: corners count
        {{10, -50, 30}, {0, 1, 0}, 0, 1000, 0, 0},    // on an edge's line, far outside the faces
        {{30, -50, 10}, {0, 1, 0}, 0, 1000, 0, 0},    // ... the line of each face's first edge
        {{-30, -30, 0}, {1, 1, 0}, 0, 1000, 1, 20 * std::sqrt(2.0f)},
        {{0, 0, 50}, {0.1f, 0.1f, -1}, 0, 1000, 1, 40 * std::sqrt(1.02f)},
    };
    for (const auto& c : cases) {
        ray.Set(c.from, c.dir);
        dist = 123.0f;
        EXPECT_EQ(b.HitBoxMesh(ray, c.minD, c.maxD, dist), c.hit) << VecText(c.from);
        EXPECT_NEAR(dist, c.hit ? c.dist : 123.0f, 1e-3f) << VecText(c.from);
    }
}

// CopyBody leaves parent null and drops dst's own box mesh; a later BuildBoxMesh on dst rebuilds
// it from the copied bounds, with corner 1 at hi (2, 4, 6).
TEST(Body, CopyBodyCopiesEverythingButParentAndBoxMesh) {
    PlainBody group, src, dst;
    src.parent = &group;
    MakeBox(src, CVec3(0, 0, 0), CVec3(2, 4, 6));
    AddTriangle(src, 0, 1, 2);
    src.SetPosition(CVec3(1, 2, 3), 0);
    src.SetRotation(CVec3(0.1f, 0.2f, 0.3f), 0);
    src.SetScale(CVec3(2, 2, 2), 1);
    src.Rebuild(src.GetParentMatrix(), kRebuildEdges);
    src.BuildBoxMesh();
    dst.BuildBoxMesh();

    dst.CopyBody(src);
    EXPECT_EQ(dst.parent, nullptr);
    EXPECT_EQ(dst.boxMesh.get(), nullptr);
    ASSERT_EQ(dst.vertices.size(), 8u);
    EXPECT_EQ(std::memcmp(dst.vertices.data(), src.vertices.data(), 8 * sizeof(RenderVertex)), 0);
    EXPECT_EQ(dst.triangles.size(), 1u);
    // kRebuildEdges on the single triangle made 3 edges, and they are copied.
    EXPECT_EQ(dst.edges.size(), 3u);
    EXPECT_EQ(dst.centroid, src.centroid);
    EXPECT_EQ(dst.position, src.position);
    EXPECT_EQ(dst.rotation, src.rotation);
    EXPECT_EQ(dst.scale, src.scale);
    EXPECT_EQ(dst.localMatrix, src.localMatrix);
    EXPECT_EQ(dst.worldMatrix, src.worldMatrix);
    EXPECT_EQ(dst.boxMin, src.boxMin);
    EXPECT_EQ(dst.boxMax, src.boxMax);
    EXPECT_EQ(dst.radius, src.radius);
    ASSERT_NE(src.boxMesh.get(), nullptr);
    dst.BuildBoxMesh();
    ASSERT_NE(dst.boxMesh.get(), nullptr);
    EXPECT_EQ(dst.boxMesh->vertices[1].pos, CVec3(2, 4, 6));
}

// Clear is expected to match a new body, including freeing the box mesh.
TEST(Body, ClearResetsToANewBody) {
    PlainBody b;
    MakeBox(b, CVec3(0, 0, 0), CVec3(2, 4, 6));
    AddTriangle(b, 0, 1, 2);
    b.SetScale(CVec3(3, 3, 3), 0);
    b.SetPosition(CVec3(1, 2, 3), 1);
    b.BuildBoxMesh();
    b.Clear();
    EXPECT_TRUE(b.vertices.empty() && b.triangles.empty() && b.edges.empty());
    EXPECT_EQ(b.position, CVec3());
    EXPECT_EQ(b.scale, CVec3(1, 1, 1));
    EXPECT_EQ(b.localMatrix, CMat4());
    EXPECT_EQ(b.worldMatrix, CMat4());
    EXPECT_EQ(b.boxMax, CVec3());
    EXPECT_EQ(b.centroid, CVec3());
    EXPECT_EQ(b.radius, 0.0f);
    EXPECT_EQ(b.boxMesh.get(), nullptr);
}

// The same count overwrites only positions and keeps normals and u; a different count recreates
// every vertex with defaults.
TEST(Body, SetVertexPositionsKeepsOrRecreatesVertices) {
    PlainBody b;
    AddVertex(b, 0, 0, 0);
    AddVertex(b, 1, 1, 1);
    b.vertices[1].normal.Set(1, 0, 0);
    b.vertices[1].u = 0.5f;
    b.SetVertexPositions({{5, 5, 5}, {6, 6, 6}});
    EXPECT_EQ(b.vertices[1].pos, CVec3(6, 6, 6));
    EXPECT_EQ(b.vertices[1].normal, CVec3(1, 0, 0));
    EXPECT_EQ(b.vertices[1].u, 0.5f);
    b.SetVertexPositions({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    ASSERT_EQ(b.vertices.size(), 3u);
    EXPECT_EQ(b.vertices[1].pos, CVec3(4, 5, 6));
    EXPECT_EQ(b.vertices[1].normal, CVec3(0, 0, 1));
    EXPECT_EQ(b.vertices[1].u, 0.0f);
}
