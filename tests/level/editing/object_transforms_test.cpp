/*
 * Checks the functions that move, rotate and scale one object, move its vertices and edges, insert
 * path nodes, and choose and run recomputations after an edit. Each call returns 1 when it changed
 * something and 0 when it refused or had nothing to change, so each test checks both the return
 * value and the object afterwards. Targets are world points, so results are read back as world
 * positions. The refresh tests show how the session recompute words, chosen by operation and by
 * object kind, decide what gets recentred or normalised, including on the parent.
 */
#include "level/editing/object_transforms.h"

#include <gtest/gtest.h>

#include "level/math/angles.h"
#include "level/objects/edit_handles.h"
#include "level/entities/path_entity.h"
#include "tests/level/math_expect.h"
#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

using ObjectTransformsTest = TreeEditTest;

TEST_F(ObjectTransformsTest, ScalingNeedsAChangeAndAtLeastAHundredth) {
    CBlockObj* block = AddBox({-8, -8, -8}, {8, 8, 8});
    struct Case {
        CVec3 scale;
        int applied;
    };
    // Traced: the first 0.01 is a change and reaches a hundredth, so it applies; 0.0099 is below
    // it; the second 0.01 equals the scale already set, so it is no change; {2, 2, 0} fails on z
    // alone; {2, 3, 4} applies.
    for (const Case c : {Case{{0.01f, 1, 1}, 1}, Case{{0.0099f, 1, 1}, 0}, Case{{0.01f, 1, 1}, 0},
                         Case{{2, 2, 0.0f}, 0}, Case{{2, 3, 4}, 1}}) {
        SCOPED_TRACE(c.scale.x);
        const CVec3 before = *block->GetScale();
        // The block hangs from the root, so the root's changed flag shows whether this case marked
        // the parent.
        root_->changed = 0;
        EXPECT_EQ(ScaleObject(block, c.scale), c.applied);
        EXPECT_EQ(*block->GetScale(), c.applied ? c.scale : before);
        EXPECT_EQ(root_->changed, c.applied);
    }
}

TEST_F(ObjectTransformsTest, TransformsWorkInTheParentsSpace) {
    CGroupObj* group = AddGroup({100, 0, 0});
    // The group is turned a quarter in its first rotation component and updated before the block
    // is added, so the block goes in under a current world matrix.
    group->SetRotation(CVec3(kHalfPi, 0, 0), 0);
    root_->Update(CMat4(), 0);
    CBlockObj* block = AddBox({-8, -8, -8}, {8, 8, 8}, {}, group);
    group->changed = 0;
    // The target is a world point that the function converts into the turned group's space, so
    // only the world position read back can be compared with it.
    ASSERT_EQ(MoveObjectTo(block, CVec3(110, 5, 3)), 1);
    EXPECT_VEC_NEAR(WorldPos(block), CVec3(110, 5, 3), 1e-4f);
    EXPECT_EQ(group->changed, 1);
    ASSERT_EQ(RotateObject(block, CVec3(0.5f, 0, 0)), 1);
    EXPECT_EQ(block->rotation, CVec3(0.5f, 0, 0));
    // The root has no parent: nothing moves it.
    EXPECT_EQ(MoveObjectTo(root_, CVec3(1, 1, 1)), 0);
    EXPECT_EQ(SetObjectLocalPosition(root_, CVec3(1, 1, 1)), 0);
    EXPECT_EQ(RotateObject(nullptr, CVec3()), 0);
}

TEST_F(ObjectTransformsTest, VertexEdgeAndFaceMovesTakeWorldPoints) {
    CBlockObj* block = AddBox({-8, -8, -8}, {8, 8, 8}, {32, 0, 0});
    // Vertex 0 of the box, in world coordinates, moved 4 along x.
    CVec3 corner;
    // The block has no rotation and unit scale, so 4 added to the world x comes back as 4 on the
    // local x.
    block->worldMatrix.TransformPointTo(corner, block->vertices[0].pos);
    const CVec3 local0 = block->vertices[0].pos;
    corner.x += 4;
    ASSERT_EQ(MoveObjectVertices(block, 0, corner), 1);
    EXPECT_EQ(block->vertices[0].pos, CVec3(local0.x + 4, local0.y, local0.z));
    // A second move to the same point returns 0, as does an index past the box's vertices.
    EXPECT_EQ(MoveObjectVertices(block, 0, corner), 0);  // unchanged
    EXPECT_EQ(MoveObjectVertices(block, 99, corner), 0);
    const MeshEdge& e = block->edges[0];
    CVec3 mid;
    // The midpoint of edge 0, taken to world and raised 2 in z, is the drag point for both of the
    // edge's end vertices.
    mid.SetSum(block->vertices[e.v[0]].pos, block->vertices[e.v[1]].pos).Scale(0.5f);
    CVec3 worldMid;
    block->worldMatrix.TransformPointTo(worldMid, mid);
    worldMid.z += 2;
    EXPECT_EQ(MoveObjectEdges(block, e.v[0], e.v[1], worldMid), 1);
    EXPECT_EQ(MoveObjectEdges(nullptr, 0, 1, worldMid), 0);
}

TEST_F(ObjectTransformsTest, PathNodesGoThroughThePickedHandle) {
    auto* path = static_cast<CPathEntity*>(CLevelObj::Create(OBJ_PATH));
    root_->AppendChild(path);
    path->Update(root_->worldMatrix, 0);
    EXPECT_EQ(InsertPathPoint(path, nullptr), 0);  // no handles picked
    doc_->Select(path);
    ASSERT_NE(gLevelState.editHandles, nullptr);
    // Insertion goes through the picked edit handle, so the handles are built and handle 0 is
    // picked before the call; the count after it shows the new path started with one node.
    gLevelState.editHandles->Build(4);
    gLevelState.editHandles->picked = 0;
    const CVec3 point(1, 2, 3);
    EXPECT_EQ(doc_->InsertPathNode(path, point), 1);
    EXPECT_EQ(path->GetNodeCount(), 2);
    EXPECT_EQ(doc_->IsModified(), 1);
    // The handles are rebuilt because the node count changed, and handle 1 now names the node to
    // delete.
    gLevelState.editHandles->Build(4);
    gLevelState.editHandles->picked = 1;
    EXPECT_EQ(doc_->DeletePathNode(path, point), 1);
    EXPECT_EQ(path->GetNodeCount(), 1);
}

TEST_F(ObjectTransformsTest, DragModesAskTheObject) {
    CGroupObj* group = AddGroup({});
    EXPECT_EQ(BeginDragMode(group, kEditMove), 1);
    EXPECT_EQ(BeginDragMode(group, kEditVertexMove), 0);
    EXPECT_EQ(BeginDragMode(nullptr, kEditMove), 0);
    EXPECT_EQ(EndDragMode(), 1);
}

TEST_F(ObjectTransformsTest, TheRootIsNormalisedButNeverRecentred) {
    AddBox({-8, -8, -8}, {8, 8, 8}, {10, 0, 0});
    root_->Update(CMat4(), 0);
    // Recentring the root is refused: the block at x 10 would pull it off the origin, yet the call
    // returns 0 and the root stays put.
    EXPECT_EQ(RefreshObjectAfterEdit(root_, kRecomputeRecenter), 0);
    EXPECT_EQ(root_->position, CVec3());
    EXPECT_EQ(RefreshObjectAfterEdit(root_, kRecomputeNormalize), 1);
    EXPECT_EQ(RefreshObjectAfterEdit(root_, 0x04), 0);  // both bits of a pair are needed
    EXPECT_EQ(RefreshObjectAfterEdit(root_, 0), 0);
}

TEST_F(ObjectTransformsTest, ParentBitsRecomputeTheParent) {
    CGroupObj* group = AddGroup({0, 0, 0});
    CBlockObj* block = AddBox({-8, -8, -8}, {8, 8, 8}, {20, 0, 0}, group);
    root_->Update(CMat4(), 0);
    // The block's own recentre changes nothing; the parent's moves the group.
    EXPECT_EQ(RefreshObjectAfterEdit(block, kRecomputeParentRecenter), 1);
    // The parent's recentre moves the group onto its only child at x 20, and the block's local
    // position drops to 0, so its world position stays at 20.
    EXPECT_EQ(group->position, CVec3(20, 0, 0));
    EXPECT_EQ(block->position, CVec3(0, 0, 0));
    EXPECT_EQ(WorldPos(block), CVec3(20, 0, 0));
}

TEST_F(ObjectTransformsTest, RecomputeWordsByOperationAndDirection) {
    CGroupObj* group = AddGroup({});
    CBlockObj* block = AddBox({-8, -8, -8}, {8, 8, 8});
    gSettings.session.moveRecompute = 0x11;
    gSettings.session.groupMoveRecompute = 0x22;
    gSettings.session.vertexRecompute = 0x33;
    // For op 1 a block takes moveRecompute and a group takes groupMoveRecompute. Ops 2 and 3 give
    // fixed words whatever the settings, ops 4 to 7 share vertexRecompute, and op 8 gives none.
    EXPECT_EQ(RecomputeWord(block, 1), 0x11);
    EXPECT_EQ(RecomputeWord(group, 1), 0x22);
    EXPECT_EQ(RecomputeWord(root_, 1), 0x11);  // the root takes the object words
    EXPECT_EQ(RecomputeWord(group, 2), 0xC0002);
    EXPECT_EQ(RecomputeWord(block, 3), 0xC0000);
    for (int op = 4; op <= 7; ++op) EXPECT_EQ(RecomputeWord(block, op), 0x33);
    EXPECT_EQ(RecomputeWord(block, 8), 0);

    // The group rotate word recentres during the drag; its parent half is
    // empty, so direction -1 does nothing.
    AddBox({-8, -8, -8}, {8, 8, 8}, {30, 0, 0}, group);
    EXPECT_EQ(RefreshEditedObject(1, group, 2, -1), 0);
    EXPECT_EQ(group->position, CVec3());
    // Direction 1 applies the drag half of 0xC0002 and recentres the group on its one child at x
    // 30; op 9 has no word, so nothing is done.
    EXPECT_EQ(RefreshEditedObject(1, group, 2, 1), 1);
    EXPECT_EQ(group->position, CVec3(30, 0, 0));
    EXPECT_EQ(RefreshEditedObject(1, group, 9, 0), 0);
}

}  // namespace
}  // namespace tree_edit_test
