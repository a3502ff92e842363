// The view's window: focus makes it the active view with its caption in the
// status pane and its renderer told; keys reach the editor's key filter
// with the view before anything else; the child frame is placed at the
// layout slot's rectangle; the pixel surface follows the window's size.

#include <gtest/gtest.h>

#include <string>

#include "editor/document/frame_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "platform/ui/key_router.h"
#include "platform/ui/virtual_keys.h"
#include "tests/editor/ui/views/views_test_support.h"

using namespace views_test;

namespace {

class ViewWidgetTest : public ViewWindowTest {
protected:
    void TearDown() override {
        gCurrentMode = ToolMode();
        FrameHooks = FrameHookSet();
        ViewWindowTest::TearDown();
    }
};

std::vector<std::string> gStatus;
CZIVView* gKeyView = nullptr;
int gKeyCode = 0;

}  // namespace

TEST_F(ViewWidgetTest, ActivationMakesTheActiveViewAndShowsItsCaption) {
    LoadDefaultPlugins();
    MakeLevel();
    gStatus.clear();
    FrameHooks.setStatusPaneText = [](int pane, const char* text) {
        gStatus.push_back(std::to_string(pane) + " " + text);
    };
    CZIVViewWidget* top = OpenView(kViewTop, 0);
    CZIVViewWidget* side = OpenView(kViewSide, 2);
    top->ActivateView();
    EXPECT_EQ(gViews.activeView, top);
    side->ActivateView();
    EXPECT_EQ(gViews.activeView, side);
    EXPECT_EQ(gStatus, (std::vector<std::string>{"32935 Top (XY)", "32935 Side (YZ)"}));
    // Closing the active view leaves none.
    CloseView(side);
    EXPECT_EQ(gViews.activeView, nullptr);
    // The cursor of the level model's tools comes from the active view.
    top->ActivateView();
    LinkedPoint(top->number) = CVec3(1, 2, 3);
    CVec3 cursor;
    GetActiveViewCursor3D(cursor);
    EXPECT_EQ(cursor, CVec3(1, 2, 3));
}

TEST_F(ViewWidgetTest, KeysReachTheKeyFilterWithTheView) {
    LoadDefaultPlugins();
    plat::InstallKeyRouter();
    CZIVViewWidget* view = OpenView(kViewFront, 1);
    gKeyView = nullptr;
    gKeyCode = 0;
    gCurrentMode.onKey = [](ToolMode*, CZIVView* v, int key, int release, int) {
        if (!release) gKeyView = v, gKeyCode = key;
        return 1;
    };
    gViewInput.leftDown = 1;  // a drag runs: keys go to the tool mode
    plat::SendKey(view, plat::VK_SPACE, true);
    plat::SendKey(view, plat::VK_SPACE, false);
    EXPECT_EQ(gKeyView, view);
    EXPECT_EQ(gKeyCode, plat::VK_SPACE);
    plat::RemoveKeyRouter();
}

TEST_F(ViewWidgetTest, TheFrameIsPlacedAtTheLayoutSlotAndTheSurfaceFollowsTheWindow) {
    LoadDefaultPlugins();
    static LayoutSlot placed;
    static int placements;
    placements = 0;
    ViewFrameHooks.placeFrame = [](CZIVViewWidget*, const LayoutSlot& s) {
        placed = s;
        ++placements;
    };
    gSettings.viewState.slots[2] = LayoutSlot{kViewSide, 10, 20, 310, 220, 0};
    CZIVViewWidget* side = OpenView(kViewSide, 2, 120, 90);
    EXPECT_EQ(placements, 1);
    EXPECT_EQ(placed.right, 310);
    OpenView(kViewTop, 0);  // slot 0 has no rectangle
    EXPECT_EQ(placements, 1);

    const RenderSurface* surface = side->Surface();
    EXPECT_EQ(surface->width, 120);
    EXPECT_EQ(surface->height, 90);
    EXPECT_EQ(surface->bitsPerPixel, 32);
    EXPECT_GE(surface->pitch, 120 * 4);
    EXPECT_EQ(surface->pixels, side->Pixels());
    side->resize(64, 32);
    Pump();
    EXPECT_EQ(surface->width, 64);
    EXPECT_EQ(side->clientWidth, 64);
    EXPECT_EQ(surface->pixels, side->Pixels());
}
