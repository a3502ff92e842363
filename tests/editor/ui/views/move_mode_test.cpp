// The Move mode driven by posted mouse messages and keys: snapping and the
// axis lock, one undo step per drag, Insert copies, the Ctrl copy, the
// copy drag with the right button, and moving a multiple selection.

#include <gtest/gtest.h>

#include "editor/ui/views/view_2d.h"
#include "level/editing/snapping.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

class MoveModeTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
        gSettings.editor.snapping = 1;
        gSettings.editor.snapSize = 16;
        gSettings.editor.snapMode = 0;
        top_ = static_cast<CZIVView2D*>(OpenView(kViewTop, 0));
        top_->ActivateView();
        SetToolMode(&gMoveMode, 1);
    }

    // Drags the object from its place by (dx, dy) world units in the top view.
    void DragBy(const CLevelObj* object, int dx, int dy) {
        const CVec3 at = WorldPosition(object);
        Drag(top_, TopX(at.x), TopY(at.y), TopX(at.x + float(dx)), TopY(at.y + float(dy)));
    }

    CZIVView2D* top_ = nullptr;
};

}  // namespace

TEST_F(MoveModeTest, SnappedDragsLandOnTheGridOrMoveByWholeSteps) {
    struct Case {
        int snapMode;
        CVec3 expected;
    };
    for (const Case c : {Case{0, CVec3(32, 16, 0)}, Case{2, CVec3(21, 5, 0)}}) {
        SCOPED_TRACE(c.snapMode);
        CLevelObj* box = AddCube(CVec3(5, 5, 0), 4);
        gSettings.editor.snapMode = c.snapMode;
        const int steps = GetUndoStepCount();
        DragBy(box, 20, 3);
        ExpectNear(WorldPosition(box), c.expected);
        EXPECT_EQ(GetUndoStepCount(), steps + 1);
        // The status shows the place and the way from the start.
        CVec3 way;
        char text[128];
        std::snprintf(text, sizeof text, "pos: %.6f %.6f %.6f\t\tdist: %.6f", c.expected.x, c.expected.y,
                      c.expected.z, way.SetDiff(c.expected, CVec3(5, 5, 0)).Length());
        EXPECT_EQ(LastStatus(), text);
        // Ctrl+Z's undo puts it back.
        ASSERT_TRUE(Undo());
        ExpectNear(WorldPosition(box), CVec3(5, 5, 0));
        document_->ClearSelection();
        root_->RemoveChild(box);
        delete box;
    }
}

TEST_F(MoveModeTest, TheTopViewMovesInItsPlaneAndOnlyAlongTheFreeAxes) {
    gSettings.editor.snapping = 0;
    CLevelObj* box = AddCube(CVec3(0, 0, 24), 8);
    DragBy(box, 10, 7);
    ExpectNear(WorldPosition(box), CVec3(10, 7, 24));
    // "Restrict XYZ" to the horizontal axis.
    SetViewAxisRestriction(1, 0);
    DragBy(box, 10, 7);
    ExpectNear(WorldPosition(box), CVec3(20, 7, 24));
    EXPECT_EQ(LastStatus(), "pos: 20.000000 7.000000 24.000000\t\tdist: 10.000000");
    SetViewAxisRestriction(1, 1);
    EXPECT_EQ(GetUndoStepCount(), 2);
}

TEST_F(MoveModeTest, EveryDragIsOneUndoStepAndUndoneInTurn) {
    gSettings.editor.snapping = 0;
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 8);
    const CVec3 places[] = {CVec3(0, 0, 0), CVec3(12, 0, 0), CVec3(12, -30, 0), CVec3(-5, -30, 0)};
    DragBy(box, 12, 0);
    DragBy(box, 0, -30);
    DragBy(box, -17, 0);
    EXPECT_EQ(GetUndoStepCount(), 3);
    for (int i = 3; i > 0; --i) {
        ExpectNear(WorldPosition(box), places[i]);
        ASSERT_TRUE(Undo());
    }
    ExpectNear(WorldPosition(box), places[0]);
    // A click moves nothing and records nothing.
    Click(top_, TopX(0), TopY(0));
    EXPECT_EQ(GetUndoStepCount(), 0);
}

TEST_F(MoveModeTest, InsertDuringADragLeavesOneCopyPerMove) {
    gSettings.editor.snapping = 0;
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 8);
    Press(top_, TopX(0), TopY(0));
    MoveTo(top_, TopX(10), TopY(0));
    ExpectNear(WorldPosition(box), CVec3(10, 0, 0));
    Key(top_, plat::VK_INSERT, true);
    Key(top_, plat::VK_INSERT, false);
    // Insert again without moving: nothing.
    Key(top_, plat::VK_INSERT, true);
    Key(top_, plat::VK_INSERT, false);
    ASSERT_EQ(root_->children.size(), 2u);
    CLevelObj* copy = root_->children[1];
    EXPECT_EQ(gLevelState.currentObject, copy);
    // The object stays where it was dropped, the copy follows the mouse.
    MoveTo(top_, TopX(25), TopY(0));
    Release(top_, TopX(25), TopY(0));
    ExpectNear(WorldPosition(box), CVec3(10, 0, 0));
    ExpectNear(WorldPosition(copy), CVec3(25, 0, 0));
    // The object's move, the copy and the copy's move, one step each.
    EXPECT_EQ(GetUndoStepCount(), 3);
    ASSERT_TRUE(Undo());
    ExpectNear(WorldPosition(copy), CVec3(10, 0, 0));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(root_->children.size(), 1u);
    ASSERT_TRUE(Undo());
    ExpectNear(WorldPosition(box), CVec3(0, 0, 0));
}

TEST_F(MoveModeTest, WithTheCopyModifierTheDragTakesACopyAlong) {
    gSettings.editor.snapping = 0;
    gStartupOptions.plainDragSwitch = 0;
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 8);
    Key(top_, plat::VK_CONTROL, true);
    Press(top_, TopX(0), TopY(0), plat::kModCtrl);
    MoveTo(top_, TopX(8), TopY(0), plat::kModCtrl);
    MoveTo(top_, TopX(20), TopY(0), plat::kModCtrl);
    Release(top_, TopX(20), TopY(0), plat::kModCtrl);
    Key(top_, plat::VK_CONTROL, false);
    ASSERT_EQ(root_->children.size(), 2u);
    ExpectNear(WorldPosition(box), CVec3(0, 0, 0));
    ExpectNear(WorldPosition(root_->children[1]), CVec3(20, 0, 0));
    // Without Ctrl it is a plain move.
    DragBy(box, 0, 10);
    ExpectNear(WorldPosition(box), CVec3(0, 10, 0));
    EXPECT_EQ(root_->children.size(), 2u);
}

TEST_F(MoveModeTest, ARightDragCopiesOnlyWhereItIsReleasedOverTheView) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 8);
    document_->Select(box);
    struct Case {
        int x, y;
        bool copies;
    };
    const Case cases[] = {
        {TopX(40), TopY(0), true},  // inside: the copy lands on the grid
        {330, TopY(0), false},      // released beyond the right border
        {TopX(40), -5, false},      // above the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const size_t before = root_->children.size();
        document_->Select(box);
        Post(top_, plat::WM_RBUTTONDOWN, TopX(0), TopY(0));
        // The drag starts beside the box: it is the press that was on it.
        MoveTo(top_, TopX(10), TopY(0));
        MoveTo(top_, TopX(30), TopY(0));
        // The last move is inside; the release is where it is.
        Post(top_, plat::WM_RBUTTONUP, c.x, c.y);
        EXPECT_EQ(root_->children.size(), before + (c.copies ? 1 : 0));
        if (c.copies) ExpectNear(WorldPosition(root_->children.back()), CVec3(48, 0, 0));
        EXPECT_EQ(gViewInput.captureView, nullptr);
    }
    // Moving out of the view and releasing there copies nothing either.
    const size_t before = root_->children.size();
    document_->Select(box);
    Post(top_, plat::WM_RBUTTONDOWN, TopX(0), TopY(0));
    MoveTo(top_, TopX(10), TopY(0));
    MoveTo(top_, 400, TopY(0));
    EXPECT_EQ(LastStatus(), "");
    Post(top_, plat::WM_RBUTTONUP, 400, TopY(0));
    EXPECT_EQ(root_->children.size(), before);
    // A key cancels the copy.
    Post(top_, plat::WM_RBUTTONDOWN, TopX(0), TopY(0));
    MoveTo(top_, TopX(30), TopY(0));
    Key(top_, plat::VK_SPACE, true);
    Post(top_, plat::WM_RBUTTONUP, TopX(30), TopY(0));
    EXPECT_EQ(root_->children.size(), before);
    // So does the other button, whose press and release do nothing else.
    const int steps = GetUndoStepCount();
    Post(top_, plat::WM_RBUTTONDOWN, TopX(0), TopY(0));
    MoveTo(top_, TopX(30), TopY(0));
    Post(top_, plat::WM_LBUTTONDOWN, TopX(30), TopY(0));
    MoveTo(top_, TopX(40), TopY(0));
    Post(top_, plat::WM_LBUTTONUP, TopX(40), TopY(0));
    Post(top_, plat::WM_RBUTTONUP, TopX(40), TopY(0));
    EXPECT_EQ(root_->children.size(), before);
    EXPECT_EQ(GetUndoStepCount(), steps);
    EXPECT_EQ(gViewInput.captureView, nullptr);
    EXPECT_FALSE(gViewInput.leftDown || gViewInput.rightDown);
    // Away from the selection the right drag pans.
    const int32_t scroll = top_->scrollX;
    Drag(top_, 20, 20, 60, 20, 4, true);
    EXPECT_EQ(top_->scrollX, scroll + 40);
}

TEST_F(MoveModeTest, AMultipleSelectionMovesTogetherOnlyWhenGrabbedByAMember) {
    gSettings.editor.snapping = 0;
    CLevelObj* a = AddCube(CVec3(-30, 0, 0), 8);
    CLevelObj* b = AddCube(CVec3(30, 0, 0), 8);
    document_->SelectObjects({a, b});
    ASSERT_TRUE(gLevelState.multipleSelection);
    // A press beside the members starts nothing and keeps the selection.
    Drag(top_, TopX(0), TopY(40), TopX(20), TopY(40));
    ExpectNear(WorldPosition(a), CVec3(-30, 0, 0));
    EXPECT_EQ(gSelection.members.size(), 2u);
    EXPECT_EQ(GetUndoStepCount(), 0);
    Drag(top_, TopX(30), TopY(0), TopX(40), TopY(-12));
    ExpectNear(WorldPosition(a), CVec3(-20, -12, 0));
    ExpectNear(WorldPosition(b), CVec3(40, -12, 0));
    EXPECT_EQ(GetUndoStepCount(), 1);
    // A click on a member moves nothing and leaves no step.
    Click(top_, TopX(40), TopY(-12));
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_TRUE(Undo());
    ExpectNear(WorldPosition(a), CVec3(-30, 0, 0));
    ExpectNear(WorldPosition(b), CVec3(30, 0, 0));
}
