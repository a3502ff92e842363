#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level/objects/edit_handles.h"
#include "level/services/level_state.h"
#include "tests/level/block_edit_fixtures.h"

namespace {

using BlockEdit = BlockEditTest;

// The cube corner at (64, 64, 64).
int FarCorner(const CBlockObj& block) {
    for (size_t i = 0; i < block.vertices.size(); ++i)
        if (block.vertices[i].pos == CVec3(64, 64, 64)) return int(i);
    return -1;
}

// Vertex handles of the block with the handle on vertex v picked.
void PickVertexHandle(CBlockObj& block, int v) {
    CEditHandles* handles = block.CreateEditHandles();
    ASSERT_NE(handles, nullptr);
    handles->Build(kEditVertexMove);
    handles->picked = v;
}

}  // namespace

TEST_F(BlockEdit, EditKindsABlockAccepts) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    const struct {
        int kind;
        int accepted;
    } table[] = {{0, 0},
                 {kEditMove, 1},
                 {kEditRotate, 1},
                 {kEditScale, 1},
                 {kEditVertexMove, 1},
                 {kEditEdgeMove, 1},
                 {kEditFaceMove, 1},
                 {kEditSnapshot, 0},
                 {kEditObjectAdded, 0},
                 {kEditObjectRemoved, 0},
                 {kEditUniformScale, 0},
                 {kEditFaceTextures, 1},
                 {14, 0},
                 {-1, 0}};
    for (const auto& row : table) EXPECT_EQ(block->CanEdit(row.kind), row.accepted) << row.kind;
}

TEST_F(BlockEdit, BeginEditNeedsTheBlocksOwnHandlesForVertexAndEdgeDrags) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    std::unique_ptr<CBlockObj> other(MakeBoxBlock(CVec3(0, 0, 0), CVec3(32, 32, 32)));

    // Moves, turns, scales, face moves and face textures need no handles.
    for (int kind : {kEditMove, kEditRotate, kEditScale, kEditFaceMove, kEditFaceTextures})
        EXPECT_EQ(block->BeginEdit(kind), 1) << kind;
    EXPECT_EQ(block->BeginEdit(kEditSnapshot), 0);

    // No handles, or another block's.
    EXPECT_EQ(block->BeginEdit(kEditVertexMove), 0);
    EXPECT_EQ(block->BeginEdit(kEditEdgeMove), 0);
    other->CreateEditHandles()->Build(kEditVertexMove);
    EXPECT_EQ(block->BeginEdit(kEditVertexMove), 0);
    EXPECT_EQ(block->BeginEdit(kEditEdgeMove), 0);
    EXPECT_EQ(block->GetFaceCount(), 6);

    // Its own handles: an edge drag starts as it is, a vertex drag without a
    // picked handle has nothing to split.
    block->CreateEditHandles()->Build(kEditEdgeMove);
    EXPECT_EQ(block->BeginEdit(kEditEdgeMove), 1);
    EXPECT_EQ(block->BeginEdit(kEditVertexMove), 1);
    EXPECT_EQ(block->GetFaceCount(), 6);
}

TEST_F(BlockEdit, VertexDragSplitsTheCornersAtThePickedVertex) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    const int v = FarCorner(*block);
    ASSERT_GE(v, 0);
    const std::vector<CPlane> planesBefore = block->planes;
    const std::vector<CSurface> surfacesBefore = block->surfaces;

    PickVertexHandle(*block, v);
    ASSERT_EQ(block->BeginEdit(kEditVertexMove), 1);

    // The three squares at the corner each gave up a corner triangle.
    ASSERT_EQ(block->GetFaceCount(), 9);
    EXPECT_EQ(block->vertices.size(), 8u);
    int withV = 0;
    for (size_t f = 0; f < 6; ++f) {
        const std::vector<int32_t> ring = block->faces[f].Vertices();
        const bool hadV = planesBefore[f].Side(CVec3(64, 64, 64), 0.01f) == 0;
        EXPECT_EQ(ring.size(), hadV ? 3u : 4u) << f;
        EXPECT_EQ(std::count(ring.begin(), ring.end(), v), 0) << f;
        withV += hadV;
    }
    EXPECT_EQ(withV, 3);
    for (size_t f = 6; f < 9; ++f) {
        const std::vector<int32_t> ring = block->faces[f].Vertices();
        ASSERT_EQ(ring.size(), 3u);
        EXPECT_EQ(ring[1], v) << "the corner sits between its two neighbours";
        // The triangle keeps the plane and surface of the face it came from.
        const int from = FindFaceOnPlane(*block, block->planes[f]);
        ASSERT_GE(from, 0);
        ASSERT_LT(from, 6);
        EXPECT_STREQ(block->surfaces[f].textureName, surfacesBefore[size_t(from)].textureName);
    }
    EXPECT_TRUE(IsConvexSolid(*block));
    EXPECT_TRUE(block->textureRecords.Matches(block->FaceVertexCounts()));
    EXPECT_NEAR(BlockVolume(*block), 64.0 * 64 * 64, 0.5);

    // The faces at the corner are triangles now: nothing more to split.
    block->SplitCornersAt(v);
    EXPECT_EQ(block->GetFaceCount(), 9);
    // Nor at a vertex no face has.
    block->SplitCornersAt(100);
    EXPECT_EQ(block->GetFaceCount(), 9);
}

TEST_F(BlockEdit, CornerSplitsStopAtTheFaceLimit) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    const int v = FarCorner(*block);
    // Fill the block up to 63 faces with triangles away from the corner.
    int far = -1;
    for (size_t i = 0; i < block->vertices.size(); ++i)
        if (block->vertices[i].pos == CVec3(0, 0, 0)) far = int(i);
    ASSERT_GE(far, 0);
    const int32_t filler[3] = {far, far, far};
    while (block->GetFaceCount() < CBlockObj::kMaxFaces - 1) block->AddFace(3, filler, nullptr, nullptr);
    ASSERT_EQ(block->FinishGeometry(), 1);

    block->SplitCornersAt(v);
    EXPECT_EQ(block->GetFaceCount(), CBlockObj::kMaxFaces);
    EXPECT_TRUE(block->FacesWithinLimits());
    EXPECT_TRUE(block->textureRecords.Matches(block->FaceVertexCounts()));
    int stillWithV = 0;
    for (const CFacePoly& face : block->faces)
        stillWithV += face.FindEdgeFrom(v) >= 0 && face.GetCount() == 4;
    EXPECT_EQ(stillWithV, 2);
}

TEST_F(BlockEdit, MoveFaceShiftsItsCornersToTheNewCentre) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    const int top = FindFaceOnPlane(*block, MakePlane({0, 0, 1}, {0, 0, 64}));
    ASSERT_GE(top, 0);

    EXPECT_EQ(block->MoveFace(top, CVec3(32, 32, 80)), 1);
    for (const RenderVertex& v : block->vertices) EXPECT_TRUE(v.pos.z == 0.0f || v.pos.z == 80.0f);
    int raised = 0;
    for (const RenderVertex& v : block->vertices) raised += v.pos.z == 80.0f;
    EXPECT_EQ(raised, 4);

    // Sideways too: the whole face slides.
    EXPECT_EQ(block->MoveFace(top, CVec3(40, 32, 80)), 1);
    for (const RenderVertex& v : block->vertices) {
        if (v.pos.z == 80.0f) {
            EXPECT_TRUE(v.pos.x == 8.0f || v.pos.x == 72.0f) << v.pos.x;
        }
    }

    for (int face : {-1, 6, 100}) EXPECT_EQ(block->MoveFace(face, CVec3()), 0) << face;

    // A raised top keeps the block convex: the check rebuilds it taller.
    block->MoveFace(top, CVec3(32, 32, 80));
    int message = -1;
    ASSERT_EQ(block->CheckGeometry(&message), 1);
    EXPECT_EQ(message, 0);
    EXPECT_EQ(block->GetFaceCount(), 6);
    EXPECT_NEAR(BlockVolume(*block), 64.0 * 64 * 80, 0.5);
    EXPECT_NEAR(block->boxMax.z, 80.0f, 1e-3f);
}
