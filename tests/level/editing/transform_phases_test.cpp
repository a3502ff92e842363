// Drags as the tools run them: begin, steps, end; each one undo step.

#include <gtest/gtest.h>

#include "level/math/angles.h"
#include "level/objects/edit_handle_display.h"
#include "level/objects/edit_handles.h"
#include "level/editing/object_transforms.h"
#include "level/editing/undo_actions.h"
#include "tests/level/math_expect.h"
#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

// Fixture with a 32-unit box centred at (64, 0, 16), and a group at (-128, 0, 0) holding a 16-unit
// box at local (32, 0, 8), so at world (-96, 0, 8).
class TransformPhasesTest : public TreeEditTest {
protected:
    void SetUp() override {
        TreeEditTest::SetUp();
        block_ = AddBox({-16, -16, -16}, {16, 16, 16}, {64, 0, 16});
        group_ = AddGroup({-128, 0, 0});
        inGroup_ = AddBox({-8, -8, -8}, {8, 8, 8}, {32, 0, 8}, group_);
        // Builds world matrices and rebuilds edges and normals before before_ is taken, so
        // WorldPos, WorldVertices and block_->edges are ready for the tests.
        root_->Update(CMat4(), kRebuildEdges | kRebuildNormals);
        before_ = LevelText();
    }

    // The step of the newest committed action, after one drag.
    int NewestStoredType() const {
        const CUndoStep* step = GetUndoHead();
        // Gives -1 when there is no step or the step is empty; actions[0] is the newest action,
        // since actions are added at the front.
        return step && !step->actions.empty() ? step->actions[0]->type : -1;
    }

    // Pointers into the tree built by SetUp; the undo tests compare against them to show which
    // objects survive an undo.
    CBlockObj* block_ = nullptr;
    CGroupObj* group_ = nullptr;
    CBlockObj* inGroup_ = nullptr;
    // Text of the whole level before any edit, which an undo must give back exactly.
    std::string before_;
};

TEST_F(TransformPhasesTest, AMoveDragIsOneUndoStep) {
    doc_->Select(block_);
    // Phase 0 opens the drag and records one action at once; the MoveObject steps add none.
    ASSERT_EQ(doc_->MovePhase(block_, 0), 1);
    EXPECT_EQ(doc_->statusText, "Selected: Block");
    EXPECT_EQ(GetRecordingActionCount(), 1);
    for (float x : {70.0f, 90.0f, 128.0f}) {
        CVec3 p(x, 8, 16);
        // With no axis locked the lock leaves p as it is, which is why the last step lands exactly
        // on (128, 8, 16).
        ApplyAxisLock(p, CVec3(64, 0, 16));
        ASSERT_EQ(doc_->MoveObject(block_, p), 1);
    }
    // Phase 1 commits the drag as a single step and adds the position to the status text.
    ASSERT_EQ(doc_->MovePhase(block_, 1), 1);
    EXPECT_EQ(WorldPos(block_), CVec3(128, 8, 16));
    EXPECT_EQ(doc_->statusText, "Selected: Block at pos:\t\t128.000000 8.000000 16.000000");
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(NewestStoredType(), kEditMove);
    EXPECT_EQ(doc_->IsModified(), 1);
    EXPECT_NE(LevelText(), before_);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(WorldPos(block_), CVec3(64, 0, 16));
    EXPECT_EQ(LevelText(), before_);
    EXPECT_EQ(CanUndo(), 0);
}

TEST_F(TransformPhasesTest, TheAxisLockKeepsLockedAxes) {
    // Locks y and z. ApplyAxisLock copies those components from the reference point, so (69, 7, 9)
    // measured from (64, 0, 16) becomes (69, 0, 16).
    gAxisFreedom[1] = gAxisFreedom[2] = 0;
    doc_->MovePhase(block_, 0);
    CVec3 p(69, 7, 9);
    ApplyAxisLock(p, WorldPos(block_));
    doc_->MoveObject(block_, p);
    doc_->MovePhase(block_, 1);
    EXPECT_EQ(WorldPos(block_), CVec3(69, 0, 16));
}

TEST_F(TransformPhasesTest, MovingInsideATurnedGroupLandsOnTheWorldPoint) {
    group_->SetRotation(CVec3(kHalfPi, 0, 0), 1);
    // Rebuilds the group's world matrix from the root's, so the quarter turn is part of the world
    // placement when the drag turns the world target into group space.
    group_->Update(root_->worldMatrix, 0);
    doc_->MovePhase(inGroup_, 0);
    doc_->MoveObject(inGroup_, CVec3(-100, 40, 8));
    doc_->MovePhase(inGroup_, 1);
    EXPECT_VEC_NEAR(WorldPos(inGroup_), CVec3(-100, 40, 8), 1e-3f);
    // Moving a child also marks its group as changed.
    EXPECT_EQ(group_->changed, 1);
}

TEST_F(TransformPhasesTest, ARotateDragTurnsTheBlockAndRecordsARotation) {
    const std::vector<CVec3> corners = WorldVertices(block_);
    doc_->RotatePhase(block_, 0);
    doc_->RotateObject(block_, CVec3(kHalfPi / 2, 0, 0));
    doc_->RotateObject(block_, CVec3(kHalfPi, 0, 0));
    doc_->RotatePhase(block_, 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(NewestStoredType(), kEditRotate);
    // A quarter turn about z through the block's centre (64, 0, 16): the
    // corner at (48, -16, 0) goes to (80, -16, 0).
    const std::vector<CVec3> turned = WorldVertices(block_);
    ASSERT_EQ(turned.size(), corners.size());
    for (const CVec3& c : corners) {
        const CVec3 expected(64 - (c.y - 0), 0 + (c.x - 64), c.z);
        // Matched as a set, so the check holds whatever order the turned vertices come back in.
        bool found = false;
        for (const CVec3& t : turned)
            if (VecNear(t, expected, 1e-3f)) found = true;
        EXPECT_TRUE(found) << VecText(expected);
    }
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(LevelText(), before_);
}

TEST_F(TransformPhasesTest, RotatingAGroupRecordsASnapshot) {
    doc_->RotatePhase(group_, 0);
    doc_->RotateObject(group_, CVec3(kHalfPi, 0, 0));
    doc_->RotatePhase(group_, 1);
    // A rotated group is stored as type 0, a snapshot, and not as kEditRotate as for a block.
    EXPECT_EQ(NewestStoredType(), 0);
    EXPECT_EQ(GetUndoStepCount(), 1);
    // The group rotate word recentred the group on its block when the drag
    // began, so the block turned in place.
    EXPECT_EQ(WorldPos(group_), CVec3(-96, 0, 8));
    // The block does not move: group (-128, 0, 0) plus local (32, 0, 8) is (-96, 0, 8), the
    // group's new centre.
    EXPECT_VEC_NEAR(WorldPos(inGroup_), CVec3(-96, 0, 8), 1e-4f);
    ASSERT_EQ(Undo(), 1);
    // The snapshot took the group as it was before the recentring; a new
    // group in the old one's place.
    EXPECT_EQ(root_->GetChildCount(), 2);
    EXPECT_EQ(root_->GetChild(1)->type, OBJ_GROUP);
    EXPECT_EQ(LevelText(), before_);
}

TEST_F(TransformPhasesTest, AScaleDragScalesTheBlockOnce) {
    doc_->ScalePhase(block_, 0);
    // Each step sets the scale rather than multiplying it, so 1.5 followed by 2 leaves 2 and not
    // 3.
    doc_->ScaleObject(block_, CVec3(1.5f, 1, 1));
    doc_->ScaleObject(block_, CVec3(2, 1, 1));
    doc_->ScaleObject(block_, CVec3(0.001f, 1, 1));  // ignored
    doc_->ScalePhase(block_, 1);
    EXPECT_EQ(NewestStoredType(), kEditScale);
    CVec3 lo, hi;
    block_->GetWorldBox(lo, hi);
    // The 32-wide box centred at x = 64 spans 48..80. At scale 2 it spans 32..96, so the 0.001
    // step had no effect.
    EXPECT_VEC_NEAR(lo, CVec3(32, -16, 0), 1e-3f);
    EXPECT_VEC_NEAR(hi, CVec3(96, 16, 32), 1e-3f);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(LevelText(), before_);
}

TEST_F(TransformPhasesTest, AVertexDragIsUndoneWithTheWholeGeometry) {
    doc_->Select(block_);
    ASSERT_EQ(ShowEditHandles(1, 4), 1);
    gLevelState.editHandles->picked = 0;
    // For vertex, face and edge drags phase 2 opens the drag, 0 is a step and 1 ends it; picked =
    // 0 chooses the first handle.
    ASSERT_EQ(doc_->MoveVertexPhase(block_, 0, CVec3(), 2), 1);
    EXPECT_EQ(GetRecordingActionCount(), 1);
    CVec3 corner;
    block_->worldMatrix.TransformPointTo(corner, block_->vertices[0].pos);
    corner.z -= 4;
    EXPECT_EQ(doc_->MoveVertexPhase(block_, 0, corner, 0), 1);
    ASSERT_EQ(doc_->MoveVertexPhase(block_, 0, corner, 1), 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    // A vertex drag keeps a snapshot of the whole geometry, not only the one vertex that moved.
    EXPECT_EQ(NewestStoredType(), kEditSnapshot);
    EXPECT_NE(LevelText(), before_);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(LevelText(), before_);
}

TEST_F(TransformPhasesTest, EdgeAndFaceDragsRecordGeometry) {
    doc_->Select(block_);
    ShowEditHandles(1, 6);
    ASSERT_EQ(doc_->MoveFacePhase(block_, 0, CVec3(), 2), 1);
    CVec3 centre = WorldPos(block_);
    centre.x -= 20;
    doc_->MoveFacePhase(block_, 0, centre, 0);
    doc_->MoveFacePhase(block_, 0, centre, 1);
    ShowEditHandles(1, 5);
    const MeshEdge e = block_->edges[0];
    ASSERT_EQ(doc_->MoveEdgePhase(block_, e.v[0], e.v[1], CVec3(), 2), 1);
    doc_->MoveEdgePhase(block_, e.v[0], e.v[1], CVec3(64, 0, 40), 0);
    doc_->MoveEdgePhase(block_, e.v[0], e.v[1], CVec3(64, 0, 40), 1);
    // The face drag and the edge drag are two separate drags, so they make two steps, and both
    // must be undone to get back to before_.
    EXPECT_EQ(GetUndoStepCount(), 2);
    Undo();
    Undo();
    EXPECT_EQ(LevelText(), before_);
}

TEST_F(TransformPhasesTest, ATransformWithoutStepsStillCommitsItsAction) {
    doc_->MovePhase(block_, 0);
    // A begin followed at once by an end still pushes its step, because the begin already recorded
    // the action.
    doc_->MovePhase(block_, 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(doc_->MovePhase(nullptr, 0), 0);
    EXPECT_EQ(doc_->SetObjectPosition(nullptr, CVec3()), 0);
}

TEST_F(TransformPhasesTest, SetObjectPositionIsTheStepOfThePositionPage) {
    counts_.redraws = 0;
    ASSERT_EQ(doc_->SetObjectPosition(inGroup_, CVec3(1, 2, 3)), 1);
    // The position is local to the group: (-128, 0, 0) plus (1, 2, 3) gives (-127, 2, 3).
    EXPECT_EQ(WorldPos(inGroup_), CVec3(-127, 2, 3));
    EXPECT_EQ(counts_.redraws, 1);
    EXPECT_EQ(doc_->pageRefreshes, 1);
    EXPECT_EQ(CanUndo(), 0);  // no undo by itself
}

TEST_F(TransformPhasesTest, DuplicateAtPlacesTheFirstCloneAtThePoint) {
    doc_->SelectObjects({block_, group_});
    ASSERT_EQ(doc_->DuplicateAt(CVec3(64, 100, 16), nullptr), 1);
    ASSERT_EQ(root_->GetChildCount(), 4);
    CLevelObj* first = root_->GetChild(2);
    CLevelObj* second = root_->GetChild(3);
    // The first clone lands on the point, and the others keep their offset from it: block (64, 0,
    // 16) to (64, 100, 16) is +100 in y, so the group goes from (-128, 0, 0) to (-128, 100, 0).
    EXPECT_EQ(WorldPos(first), CVec3(64, 100, 16));
    EXPECT_EQ(WorldPos(second), CVec3(-128, 100, 0));
    EXPECT_EQ(gSelection.members, (std::vector<CLevelObj*>{first, second}));
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(LevelText(), before_);
    // Nothing selected and no object: nothing to duplicate.
    doc_->ClearSelection();
    EXPECT_EQ(doc_->DuplicateAt(CVec3(), nullptr), 0);
    // With nothing selected but an object given, that object is duplicated, and its clone becomes
    // the current object at the index the undone clones had.
    EXPECT_EQ(doc_->DuplicateAt(CVec3(0, 0, 0), block_), 1);
    EXPECT_EQ(gLevelState.currentObject, root_->GetChild(2));
}

}  // namespace
}  // namespace tree_edit_test
