// View input: mouse messages posted to real views become calls of the
// current tool mode: click against drag, picking with cycling, the rubber
// band, the cursor wrap, the wheel, the keyboard nudge, the context menu
// and the mode remembered per view.

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/document/modes/drag_state.h"
#include "editor/ui/views/view_2d.h"
#include "editor/ui/views/view_3d.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

class ViewInputBehaviour : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
    }

    CZIVView2D* OpenTop(int width = 320, int height = 240) {
        return static_cast<CZIVView2D*>(OpenView(kViewTop, 0, width, height));
    }
};

std::vector<CLevelObj*> Sorted(std::vector<CLevelObj*> objects) {
    std::sort(objects.begin(), objects.end());
    return objects;
}

}  // namespace

TEST_F(ViewInputBehaviour, AMoveUnderThreePixelsIsAClickAndALongerOneADrag) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 16);
    CZIVView2D* top = OpenTop();
    SetToolMode(&gSelectMode, 1);

    // 2 pixels: no move reaches the mode, the release is the click that selects.
    Press(top, 160, 120);
    MoveTo(top, 162, 120);
    EXPECT_EQ(gViewInput.moveCount, 0);
    Release(top, 162, 120);
    EXPECT_EQ(gLevelState.currentObject, box);
    EXPECT_EQ(gCurrentMode.onMouseMove, &ToolMode_NoOp);

    // 2.83 pixels: a drag (the rubber band, too small to hold the box).
    Press(top, 160, 120);
    MoveTo(top, 162, 122);
    EXPECT_EQ(gViewInput.moveCount, 1);
    EXPECT_TRUE(top->rubberShown);
    Release(top, 162, 122);
    EXPECT_FALSE(top->rubberShown);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(gCurrentMode.onButtonUp, &ToolMode_NoOp);
}

TEST_F(ViewInputBehaviour, RepeatedClicksCycleThroughTheObjectsUnderTheCursor) {
    // Three boxes stacked under one point of the top view: nearest first.
    CLevelObj* low = AddCube(CVec3(0, 0, 0), 16);
    CLevelObj* middle = AddCube(CVec3(4, 4, 40), 16);
    CLevelObj* high = AddCube(CVec3(-4, -4, 80), 16);
    CZIVView2D* top = OpenTop();
    SetToolMode(&gSelectMode, 1);
    const int clicks[4][2] = {{160, 120}, {161, 121}, {162, 120}, {160, 121}};
    CLevelObj* expected[4] = {high, middle, low, high};
    for (int i = 0; i < 4; ++i) {
        Click(top, clicks[i][0], clicks[i][1]);
        EXPECT_EQ(gLevelState.currentObject, expected[i]) << "click " << i + 1;
    }
    // A click in empty space selects nothing; one elsewhere picks afresh.
    Click(top, 20, 20);
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    Click(top, 166, 126);
    EXPECT_EQ(gLevelState.currentObject, high);
}

TEST_F(ViewInputBehaviour, AClickOnADeletedObjectsPlacePicksAfresh) {
    CLevelObj* low = AddCube(CVec3(0, 0, 0), 16);
    CLevelObj* high = AddCube(CVec3(0, 0, 80), 16);
    CZIVView2D* top = OpenTop();
    SetToolMode(&gSelectMode, 1);
    Click(top, 160, 120);
    ASSERT_EQ(gLevelState.currentObject, high);
    // The picked object goes; the next click there must not hand it out.
    ASSERT_TRUE(document_->DeleteObject(high));
    Click(top, 161, 120);
    EXPECT_EQ(gLevelState.currentObject, low);
}

TEST_F(ViewInputBehaviour, ARubberBandSelectsTheSameObjectsInBothDirections) {
    CLevelObj* left = AddCube(CVec3(-60, 0, 0), 10);
    CLevelObj* centre = AddCube(CVec3(0, 0, 0), 10);
    AddCube(CVec3(60, 0, 0), 10);  // outside the band
    AddCube(CVec3(0, 25, 0), 10);  // half inside: not taken
    for (int32_t kind : {kViewTop, kView3D}) {
        CloseViews();
        OpenView(kind, kind == kViewTop ? 0 : 3);
        if (kind == kView3D) {
            auto* v3 = static_cast<CZIVView_3d*>(views.back());
            // Straight down on the origin from 300 units up.
            v3->SetCamera(CVec3(0, 0, 0), CVec3(0, 0, 300), CVec3(0, 1, 0), 1);
        }
        QWidget* w = views.back();
        SetToolMode(&gSelectMode, 1);
        // The band's corners, from the projections of the world corners.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        views.back()->renderer->Project(CVec3(-80, 25, 0), &x0, &y0);
        views.back()->renderer->Project(CVec3(20, -25, 0), &x1, &y1);
        std::vector<CLevelObj*> selections[2];
        for (int direction = 0; direction < 2; ++direction) {
            document_->ClearSelection();
            if (direction == 0)
                Drag(w, x0, y0, x1, y1);
            else
                Drag(w, x1, y1, x0, y0);
            selections[direction] = gSelection.members;
            EXPECT_TRUE(gLevelState.multipleSelection) << views.back()->caption;
        }
        EXPECT_EQ(Sorted(selections[0]), Sorted({left, centre})) << views.back()->caption;
        EXPECT_EQ(Sorted(selections[1]), Sorted(selections[0])) << views.back()->caption;
        SetToolMode(nullptr, 0);
    }
}

TEST_F(ViewInputBehaviour, DraggingOutOfTheViewKeepsThePositionsContinuous) {
    struct Case {
        bool canWarp;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.canWarp ? "pointer moved back" : "pointer stays");
        CloseViews();
        plat::ResetCursorState();
        plat::SimulateCursorWarp(c.canWarp);
        CZIVView2D* top = OpenTop(400, 300);
        SetToolMode(&gMoveEyeMode, 1);
        const int32_t startX = top->scrollX;
        Press(top, 390, 150);
        MoveTo(top, 398, 150);
        EXPECT_TRUE(top->cursorWrap);
        MoveTo(top, 410, 150);
        if (c.canWarp) {
            // The pointer went to the middle; the window system reports it there.
            int x = 0, y = 0;
            plat::GetCursorPos(&x, &y);
            const QPoint middle = top->mapToGlobal(QPoint(200, 150));
            EXPECT_EQ(x, middle.x());
            EXPECT_EQ(y, middle.y());
            EXPECT_EQ(top->wrapOffset.x, 210);
            EXPECT_EQ(gViewInput.currentPoint.x, 398);  // nothing dispatched yet
            MoveTo(top, 200, 150);
            EXPECT_EQ(gViewInput.currentPoint.x, 410);
            MoveTo(top, 210, 150);
        } else {
            EXPECT_EQ(gViewInput.currentPoint.x, 410);
            MoveTo(top, 420, 150);
        }
        EXPECT_EQ(gViewInput.currentPoint.x, 420);
        // 30 pixels at zoom 1 in all.
        EXPECT_EQ(top->scrollX - startX, 30);
        Release(top, c.canWarp ? 210 : 420, 150);
        // The cursor comes back where the button was pressed.
        int x = 0, y = 0;
        plat::GetCursorPos(&x, &y);
        EXPECT_EQ(QPoint(x, y), top->mapToGlobal(QPoint(390, 150)));
        EXPECT_FALSE(plat::IsCursorHidden());
        SetToolMode(nullptr, 0);
    }
}

TEST_F(ViewInputBehaviour, TheWheelZoomsOrWalksOnlyWhileNoButtonIsHeld) {
    CZIVView2D* top = OpenTop();
    auto* v3 = static_cast<CZIVView_3d*>(OpenView(kView3D, 3));
    Post(top, plat::WM_MOUSEMOVE, 100, 100);
    plat::PostMouseMessage(top, plat::WM_MOUSEWHEEL, 100, 100, 0, 120);
    views_test::Pump();
    EXPECT_NEAR(top->zoom, 1.0f - 30.0f * 0.4f / 100.0f, 1e-5f);
    const CVec3 eye = v3->eye;
    plat::PostMouseMessage(v3, plat::WM_MOUSEWHEEL, 100, 100, 0, -120);
    views_test::Pump();
    CVec3 moved;
    EXPECT_NEAR(moved.SetDiff(v3->eye, eye).Length(), 30.0f * 1.5f, 1e-3f);

    // With the left button held the wheel does nothing.
    SetToolMode(&gMoveEyeMode, 1);
    const float zoom = top->zoom;
    Press(top, 100, 100);
    plat::PostMouseMessage(top, plat::WM_MOUSEWHEEL, 100, 100, 0, 120);
    views_test::Pump();
    EXPECT_EQ(top->zoom, zoom);
    Release(top, 100, 100);
}

TEST_F(ViewInputBehaviour, TheKeyboardNudgeDrivesTheMoveModeAndTheMouseWaits) {
    gSettings.editor.snapping = 1;
    gSettings.editor.snapSize = 16;
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 8);
    CZIVView2D* top = OpenTop();
    top->ActivateView();
    document_->Select(box);
    SetToolMode(&gMoveMode, 1);
    const int steps = GetUndoStepCount();

    top->KeyNudge(0x201, 0);
    EXPECT_TRUE(gViewInput.nudgeActive);
    EXPECT_EQ(gViewInput.nudgeStep, 16);  // one snap step on screen
    top->KeyNudge(0x200, 2);
    ExpectNear(WorldPosition(box), CVec3(16, 0, 0));
    // The real mouse does nothing meanwhile.
    Press(top, 20, 20);
    MoveTo(top, 60, 60);
    Release(top, 60, 60);
    ExpectNear(WorldPosition(box), CVec3(16, 0, 0));
    EXPECT_EQ(gLevelState.currentObject, box);
    top->KeyNudge(0x200, 3);
    ExpectNear(WorldPosition(box), CVec3(16, 16, 0));
    top->KeyNudge(0x202, 0);
    EXPECT_FALSE(gViewInput.nudgeActive);
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    ASSERT_TRUE(Undo());
    ExpectNear(WorldPosition(box), CVec3(0, 0, 0));
}

TEST_F(ViewInputBehaviour, ARightClickOpensTheContextMenuAndPostsTheChosenCommand) {
    AddCube(CVec3(0, 0, 0), 8);
    CZIVView2D* top = OpenTop();
    SetToolMode(nullptr, 1);
    struct Opened {
        int x = 0, y = 0;
        bool rendererItem = true;
    } opened;
    int answer = int(kIdCopy);
    plat::ScopedPopupMenuAnswerer answerer([&](const plat::PopupMenuRequest& request) {
        opened.x = request.x();
        opened.y = request.y();
        const int at = request.menu()->FindById(kIdRendererProperties);
        opened.rendererItem = at >= 0 && request.menu()->Item(at).enabled;
        return answer;
    });
    Post(top, plat::WM_RBUTTONDOWN, 100, 80);
    Post(top, plat::WM_RBUTTONUP, 100, 80);
    const QPoint at = top->mapToGlobal(QPoint(100, 81));
    EXPECT_EQ(opened.x, at.x());
    EXPECT_EQ(opened.y, at.y());
    // BYXBase has no settings dialog.
    EXPECT_FALSE(opened.rendererItem);
    ASSERT_EQ(Record().posted.size(), 1u);
    EXPECT_EQ(Record().posted[0].id, unsigned(plat::WM_COMMAND));
    EXPECT_EQ(Record().posted[0].wParam, uintptr_t(kIdCopy));

    // A greyed item cannot be chosen; a right drag opens no menu.
    answer = int(kIdRendererProperties);
    Post(top, plat::WM_RBUTTONDOWN, 100, 80);
    Post(top, plat::WM_RBUTTONUP, 100, 80);
    answer = int(kIdPaste);
    Drag(top, 100, 80, 140, 80, 4, true);
    EXPECT_EQ(Record().posted.size(), 1u);
    // An item of a sub-popup is found where the user would look for it.
    answer = int(kIdCubeMedium);
    Post(top, plat::WM_RBUTTONDOWN, 100, 80);
    Post(top, plat::WM_RBUTTONUP, 100, 80);
    ASSERT_EQ(Record().posted.size(), 2u);
    EXPECT_EQ(Record().posted[1].wParam, uintptr_t(kIdCubeMedium));
}

// The right button pressed and let go while the left one drags: the drag
// goes on to the left release, which ends it with its step, and no context
// menu opens meanwhile.
TEST_F(ViewInputBehaviour, TheOtherButtonDuringADragLeavesTheDragAlone) {
    gSettings.editor.snapping = 0;
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 16);
    CZIVView2D* top = OpenTop();
    top->ActivateView();
    int menus = 0;
    plat::ScopedPopupMenuAnswerer answerer([&menus](const plat::PopupMenuRequest&) {
        ++menus;
        return 0;
    });
    const struct {
        const char* name;
        ToolMode* mode;
        int steps;
    } cases[] = {{"Move", &gMoveMode, 1},
                 {"Rotate", &gRotateMode, 1},
                 {"Scale", &gScaleMode, 1},
                 {"Move Eye", &gMoveEyeMode, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document_->Select(box);
        SetToolMode(c.mode, 1);
        const int steps = GetUndoStepCount();
        const CVec3 before = WorldPosition(box);
        Press(top, 160, 120);
        MoveTo(top, 170, 115);
        Post(top, plat::WM_RBUTTONDOWN, 175, 110);
        MoveTo(top, 180, 105);
        Post(top, plat::WM_RBUTTONUP, 180, 105);
        MoveTo(top, 190, 100);
        Release(top, 190, 100);
        EXPECT_EQ(menus, 0);
        EXPECT_EQ(GetUndoStepCount(), steps + c.steps);
        EXPECT_EQ(GetRecordingActionCount(), -1);
        EXPECT_EQ(gDrag.grabbed, nullptr);
        EXPECT_FALSE(plat::IsCursorHidden());
        EXPECT_FALSE(gViewInput.leftDown || gViewInput.rightDown);
        if (c.mode == &gMoveMode) ExpectNear(WorldPosition(box), CVec3(30, 20, 0));  // to the left release
        if (c.steps) {
            ASSERT_TRUE(Undo());
        }
        ExpectNear(WorldPosition(box), before);
    }
}

TEST_F(ViewInputBehaviour, EachViewGetsItsModeBackWhenItIsActivated) {
    gSettings.general.attachActionToView = 1;
    CZIVView2D* top = OpenTop();
    CZIVViewWidget* side = OpenView(kViewSide, 2);
    top->ActivateView();
    SetToolMode(&gMoveMode, 1);
    side->ActivateView();
    EXPECT_EQ(gCurrentMode.command, kCommandMove);  // the side view remembers nothing yet
    SetToolMode(&gRotateMode, 1);
    // Move Camera is not remembered.
    SetToolMode(&gMoveCameraMode, 1);
    EXPECT_EQ(side->attachedMode, &gRotateMode);
    SetToolMode(&gRotateMode, 1);
    top->ActivateView();
    EXPECT_EQ(gCurrentMode.command, kCommandMove);
    side->ActivateView();
    EXPECT_EQ(gCurrentMode.command, kCommandRotate);
    // After a level is loaded the views forget their modes.
    DetachToolModesFromViews();
    top->ActivateView();
    EXPECT_EQ(gCurrentMode.command, kCommandRotate);
}
