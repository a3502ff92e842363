/*
 * Tests PostMouseMessage, which queues Windows-style mouse messages for a widget as Qt events that
 * arrive only when the event loop runs, and the button and key state it keeps. MouseTarget writes
 * each event it gets as a line of text. Before each test the fixture clears the posted buttons and
 * key states, installs the key router and shows the target, and TearDown undoes all of it. A last
 * test covers when the cursor can be moved by code.
 */
#include "platform/ui/mouse_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/cursor_control.h"
#include "platform/ui/key_router.h"
#include "platform/ui/virtual_keys.h"

namespace {

// Notes what reaches it, in order.
class MouseTarget : public QWidget {
public:
    // Each entry reads like "down 1 held 1 at 10,20 ctrl": the kind, the Qt button, the held
    // buttons as numbers and the position.
    std::vector<std::string> seen;

protected:
    void mousePressEvent(QMouseEvent* e) override { Note("down", e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Note("up", e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Note("double", e); }
    void mouseMoveEvent(QMouseEvent* e) override { Note("move", e); }
    void wheelEvent(QWheelEvent* e) override {
        seen.push_back("wheel " + std::to_string(e->angleDelta().y()) + " at " +
                       std::to_string(int(e->position().x())) + "," + std::to_string(int(e->position().y())));
    }

private:
    void Note(const char* what, QMouseEvent* e) {
        std::string s = std::string(what) + " " + std::to_string(int(e->button())) + " held " +
                        std::to_string(int(e->buttons())) + " at " + std::to_string(int(e->position().x())) + "," +
                        std::to_string(int(e->position().y()));
        if (e->modifiers() & Qt::ControlModifier) s += " ctrl";
        seen.push_back(s);
    }
};

// Posted messages arrive only here; the loop runs three times.
void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class MouseMessagesTest : public testing::Test {
protected:
    // The posted buttons and key states outlive a test, so they are cleared first; the target is
    // shown and the loop run before any message is posted.
    void SetUp() override {
        plat::ResetPostedMouseButtons();
        plat::ClearKeyStates();
        plat::InstallKeyRouter();
        target_.resize(100, 80);
        target_.show();
        Pump();
    }
    void TearDown() override {
        plat::RemoveKeyRouter();
        plat::ClearKeyStates();
        plat::ResetPostedMouseButtons();
        plat::ResetCursorState();
    }
    MouseTarget target_;
};

}  // namespace

// Held buttons add up: left is 1 and left with right is 3, and releasing left leaves 2. A move
// reports button 0. The move at 130,-5 lies outside the 100 by 80 widget and still reaches it
// because left is held. The wheel delta, -120, is the last argument.
TEST_F(MouseMessagesTest, PostedMessagesArriveInOrderWhenTheLoopRuns) {
    using namespace plat;
    EXPECT_TRUE(PostMouseMessage(&target_, WM_LBUTTONDOWN, 10, 20, kModCtrl));
    EXPECT_TRUE(PostMouseMessage(&target_, WM_MOUSEMOVE, 130, -5));  // outside: a held drag goes on
    EXPECT_TRUE(PostMouseMessage(&target_, WM_RBUTTONDOWN, 130, -5));
    EXPECT_TRUE(PostMouseMessage(&target_, WM_LBUTTONUP, 40, 30));
    EXPECT_TRUE(PostMouseMessage(&target_, WM_RBUTTONUP, 40, 30));
    EXPECT_TRUE(PostMouseMessage(&target_, WM_LBUTTONDBLCLK, 5, 5));
    EXPECT_TRUE(PostMouseMessage(&target_, WM_LBUTTONUP, 5, 5));
    EXPECT_TRUE(PostMouseMessage(&target_, WM_MOUSEWHEEL, 7, 8, 0, -120));
    EXPECT_TRUE(target_.seen.empty());  // nothing before the loop runs
    Pump();
    const std::vector<std::string> expected = {
        "down 1 held 1 at 10,20 ctrl", "move 0 held 1 at 130,-5",  "down 2 held 3 at 130,-5",
        "up 1 held 2 at 40,30",        "up 2 held 0 at 40,30",     "double 1 held 1 at 5,5",
        "up 1 held 0 at 5,5",          "wheel -120 at 7,8",
    };
    EXPECT_EQ(target_.seen, expected);
    // After every release no posted button is held.
    EXPECT_EQ(PostedMouseButtons(), 0u);
}

// A right press with kModShift makes VK_RBUTTON and VK_SHIFT read as down; the release, with no
// modifiers, clears both.
TEST_F(MouseMessagesTest, TheKeyStatesFollowThePostedButtonsAndModifiers) {
    using namespace plat;
    PostMouseMessage(&target_, WM_RBUTTONDOWN, 10, 10, kModShift);
    Pump();
    EXPECT_EQ(PostedMouseButtons(), unsigned(MK_RBUTTON));
    EXPECT_TRUE(IsKeyDown(VK_RBUTTON));
    EXPECT_TRUE(IsKeyDown(VK_SHIFT));
    PostMouseMessage(&target_, WM_RBUTTONUP, 10, 10);
    Pump();
    EXPECT_FALSE(IsKeyDown(VK_RBUTTON));
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));
}

// A null widget and 0x100, which is not a mouse message, both return false and post nothing.
TEST_F(MouseMessagesTest, UnknownMessagesAndMissingWidgetsPostNothing) {
    EXPECT_FALSE(plat::PostMouseMessage(nullptr, plat::WM_LBUTTONDOWN, 0, 0));
    EXPECT_FALSE(plat::PostMouseMessage(&target_, 0x100, 0, 0));
    Pump();
    EXPECT_TRUE(target_.seen.empty());
    EXPECT_EQ(plat::PostedMouseButtons(), 0u);
}

// Only the xcb platform can warp the cursor by itself; SimulateCursorWarp turns it on elsewhere,
// where the position set reads back exactly, and ResetCursorState turns it off again.
TEST(CursorWarp, OnlyAWindowSystemThatMovesThePointerCanWarpIt) {
    plat::ResetCursorState();
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    EXPECT_EQ(plat::CanWarpCursor(), x11);
    plat::SimulateCursorWarp(true);
    EXPECT_TRUE(plat::CanWarpCursor());
    plat::SetCursorPos(12, 34);
    int x = 0, y = 0;
    plat::GetCursorPos(&x, &y);
    if (!x11) {
        EXPECT_EQ(x, 12);
        EXPECT_EQ(y, 34);
    }
    plat::ResetCursorState();
    EXPECT_EQ(plat::CanWarpCursor(), x11);
}
