/*
 * Tests for CheckGeometry, which runs after a vertex, edge or face edit. On success it rebuilds
 * the block as one convex solid, merging faces that share a plane, and reports message 0; on a
 * refusal it reports kMsgConcaveBlock and leaves the geometry for the caller to restore. Most
 * tests begin from CubeWithCornerFreed, which repeats the start of a vertex drag. Other tests
 * cover faces too small to give a plane, the 64-face limit on planes that count, and texture lock
 * through an edit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level/objects/edit_handles.h"
#include "level/services/level_messages.h"
#include "tests/level/block_edit_fixtures.h"

namespace {

using BlockCheck = BlockEditTest;

// Matches by exact position and returns the first hit, or -1 when no vertex sits there.
int VertexAt(const CBlockObj& block, const CVec3& p) {
    for (size_t i = 0; i < block.vertices.size(); ++i)
        if (block.vertices[i].pos == p) return int(i);
    return -1;
}

// A cube whose corner at (64, 64, 64) is being dragged: the corner split
// done, as the vertex tool starts the drag.
std::unique_ptr<CBlockObj> CubeWithCornerFreed(int& corner) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    corner = VertexAt(*block, CVec3(64, 64, 64));
    // The handles must be the block's own, built for a vertex move, with the corner picked before
    // BeginEdit, or BeginEdit has nothing to split.
    CEditHandles* handles = block->CreateEditHandles();
    handles->Build(kEditVertexMove);
    handles->picked = corner;
    EXPECT_EQ(block->BeginEdit(kEditVertexMove), 1);
    // The six squares, plus a corner triangle split from each of the three squares that meet at
    // the corner.
    EXPECT_EQ(block->GetFaceCount(), 9);
    return block;
}

}  // namespace

TEST_F(BlockCheck, MessageTextOfTheConcaveBlockId) {
    // The test fixes the id and its text; an id with no text gives nullptr.
    EXPECT_EQ(kMsgConcaveBlock, 61368);
    EXPECT_STREQ(FindLevelMessageText(kMsgConcaveBlock),
                 "Bad manipulation. Map doesn't allow concave blocks.");
    EXPECT_EQ(FindLevelMessageText(1), nullptr);
}

TEST_F(BlockCheck, CornerDraggedInwardsGivesAConvexBlock) {
    int corner = -1;
    std::unique_ptr<CBlockObj> block = CubeWithCornerFreed(corner);
    ASSERT_EQ(block->MoveVertex(corner, CVec3(56, 56, 56)), 1);

    int message = -1;
    ASSERT_EQ(block->CheckGeometry(&message), 1);
    EXPECT_EQ(message, 0);
    // Three squares, three triangles left of them and the three corner
    // triangles, each in a plane of its own.
    EXPECT_EQ(block->GetFaceCount(), 9);
    EXPECT_EQ(block->vertices.size(), 8u);
    int dragged = 0;
    // Exactly one vertex may land at the drop point.
    for (const RenderVertex& v : block->vertices) dragged += VecNear(v.pos, CVec3(56, 56, 56), 1e-3f) ? 1 : 0;
    EXPECT_EQ(dragged, 1);
    EXPECT_TRUE(IsConvexSolid(*block));
    // The cube less the corner tetrahedron over (64,64,0), (64,0,64),
    // (0,64,64), plus the flatter pyramid from (56,56,56) over that triangle.
    EXPECT_NEAR(BlockVolume(*block), 64.0 * 64 * 64 - 16384.0, 1.0);
    // 8 vertices, 9 faces and 15 edges satisfy 8 - 15 + 9 = 2.
    EXPECT_EQ(block->edges.size(), 15u);
    EXPECT_TRUE(block->textureRecords.Matches(block->FaceVertexCounts()));
}

TEST_F(BlockCheck, FacesBackInOnePlaneBecomeOneFaceAgain) {
    int corner = -1;
    std::unique_ptr<CBlockObj> block = CubeWithCornerFreed(corner);
    int message = -1;
    // With no move, each corner triangle shares the plane of the square it came from.
    ASSERT_EQ(block->CheckGeometry(&message), 1);
    EXPECT_EQ(block->GetFaceCount(), 6);
    EXPECT_TRUE(IsConvexSolid(*block));
    EXPECT_NEAR(BlockVolume(*block), 64.0 * 64 * 64, 0.5);
}

TEST_F(BlockCheck, RefusalsReportTheConcaveBlockMessage) {
    const struct {
        const char* what;
        void (*edit)(CBlockObj& block, int corner);
    } table[] = {
        {"a corner pulled out of the cube",
         [](CBlockObj& b, int corner) { b.MoveVertex(corner, CVec3(72, 72, 72)); }},
        {"a corner pushed through the opposite faces",
         [](CBlockObj& b, int corner) { b.MoveVertex(corner, CVec3(-8, -8, -8)); }},
        {"an edge slid along itself so that the end faces bend",
         [](CBlockObj& b, int) {
             // Slides the edge from (0,0,0)-(0,64,0) to the middle point (0,40,0).
             b.MoveEdge(VertexAt(b, CVec3(0, 0, 0)), VertexAt(b, CVec3(0, 64, 0)), CVec3(0, 40, 0));
         }},
        {"a corner pushed in without its faces split",
         [](CBlockObj& b, int) { b.MoveVertex(VertexAt(b, CVec3(0, 0, 0)), CVec3(8, 8, 8)); }},
        {"every corner in one place",
         [](CBlockObj& b, int) {
             for (RenderVertex& v : b.vertices) v.pos = CVec3(1, 1, 1);
         }},
    };
    for (const auto& row : table) {
        int corner = -1;
        std::unique_ptr<CBlockObj> block = CubeWithCornerFreed(corner);
        row.edit(*block, corner);
        // Sorted world corners give a snapshot that does not depend on vertex order.
        const std::vector<CVec3> corners = SortedWorldCorners(*block);
        const size_t faceCount = block->faces.size();
        // Starting at 0 shows that the check itself wrote the message.
        int message = 0;
        EXPECT_EQ(block->CheckGeometry(&message), 0) << row.what;
        EXPECT_EQ(message, kMsgConcaveBlock) << row.what;
        // Left as it was for the caller to put back.
        EXPECT_EQ(block->faces.size(), faceCount) << row.what;
        EXPECT_TRUE(SameCorners(SortedWorldCorners(*block), corners, 0.0f)) << row.what;
        // A null message pointer is accepted, and the answer is still a refusal.
        EXPECT_EQ(block->CheckGeometry(nullptr), 0) << row.what;
    }
}

TEST_F(BlockCheck, FacesTooSmallForAPlaneLeaveTooFewPlanes) {
    // Half a unit across: no face edge reaches the length a plane needs.
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(0.5f, 0.5f, 0.5f)));
    ASSERT_EQ(block->GetFaceCount(), 6);
    int message = 0;
    EXPECT_EQ(block->CheckGeometry(&message), 0);
    EXPECT_EQ(message, kMsgConcaveBlock);
}

TEST_F(BlockCheck, OnlyTheFirst64FacePlanesCount) {
    // The cube's six faces, 58 repeats of its top, and then a face across
    // the cube that would make it concave if it were looked at.
    auto build = [](bool crossingFaceFirst) {
        std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
        const int top = FindFaceOnPlane(*block, MakePlane({0, 0, 1}, {0, 0, 64}));
        const std::vector<int32_t> ring = block->faces[size_t(top)].Vertices();
        const int32_t across[3] = {VertexAt(*block, CVec3(0, 0, 0)), VertexAt(*block, CVec3(64, 64, 0)),
                                   VertexAt(*block, CVec3(64, 64, 64))};
        // The triangle cuts the cube along the diagonal plane through (0,0,0), (64,64,0) and
        // (64,64,64).
        if (crossingFaceFirst) block->AddFace(3, across, nullptr, nullptr);
        while (block->GetFaceCount() < 64) block->AddFace(4, ring.data(), nullptr, &block->surfaces[0]);
        if (!crossingFaceFirst) block->AddFace(3, across, nullptr, nullptr);
        return block;
    };
    std::unique_ptr<CBlockObj> late = build(false);
    // Six faces, 58 top repeats and the crossing triangle as face 65.
    ASSERT_EQ(late->GetFaceCount(), 65);
    int message = -1;
    EXPECT_EQ(late->CheckGeometry(&message), 1);
    EXPECT_EQ(message, 0);
    // The repeats merge into the top and the 65th face is never looked at.
    EXPECT_EQ(late->GetFaceCount(), 6);
    EXPECT_TRUE(IsConvexSolid(*late));

    std::unique_ptr<CBlockObj> early = build(true);
    // As face 7 the crossing triangle falls within the first 64, so the check refuses.
    EXPECT_EQ(early->CheckGeometry(&message), 0);
    EXPECT_EQ(message, kMsgConcaveBlock);
}

TEST_F(BlockCheck, TextureLockKeepsTheOffsetsThroughAVertexEdit) {
    int corner = -1;
    std::unique_ptr<CBlockObj> block = CubeWithCornerFreed(corner);
    block->SetFaceTexture("stone", -1);
    block->SetFaceMapping(3, 7, 1.0f, 1.0f, 0.0f, -1);
    block->SetTextureLock(1);
    // Refreshes the texture records, so the bottom's u, v can be read before the edit.
    block->Update(CMat4(), 0);
    // The bottom's corners with their u, v; the check renumbers vertices,
    // so they are kept by place.
    struct CornerUV {
        CVec3 at;
        float u, v;
    };
    std::vector<CornerUV> bottomUV;
    // The bottom at z = 0 does not touch the dragged corner at z = 64.
    const int bottom = FindFaceOnPlane(*block, MakePlane({0, 0, -1}, {0, 0, 0}));
    FaceTextureRecord before = block->textureRecords.Record(bottom);
    ASSERT_TRUE(before);
    for (int i = 0; i < before.VertexCount(); ++i)
        bottomUV.push_back({block->vertices[size_t(block->faces[size_t(bottom)].GetEdge(i)->first)].pos,
                            before.U(i), before.V(i)});

    block->MoveVertex(corner, CVec3(56, 56, 56));
    int message = -1;
    ASSERT_EQ(block->CheckGeometry(&message), 1);

    // The block did not move: every face keeps its mapping.
    for (const CSurface& s : block->surfaces) {
        EXPECT_EQ(s.xOffset, 3);
        EXPECT_EQ(s.yOffset, 7);
    }
    // And the untouched bottom shows the texture at its corners as before.
    const int newBottom = FindFaceOnPlane(*block, MakePlane({0, 0, -1}, {0, 0, 0}));
    ASSERT_GE(newBottom, 0);
    FaceTextureRecord after = block->textureRecords.Record(newBottom);
    ASSERT_EQ(after.VertexCount(), 4);
    EXPECT_EQ(after.Handle(), 7u);
    for (int i = 0; i < 4; ++i) {
        const CVec3 p = block->vertices[size_t(block->faces[size_t(newBottom)].GetEdge(i)->first)].pos;
        int found = 0;
        // Each new corner must match exactly one saved corner by position.
        for (const CornerUV& c : bottomUV) {
            if (!(c.at == p)) continue;
            ++found;
            EXPECT_NEAR(after.U(i), c.u, 1e-3f) << VecText(p);
            EXPECT_NEAR(after.V(i), c.v, 1e-3f) << VecText(p);
        }
        EXPECT_EQ(found, 1) << VecText(p);
    }
}
