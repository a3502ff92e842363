// The navigation modes driven by posted mouse messages and keys: panning
// with the Shift switch to zooming, the Zoom mode, the right button of the
// object modes, Move Camera's handles, and Walk-Thru's refusal outside a
// 3-D view.

#include <gtest/gtest.h>

#include <cmath>

#include "editor/ui/views/view_2d.h"
#include "editor/ui/views/view_3d.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

class NavModesTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
        top_ = static_cast<CZIVView2D*>(OpenView(kViewTop, 0));
        top_->ActivateView();
    }

    CZIVView2D* top_ = nullptr;
};

}  // namespace

TEST_F(NavModesTest, ShiftSwitchesAPanToZoomingAndBackOncePerPress) {
    SetToolMode(&gMoveEyeMode, 1);
    Press(top_, 100, 100);
    MoveTo(top_, 110, 100);
    EXPECT_EQ(top_->scrollX, 10);
    EXPECT_TRUE(plat::IsCursorHidden());
    Key(top_, plat::VK_SHIFT, true);
    Key(top_, plat::VK_SHIFT, true, true);  // held: no second switch
    MoveTo(top_, 110, 110);
    EXPECT_EQ(top_->scrollX, 10);
    EXPECT_NEAR(top_->zoom, 1.0f - 10.0f * 0.4f / 100.0f, 1e-5f);
    Key(top_, plat::VK_SHIFT, false);
    Key(top_, plat::VK_SHIFT, true);
    MoveTo(top_, 120, 110);
    EXPECT_EQ(top_->scrollX, 10 + int(std::lround(10.0f / top_->zoom)));
    Key(top_, plat::VK_SHIFT, false);
    Release(top_, 120, 110);
    // The mode's key handler and parameter are back; the cursor shows where
    // the button was pressed.
    EXPECT_EQ(gCurrentMode.onKey, nullptr);
    EXPECT_EQ(gCurrentMode.param, 0);
    EXPECT_FALSE(plat::IsCursorHidden());
    int x = 0, y = 0;
    plat::GetCursorPos(&x, &y);
    EXPECT_EQ(QPoint(x, y), top_->mapToGlobal(QPoint(100, 100)));
}

TEST_F(NavModesTest, TheZoomModeZoomsTheViewAndItsLinkedViewsAndIgnoresShift) {
    CZIVViewWidget* side = OpenView(kViewSide, 2);
    SetToolMode(&gZoomMode, 1);
    Press(top_, 100, 100);
    MoveTo(top_, 100, 105);
    Key(top_, plat::VK_SHIFT, true);
    MoveTo(top_, 100, 130);
    Key(top_, plat::VK_SHIFT, false);
    Release(top_, 100, 130);
    // Each step scales the zoom by 1 - 0.004 a pixel.
    EXPECT_NEAR(top_->zoom, (1.0f - 5.0f * 0.004f) * (1.0f - 25.0f * 0.004f), 1e-5f);
    EXPECT_EQ(top_->scrollX, 0);
    // Views of the same number follow while "Lock Views" is on.
    EXPECT_EQ(side->zoom, top_->zoom);
}

TEST_F(NavModesTest, TheObjectModesPanWithTheRightButton) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 16);
    for (ToolMode* mode : {&gSelectMode, &gRotateMode, &gScaleMode}) {
        SCOPED_TRACE(mode->name);
        SetToolMode(mode, 1);
        const int32_t scroll = top_->scrollY;
        // Even from the object itself.
        Drag(top_, 160, 120, 160, 140, 4, true);
        EXPECT_EQ(top_->scrollY, scroll + 20);
        ExpectNear(WorldPosition(box), CVec3(0, 0, 0));
    }
    EXPECT_EQ(GetUndoStepCount(), 0);
}

TEST_F(NavModesTest, MoveCameraDragsTheCameraHandlesAndPansElsewhere) {
    auto* view3D = static_cast<CZIVView_3d*>(OpenView(kView3D, 3));
    top_->ActivateView();
    SetToolMode(&gMoveCameraMode, 1);
    EXPECT_TRUE(gViews.cameraHandlesShown);
    // The look-at point (0, 0, 0) is drawn at the top view's centre.
    Drag(top_, 161, 121, 180, 100);
    // The handle goes to the point under the cursor, in whole units.
    ExpectNear(gViews.cameraTarget, CVec3(20, 20, 0));
    ExpectNear(view3D->target, CVec3(20, 20, 0));
    ExpectNear(view3D->eye, CVec3(250, -250, 250));
    EXPECT_EQ(gViewInput.cameraHandle, -1);
    // Away from both handles the drag pans the view.
    Drag(top_, 40, 200, 60, 200);
    EXPECT_EQ(top_->scrollX, 20);
    ExpectNear(view3D->target, CVec3(20, 20, 0));
    SetToolMode(nullptr, 1);
    EXPECT_FALSE(gViews.cameraHandlesShown);
}

TEST_F(NavModesTest, RotateEyeOrbitsTheThreeDViewAndWalkThruNeedsIt) {
    auto* view3D = static_cast<CZIVView_3d*>(OpenView(kView3D, 3));
    // Walk-Thru while a 2-D view is active is refused.
    top_->ActivateView();
    InstallWalkThruMode();
    EXPECT_EQ(gLastMode, &gDefaultMode);
    EXPECT_EQ(gViewInput.walkThrough, 0);

    SetToolMode(&gRotateEyeMode, 1);
    const float yaw = view3D->angles.z;
    CVec3 line;
    const float distance = line.SetDiff(view3D->eye, view3D->target).Length();
    Drag(view3D, 100, 100, 140, 100);
    EXPECT_NEAR(view3D->angles.z, yaw + 40.0f, 1e-3f);
    EXPECT_NEAR(line.SetDiff(view3D->eye, view3D->target).Length(), distance, 1e-2f);
    ExpectNear(view3D->target, CVec3(0, 0, 0));
    // With "Invert Mouse" the head turns instead: the eye stays.
    gSettings.editor.invertMouse = 1;
    const CVec3 eye = view3D->eye;
    Drag(view3D, 100, 100, 120, 100);
    ExpectNear(view3D->eye, eye);
    gSettings.editor.invertMouse = 0;
}
