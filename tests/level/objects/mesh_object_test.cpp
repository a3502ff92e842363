// Mesh objects: building by counts and by appending, numbering, and drawing
// in segments, with large wireframes cut into windows of 4096 vertices.

#include "level/objects/mesh_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/level/recording_renderer.h"
#include "tests/level/test_level_objects.h"

namespace {

using MeshObject = LevelStateTest;

// A wireframe of n vertices at (i, 0, 0), with the edges set through the
// import path (SetEdgeCount / SetEdge).
std::unique_ptr<CMeshObj> Wireframe(int n, const std::vector<std::pair<int, int>>& edgeList) {
    // Checks the mesh object through its builders, its Update and its drawing into a
    // RecordingRenderer. Vertices, triangles and edges are set either by count and index, the path
    // that fills edgeInfo, or by appending. Update turns the edges into segments; when edgeInfo
    // exists, it groups edges into windows of at most 4096 vertices, rebases their 16-bit indices
    // to the window start and frees edgeInfo. DrawWorld then makes one IsBoxVisible check and one
    // draw call per segment. The helpers below flatten edges and segments into plain vectors for
    // comparison.
    auto mesh = std::make_unique<CMeshObj>();
    mesh->SetVertexCount(n);
    for (int i = 0; i < n; ++i) mesh->SetVertex(i, float(i), 0.0f, 0.0f);
    mesh->SetEdgeCount(int(edgeList.size()));
    for (size_t i = 0; i < edgeList.size(); ++i) mesh->SetEdge(int(i), edgeList[i].first, edgeList[i].second);
    return mesh;
}

// Flattens each stored edge into a pair, so the rebased 16-bit indices can be compared after
// Update.
std::vector<std::pair<int, int>> EdgePairs(const CMeshObj& mesh) {
    std::vector<std::pair<int, int>> out;
    for (const MeshEdge& e : mesh.edges) out.emplace_back(e.v[0], e.v[1]);
    return out;
}

// Flattens each segment in field order: first vertex, vertex count, first triangle, triangle
// count, first edge, edge count.
std::vector<std::vector<int>> SegmentRecords(const CMeshObj& mesh) {
    std::vector<std::vector<int>> out;
    for (const MeshSegment& s : mesh.segments)
        out.push_back(
            {s.firstVertex, s.vertexCount, s.firstTriangle, s.triangleCount, s.firstEdge, s.edgeCount});
    return out;
}

TEST_F(MeshObject, ConstructorDefaultsAndFactory) {
    // liveCount counts live meshes and lets the test see that the factory object is counted and
    // that delete takes it back off.
    const int32_t live = CMeshObj::liveCount;
    CLevelObj* object = CLevelObj::Create(OBJ_MESH);
    ASSERT_NE(object, nullptr);
    auto* mesh = dynamic_cast<CMeshObj*>(object);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->type, OBJ_MESH);
    EXPECT_STREQ(mesh->name, "Mesh");
    EXPECT_EQ(mesh->meshIndex, -1);
    EXPECT_TRUE(mesh->segments.empty());
    EXPECT_EQ(mesh->edgeInfo, nullptr);
    EXPECT_EQ(CMeshObj::liveCount, live + 1);
    EXPECT_EQ(mesh->CanEdit(kEditMove), 1);
    EXPECT_EQ(mesh->CanEdit(kEditRotate), 0);
    EXPECT_EQ(mesh->Clone(), nullptr);
    PropertyPageList pages;
    EXPECT_EQ(mesh->GetPropertyPages(pages, 0), 2);
    EXPECT_EQ(pages.ids, (std::vector<int>{kPagePosition, kPageObject}));
    // The factory object is deleted through the base pointer, and liveCount falls back to its
    // earlier value.
    delete object;
    EXPECT_EQ(CMeshObj::liveCount, live);
}

TEST_F(MeshObject, BuildingByCountsAndByAppending) {
    CMeshObj mesh;
    // New vertices get the normal (0,0,1). SetVertex resets the normal and texture coordinate as
    // well as the position.
    ASSERT_NE(mesh.SetVertexCount(3), nullptr);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[2].normal, CVec3(0, 0, 1));
    mesh.vertices[1].normal.Set(1, 0, 0);
    mesh.vertices[1].u = 5.0f;
    mesh.SetVertex(1, 4, 5, 6);
    EXPECT_EQ(mesh.vertices[1].pos, CVec3(4, 5, 6));
    EXPECT_EQ(mesh.vertices[1].normal, CVec3(0, 0, 1));
    EXPECT_EQ(mesh.vertices[1].u, 0.0f);
    mesh.SetVertex(3, 1, 1, 1);  // outside: ignored
    mesh.SetVertex(-1, 1, 1, 1);
    EXPECT_EQ(mesh.vertices.size(), 3u);

    ASSERT_NE(mesh.SetTriangleCount(2), nullptr);
    mesh.SetTriangle(1, 0, 1, 2, -1, -1, -1);
    EXPECT_EQ(mesh.triangles[1].v[2], 2);
    EXPECT_EQ(mesh.triangles[0].v[0], 0);

    // SetEdgeCount also allocates edgeInfo, one record per edge, with first and segment at -1
    // until Update sorts the edges into windows.
    ASSERT_NE(mesh.SetEdgeCount(2), nullptr);
    ASSERT_NE(mesh.edgeInfo, nullptr);
    EXPECT_EQ(mesh.edgeInfo[1].first, -1);
    EXPECT_EQ(mesh.edgeInfo[1].segment, -1);
    // The edge itself keeps only 70000 mod 65536, but edgeInfo keeps the full lower index as base.
    // With ends one apart, dropped stays 0.
    mesh.SetEdge(0, 70000, 70001);  // stored in 16 bits
    EXPECT_EQ(mesh.edges[0].v[0], uint16_t(70000));
    EXPECT_EQ(mesh.edgeInfo[0].base, 70000);
    EXPECT_EQ(mesh.edgeInfo[0].dropped, 0);
    // Ends may come in either order; base takes the lower one, 100. These ends are 8900 apart, and
    // dropped is 1.
    mesh.SetEdge(1, 9000, 100);
    EXPECT_EQ(mesh.edgeInfo[1].base, 100);
    EXPECT_EQ(mesh.edgeInfo[1].dropped, 1);
    // A negative count returns null and leaves the vertex array empty.
    EXPECT_EQ(mesh.SetVertexCount(-1), nullptr);
    EXPECT_TRUE(mesh.vertices.empty());

    CMeshObj appended;
    // AddVertex and AddTriangle return the new element's index, while AddEdge returns the new edge
    // count.
    EXPECT_EQ(appended.AddVertex(1, 2, 3), 0);
    EXPECT_EQ(appended.AddVertex(4, 5, 6), 1);
    EXPECT_EQ(appended.AddEdge(0, 1), 1);
    EXPECT_EQ(appended.AddEdge(1, 0), 2);
    EXPECT_EQ(appended.AddTriangle(0, 1, 1, -1, -1, -1), 0);
    EXPECT_EQ(appended.AddTriangle(1, 0, 0, -1, -1, -1), 1);
}

TEST_F(MeshObject, TrianglesDrawInOneCall) {
    CMeshObj mesh;
    for (int i = 0; i < 10; ++i) mesh.AddVertex(float(i), float(i % 3), 0.0f);
    for (int t = 0; t < 4; ++t) mesh.AddTriangle(t, t + 1, t + 2, -1, -1, -1);
    // Appended triangles make one segment over all 10 vertices and 4 triangles, with no edges.
    mesh.Update(CMat4(), 0);
    ASSERT_EQ(SegmentRecords(mesh), (std::vector<std::vector<int>>{{0, 10, 0, 4, 0, 0}}));

    RecordingRenderer r;
    mesh.DrawWorld(r);
    // The box checked is the vertex bounds: x runs 0..9 and y = i % 3 reaches 2. Four triangles
    // give 12 indices in one call.
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{"SetWorldMatrix(matrix)", "IsBoxVisible((0 0 0), (9 2 0))",
                                                   "DrawTriangles(10, 12, vertices[10], indices[12])"}));
    EXPECT_EQ(r.calls[2].indices, (std::vector<int32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5}));
}

TEST_F(MeshObject, LargeWireframeIsCutIntoWindows) {
    // Edge ends spread over 0..4501 cannot share one window of 4096, so Update has to split them.
    auto mesh = Wireframe(5000, {{0, 1}, {4500, 4501}, {4200, 4300}});
    mesh->Update(CMat4(), 0);

    // The first window starts at base 0 and covers vertices 0..1. The second starts at the next
    // lowest base, 4200, and reaches 4501, which is 302 vertices holding two edges.
    EXPECT_EQ(SegmentRecords(*mesh),
              (std::vector<std::vector<int>>{{0, 2, 0, 0, 0, 1}, {4200, 302, 0, 0, 1, 2}}));
    // Indices are rebased to their window: 4500-4200 = 300, 4501-4200 = 301, 4200-4200 = 0 and
    // 4300-4200 = 100.
    EXPECT_EQ(EdgePairs(*mesh), (std::vector<std::pair<int, int>>{{0, 1}, {300, 301}, {0, 100}}));
    // edgeInfo is freed once segmenting is done, so a later Update keeps these segments.
    EXPECT_EQ(mesh->edgeInfo, nullptr);

    RecordingRenderer r;
    mesh->DrawWorld(r);
    ASSERT_EQ(r.Names(),
              (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible", "DrawEdges", "DrawEdges"}));
    EXPECT_EQ(r.calls[2].Text(), "DrawEdges(2, 2, vertices[2], indices[2])");
    EXPECT_EQ(r.calls[3].Text(), "DrawEdges(302, 4, vertices[302], indices[4])");
    // Each call's vertices start at its window.
    EXPECT_EQ(r.calls[3].vertices.front().pos, CVec3(4200, 0, 0));
    EXPECT_EQ(r.calls[3].vertices.back().pos, CVec3(4501, 0, 0));
    EXPECT_EQ(r.calls[3].indices, (std::vector<int32_t>{300, 301, 0, 100}));
}

TEST_F(MeshObject, EdgesThatFitNoWindowAreDropped) {
    struct Case {
        const char* what;
        int vertexCount;
        std::vector<std::pair<int, int>> edges;
        std::vector<std::vector<int>> segments;
        std::vector<std::pair<int, int>> edgesAfter;
    };
    // Each case gives a vertex count, the edges, and the segments and edge pairs expected after
    // Update. A refused edge is stored as (0,0) after the edges that belong to segments, so no
    // segment counts it. Rows cover ends 4990 apart, a negative end, ends past the last vertex,
    // and ends exactly 4095 apart, which still fit.
    const Case cases[] = {
        {"too long", 5001, {{0, 1}, {10, 5000}}, {{0, 2, 0, 0, 0, 1}}, {{0, 1}, {0, 0}}},
        {"windows by lowest base",
         9000,
         {{8000, 8001}, {10, 5000}, {5, 6}},
         {{0, 7, 0, 0, 0, 1}, {8000, 2, 0, 0, 1, 1}},
         {{5, 6}, {0, 1}, {0, 0}}},
        {"exactly 4095 apart", 5000, {{1, 4096}}, {{1, 4096, 0, 0, 0, 1}}, {{0, 4095}}},
        {"negative index", 5000, {{-5, 100}, {4500, 4600}}, {{4500, 101, 0, 0, 0, 1}}, {{0, 100}, {0, 0}}},
        {"beyond the vertices", 5000, {{4990, 5010}, {0, 3}}, {{0, 4, 0, 0, 0, 1}}, {{0, 3}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = Wireframe(c.vertexCount, c.edges);
        mesh->Update(CMat4(), 0);
        EXPECT_EQ(SegmentRecords(*mesh), c.segments);
        EXPECT_EQ(EdgePairs(*mesh), c.edgesAfter);
        RecordingRenderer r;
        mesh->DrawWorld(r);
        // Every DrawEdges index must stay below the number of vertices that call passes, whichever
        // edges were refused.
        for (const RendererCall& call : r.calls) {
            if (call.name != "DrawEdges") continue;
            for (int32_t index : call.indices) EXPECT_LT(index, int(call.vertices.size()));
        }
    }
}

TEST_F(MeshObject, SmallOrAppendedWireframesKeepOneSegment) {
    // 4096 vertices still fit one window.
    auto small = Wireframe(4096, {{0, 4095}});
    // Indices 0..4095 make exactly 4096 vertices, which one window still holds.
    small->Update(CMat4(), 0);
    EXPECT_EQ(SegmentRecords(*small), (std::vector<std::vector<int>>{{0, 4096, 0, 0, 0, 1}}));

    // Built by appending there are no work records: one segment.
    CMeshObj appended;
    for (int i = 0; i < 5000; ++i) appended.AddVertex(float(i), 0, 0);
    appended.AddEdge(0, 4999);
    appended.Update(CMat4(), 0);
    // Appended edges have no edgeInfo, so there is no windowing and one segment covers all 5000
    // vertices, even with an edge 4999 long.
    EXPECT_EQ(SegmentRecords(appended), (std::vector<std::vector<int>>{{0, 5000, 0, 0, 0, 1}}));

    // No triangles and no edges: nothing to draw.
    CMeshObj points;
    points.AddVertex(1, 1, 1);
    points.Update(CMat4(), 0);
    // Vertices without triangles or edges give no segment, so DrawWorld makes no call at all, not
    // even the visibility check.
    EXPECT_TRUE(points.segments.empty());
    RecordingRenderer r;
    points.DrawWorld(r);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(MeshObject, SegmentsSurviveLaterUpdates) {
    auto mesh = Wireframe(5000, {{0, 1}, {4500, 4501}, {4200, 4300}});
    mesh->Update(CMat4(), 0);
    const auto before = SegmentRecords(*mesh);
    mesh->AddVertex(1, 2, 3);
    mesh->AddVertex(4, 5, 6);
    // edgeInfo is gone after the first Update, so the two added vertices leave the segments and
    // the rebased pairs as they were.
    mesh->Update(CMat4(), 0);
    EXPECT_EQ(SegmentRecords(*mesh), before);
    EXPECT_EQ(EdgePairs(*mesh), (std::vector<std::pair<int, int>>{{0, 1}, {300, 301}, {0, 100}}));

    // A shrunken vertex array never makes a call reach past it.
    mesh->SetVertexCount(100);
    RecordingRenderer r;
    mesh->DrawWorld(r);
    // After shrinking to 100 vertices the window at 4200 is not drawn, so the last call is the
    // first window's two vertices.
    EXPECT_EQ(r.Texts().back(), "DrawEdges(2, 2, vertices[2], indices[2])");
}

TEST_F(MeshObject, UpdateDerivesBoundsNormalsEdgesAndWorldMatrix) {
    CMeshObj mesh;
    mesh.AddVertex(0, 0, 0);
    mesh.AddVertex(2, 0, 0);
    mesh.AddVertex(0, 4, 0);
    mesh.AddTriangle(0, 1, 2, -1, -1, -1);
    mesh.position.Set(10, 0, 0);
    // Flags 0 build no edges and keep the default normals, but still compute the box and set the
    // translation of 10 into the world matrix.
    mesh.Update(CMat4(), 0);
    EXPECT_TRUE(mesh.edges.empty());
    EXPECT_EQ(mesh.vertices[0].normal, CVec3(0, 0, 1));
    EXPECT_EQ(mesh.boxMax, CVec3(2, 4, 0));
    EXPECT_EQ(mesh.worldMatrix.m[3][0], 10.0f);

    CMeshObj second;
    second.AddVertex(0, 0, 0);
    second.AddVertex(2, 0, 0);
    second.AddVertex(0, 4, 0);
    second.AddTriangle(0, 1, 2, -1, -1, -1);
    // The rebuild flags make the edges from the triangle in winding order and replace the default
    // normal.
    second.Update(CMat4(), kRebuildNormals | kRebuildEdges);
    EXPECT_EQ(EdgePairs(second), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}));
    // With both triangles and edges, the draw call is still DrawTriangles.
    EXPECT_NE(second.vertices[0].normal, CVec3(0, 0, 1));
    // Triangles still draw as triangles.
    RecordingRenderer r;
    second.DrawWorld(r);
    EXPECT_EQ(r.Names().back(), "DrawTriangles");

    // Without vertices the box and radius are cleared, the matrix still set.
    CMeshObj empty;
    empty.boxMax.Set(1, 1, 1);
    empty.radius = 3;
    empty.position.Set(0, 5, 0);
    // With no vertices, even flags -1 only clear the box and radius; the position still reaches
    // the world matrix.
    empty.Update(CMat4(), -1);
    EXPECT_EQ(empty.boxMax, CVec3());
    EXPECT_EQ(empty.radius, 0.0f);
    EXPECT_EQ(empty.worldMatrix.m[3][1], 5.0f);
}

TEST_F(MeshObject, DrawUsesLocalTimesParentAndStopsWhenNotVisible) {
    CMeshObj mesh;
    mesh.AddVertex(0, 0, 0);
    mesh.AddVertex(1, 0, 0);
    mesh.AddEdge(0, 1);
    mesh.position.Set(1, 2, 3);
    mesh.Update(CMat4(), 0);
    CMat4 parent;
    parent.Translation(10, 0, 0);

    RecordingRenderer r;
    // Draw multiplies the local matrix by the given parent: x is 1 + 10 = 11, and z keeps 3.
    mesh.Draw(r, parent);
    ASSERT_EQ(r.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible", "DrawEdges"}));
    EXPECT_EQ(r.calls[0].matrix->m[3][0], 11.0f);
    EXPECT_EQ(r.calls[0].matrix->m[3][2], 3.0f);

    r.Clear();
    // When the renderer reports the box as not visible, Draw stops after the check and makes no
    // edge call.
    r.boxVisible = 0;
    mesh.Draw(r, parent);
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"SetWorldMatrix", "IsBoxVisible"}));
}

TEST_F(MeshObject, NumberingCountsMeshesAmongAllObjects) {
    CGroupObj root;
    auto* block = new TestLeaf;
    auto* first = new CMeshObj;
    auto* second = new CMeshObj;
    root.AppendChild(first);
    root.AppendChild(block);
    root.AppendChild(second);
    // Renumber counts the root too, so the four objects take indices 0 to 3. meshIndex counts
    // meshes only, so the TestLeaf between them does not shift it.
    EXPECT_EQ(root.Renumber(), 4);
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(first->meshIndex, 0);
    EXPECT_EQ(second->index, 3);
    EXPECT_EQ(second->meshIndex, 1);
}

TEST_F(MeshObject, VerticesAndEdgesCannotBeMoved) {
    CMeshObj mesh;
    mesh.AddVertex(1, 1, 1);
    mesh.AddVertex(2, 2, 2);
    // Mesh vertices and edges are fixed: both move calls return 0 and leave the positions as they
    // were.
    EXPECT_EQ(mesh.MoveVertex(0, CVec3(5, 5, 5)), 0);
    EXPECT_EQ(mesh.MoveEdge(0, 1, CVec3(5, 5, 5)), 0);
    EXPECT_EQ(mesh.vertices[0].pos, CVec3(1, 1, 1));
    EXPECT_EQ(mesh.vertices[1].pos, CVec3(2, 2, 2));
}

}  // namespace
