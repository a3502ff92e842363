// The Walk-Thru mode in a real 3-D view: the fly-through navigator's worker
// moves the view's camera through posted messages only, keys and buttons
// steer it, Escape ends it, and it starts and stops cleanly many times in a
// row (the ThreadSanitizer build runs this too).

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "editor/ui/views/fly_navigator.h"
#include "editor/ui/views/view_3d.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

class WalkThruTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
        gSettings.editor.walkSpeed = 20;
        view3D_ = static_cast<CZIVView_3d*>(OpenView(kView3D, 3));
        view3D_->ActivateView();
    }

    void TearDown() override {
        SetToolMode(nullptr, 0);
        EXPECT_FALSE(FlyNavigator().IsRunning());
        ViewInputTest::TearDown();
    }

    // Runs the loop until the view's eye has left the point, or a second.
    bool PumpUntilMoved(const CVec3& from) {
        QElapsedTimer clock;
        clock.start();
        while (view3D_->eye == from && clock.elapsed() < 1000) views_test::Pump();
        return view3D_->eye != from;
    }

    static CVec3 Direction(const CZIVView_3d* view) {
        CVec3 d;
        return d.SetDiff(view->target, view->eye).Normalize();
    }

    CZIVView_3d* view3D_ = nullptr;
};

}  // namespace

TEST_F(WalkThruTest, AKeyFliesTheViewForwardAndEscapeEndsTheMode) {
    const CVec3 start = view3D_->eye;
    const CVec3 ahead = Direction(view3D_);
    InstallWalkThruMode();
    ASSERT_EQ(gCurrentMode.command, kCommandWalkThru);
    EXPECT_EQ(gViewInput.walkThrough, 1);
    EXPECT_EQ(gViewInput.captureView, view3D_);
    EXPECT_TRUE(FlyNavigator().IsRunning());
    // The mode is not remembered for the view.
    EXPECT_NE(view3D_->attachedMode, &gWalkThruMode);

    Key(view3D_, plat::VK_UP, true);
    ASSERT_TRUE(PumpUntilMoved(start));
    CVec3 way;
    way.SetDiff(view3D_->eye, start);
    EXPECT_GT(way.Dot(ahead), 2.0f);
    // The committed camera is the one the 2-D views draw.
    EXPECT_EQ(gViews.cameraEye, view3D_->eye);
    Key(view3D_, plat::VK_UP, false);

    Key(view3D_, plat::VK_ESCAPE, true);
    Key(view3D_, plat::VK_ESCAPE, false);
    EXPECT_EQ(gCurrentMode.command, 0);
    EXPECT_EQ(gViewInput.walkThrough, 0);
    EXPECT_EQ(gViewInput.navTracking, 0);
    EXPECT_EQ(gViewInput.captureView, nullptr);
    EXPECT_FALSE(FlyNavigator().IsRunning());
    // The levelled camera arrives: no roll.
    views_test::Pump();
    EXPECT_NEAR(view3D_->angles.y, 0.0f, 1e-3f);
}

TEST_F(WalkThruTest, TheRightButtonFliesForwardWhileItIsHeld) {
    InstallWalkThruMode();
    const CVec3 start = view3D_->eye;
    Post(view3D_, plat::WM_RBUTTONDOWN, 160, 120);
    ASSERT_TRUE(PumpUntilMoved(start));
    Post(view3D_, plat::WM_RBUTTONUP, 160, 120);
    CVec3 way;
    way.SetDiff(view3D_->eye, start);
    EXPECT_GT(way.Dot(Direction(view3D_)), 0.0f);
    SetToolMode(nullptr, 1);
    EXPECT_FALSE(FlyNavigator().IsRunning());
}

TEST_F(WalkThruTest, ClosingTheViewEndsTheFlight) {
    InstallWalkThruMode();
    Key(view3D_, plat::VK_UP, true);
    CloseView(view3D_);
    view3D_ = nullptr;
    EXPECT_FALSE(FlyNavigator().IsRunning());
    EXPECT_EQ(gCurrentMode.command, 0);
    EXPECT_EQ(gViewInput.captureView, nullptr);
    views_test::Pump();
}

TEST_F(WalkThruTest, AHundredFlightsStartAndStopCleanly) {
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const CVec3 start = view3D_->eye;
        InstallWalkThruMode();
        ASSERT_EQ(gCurrentMode.command, kCommandWalkThru);
        Key(view3D_, plat::VK_UP, true);
        // Every tenth flight lets the worker take steps of its own.
        if (i % 10 == 0) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 120) views_test::Pump();
        }
        Key(view3D_, plat::VK_UP, false);
        Key(view3D_, i % 2 ? plat::VK_RETURN : plat::VK_ESCAPE, true);
        ASSERT_FALSE(FlyNavigator().IsRunning());
        ASSERT_EQ(gCurrentMode.command, 0);
        views_test::Pump();
        EXPECT_NE(view3D_->eye, start);
    }
}
