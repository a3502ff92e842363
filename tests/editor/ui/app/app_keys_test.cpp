// Keys in the running editor that reach commands which free objects or
// close the level: none runs while a mouse button holds a drag in a view;
// and New and Open typed where the focus lies in a window that goes with
// the level run once, and the editor goes on with the new level.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <string>
#include <vector>

#include "editor/document/commands/editor_command.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/modes/view_input.h"
#include "editor/document/resources/options_file.h"
#include "editor/document/view_table.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/objects_tree_page.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/object_transforms.h"
#include "level/editing/undo_stack.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/key_router.h"
#include "platform/ui/message_box.h"
#include "platform/ui/mouse_messages.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;

constexpr int kAddSmallCube = 46;
constexpr int kObjectProperties = 102;

class AppKeysTest : public app_test::AppTest {
protected:
    // The editor on an empty level, with a small cube added and selected.
    void StartWithCube() {
        testing_support::WriteText(level("room.lvx"), app_test::kEmptyLevel);
        WriteSettings(0);
        ASSERT_TRUE(MakeApp({level("room.lvx")}).InitInstance());
        Pump();
        AddCube();
    }
    static void AddCube() {
        ExecuteCommand(kAddSmallCube);
        ASSERT_NE(gLevelState.currentObject, nullptr);
    }
    static bool InLevel(const CLevelObj* object) {
        const auto& children = gLevelState.root->children;
        return std::find(children.begin(), children.end(), object) != children.end();
    }
};

CZIVViewWidget* TopView() {
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        if (view->kind == 1) return dynamic_cast<CZIVViewWidget*>(view);
    }
    return nullptr;
}

void PostMouse(QWidget* view, unsigned message, int x, int y) {
    if (view) plat::PostMouseMessage(view, message, x, y);
    Pump(20);
}

// A key pressed while the left button holds a drag in the top view runs no
// command: neither Undo, Delete nor Cut, which would free the dragged
// object, nor the nudge, which would start a drag over it, nor a mode's key,
// which would leave the drag half done, nor New, which would close the
// level. The drag ends at the release with its own step.
TEST_F(AppKeysTest, KeysDuringADragRunNoCommand) {
    StartWithCube();
    ASSERT_TRUE(SetShortcutKey('E', kCommandMoveEye, gShortcutTable.data(), gShortcutCount));
    CLevelObj* cube = gLevelState.currentObject;
    CZIVDoc* doc = ZivDocument();
    struct Case {
        const char* name;
        int32_t mode;
        int plainDrag;  // the start-up option: Move has no key handler without it
        int steps;      // undo steps the drag leaves
    } cases[] = {
        {"Rotate", kCommandRotate, 1, 1}, {"Scale", kCommandScale, 1, 1}, {"Move", kCommandMove, 0, 1},
        {"Select", kCommandSelect, 1, 0}, {"Zoom", kCommandZoom, 1, 0},
    };
    const struct {
        int key;
        unsigned modifiers;
    } keys[] = {
        {'Z', plat::kModCtrl}, {plat::VK_DELETE, 0}, {'X', plat::kModCtrl}, {plat::VK_UP, 0}, {'E', 0},
        {'N', plat::kModCtrl}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gStartupOptions.plainDragSwitch = c.plainDrag;
        ExecuteCommand(c.mode);
        ASSERT_EQ(gCurrentMode.command, c.mode);
        QPointer<CZIVViewWidget> view = TopView();
        ASSERT_TRUE(view);
        CVec3 at;
        cube->GetWorldPosition(at);
        int x = 0, y = 0;
        ASSERT_TRUE(view->renderer && view->renderer->Project(at, &x, &y));
        const int steps = GetUndoStepCount();
        PostMouse(view, plat::WM_LBUTTONDOWN, x, y);
        PostMouse(view, plat::WM_MOUSEMOVE, x + 10, y + 5);
        PostMouse(view, plat::WM_MOUSEMOVE, x + 20, y + 10);
        // Each key, and the drag goes on.
        int dx = 20;
        for (const auto& k : keys) {
            if (view) plat::SendKey(view, k.key, true, false, k.modifiers);
            if (view) plat::SendKey(view, k.key, false);
            dx += 5;
            PostMouse(view, plat::WM_MOUSEMOVE, x + dx, y + dx / 2);
        }
        ASSERT_TRUE(view) << "the level was closed";
        PostMouse(view, plat::WM_LBUTTONUP, x + dx, y + dx / 2);
        EXPECT_EQ(ZivDocument(), doc);
        ASSERT_TRUE(InLevel(cube));
        EXPECT_EQ(gCurrentMode.command, c.mode);
        EXPECT_FALSE(gViewInput.nudgeActive);
        EXPECT_EQ(GetUndoStepCount(), steps + c.steps);
        // Released, the keys are the commands' again.
        doc->Select(cube);
        plat::SendKey(view, plat::VK_DELETE, true);
        plat::SendKey(view, plat::VK_DELETE, false);
        Pump(20);
        EXPECT_FALSE(InLevel(cube));
        ASSERT_TRUE(Undo());
        ASSERT_EQ(gLevelState.root->children.size(), 1u);
        cube = gLevelState.root->children.front();
    }
}

// A command that takes the nudged or dragged cube out of the level (from a
// menu, the tool bar or a posted message; the keys of a held button run
// none) ends the nudge or the drag first: its later steps and its release
// touch nothing, and the mouse and the keys are free again.
TEST_F(AppKeysTest, AnObjectLeavingTheLevelEndsTheDragThatHoldsIt) {
    StartWithCube();
    constexpr int kUndo = 11, kCut = 13, kDelete = 16, kHollowBlock = 21;
    constexpr int kAnyStep = -99;
    const struct {
        const char* name;
        int command;
        bool mouse;  // a left-button drag, else a nudge by the arrow key
        int32_t mode;
        int steps;  // undo steps afterwards, against before the drag
    } cases[] = {
        {"Delete, nudge", kDelete, false, kCommandMove, 1},
        {"Cut, nudge", kCut, false, kCommandRotate, 1},
        {"Undo of the add, nudge", kUndo, false, kCommandScale, -1},
        {"Hollow Block, nudge", kHollowBlock, false, kCommandMove, kAnyStep},
        {"Undo of the add, drag", kUndo, true, kCommandRotate, -1},
        {"Delete, drag", kDelete, true, kCommandMove, 1},
        {"Hollow Block, drag", kHollowBlock, true, kCommandScale, kAnyStep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddCube();
        CLevelObj* cube = gLevelState.currentObject;
        // The add puts it beside what is there; the views show the middle.
        MoveObjectTo(cube, CVec3());
        ExecuteCommand(c.mode);
        QPointer<CZIVViewWidget> view = TopView();
        ASSERT_TRUE(view);
        CVec3 at;
        cube->GetWorldPosition(at);
        int x = 0, y = 0;
        ASSERT_TRUE(view->renderer && view->renderer->Project(at, &x, &y));
        const int steps = GetUndoStepCount();
        if (c.mouse) {
            PostMouse(view, plat::WM_LBUTTONDOWN, x, y);
            PostMouse(view, plat::WM_MOUSEMOVE, x + 10, y + 5);
            PostMouse(view, plat::WM_MOUSEMOVE, x + 20, y + 10);
            ASSERT_EQ(gDrag.grabbed, cube);
        } else {
            plat::SendKey(view, plat::VK_RIGHT, true);
            Pump(20);
            ASSERT_TRUE(gViewInput.nudgeActive);
        }
        ExecuteCommand(c.command);
        Pump(20);
        EXPECT_FALSE(InLevel(cube));
        EXPECT_FALSE(gViewInput.nudgeActive);
        EXPECT_EQ(gDrag.grabbed, nullptr);
        // What the drag would have done next.
        ASSERT_TRUE(view);
        if (c.mouse) {
            PostMouse(view, plat::WM_MOUSEMOVE, x + 30, y + 15);
            PostMouse(view, plat::WM_MOUSEMOVE, x + 40, y + 20);
            PostMouse(view, plat::WM_LBUTTONUP, x + 40, y + 20);
        } else {
            plat::SendKey(view, plat::VK_RIGHT, true, true);
            plat::SendKey(view, plat::VK_RIGHT, true, true);
            plat::SendKey(view, plat::VK_RIGHT, false);
            Pump(20);
        }
        EXPECT_FALSE(gViewInput.leftDown || gViewInput.rightDown || gViewInput.nudgeActive);
        EXPECT_FALSE(plat::IsCursorHidden());
        EXPECT_EQ(gCurrentMode.command, c.mode);
        if (c.steps != kAnyStep) {
            EXPECT_EQ(GetUndoStepCount(), steps + c.steps);
        }
    }
    // New closes the level under a nudge: what the nudge held goes with it.
    plat::ScopedMessageBoxAnswerer no([](const plat::MessageBoxRequest&) { return plat::IDNO; });
    AddCube();
    MoveObjectTo(gLevelState.currentObject, CVec3());
    ExecuteCommand(kCommandMove);
    // By its serial: the new document may be made where the old one was.
    const uint64_t serial = ZivDocument()->Serial();
    plat::SendKey(TopView(), plat::VK_RIGHT, true);
    Pump(20);
    ASSERT_TRUE(gViewInput.nudgeActive);
    ASSERT_NE(gDrag.grabbed, nullptr);
    plat::SendKey(TopView(), 'N', true, false, plat::kModCtrl);
    Pump();
    ASSERT_NE(ZivDocument(), nullptr);
    ASSERT_NE(ZivDocument()->Serial(), serial);
    EXPECT_EQ(gDrag.grabbed, nullptr);
    EXPECT_FALSE(gViewInput.leftDown || gViewInput.nudgeActive);
    if (QPointer<CZIVViewWidget> view = TopView()) {
        plat::SendKey(view, plat::VK_RIGHT, true, true);
        if (view) plat::SendKey(view, plat::VK_RIGHT, false);
        Pump(20);
    }
    EXPECT_FALSE(gViewInput.leftDown || gViewInput.nudgeActive);
}

// The first edit field of the Object Properties window.
QWidget* PropertiesField() {
    CObjectPropertiesWnd* window = GetObjectPropertiesWnd();
    if (!window) return nullptr;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isVisible()) return edit;
    return nullptr;
}

// New and Open typed with the focus in the Objects tree or in a field of
// Object Properties close the level, and with it the widget the key came
// to: the command runs once and the editor goes on with the new level.
TEST_F(AppKeysTest, NewAndOpenFromAWindowThatGoesWithTheLevel) {
    testing_support::WriteText(level("other.lvx"), app_test::kEmptyLevel);
    StartWithCube();
    plat::ScopedMessageBoxAnswerer no([](const plat::MessageBoxRequest&) { return plat::IDNO; });
    int dialogs = 0;
    plat::ScopedFileDialogAnswerer open([&](const plat::FileDialogRequest&) {
        ++dialogs;
        return std::vector<std::string>{level("other.lvx")};
    });
    struct Case {
        const char* name;
        QWidget* (*focus)();
        int key;
    } cases[] = {
        {"Ctrl+N in the Objects tree", [] { return static_cast<QWidget*>(GetObjectsTree()); }, Qt::Key_N},
        {"Ctrl+O in the Objects tree", [] { return static_cast<QWidget*>(GetObjectsTree()); }, Qt::Key_O},
        {"Ctrl+N in Object Properties", &PropertiesField, Qt::Key_N},
        {"Ctrl+O in Object Properties", &PropertiesField, Qt::Key_O},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExecuteCommand(kObjectProperties);
        Pump();
        QPointer<QWidget> focus = c.focus();
        ASSERT_TRUE(focus);
        testing_support::FocusWidget(focus);
        ASSERT_EQ(QApplication::focusWidget(), focus.data());
        dialogs = 0;
        testing_support::TypeKey(c.key, Qt::ControlModifier);
        Pump();
        EXPECT_FALSE(focus) << "it went with the level";
        ASSERT_NE(ZivDocument(), nullptr);
        const bool opened = c.key == Qt::Key_O;
        EXPECT_EQ(dialogs, opened ? 1 : 0);
        EXPECT_EQ(OpenLevel(), opened ? level("other.lvx") : "");
        AddCube();
    }
}

}  // namespace
