/*
 * Exercises the document's selection layer: a single selection and everything it updates, multiple
 * selection through SelectObjects, ctrl-click toggling, and the colour-marked Add-To list. It also
 * covers the properties window, face selection, scope changes, edit handles and restrict commands.
 * The fixture puts three blocks on the root and a fourth inside a group, so scope checks have an
 * object out of reach. Results are read from the shared globals gLevelState, gSelection and
 * gTreeState and from the fixture's counters, so each step in a test builds on the state left by
 * the ones before it.
 */
#include "level/editing/selection.h"

#include <gtest/gtest.h>

#include "level/editing/object_transforms.h"
#include "level/objects/edit_handle_display.h"
#include "level/objects/edit_handles.h"
#include "level/services/model_callbacks.h"
#include "tests/level/tree_edit_fixture.h"

namespace tree_edit_test {
namespace {

// Gives every test three boxes along x at 16, 48 and 80 on the root, plus a group at y 64 whose
// inner box lies outside the root scope.
class SelectionTest : public TreeEditTest {
protected:
    void SetUp() override {
        TreeEditTest::SetUp();
        a_ = AddBox({-8, -8, -8}, {8, 8, 8}, {16, 0, 0});
        b_ = AddBox({-8, -8, -8}, {8, 8, 8}, {48, 0, 0});
        c_ = AddBox({-8, -8, -8}, {8, 8, 8}, {80, 0, 0});
        group_ = AddGroup({0, 64, 0});
        inner_ = AddBox({-8, -8, -8}, {8, 8, 8}, {4, 0, 0}, group_);
        // World matrices are updated once all the objects exist, so status texts and scope moves
        // read current positions.
        root_->Update(CMat4(), 0);
    }

    // Returns a copy, so a comparison sees the members as they were at that moment.
    std::vector<CLevelObj*> Members() const { return gSelection.members; }

    CBlockObj* a_ = nullptr;
    CBlockObj* b_ = nullptr;
    CBlockObj* c_ = nullptr;
    CGroupObj* group_ = nullptr;
    CBlockObj* inner_ = nullptr;
};

TEST_F(SelectionTest, SelectingOneObjectShowsItEverywhere) {
    counts_.redraws = 0;
    // A single Select sets the current object, the properties object and variable, the bold tree
    // item, the edit handles and the status text, and redraws once.
    ASSERT_EQ(doc_->Select(a_), a_);
    EXPECT_EQ(gLevelState.currentObject, a_);
    EXPECT_EQ(gSelection.propertiesObject, a_);
    EXPECT_EQ(*doc_->propertiesVariable, a_);
    EXPECT_TRUE(doc_->IsBold(a_));
    EXPECT_EQ(doc_->selectedItem, a_->treeItem);
    ASSERT_NE(gLevelState.editHandles, nullptr);
    EXPECT_EQ(gLevelState.editHandles->object, a_);
    EXPECT_EQ(doc_->statusPane, kSelectionStatusPane);
    // The position part prints the block's x of 16 with six decimals.
    EXPECT_EQ(doc_->statusText, "Selected: Block at pos:\t\t16.000000 0.000000 0.000000");
    EXPECT_EQ(counts_.redraws, 1);

    // Another object takes over; the first loses its marks.
    doc_->Select(b_);
    EXPECT_FALSE(doc_->IsBold(a_));
    EXPECT_TRUE(doc_->IsBold(b_));
    EXPECT_EQ(gSelection.propertiesObject, b_);
    EXPECT_EQ(doc_->selectedItem, b_->treeItem);

    // Null deselects.
    doc_->Select(nullptr);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_FALSE(doc_->IsBold(b_));
    EXPECT_EQ(gLevelState.editHandles, nullptr);
    EXPECT_EQ(doc_->statusText, " ");
}

TEST_F(SelectionTest, ObjectsOutsideTheScopeAreNotSelected) {
    // inner_ sits in group_ rather than in the current scope, so it is refused and the properties
    // object is untouched; a hidden object is refused the same way.
    EXPECT_EQ(doc_->Select(inner_), nullptr);
    EXPECT_EQ(gSelection.propertiesObject, nullptr);
    a_->flags = kObjHidden;
    EXPECT_EQ(doc_->Select(a_), nullptr);
}

// Reports a 64 by 64 texture over eight zeroed bytes; the tests only ever compare its address.
class FakeTexture : public ITextureEntry {
public:
    int32_t GetTextureWidth() const override { return 64; }
    int32_t GetTextureHeight() const override { return 64; }
    const uint8_t* GetDisplayBytes() const override { return bytes_; }
    uint32_t GetRendererHandle() const override { return 0; }

private:
    uint8_t bytes_[8] = {};
};

// Declared at namespace scope so the capture-less lambda below can return its address.
FakeTexture brickTexture;

TEST_F(SelectionTest, TheSharedFaceTextureGoesToThePreviewCell) {
    // Only the name brick resolves; any other name finds no texture.
    ModelCallbacks.FindTexture = [](const char* name) -> const ITextureEntry* {
        return std::string(name) == "brick" ? &brickTexture : nullptr;
    };
    a_->SetFaceTexture("brick", -1);
    b_->SetFaceTexture("stone", -1);
    doc_->Select(a_);
    EXPECT_EQ(gSelection.currentTexture, &brickTexture);
    EXPECT_EQ(doc_->previewTexture, &brickTexture);
    doc_->Select(b_);  // unknown texture
    EXPECT_EQ(doc_->previewTexture, nullptr);
    c_->SetFaceTexture("brick", 2);  // the other faces have none
    doc_->Select(c_);                // mixed textures
    EXPECT_EQ(gSelection.currentTexture, nullptr);
    SelectObjectFace(c_, 2);
    EXPECT_EQ(doc_->previewTexture, &brickTexture) << "the selected face's texture";
    SelectObjectFace(c_, -1);
    EXPECT_EQ(doc_->previewTexture, nullptr);
    // ClearSelection empties the preview cell as well.
    doc_->ClearSelection();
    EXPECT_EQ(doc_->previewTexture, nullptr);
    // The callback set is reset so later tests do not find this stub.
    ModelCallbacks = ModelCallbackSet{};
}

TEST_F(SelectionTest, StatusTexts) {
    struct Case {
        const char* what;
        const char* ownName;
        int withPosition;
        int pickedHandle;  // -1: handles not shown
        const char* text;
    };
    const Case cases[] = {
        {"type only", nullptr, 0, -1, "Selected: Block"},
        {"own name", "Pillar", 0, -1, "Selected: Block (Pillar)"},
        {"position", nullptr, 1, -1, "Selected: Block at pos:\t\t16.000000 0.000000 0.000000"},
        {"name and position", "Pillar", 1, -1,
         "Selected: Block (Pillar) at pos:\t\t16.000000 0.000000 0.000000"},
        {"handle", nullptr, 1, 5, "Selected: Block\t(point # 5)"},
        {"name and handle", "Pillar", 0, 2, "Selected: Block (Pillar)\t(point # 2)"},
    };
    doc_->Select(a_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Naming the block Block, which is its type name, gives a status text without a
        // parenthesised own name.
        a_->SetName(c.ownName ? c.ownName : "Block");
        // Handles are shown only in cases with a picked handle. When they are, the point number
        // replaces the position even where withPosition is 1.
        ShowEditHandles(c.pickedHandle >= 0, 4);
        gLevelState.editHandles->picked = c.pickedHandle;
        doc_->ShowSelectionStatus(a_, c.withPosition);
        EXPECT_EQ(doc_->statusText, c.text);
    }
}

TEST_F(SelectionTest, SelectingSeveralObjectsMakesAMultipleSelection) {
    doc_->Select(a_);
    doc_->SelectObjects({b_, c_, inner_});  // inner_ is outside the scope
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(gLevelState.multipleSelection, 1);
    // inner_ was dropped for lying outside the scope, leaving two members, and the properties
    // object is cleared during a multiple selection.
    EXPECT_EQ(Members(), (std::vector<CLevelObj*>{b_, c_}));
    EXPECT_FALSE(doc_->IsBold(a_));
    EXPECT_TRUE(doc_->IsBold(b_));
    EXPECT_TRUE(doc_->IsBold(c_));
    EXPECT_EQ(gSelection.propertiesObject, nullptr);
    EXPECT_EQ(doc_->statusText, "Multiple selection (2 objects)");

    // One element is a single selection, none clears.
    doc_->SelectObjects({a_});
    EXPECT_EQ(gLevelState.currentObject, a_);
    EXPECT_EQ(gLevelState.multipleSelection, 0);
    EXPECT_TRUE(Members().empty());
    EXPECT_FALSE(doc_->IsBold(b_));
    doc_->SelectObjects({});
    EXPECT_EQ(gLevelState.currentObject, nullptr);

    // When only one element can join, the flag is set all the same.
    doc_->SelectObjects({a_, inner_});
    EXPECT_EQ(gLevelState.multipleSelection, 1);
    EXPECT_EQ(Members(), std::vector<CLevelObj*>{a_});
    // SetSelection with null clears both the flag and the member list.
    doc_->SetSelection(nullptr);
    EXPECT_EQ(gLevelState.multipleSelection, 0);
    EXPECT_TRUE(Members().empty());
}

TEST_F(SelectionTest, CtrlClickSequences) {
    // Nothing selected: the object is simply selected.
    EXPECT_EQ(doc_->ToggleSelect(a_), a_);
    EXPECT_EQ(gLevelState.currentObject, a_);
    // The same object changes nothing.
    EXPECT_EQ(doc_->ToggleSelect(a_), a_);
    EXPECT_EQ(gLevelState.currentObject, a_);
    // Another object starts a multiple selection, the current one first.
    EXPECT_EQ(doc_->ToggleSelect(b_), b_);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(gLevelState.multipleSelection, 1);
    EXPECT_EQ(Members(), (std::vector<CLevelObj*>{a_, b_}));
    EXPECT_TRUE(doc_->IsBold(a_));
    EXPECT_TRUE(doc_->IsBold(b_));
    EXPECT_EQ(doc_->ToggleSelect(c_), c_);
    EXPECT_EQ(Members().size(), 3u);
    EXPECT_EQ(doc_->statusText, "Multiple selection (3 objects)");
    // Taking members out; with one left it becomes the single selection.
    EXPECT_EQ(doc_->ToggleSelect(a_), nullptr);
    EXPECT_FALSE(doc_->IsBold(a_));
    EXPECT_EQ(doc_->ToggleSelect(c_), nullptr);
    EXPECT_EQ(gLevelState.multipleSelection, 0);
    EXPECT_EQ(gLevelState.currentObject, b_);
    EXPECT_TRUE(doc_->IsBold(b_));
    EXPECT_TRUE(Members().empty());
    // Objects that cannot be selected are refused.
    EXPECT_EQ(doc_->ToggleSelect(inner_), nullptr);
    EXPECT_EQ(doc_->ToggleSelect(nullptr), nullptr);
    EXPECT_EQ(gLevelState.currentObject, b_);
}

TEST_F(SelectionTest, MembersWearTheGroupColourWhileTheyBelong) {
    // Members added with kColorGroup are recoloured to palette index 77; -1 adds without
    // recolouring.
    gSettings.colors.rows[kColorGroup].paletteIndex = 77;
    a_->colorIndex = 10;
    b_->colorIndex = 11;
    EXPECT_EQ(doc_->AddToMultiSelection(a_, kColorGroup), 1);
    EXPECT_EQ(a_->colorIndex, 77);
    EXPECT_EQ(doc_->AddToMultiSelection(b_, -1), 1);
    EXPECT_EQ(b_->colorIndex, 11);
    // A member added again leaves instead, with its colour back.
    EXPECT_EQ(doc_->AddToMultiSelection(a_, kColorGroup), 0);
    EXPECT_EQ(a_->colorIndex, 10);
    EXPECT_EQ(Members(), std::vector<CLevelObj*>{b_});
    // A member of another group empties the list first.
    EXPECT_EQ(doc_->AddToMultiSelection(inner_, kColorGroup), 1);
    EXPECT_EQ(Members(), std::vector<CLevelObj*>{inner_});
    gLevelState.multipleSelection = 1;
    // The flag is set by hand here. Removing a non-member returns 0, and removing the last member
    // clears the flag and takes inner_ off the 77 it wore.
    EXPECT_EQ(doc_->RemoveFromMultiSelection(a_), 0);
    EXPECT_EQ(doc_->RemoveFromMultiSelection(inner_), 1);
    EXPECT_EQ(gLevelState.multipleSelection, 0);
    EXPECT_EQ(inner_->colorIndex, 255);
    EXPECT_EQ(doc_->AddToMultiSelection(nullptr, -1), 0);
}

TEST_F(SelectionTest, ClearSelectionNeedsTreeState) {
    doc_->Select(a_);
    CLevelTreeState* state = doc_->treeState;
    doc_->treeState = nullptr;
    // Without tree state, ClearSelection refuses and the current object stays.
    EXPECT_EQ(doc_->ClearSelection(), 0);
    EXPECT_EQ(gLevelState.currentObject, a_);
    doc_->treeState = state;
    EXPECT_EQ(doc_->ClearSelection(), 1);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    // Clearing leaves an empty status text, whereas Select with null left a single space.
    EXPECT_EQ(doc_->statusText, "");
}

TEST_F(SelectionTest, ThePropertiesWindowFollowsItsObject) {
    doc_->propertiesVisible = 0;
    doc_->SetPropertiesObject(a_);
    // A hidden window is not rebuilt; showing it rebuilds once.
    EXPECT_EQ(doc_->pageRebuilds, 0);  // not shown: nothing to rebuild
    EXPECT_EQ(doc_->ShowPropertiesWindow(1), 1);
    EXPECT_EQ(doc_->pageRebuilds, 1);
    doc_->propertiesVisible = 1;
    a_->SelectFace(2);
    doc_->SetPropertiesObject(b_);
    // Switching objects while the window is shown clears the old object's selected face, selects
    // the new tree item and rebuilds twice, taking the count from 1 to 3. Setting the same object
    // again rebuilds nothing.
    EXPECT_EQ(a_->selectedFace, -1);
    EXPECT_EQ(doc_->selectedItem, b_->treeItem);
    EXPECT_EQ(doc_->pageRebuilds, 3);
    doc_->SetPropertiesObject(b_);
    EXPECT_EQ(doc_->pageRebuilds, 3);
    doc_->RefreshPropertiesWindow();
    EXPECT_EQ(doc_->pageRefreshes, 1);
}

TEST_F(SelectionTest, SelectingAFaceRedrawsOnlyOnAChange) {
    EXPECT_EQ(SelectObjectFace(nullptr, 1), 0);
    counts_.redraws = 0;
    EXPECT_EQ(SelectObjectFace(a_, 1), 1);
    EXPECT_EQ(a_->selectedFace, 1);
    EXPECT_EQ(counts_.redraws, 1);
    // Selecting the face that is already selected still returns 1 but does not redraw.
    EXPECT_EQ(SelectObjectFace(a_, 1), 1);
    EXPECT_EQ(counts_.redraws, 1);
}

TEST_F(SelectionTest, TheScopeMovesWithItsRecomputations) {
    gSettings.session.scopeRecompute = 0x00020002;  // recentre on entering and on leaving
    gSettings.general.autoCenter = 1;
    // The inner block off-centre: entering recentres the group on it.
    doc_->Select(group_);
    // Entering the group makes it the scope, clears the current object, sets its tree image to 11
    // and recentres it on the inner box. Traced: 0 + 4 gives x 4, the box's world position stays
    // (4, 64, 0), and the group's changed flag ends cleared.
    ASSERT_EQ(doc_->ScopeDown(), 1);
    EXPECT_EQ(gLevelState.currentGroup, group_);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(doc_->images[group_->treeItem], 11);
    EXPECT_EQ(counts_.centred, 1);
    EXPECT_EQ(group_->changed, 0);
    EXPECT_EQ(group_->position, CVec3(4, 64, 0));
    EXPECT_EQ(WorldPos(inner_), CVec3(4, 64, 0));

    // An edit inside marks the group; leaving it recomputes it again.
    SetObjectLocalPosition(inner_, CVec3(10, 0, 0));
    // Local x 10 under the group at x 4 puts the box at world x 14 and marks the group changed.
    EXPECT_EQ(group_->changed, 1);
    // Leaving recomputes the group, which recentres on the box at 14, so group and box share (14,
    // 64, 0).
    ASSERT_EQ(doc_->ScopeUp(), 1);
    EXPECT_EQ(gLevelState.currentGroup, root_);
    EXPECT_EQ(gLevelState.currentObject, group_);  // the group left is selected
    EXPECT_EQ(doc_->images[group_->treeItem], 0);
    EXPECT_EQ(group_->position, CVec3(14, 64, 0));
    EXPECT_EQ(WorldPos(inner_), CVec3(14, 64, 0));
    EXPECT_EQ(doc_->ScopeUp(), 0);  // the root has no parent
    doc_->Select(a_);
    EXPECT_EQ(doc_->ScopeDown(), 0);  // a block is no scope
}

TEST_F(SelectionTest, EditHandlesShowAndHide) {
    EXPECT_EQ(ShowEditHandles(1, 4), 0);  // nothing selected: no handles
    EXPECT_EQ(gTreeState.handlesShown, 0);
    doc_->Select(a_);
    counts_.redraws = 0;
    EXPECT_EQ(ShowEditHandles(1, 4), 1);
    EXPECT_EQ(gTreeState.handlesShown, 1);
    // The count follows the argument and the object: 4 gives 8 for this box, and 6 gives 6.
    EXPECT_EQ(gLevelState.editHandles->count, 8);
    EXPECT_EQ(ShowEditHandles(1, 6), 1);
    EXPECT_EQ(gLevelState.editHandles->count, 6);
    EXPECT_EQ(ShowEditHandles(0, 0), 1);
    EXPECT_EQ(gTreeState.handlesShown, 0);
    // Three redraws: showing, rebuilding with 6, and hiding; hiding again does not redraw.
    EXPECT_EQ(counts_.redraws, 3);
    EXPECT_EQ(ShowEditHandles(0, 0), 1);  // already hidden: nothing to redraw
    EXPECT_EQ(counts_.redraws, 3);
    ShowEditHandles(1, 4);
    // ClearSelection takes the handles away, so showing them again finds no object and returns 0.
    doc_->ClearSelection();  // the handles go with the selection
    EXPECT_EQ(ShowEditHandles(1, 5), 0);
    EXPECT_EQ(gTreeState.handlesShown, 0);
}

TEST_F(SelectionTest, RestrictCommandsSetTheAxesAndOnlyTheCycleMovesTheButton) {
    // The button's posted command runs a restriction: cycling there again
    // would post forever.
    RestrictToPlane();
    RestrictToHorizontal();
    RestrictToVertical();
    EXPECT_TRUE(counts_.cycled.empty());
    // Each restriction is recorded as a pair of axis flags: plane (1, 1), horizontal (1, 0),
    // vertical (0, 1).
    EXPECT_EQ(counts_.restrictions, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {0, 1}}));
    CycleRestrictXYZ();
    // Only the cycle command reaches the button, recording one value.
    EXPECT_EQ(counts_.cycled, (std::vector<int>{28}));
}

TEST_F(SelectionTest, InitAndReleaseResetTheObjectMode) {
    gLevelState.objectModeFilter = int(OBJ_BLOCK);
    doc_->SelectObjects({a_, b_});
    // ReleaseSelection resets the object mode filter to -1 and empties the multiple selection.
    doc_->ReleaseSelection();
    EXPECT_EQ(gLevelState.objectModeFilter, -1);
    EXPECT_TRUE(Members().empty());
    EXPECT_EQ(gLevelState.multipleSelection, 0);
    gLevelState.objectModeFilter = 3;
    // InitSelection resets the filter as well and points the document's properties variable at
    // gSelection.propertiesObject.
    doc_->InitSelection();
    EXPECT_EQ(gLevelState.objectModeFilter, -1);
    EXPECT_EQ(doc_->propertiesVariable, &gSelection.propertiesObject);
}

}  // namespace
}  // namespace tree_edit_test
