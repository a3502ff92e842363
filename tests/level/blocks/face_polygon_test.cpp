/*
 * Checks CFacePoly, a ring of directed edges whose first and second fields hold vertex indices,
 * each edge starting where the one before it ends. The tests build rings, find edges by start
 * vertex or by record, split and join edges, drop vertices, and copy or assign whole rings.
 */
#include "level/blocks/face_polygon.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

Pairs EdgesOf(const CFacePoly& p) {
    Pairs out;
    // Copies each edge's first and second into a pair so rings compare by value.
    for (int i = 0; i < p.GetCount(); ++i) out.emplace_back(p.GetEdge(i)->first, p.GetEdge(i)->second);
    return out;
}

}  // namespace

TEST(FacePolygonTest, TriangleIsAClosedRing) {
    const CFacePoly t = CFacePoly::Triangle(1, 2, 3);
    EXPECT_EQ(EdgesOf(t), (Pairs{{1, 2}, {2, 3}, {3, 1}}));
    EXPECT_EQ(t.Vertices(), (std::vector<int32_t>{1, 2, 3}));
}

TEST(FacePolygonTest, EdgesAreFoundByStartAndByRecord) {
    CFacePoly p;
    EXPECT_EQ(p.AddEdge(4, 5), 0);
    EXPECT_EQ(p.AddEdge(5, 6), 1);
    EXPECT_EQ(p.AddEdge(6, 4), 2);
    EXPECT_EQ(p.FindEdgeFrom(5), 1);
    EXPECT_EQ(p.FindEdgeFrom(7), -1);
    EXPECT_EQ(p.IndexOf(p.GetEdge(2)), 2);
    CFaceEdge stranger;
    EXPECT_EQ(p.IndexOf(&stranger), -1);
}

TEST(FacePolygonTest, InsertVertexSplitsAnEdgeInPlace) {
    CFacePoly p = CFacePoly::Triangle(0, 1, 2);
    CFaceEdge* e = p.GetEdge(1);
    // The edge passed in is returned and now ends at 9, and a new edge from 9 to 2 follows it.
    EXPECT_EQ(p.InsertVertex(9, e), e);
    EXPECT_EQ(EdgesOf(p), (Pairs{{0, 1}, {1, 9}, {9, 2}, {2, 0}}));
    CFaceEdge stranger;
    // An edge not in the ring gives nullptr and adds nothing, so the count stays 4.
    EXPECT_EQ(p.InsertVertex(8, &stranger), nullptr);
    EXPECT_EQ(p.GetCount(), 4);
}

TEST(FacePolygonTest, RemoveVertexJoinsItsNeighbours) {
    CFacePoly p = CFacePoly::Triangle(10, 11, 12);  // a, b, c
    int32_t from = -1, to = -1;
    // Index 0 is vertex 10. Its neighbours 12 and 11 come back in from and to, and the ring closes
    // as 11 to 12 and back.
    ASSERT_EQ(p.RemoveVertex(0, from, to), 1);
    EXPECT_EQ(from, 12);
    EXPECT_EQ(to, 11);
    EXPECT_EQ(EdgesOf(p), (Pairs{{11, 12}, {12, 11}}));

    CFacePoly square;
    square.AddEdge(0, 1);
    square.AddEdge(1, 2);
    square.AddEdge(2, 3);
    square.AddEdge(3, 0);
    ASSERT_EQ(square.RemoveVertex(2, from, to), 1);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(EdgesOf(square), (Pairs{{0, 1}, {1, 3}, {3, 0}}));
}

TEST(FacePolygonTest, RemoveVertexRefusesWhatItCannotDo) {
    CFacePoly p = CFacePoly::Triangle(0, 1, 2);
    int32_t from = 7, to = 7;
    // Out-of-range indexes and a ring of one edge return 0 and leave the ring and the outputs
    // untouched.
    EXPECT_EQ(p.RemoveVertex(3, from, to), 0);
    EXPECT_EQ(p.RemoveVertex(-1, from, to), 0);
    CFacePoly single;
    single.AddEdge(0, 0);
    EXPECT_EQ(single.RemoveVertex(0, from, to), 0);
    EXPECT_EQ(single.GetCount(), 1);
    EXPECT_EQ(from, 7);
    EXPECT_EQ(p.GetCount(), 3);
}

TEST(FacePolygonTest, MergeAndRemoveEdges) {
    CFacePoly p = CFacePoly::Triangle(0, 1, 2);
    // Edges 0 to 1 and 1 to 2 join into 0 to 2.
    p.MergeEdges(p.GetEdge(0), p.GetEdge(1));
    EXPECT_EQ(EdgesOf(p), (Pairs{{0, 2}, {2, 0}}));
    p.MergeEdges(p.GetEdge(0), p.GetEdge(0));  // one edge cannot absorb itself
    EXPECT_EQ(p.GetCount(), 2);
    p.RemoveEdge(p.GetEdge(1));
    EXPECT_EQ(EdgesOf(p), (Pairs{{0, 2}}));
}

TEST(FacePolygonTest, CopiesAreDeepAndSelfAssignmentKeepsTheRing) {
    CFacePoly original = CFacePoly::Triangle(0, 1, 2);
    // The copy has its own edges, so changing one leaves the original alone.
    CFacePoly copy(original);
    copy.GetEdge(0)->first = 42;
    EXPECT_EQ(original.GetEdge(0)->first, 0);
    EXPECT_NE(copy.GetEdge(1), original.GetEdge(1));

    CFacePoly assigned;
    assigned.AddEdge(7, 8);
    // Assign throws away the existing 7 to 8 edge.
    assigned.Assign(original);
    EXPECT_EQ(EdgesOf(assigned), EdgesOf(original));

    CFacePoly& same = original;
    original.Assign(same);
    original = same;
    EXPECT_EQ(EdgesOf(original), (Pairs{{0, 1}, {1, 2}, {2, 0}}));
}
