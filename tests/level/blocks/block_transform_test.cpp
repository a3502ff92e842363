/*
 * Checks that folding a block's rotation, scale and position into its planes and vertices, or
 * moving its origin to the vertex mean, leaves its world corners, convexity and volume in place.
 * PlacedCube gives each case a turned, unevenly stretched and moved 0 to 64 cube. The table sorts
 * the operations into those that keep the position and those that centre the vertices. Further
 * tests cover baking through a parent group, the rounding in recentring, a block without vertices,
 * and texture coordinates with and without texture lock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "level/objects/group_object.h"
#include "tests/level/block_edit_fixtures.h"

namespace {

using BlockTransform = BlockEditTest;

const CVec3 kPlace(100.0f, -40.0f, 24.0f);
const CVec3 kTurn(0.5f, 0.3f, -0.2f);
// An uneven scale makes baking really stretch the planes. The product 2 by 1 by 0.5 is 1.0, so the
// volume stays 64 cubed.
const CVec3 kSize(2.0f, 1.0f, 0.5f);

// A 0..64 cube, turned, stretched and placed, without parent.
std::unique_ptr<CBlockObj> PlacedCube() {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    block->SetPosition(kPlace, 0);
    block->SetRotation(kTurn, 0);
    block->SetScale(kSize, 0);
    block->Update(CMat4(), kRebuildNormals | kRebuildEdges);
    return block;
}

CVec3 VertexMean(const CBlockObj& block) {
    CVec3 sum;
    for (const RenderVertex& v : block.vertices) sum.Add(v.pos);
    return sum.Scale(1.0f / float(block.vertices.size()));
}

}  // namespace

TEST_F(BlockTransform, BakingAndRecentringKeepTheWorldGeometry) {
    const struct {
        const char* what;
        void (*run)(CBlockObj& block);
        bool positionKept;
        bool centred;
    } table[] = {
        {"BakeTransform", [](CBlockObj& b) { b.BakeTransform(0); }, true, false},
        {"BakeLocalTransform", [](CBlockObj& b) { b.BakeLocalTransform(1); }, true, false},
        {"BakeWorldTransform", [](CBlockObj& b) { b.BakeWorldTransform(1); }, false, true},
        {"Recenter", [](CBlockObj& b) { b.Recenter(1); }, false, true},
        {"Normalize", [](CBlockObj& b) { b.Normalize(); }, true, false},
    };
    for (const auto& row : table) {
        std::unique_ptr<CBlockObj> block = PlacedCube();
        const std::vector<CVec3> world = SortedWorldCorners(*block);
        // World volume is the local volume times the scale product.
        const double volume = BlockVolume(*block) * kSize.x * kSize.y * kSize.z;

        // Every row must zero the rotation and set the scale to one. BakeTransform,
        // BakeLocalTransform and Normalize also keep kPlace, while BakeWorldTransform and Recenter
        // move the origin to the middle of the vertices.
        row.run(*block);

        EXPECT_TRUE(SameCorners(SortedWorldCorners(*block), world, 0.01f)) << row.what;
        EXPECT_EQ(block->rotation, CVec3()) << row.what;
        EXPECT_EQ(block->scale, CVec3(1, 1, 1)) << row.what;
        if (row.positionKept) {
            EXPECT_EQ(block->position, kPlace) << row.what;
        }
        if (row.centred) {
            CVec3 mean = VertexMean(*block);
            EXPECT_TRUE(VecNear(mean, CVec3(), 0.5f)) << row.what;
        }
        // The planes went with the vertices.
        EXPECT_TRUE(IsConvexSolid(*block)) << row.what;
        EXPECT_NEAR(BlockVolume(*block), volume, 1.0) << row.what;
    }
}

TEST_F(BlockTransform, GroupBakeCarriesTheGroupsTurnIntoTheBlock) {
    auto group = std::make_unique<CGroupObj>();
    // Released so only the group holds the block, which this test then reaches through the raw
    // pointer.
    CBlockObj* block = PlacedCube().release();
    group->AppendChild(block);
    group->SetPosition(CVec3(-30, 12, 5), 0);
    group->SetRotation(CVec3(1.1f, 0.0f, 0.4f), 0);
    group->SetScale(CVec3(1.5f, 1.5f, 1.5f), 0);
    group->Update(CMat4(), kRebuildNormals);
    const std::vector<CVec3> world = SortedWorldCorners(*block);

    // The group's turn and 1.5 scale are pushed down into the block's geometry, hence the looser
    // 0.02 tolerance on the corners.
    group->BakeTransform(1);

    EXPECT_EQ(group->rotation, CVec3());
    EXPECT_EQ(group->scale, CVec3(1, 1, 1));
    EXPECT_EQ(block->rotation, CVec3());
    EXPECT_EQ(block->scale, CVec3(1, 1, 1));
    EXPECT_TRUE(SameCorners(SortedWorldCorners(*block), world, 0.02f));
    EXPECT_TRUE(IsConvexSolid(*block));
}

TEST_F(BlockTransform, RecentringAnUnturnedBlock) {
    // Corners 0..64 at x = 10: the origin moves to the middle.
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    block->SetPosition(CVec3(10, 0, 0), 1);
    block->Update(CMat4(), 0);
    const std::vector<CVec3> world = SortedWorldCorners(*block);
    block->Recenter(1);
    // The world corners run x 10 to 74 and y, z 0 to 64, so the means 42, 32, 32 become the
    // position and the box becomes -32 to 32.
    EXPECT_EQ(block->position, CVec3(42, 32, 32));
    EXPECT_EQ(block->boxMin, CVec3(-32, -32, -32));
    EXPECT_EQ(block->boxMax, CVec3(32, 32, 32));
    EXPECT_TRUE(SameCorners(SortedWorldCorners(*block), world, 0.0f));
    EXPECT_TRUE(IsConvexSolid(*block));

    // Centred already: nothing changes and nothing is updated.
    block->position = CVec3(500, 0, 0);  // not rebuilt: the world matrix stays
    const CMat4 stale = block->worldMatrix;
    block->Recenter(1);
    EXPECT_EQ(block->position, CVec3(500, 0, 0));
    EXPECT_TRUE(MatNear(block->worldMatrix, stale, 0.0f));
    // False reports that there was nothing to move.
    EXPECT_FALSE(block->RecenterOnVertices());

    // A block whose corners sit as far off its origin as its position is
    // from its parent's is still recentred.
    std::unique_ptr<CBlockObj> offset(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
    offset->SetPosition(CVec3(32, 32, 32), 1);
    offset->Update(CMat4(), 0);
    const std::vector<CVec3> offsetWorld = SortedWorldCorners(*offset);
    offset->Recenter(1);
    // The vertex mean 32 added to position 32 gives 64 on each axis.
    EXPECT_EQ(offset->position, CVec3(64, 64, 64));
    EXPECT_TRUE(SameCorners(SortedWorldCorners(*offset), offsetWorld, 0.0f));

    // The mean is rounded, halves away from zero.
    std::unique_ptr<CBlockObj> odd(MakeBoxBlock(CVec3(-3, 0, 0), CVec3(0, 5, 2)));
    EXPECT_TRUE(odd->RecenterOnVertices());
    // The means -1.5, 2.5 and 1 round to -2, 3 and 1.
    EXPECT_EQ(odd->position, CVec3(-2, 3, 1));
}

TEST_F(BlockTransform, RecenterOnVerticesOfATurnedBlockKeepsItInPlace) {
    std::unique_ptr<CBlockObj> block = PlacedCube();
    const std::vector<CVec3> world = SortedWorldCorners(*block);
    ASSERT_TRUE(block->RecenterOnVertices());
    block->Update(CMat4(), 0);
    // Recentring a turned block keeps its rotation and moves the origin through the turn and
    // scale, so the corners stay within 0.01 after Update.
    EXPECT_EQ(block->rotation, kTurn);
    EXPECT_TRUE(SameCorners(SortedWorldCorners(*block), world, 0.01f));
    EXPECT_TRUE(IsConvexSolid(*block));
}

TEST_F(BlockTransform, BakingABlockWithoutVertices) {
    CBlockObj block;
    block.SetRotation(kTurn, 0);
    block.SetScale(kSize, 0);
    // With no vertices, BakeLocalTransform and Recenter leave the rotation alone, but
    // BakeTransform(0) still resets both rotation and scale.
    block.BakeLocalTransform(1);
    EXPECT_EQ(block.rotation, kTurn);
    block.Recenter(1);
    EXPECT_EQ(block.rotation, kTurn);
    block.BakeTransform(0);
    EXPECT_EQ(block.rotation, CVec3());
    EXPECT_EQ(block.scale, CVec3(1, 1, 1));
}

TEST_F(BlockTransform, TexturesStayPutThroughBakingAndFollowALockedMove) {
    for (int lock : {0, 1}) {
        std::unique_ptr<CBlockObj> block = PlacedCube();
        block->SetFaceTexture("stone", -1);
        block->SetFaceMapping(5, 9, 1.0f, 1.0f, 0.0f, -1);
        block->SetTextureLock(lock);
        block->Update(CMat4(), 0);
        const std::vector<float> before = FaceUV(*block);

        // The world geometry stays, and so does the texture on it.
        // Coordinates taken afresh from the baked planes, the lock applied.
        block->Recenter(1);
        block->Update(CMat4(), kUpdateTextureLock);
        // Coordinates are rebuilt from the baked planes, so a match with before shows the mapping
        // followed the bake.
        block->RefreshTextures(3);
        std::vector<float> after = FaceUV(*block);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(after[i], before[i], 0.01f) << lock << " " << i;
        for (const CSurface& s : block->surfaces) EXPECT_EQ(s.xOffset, 5) << lock;

        // Moved afterwards: with the lock the texture goes along.
        CVec3 moved = block->position;
        moved.Add(CVec3(16, 8, 0));
        block->SetPosition(moved, 0);
        block->Update(CMat4(), 0);
        after = FaceUV(*block);
        float largest = 0.0f;
        for (size_t i = 0; i < before.size(); ++i)
            largest = std::max(largest, std::fabs(std::remainder(after[i] - before[i], 64.0f)));
        // The move is 16 by 8, so an unlocked texture shifts well past 4 while a locked one
        // follows the move.
        if (lock)
            EXPECT_LT(largest, 0.6f);
        else
            EXPECT_GT(largest, 4.0f);
    }
}
