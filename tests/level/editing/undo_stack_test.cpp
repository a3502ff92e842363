/*
 * Tests the undo list directly. RecordUndo either opens a step (newStep 1) or adds to the open one
 * (0), the edit runs, CommitUndoStep pushes the step, and Undo applies its actions newest first.
 * The cases cover how many steps the depth setting keeps, which failed records wipe the whole
 * history, and which stored type each edit kind becomes. They also check how actions find their
 * objects by serial id after snapshots rebuild them, after deletion, or with no document. The
 * fixture's counters show when the commands are refreshed, and discarding a step shows which
 * objects the list frees.
 */
#include "level/editing/undo_stack.h"

#include <gtest/gtest.h>

#include <cstring>

#include "level/editing/object_transforms.h"
#include "level/editing/undo_actions.h"
#include "level/entities/light_entity.h"
#include "level/services/material_entry.h"
#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

using UndoStackTest = TreeEditTest;

// One committed step that moves the object to x from wherever it was.
void MoveStep(CLevelObj* object, float x) {
    // ASSERT_ in a void helper only returns from the helper, so the test that called it goes on
    // after a failure.
    ASSERT_EQ(RecordUndo(object, nullptr, 1, kEditMove), 1);
    SetObjectLocalPosition(object, CVec3(x, 0.0f, 0.0f));
    ASSERT_EQ(CommitUndoStep(), 1);
}

TEST_F(UndoStackTest, DepthKeepsTheNewestSteps) {
    struct Case {
        int depth;
        int kept;
        float afterUndoingAll;
    };
    // Nine steps move the block to x = 1 .. 9, one after the other.
    for (const Case c : {Case{8, 8, 1.0f}, Case{1, 1, 8.0f}, Case{16, 9, 0.0f}}) {
        SCOPED_TRACE(c.depth);
        ClearUndo();
        gSettings.session.undoDepth = c.depth;
        CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
        for (int i = 1; i <= 9; ++i) MoveStep(block, float(i));
        EXPECT_EQ(GetUndoStepCount(), c.kept);
        int undone = 0;
        while (CanUndo()) undone += Undo();
        EXPECT_EQ(undone, c.kept);
        EXPECT_EQ(block->position.x, c.afterUndoingAll);
        // The block is deleted so the next case starts from an empty tree; ClearUndo at the top
        // empties the list.
        doc_->DeleteObject(block);
    }
}

TEST_F(UndoStackTest, EveryFailedRecordClearsTheWholeHistory) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    struct Case {
        const char* what;
        CLevelObj* object;
        CLevelObj* parent;
        int newStep;
        int type;
    };
    const Case cases[] = {
        {"no object", nullptr, root_, 1, kEditMove},
        {"type below 0", block, root_, 1, -1},
        {"type above 13", block, root_, 1, 14},
        {"type 12 has no action", block, root_, 1, kEditUniformScale},
        {"removal without parent", block, nullptr, 1, kEditObjectRemoved},
        {"re-insertion without parent", block, nullptr, 1, kEditObjectReinserted},
        {"no step being recorded", block, nullptr, 0, kEditMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two committed steps and one open step, so every failure has both history and a step
        // being recorded to wipe.
        MoveStep(block, 1.0f);
        MoveStep(block, 2.0f);
        ASSERT_EQ(RecordUndo(block, nullptr, 1, kEditMove), 1);  // a step being recorded
        // Closes the open step, so the record with newStep 0 has no step to add to.
        if (c.newStep == 0) CommitUndoStep();
        counts_.commandUpdates = 0;
        EXPECT_EQ(RecordUndo(c.object, c.parent, c.newStep, c.type), 0);
        EXPECT_EQ(GetUndoStepCount(), 0);
        EXPECT_EQ(CanUndo(), 0);
        EXPECT_EQ(GetRecordingStep(), nullptr);
        // Each failure refreshes the commands once, because two steps were on the list.
        EXPECT_EQ(counts_.commandUpdates, 1);  // the list was not empty
    }
}

TEST_F(UndoStackTest, AFailedCloneClearsTheHistory) {
    auto* leaf = new TestLeaf;
    leaf->cloneable = false;
    root_->AppendChild(leaf);
    MoveStep(leaf, 4.0f);
    // The block is not cloneable, so the snapshot fails, and that failure also drops the committed
    // move.
    EXPECT_EQ(RecordUndo(leaf, nullptr, 1, kEditSnapshot), 0);
    EXPECT_EQ(CanUndo(), 0);
}

TEST_F(UndoStackTest, AStepWithoutActionsIsNotPushed) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    // Returns 0 when no step is open.
    EXPECT_EQ(CommitUndoStep(), 0);  // nothing being recorded
    ASSERT_EQ(RecordUndo(block, nullptr, 1, kEditMove), 1);
    DropNewestUndoAction();
    EXPECT_EQ(GetRecordingActionCount(), 0);
    // A step with no actions is not pushed, yet it stays open, so the count is 0 rather than -1.
    EXPECT_EQ(CommitUndoStep(), 0);
    EXPECT_EQ(GetUndoStepCount(), 0);
    EXPECT_EQ(GetRecordingActionCount(), 0);  // the empty step stays being recorded
    DiscardUndoStep();
    // -1 means no step is open.
    EXPECT_EQ(GetRecordingActionCount(), -1);
}

TEST_F(UndoStackTest, ActionsGoToTheFrontAndAreAppliedNewestFirst) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    ASSERT_EQ(RecordUndo(block, nullptr, 1, kEditMove), 1);
    SetObjectLocalPosition(block, CVec3(5, 0, 0));
    // newStep 0 adds to the open step; the new action holds x = 5, the position just before this
    // second edit.
    ASSERT_EQ(RecordUndo(block, nullptr, 0, kEditMove), 1);
    SetObjectLocalPosition(block, CVec3(9, 0, 0));
    ASSERT_EQ(CommitUndoStep(), 1);
    const CUndoStep* step = GetUndoHead();
    ASSERT_EQ(step->actions.size(), 2u);
    EXPECT_EQ(static_cast<const CUndoPosition*>(step->actions[0])->position.x, 5.0f);
    EXPECT_EQ(static_cast<const CUndoPosition*>(step->actions[1])->position.x, 0.0f);
    ASSERT_EQ(Undo(), 1);
    // Newest first: back to 5, then to 0.
    EXPECT_EQ(block->position.x, 0.0f);
    // An undo also leaves the level marked as modified.
    EXPECT_EQ(doc_->IsModified(), 1);
}

TEST_F(UndoStackTest, StoredTypesOfTheActions) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    CGroupObj* group = AddGroup({64, 0, 0});
    struct Case {
        int recorded;
        CLevelObj* object;
        int stored;
    };
    // Recorded kinds 4..7 are all stored as 7, and 8 and 11 as 8; the others keep their number,
    // with 0 tried only on a group.
    for (const Case c : {Case{0, group, 0}, Case{1, block, 1}, Case{2, block, 2}, Case{3, block, 3},
                         Case{4, block, 7}, Case{5, block, 7}, Case{6, block, 7}, Case{7, block, 7},
                         Case{8, block, 8}, Case{11, block, 8}, Case{13, block, 13}}) {
        SCOPED_TRACE(c.recorded);
        // Each record here opens a new step; the checks read only the newest action, and
        // DiscardUndoStep drops whatever is left open at the end.
        ASSERT_EQ(RecordUndo(c.object, root_, 1, c.recorded), 1);
        const CUndoAction* action = GetRecordingStep()->actions[0];
        EXPECT_EQ(action->type, c.stored);
        EXPECT_EQ(action->objectId, c.object->serial);
    }
    DiscardUndoStep();
}

TEST_F(UndoStackTest, UndoingADeleteReinsertsAndListsTheObject) {
    CBlockObj* a = AddBox({0, 0, 0}, {16, 16, 16});
    CBlockObj* b = AddBox({0, 0, 0}, {16, 16, 16}, {32, 0, 0});
    CBlockObj* c = AddBox({0, 0, 0}, {16, 16, 16}, {64, 0, 0});
    const std::string before = LevelText();
    // Nothing has been restored before the first undo.
    EXPECT_EQ(GetRestoredObjects(), nullptr);
    ASSERT_EQ(doc_->DeleteObject(b), 1);
    EXPECT_EQ(root_->GetChildCount(), 2);
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_EQ(Undo(), 1);
    ASSERT_NE(GetRestoredObjects(), nullptr);
    // The undo lists the object it put back so the command can select it.
    EXPECT_EQ(*GetRestoredObjects(), std::vector<CLevelObj*>{b});
    // Back in its old place among its siblings.
    EXPECT_EQ(root_->GetChild(0), a);
    EXPECT_EQ(root_->GetChild(1), b);
    EXPECT_EQ(root_->GetChild(2), c);
    EXPECT_EQ(LevelText(), before);
    // The undo command selects what came back.
    doc_->SetSelection(GetRestoredObjects());
    EXPECT_EQ(gLevelState.currentObject, b);
}

TEST_F(UndoStackTest, ObjectsAreFoundBySerialAfterBeingDeletedAndMadeAgain) {
    CGroupObj* group = AddGroup({100, 0, 0});
    CBlockObj* inside = AddBox({0, 0, 0}, {16, 16, 16}, {8, 0, 0}, group);
    const int32_t insideSerial = inside->serial;
    const std::string before = LevelText();
    // An older step moves the block; a newer one turns its group, which
    // keeps a snapshot of the group and everything in it.
    MoveStep(inside, 40.0f);
    // Type 0 on a group records a snapshot of the group and everything in it.
    ASSERT_EQ(RecordUndo(group, nullptr, 1, 0), 1);
    RotateObject(group, CVec3(1.0f, 0.0f, 0.0f));
    ASSERT_EQ(CommitUndoStep(), 1);

    // Undoing the turn replaces the group and the block by their snapshot:
    // new objects under the old serial ids.
    ASSERT_EQ(Undo(), 1);
    CGroupObj* again = static_cast<CGroupObj*>(root_->GetChild(0));
    ASSERT_NE(again, nullptr);
    CLevelObj* insideAgain = again->GetChild(0);
    ASSERT_NE(insideAgain, nullptr);
    EXPECT_EQ(insideAgain->serial, insideSerial);
    // The rebuilt block keeps the serial id, and the x = 40 it had when the snapshot was taken.
    EXPECT_EQ(insideAgain->position.x, 40.0f);
    // The older step finds the new block by its serial id.
    ASSERT_EQ(Undo(), 1);
    // The pointer still holds the move, which shows the older step acted on the rebuilt block and
    // not on the freed one.
    EXPECT_EQ(insideAgain->position.x, 8.0f);
    EXPECT_EQ(LevelText(), before);
    // Serial ids only grow: a new object never takes an old one's id.
    CBlockObj* fresh = AddBox({0, 0, 0}, {8, 8, 8});
    EXPECT_GT(fresh->serial, insideSerial);
}

TEST_F(UndoStackTest, UndoingAGroupsTurnOrScaleKeepsTheObjectsInside) {
    // Unlike the snapshot above, a rotate or scale of a group keeps the same objects when undone,
    // so the pointers and tree items stay valid.
    for (const int type : {kEditRotate, kEditScale}) {
        SCOPED_TRACE(type);
        CGroupObj* group = AddGroup({100, 0, 0});
        CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16}, {8, 0, 0}, group);
        CGroupObj* inner = AddGroup({0, 32, 0}, group);
        CBlockObj* deep = AddBox({0, 0, 0}, {8, 8, 8}, {0, 0, 4}, inner);
        const std::vector<CLevelObj*> inside = {block, inner, deep};
        std::vector<int32_t> serials;
        for (CLevelObj* object : inside) serials.push_back(object->serial);
        const std::string before = LevelText();
        // An older step moves the deep block; the newer one turns or scales
        // the group.
        MoveStep(deep, 12.0f);
        const std::string moved = LevelText();
        ASSERT_EQ(RecordUndo(group, nullptr, 1, type), 1);
        if (type == kEditRotate)
            RotateObject(group, CVec3(0.0f, 0.0f, 1.0f));
        else
            ScaleObject(group, CVec3(2.0f, 2.0f, 2.0f));
        ASSERT_EQ(CommitUndoStep(), 1);

        // The objects inside stay the ones the tree items, the selection and
        // the older step name, with their old geometry.
        ASSERT_EQ(Undo(), 1);
        ASSERT_EQ(group->GetChild(0), block);
        ASSERT_EQ(group->GetChild(1), inner);
        ASSERT_EQ(inner->GetChild(0), deep);
        for (size_t i = 0; i < inside.size(); ++i) {
            EXPECT_EQ(inside[i]->serial, serials[i]);
            EXPECT_EQ(inside[i]->treeItem, ItemOf(inside[i]));
        }
        // Only the turn or scale is undone; the deep block is still at x = 12.
        EXPECT_EQ(LevelText(), moved);
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(LevelText(), before);
        // Removes the group and clears the list so the next type starts empty.
        delete doc_->RemoveObject(group);
        ClearUndo();
    }
}

TEST_F(UndoStackTest, UndoneGeometryTakesTheWorldPlacementOfItsParentAsItIsNow) {
    for (const int type : {kEditScale, kEditSnapshot}) {
        SCOPED_TRACE(type);
        CGroupObj* group = AddGroup({100, 0, 0});
        CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16}, {8, 0, 0}, group);
        ASSERT_EQ(RecordUndo(block, nullptr, 1, type), 1);
        ScaleObject(block, CVec3(2.0f, 2.0f, 2.0f));
        ASSERT_EQ(CommitUndoStep(), 1);
        // The group moves by an edit that keeps no undo step.
        SetObjectLocalPosition(group, CVec3(200, 0, 0));
        ASSERT_EQ(Undo(), 1);
        EXPECT_EQ(block->scale.x, 1.0f);
        // The undone geometry is placed through the group's present matrix: group x = 200 plus
        // local 8 gives 208, not the 108 it had when recorded.
        EXPECT_EQ(block->worldMatrix.m[3][0], 208.0f);
        delete doc_->RemoveObject(group);
        ClearUndo();
    }
}

TEST_F(UndoStackTest, AnOlderActionOfADeletedObjectDoesNothing) {
    CBlockObj* gone = AddBox({0, 0, 0}, {16, 16, 16});
    CBlockObj* stays = AddBox({0, 0, 0}, {16, 16, 16}, {32, 0, 0});
    ASSERT_EQ(RecordUndo(gone, nullptr, 1, kEditMove), 1);
    ASSERT_EQ(RecordUndo(stays, nullptr, 0, kEditMove), 1);
    SetObjectLocalPosition(gone, CVec3(5, 0, 0));
    SetObjectLocalPosition(stays, CVec3(50, 0, 0));
    ASSERT_EQ(CommitUndoStep(), 1);
    // Deleted without undo: the step still names it by its id.
    delete doc_->RemoveObject(gone);
    ASSERT_EQ(Undo(), 1);
    // The remaining action of the step still ran.
    EXPECT_EQ(stays->position.x, 32.0f);
    EXPECT_EQ(root_->GetChildCount(), 1);
}

TEST_F(UndoStackTest, FaceTexturesComeBackWithTheirMappingAndFlags) {
    CBlockObj* block = AddBox({0, 0, 0}, {64, 64, 64});
    // A flag word with high bits set checks that the word is restored bit for bit.
    block->surfaces[2].faceFlags = int32_t(0x80FF0005u);
    block->SetFaceMapping(7, -3, 2.0f, 0.5f, 30.0f, 2);
    const std::string before = LevelText();
    ASSERT_EQ(RecordUndo(block, nullptr, 1, kEditFaceTextures), 1);
    CMaterialEntry entry;
    CopyNameField(entry.key, "brick", sizeof entry.key);
    entry.apply.Init("brick");
    entry.apply.flags = 3;
    entry.apply.xScale = 4.0f;
    ASSERT_EQ(doc_->ApplyTextureToObject(block, &entry), 1);
    ASSERT_EQ(CommitUndoStep(), 1);
    EXPECT_STREQ(block->surfaces[2].textureName, "brick");
    EXPECT_NE(LevelText(), before);
    ASSERT_EQ(Undo(), 1);
    // The box was made with "tex2" on this face, and the undo brings that name back together with
    // the face's mapping and flags.
    EXPECT_STREQ(block->surfaces[2].textureName, "tex2");
    EXPECT_EQ(block->surfaces[2].faceFlags, int32_t(0x80FF0005u));
    EXPECT_EQ(block->surfaces[2].xOffset, 7);
    EXPECT_EQ(block->surfaces[2].rotation, 30.0f);
    EXPECT_EQ(LevelText(), before);
}

TEST_F(UndoStackTest, ClearingRefreshesTheCommandsOnlyWhenThereWasHistory) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    counts_.commandUpdates = 0;
    ClearUndo();
    // Clearing an empty list refreshes nothing.
    EXPECT_EQ(counts_.commandUpdates, 0);
    MoveStep(block, 3.0f);
    EXPECT_EQ(counts_.commandUpdates, 1);  // the commit
    ClearUndo();
    EXPECT_EQ(counts_.commandUpdates, 2);
}

TEST_F(UndoStackTest, DiscardedRemovalsFreeTheirObjectsButNotTreeObjects) {
    CBlockObj* block = AddBox({0, 0, 0}, {16, 16, 16});
    CBlockObj* kept = AddBox({0, 0, 0}, {16, 16, 16}, {32, 0, 0});
    // The block is taken out of the tree first, so the removal action can own it.
    ASSERT_NE(doc_->RemoveObject(block), nullptr);
    // The removed block belongs to the step; the re-insertion kind (10) does
    // not own its object, and a tree object is never freed by the list.
    ASSERT_EQ(RecordUndo(block, root_, 1, kEditObjectRemoved), 1);
    ASSERT_EQ(RecordUndo(kept, root_, 0, kEditObjectReinserted), 1);
    DiscardUndoStep();  // frees block (LeakSanitizer would tell), keeps kept
    EXPECT_EQ(root_->GetChild(0), kept);
    // The re-inserted object stays in the tree after the discard.
    EXPECT_EQ(IsObjectInTree(kept), 1);
}

TEST(UndoWithoutDocumentTest, ActionsFindNothingAndFreeNothing) {
    ResetLevelModelState();
    ASSERT_EQ(theDocument, nullptr);
    CGroupObj root;
    root.type = OBJ_ROOT;
    // With no document only this root exists, so lookups by serial find nothing.
    gLevelState.root = &root;
    auto* leaf = new TestLeaf;
    root.AppendChild(leaf);
    CLevelObj* found = nullptr;
    CGroupObj* parent = nullptr;
    EXPECT_FALSE(FindUndoObjects(leaf->serial, 0, found, parent));
    EXPECT_EQ(IsObjectInTree(leaf), 0);
    ASSERT_EQ(RecordUndo(leaf, nullptr, 1, kEditMove), 1);
    SetObjectLocalPosition(leaf, CVec3(9, 0, 0));
    ASSERT_EQ(CommitUndoStep(), 1);
    EXPECT_EQ(Undo(), 1);
    // Undo still reports a step undone, but the action finds no object, so x stays at 9.
    EXPECT_EQ(leaf->position.x, 9.0f);  // no document: nothing is looked up
    // Frees the list before the global state is reset.
    FreeUndo();
    ResetLevelModelState();
}

}  // namespace
}  // namespace tree_edit_test
