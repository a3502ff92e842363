/*
 * Tests EmitEdges, GetVertex and GetEdge, which turn face corners into vertex and edge records in
 * gLevel.geometry. Within one model, a side can be shared by two faces that have the same front
 * contents and walk it in opposite directions. The first face gets a positive edge index and the
 * second gets that index negated; any further face on the side gets a new edge. StartModelEdges
 * begins a model, after which nothing earlier is shared. Corners snap to nearby whole values, and
 * close corners reuse one vertex.
 */
#include "compiler/core/geometry/output/output_vertices_edges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/portal_test_support.h"

namespace {

class OutputVerticesEdgesTest : public PortalTest {
protected:
    // Every test starts inside a fresh model.
    OutputVerticesEdgesTest() { StartModelEdges(); }

    // A face with the corners (only corners and contents matter here).
    Face* Polygon(const std::vector<Corner>& corners, int32_t front = kContentsEmpty, int32_t blockNum = 1) {
        // The face lies on plane 0 with solid contents behind it; only the front contents and
        // block number vary between calls.
        faces_.push_back(MakeFace(0, 0, corners, 1, front, kContentsSolid, blockNum));
        return faces_.back();
    }
    // The fixture owns every face made by Polygon and frees them all when the test ends.
    ~OutputVerticesEdgesTest() override {
        for (Face* face : faces_) FreeFace(face);
    }

    std::vector<Face*> faces_;
};

// edges[i] is the signed edge for the side from corner i to corner i + 1, wrapping back to corner
// 0.
std::vector<int32_t> EdgesOf(const Face& face) {
    return std::vector<int32_t>(face.edges, face.edges + face.numPoints);
}

// Two squares side by side on z = 0, both clockwise seen from above; they
// share the side from (64, 0) to (64, 64).
const std::vector<Corner> kLeft = {{0, 0, 0}, {0, 64, 0}, {64, 64, 0}, {64, 0, 0}};
const std::vector<Corner> kRight = {{64, 0, 0}, {64, 64, 0}, {128, 64, 0}, {128, 0, 0}};

TEST_F(OutputVerticesEdgesTest, SharingTable) {
    struct Row {
        const char* name;
        std::vector<std::vector<Corner>> polygons;
        std::vector<int32_t> fronts;
        std::vector<std::vector<int32_t>> edges;
        size_t vertices;
    };
    // A third face walking the shared side (64, 0) -> (64, 64) again, and
    // one walking it the other way.
    const std::vector<Corner> upTheSide = {{64, 0, 0}, {64, 64, 0}, {64, 64, 64}};
    const std::vector<Corner> downTheSide = {{64, 64, 0}, {64, 0, 0}, {64, 0, 64}};
    // Indices start at 1 because 0 is the dummy. kLeft's third side, (64,64) to (64,0), is edge 3,
    // and kRight's first side walks it back as -3. downTheSide walks it the same way and gets 5,
    // so upTheSide takes -5 once kRight holds 3.
    const std::vector<Row> rows = {
        {"neighbours share the side, one + and one -",
         {kLeft, kRight},
         {-256, -256},
         {{1, 2, 3, 4}, {-3, 5, 6, 7}},
         6},
        {"a third face on the side gets its own edge",
         {kLeft, kRight, downTheSide},
         {-256, -256, -256},
         {{1, 2, 3, 4}, {-3, 5, 6, 7}, {8, 9, 10}},
         7},
        {"a third face walking the other way gets its own edge too",
         {kLeft, kRight, upTheSide},
         {-256, -256, -256},
         {{1, 2, 3, 4}, {-3, 5, 6, 7}, {8, 9, 10}},
         7},
        {"different contents in front share no edge",
         {kLeft, kRight},
         {-256, -126},
         {{1, 2, 3, 4}, {5, 6, 7, 8}},
         6},
        {"the same direction shares no edge",
         {kLeft, downTheSide},
         {-256, -256},
         {{1, 2, 3, 4}, {5, 6, 7}},
         5},
        {"the earliest free edge is shared",
         {kLeft, downTheSide, kRight},
         {-256, -256, -256},
         {{1, 2, 3, 4}, {5, 6, 7}, {-3, 8, 9, 10}},
         7},
        {"a taken edge leaves the side to the next one",
         {kLeft, downTheSide, kRight, upTheSide},
         {-256, -256, -256, -256},
         {{1, 2, 3, 4}, {5, 6, 7}, {-3, 8, 9, 10}, {-5, 11, 12}},
         8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from empty tables and a new model.
        gLevel.Reset();
        StartModelEdges();
        std::vector<Face*> faces;
        for (size_t i = 0; i < row.polygons.size(); ++i) {
            faces.push_back(Polygon(row.polygons[i], row.fronts[i]));
            faces.back()->EmitEdges();
            // EmitEdges does not assign a surface number.
            EXPECT_EQ(faces.back()->surfaceNum, -1);
        }
        for (size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(EdgesOf(*faces[i]), row.edges[i]) << i;
        EXPECT_EQ(gLevel.geometry.vertices.size(), row.vertices);
        // Edge 0 is the dummy; every edge runs from its first user's corner
        // to the next.
        const std::vector<EdgeRecord>& edges = gLevel.geometry.edges;
        EXPECT_EQ(edges[0], EdgeRecord{});
        for (Face* face : faces) {
            for (int i = 0; i < face->numPoints; ++i) {
                const int32_t e = face->edges[i];
                const EdgeRecord& edge = edges[e > 0 ? e : -e];
                const int32_t start = e > 0 ? edge.v[0] : edge.v[1];
                const int32_t end = e > 0 ? edge.v[1] : edge.v[0];
                EXPECT_EQ(gLevel.geometry.vertices[start].point[0], face->points[i][0]);
                EXPECT_EQ(gLevel.geometry.vertices[start].point[1], face->points[i][1]);
                const int next = (i + 1) % face->numPoints;
                EXPECT_EQ(gLevel.geometry.vertices[end].point[0], face->points[next][0]);
                EXPECT_EQ(gLevel.geometry.vertices[end].point[1], face->points[next][1]);
            }
        }
    }
}

TEST_F(OutputVerticesEdgesTest, ModelsShareNothingWithEachOther) {
    Polygon(kLeft)->EmitEdges();
    // A new model starts between the two squares, so kRight shares neither its side nor its two
    // corners with kLeft.
    StartModelEdges();
    Face* right = Polygon(kRight);
    right->EmitEdges();
    EXPECT_EQ(EdgesOf(*right), (std::vector<int32_t>{5, 6, 7, 8}));
    // kLeft's four corners plus kRight's four, the two shared corners added again, give 8
    // vertices.
    EXPECT_EQ(gLevel.geometry.vertices.size(), 8u);
}

TEST_F(OutputVerticesEdgesTest, CornersSnapAndNearbyCornersShareAVertex) {
    const float a[3] = {63.9995f, -16.0004f, 8.25f};
    // 63.9995 snaps to 64 and -16.0004 to -16, while 8.25 stays as it is.
    EXPECT_EQ(GetVertex(a), 0);
    const VertexRecord& v = gLevel.geometry.vertices[0];
    EXPECT_EQ(v.point[0], 64.0f);
    EXPECT_EQ(v.point[1], -16.0f);
    EXPECT_EQ(v.point[2], 8.25f);
    const float near[3] = {64.05f, -16.0f, 8.2f};
    // 64.05 and 8.2 lie close enough to the stored (64, -16, 8.25) to reuse vertex 0.
    EXPECT_EQ(GetVertex(near), 0);
    const float apart[3] = {64.2f, -16.0f, 8.25f};
    // 64.2 lies 0.2 away in x and gets a vertex of its own.
    EXPECT_EQ(GetVertex(apart), 1);
    const float exact[3] = {64, -16, 8.25f};
    EXPECT_EQ(GetVertex(exact), 0);
    EXPECT_EQ(gLevel.geometry.vertices.size(), 2u);
}

TEST_F(OutputVerticesEdgesTest, FacesThatCannotBeEmitted) {
    Face* unset = Polygon(kLeft, 0, 3);
    // Front contents of 0 are refused with the bare code E09A.
    EXPECT_EQ(CriticalMessageOf([&] { unset->EmitEdges(); }), "E09A");
    Face* big = Polygon(kLeft, kContentsEmpty, 12);
    big->numPoints = 41;
    // 41 corners are too many for one face, and block number 12 is reported as Block 11.
    EXPECT_EQ(CriticalMessageOf([&] { big->EmitEdges(); }), "E09C - Block 11 has too many edges");
}

TEST_F(OutputVerticesEdgesTest, AnEmptyEdgeTableGetsItsDummyFirst) {
    // StartModelEdges puts the dummy back first, so the first real edge is 1.
    gLevel.geometry.edges.clear();
    StartModelEdges();
    ASSERT_EQ(gLevel.geometry.edges.size(), 1u);
    const float a[3] = {0, 0, 0}, b[3] = {8, 0, 0};
    EXPECT_EQ(GetEdge(a, b, Polygon(kLeft)), 1);
    // Tables emptied behind the model's back start a new model.
    gLevel.geometry.edges.clear();
    gLevel.geometry.vertices.clear();
    // With both tables cleared, b to a becomes a new edge 1 rather than -1, and both corners are
    // added again.
    EXPECT_EQ(GetEdge(b, a, faces_.back()), 1);
    EXPECT_EQ(gLevel.geometry.vertices.size(), 2u);
}

}  // namespace
