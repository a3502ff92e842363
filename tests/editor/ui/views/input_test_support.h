#pragma once
// Pieces of the view input and tool-mode tests: real views over a level
// made here, mouse messages posted through the window layer and handled by
// the event loop, keys through the key router, and recorders of the status
// texts, the questions asked and the messages posted to the frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/document/commands/editor_command.h"
#include "editor/document/commands/key_dispatch.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/modes/view_input.h"
#include "editor/document/resources/options_file.h"
#include "editor/ui/views/view_context_menu.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"
#include "level/editing/working_copy.h"
#include "level/objects/group_object.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/key_router.h"
#include "platform/ui/mouse_messages.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/posted_message.h"
#include "tests/editor/ui/views/views_test_support.h"

namespace input_test {

struct Recorded {
    std::vector<std::string> status;    // texts of pane 32935
    std::vector<plat::Message> posted;  // messages posted to the frame
    std::vector<std::string> questions;
    int answer = 0;  // what the three-button question answers
};

inline Recorded& Record() {
    static Recorded r;
    return r;
}

class ViewInputTest : public views_test::ViewWindowTest {
protected:
    void SetUp() override {
        ViewWindowTest::SetUp();
        ResetInput();
        Record() = Recorded();
        FrameHooks.setStatusPaneText = [](int pane, const char* text) {
            if (pane == kViewStatusPane) Record().status.push_back(text ? text : "");
        };
        FrameHooks.postFrameMessage = [](unsigned message, uintptr_t wParam, intptr_t lParam) {
            Record().posted.push_back(plat::Message{message, wParam, lParam});
            return 1;
        };
        ToolModeHooks.buttonMessageBox = [](const char* text, int, int, int) {
            Record().questions.push_back(text ? text : "");
            return Record().answer;
        };
        plat::InstallKeyRouter();
        LoadDefaultPlugins();
        gSettings.general.boundBoxDuringChanges = 0;
    }

    void TearDown() override {
        SetToolMode(nullptr, 0);
        CloseViews();
        FreeUndo();
        ForgetSelectionLists();
        ClearPendingDeselect();
        BeginObjectEdit(nullptr);
        gTreeState.pickList.clear();
        gTreeState.handlesShown = 0;
        if (root_) {
            gLevelState.root = nullptr;
            ResetLevelModelState();
            delete root_;
            root_ = nullptr;
        }
        if (document_) document_->treeState = nullptr;
        document_.reset();
        treeState_.reset();
        plat::RemoveKeyRouter();
        ResetInput();
        ViewWindowTest::TearDown();
    }

    static void ResetInput() {
        ResetToolModesForTests();
        ResetToolModeRecordsForTests();
        ResetKeyDispatchForTests();
        ResetCommandTableForTests();
        ResetViewInput(false);
        FrameHooks = FrameHookSet();
        ViewMenuHooks = ViewMenuHookSet();
        gStartupOptions = StartupOptions();
        plat::ResetPostedMouseButtons();
        plat::ClearKeyStates();
        plat::ResetCursorState();
    }

    // A document with an empty level whose root is the scope.
    void MakeEmptyLevel() {
        document_ = std::make_unique<CLevelDocument>();
        treeState_ = std::make_unique<CLevelTreeState>();
        document_->treeState = treeState_.get();
        root_ = new CGroupObj;
        root_->type = OBJ_ROOT;
        root_->SetName("Root");
        SetLevelRoot(root_);
        SetCurrentGroup(root_);
        ResetUndoHead();
        EnableViewRedraw();
    }

    // A box block of the half size placed at the centre, in the root.
    CLevelObj* AddBox(const CVec3& centre, const CVec3& half) {
        CVec3 lo(-half.x, -half.y, -half.z);
        CLevelObj* block = MakeBoxBlock(lo, half);
        block->SetPosition(centre, 1);
        root_->AppendChild(block);
        root_->Refresh(-1);
        return block;
    }

    CLevelObj* AddCube(const CVec3& centre, float half) { return AddBox(centre, CVec3(half, half, half)); }

    // --- Input, posted and handled by the event loop.
    static void Post(QWidget* view, unsigned message, int x, int y, unsigned modifiers = 0) {
        plat::PostMouseMessage(view, message, x, y, modifiers);
        views_test::Pump();
    }
    static void Press(QWidget* view, int x, int y, unsigned modifiers = 0) {
        Post(view, plat::WM_LBUTTONDOWN, x, y, modifiers);
    }
    static void Release(QWidget* view, int x, int y, unsigned modifiers = 0) {
        Post(view, plat::WM_LBUTTONUP, x, y, modifiers);
    }
    static void MoveTo(QWidget* view, int x, int y, unsigned modifiers = 0) {
        Post(view, plat::WM_MOUSEMOVE, x, y, modifiers);
    }
    static void Click(QWidget* view, int x, int y, unsigned modifiers = 0) {
        Press(view, x, y, modifiers);
        Release(view, x, y, modifiers);
    }
    // Press, moves in even steps to the end point, release.
    static void Drag(QWidget* view, int x0, int y0, int x1, int y1, int steps = 4, bool right = false) {
        Post(view, right ? plat::WM_RBUTTONDOWN : plat::WM_LBUTTONDOWN, x0, y0);
        for (int i = 1; i <= steps; ++i) MoveTo(view, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        Post(view, right ? plat::WM_RBUTTONUP : plat::WM_LBUTTONUP, x1, y1);
    }
    static void Key(QWidget* view, int virtualKey, bool down, bool repeat = false) {
        plat::SendKey(view, virtualKey, down, repeat);
        views_test::Pump();
    }

    // The top view's client point of a world point (zoom 1, centred on the
    // origin, 320 x 240).
    static int TopX(float x) { return 160 + int(x); }
    static int TopY(float y) { return 120 - int(y); }

    static CVec3 WorldPosition(const CLevelObj* object) {
        CVec3 p;
        object->GetWorldPosition(p);
        return p;
    }

    static std::string LastStatus() { return Record().status.empty() ? "" : Record().status.back(); }

    std::unique_ptr<CLevelDocument> document_;
    std::unique_ptr<CLevelTreeState> treeState_;
    CGroupObj* root_ = nullptr;
};

inline void ExpectNear(const CVec3& a, const CVec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace input_test
