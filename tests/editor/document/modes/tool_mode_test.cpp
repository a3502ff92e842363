// Tool modes: the default and empty records, switching with its refusals
// and check marks, the mode status text, and the generic press, first-move,
// step and release protocol.

#include "editor/document/modes/tool_mode.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/editor/document/core_test_support.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/string_ids.h"
#include "editor/document/modes/view_input.h"
#include "level/services/level_document.h"
#include "level/objects/level_object.h"
#include "level/editing/working_copy.h"

using core_test::CoreTest;

namespace {

// Stand-ins for two views: a 2-D one and a 3-D one.
CZIVView* const kTopView = reinterpret_cast<CZIVView*>(0x1000);
// The hooks below only compare these addresses. viewKind gives kind 8 to k3DView and 1 to anything
// else, and Note tags the two as /3d and /2d.
CZIVView* const k3DView = reinterpret_cast<CZIVView*>(0x2000);

// Collects what the hooks see during one test, together with the answers the enter and leave
// checks give. Both answers default to 1, so a switch goes through unless a test says otherwise.
struct Trace {
    std::vector<std::string> calls;
    std::vector<std::pair<int, std::string>> panes;
    std::vector<ToolMode*> attached;
    int toolbarRefreshes = 0;
    int redraws = 0;
    int leaveAnswer = 1;
    int enterAnswer = 1;
};
// The hooks are plain functions or captureless lambdas, so they reach the fixture's trace through
// this pointer. SetUp sets it and TearDown clears it.
Trace* gTrace = nullptr;

void Note(const char* what, CZIVView* view) {
    gTrace->calls.push_back(std::string(what) + (view == k3DView ? "/3d" : view == kTopView ? "/2d" : "/-"));
}

// Logs "leave" and returns leaveAnswer; an answer of 0 makes SetToolMode keep the current mode.
int LeaveCheck(ToolMode*) {
    gTrace->calls.push_back("leave");
    return gTrace->leaveAnswer;
}
// Logs "enter" and returns enterAnswer; an answer of 0 makes SetToolMode install gDefaultMode
// instead.
int EnterCheck(ToolMode*) {
    gTrace->calls.push_back("enter");
    return gTrace->enterAnswer;
}
void PrePress(CZIVView* v) {
    Note("prepress", v);
}
void Step(CZIVView* v) {
    Note("step", v);
}
// Ends a drag. ToolMode_Reset sets the handlers back to ToolMode_NoOp and clears
// gViewInput.walkThrough, as the first-move test checks.
void DragRelease(CZIVView* v) {
    Note("release", v);
    ToolMode_Reset();
}
// A drag start that takes over the gesture: from here on, moves go to Step and the release goes to
// DragRelease. A start that skips these assignments leaves later moves and the release doing
// nothing.
void DragStart2D(CZIVView* v) {
    Note("start", v);
    gCurrentMode.onMouseMove = &Step;
    gCurrentMode.onButtonUp = &DragRelease;
}
// This is the class-1 drag start, which k3DView reaches because its kind 8 maps to class 1.
void DragStart3D(CZIVView* v) {
    Note("start", v);
    gCurrentMode.onMouseMove = &Step;
    gCurrentMode.onButtonUp = &DragRelease;
}
// After a click the mode is reset, so the press handlers do not stay installed.
void Click(CZIVView* v) {
    Note("click", v);
    ToolMode_Reset();
}

// Assigns 1 and returns it, so every installed command reads as enabled.
int QueryEnabled(EditorCommand* c) {
    return c->enabled = 1;
}

class ToolModeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gTrace = &trace_;
        // These lambdas capture nothing, so they convert to the hook function pointers.
        FrameHooks.setStatusPaneText = [](int pane, const char* text) {
            gTrace->panes.emplace_back(pane, text);
        };
        FrameHooks.updateToolbarButtons = [] { ++gTrace->toolbarRefreshes; };
        ToolModeHooks.attachToView = [](ToolMode* mode) { gTrace->attached.push_back(mode); };
        ToolModeHooks.showContextMenu = [](CZIVView* v) { Note("menu", v); };
        ToolModeHooks.viewKind = [](CZIVView* v) { return v == k3DView ? 8 : 1; };

        // Four command records with indexes 33 to 36. Record 1, index 34, is the one move_ names,
        // and its activeMode is the mark the switching tests read.
        for (int i = 0; i < 4; ++i)
            records_[i] = EditorCommand{
                33 + i, kStrObjectSelect + i, &CommandDoNothing, 0, 0, 0, 0, &CommandInstallNothing,
                0,      &QueryEnabled};
        // The record with kCommandEndIndex ends the table passed to InstallCommands.
        records_[4] = EditorCommand{kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
        InstallCommands(1, records_, nullptr);

        // move_ uses the generic left and right press handlers with test callbacks. Both view
        // classes click through Click and right-click into the context menu, while the left drag
        // start differs by class.
        move_ = MakeEmptyToolMode(34, "Move");
        move_.onLeftDown = &ToolMode_LeftDown;
        move_.onRightDown = &ToolMode_RightDown;
        move_.prePress = &PrePress;
        move_.leftDragStart[0] = &DragStart2D;
        move_.leftDragStart[1] = &DragStart3D;
        move_.leftClick[0] = move_.leftClick[1] = &Click;
        move_.rightClick[0] = move_.rightClick[1] = &ToolMode_ContextMenuClick;
        move_.enterCheck = &EnterCheck;
        move_.leaveCheck = &LeaveCheck;
        // Wiping the trace after building leaves every count at zero and both checks answering 1.
        trace_ = Trace();
    }
    void TearDown() override {
        CoreTest::TearDown();
        gTrace = nullptr;
    }

    // The view's side of a press, the moves past the threshold and the
    // release.
    static void Press(CZIVView* v) { gCurrentMode.onLeftDown(v); }
    static void Move(CZIVView* v) { gCurrentMode.onMouseMove(v); }
    static void Release(CZIVView* v) { gCurrentMode.onButtonUp(v); }

    Trace trace_;
    EditorCommand records_[5];
    ToolMode move_;
};

// ResetCurrentMode installs the empty record: command 0, an empty name, NoOp presses, checks that
// answer 1, and no key handler. gDefaultMode differs: its name is a single blank, its right press
// uses ToolMode_RightDown, its left clicks reset, and its right clicks open the menu.
TEST_F(ToolModeTest, TheEmptyAndTheDefaultRecords) {
    ResetCurrentMode();
    EXPECT_EQ(gCurrentMode.command, 0);
    EXPECT_STREQ(gCurrentMode.name, "");
    EXPECT_EQ(gCurrentMode.onLeftDown, &ToolMode_NoOp);
    EXPECT_EQ(gCurrentMode.onRightDown, &ToolMode_NoOp);
    EXPECT_EQ(gCurrentMode.enterCheck(&gCurrentMode), 1);
    EXPECT_EQ(gCurrentMode.leaveCheck(&gCurrentMode), 1);
    EXPECT_EQ(gCurrentMode.onKey, nullptr);
    EXPECT_EQ(gCurrentMode.param, 0);

    EXPECT_EQ(gDefaultMode.command, 0);
    EXPECT_STREQ(gDefaultMode.name, " ");
    EXPECT_EQ(gDefaultMode.onRightDown, &ToolMode_RightDown);
    EXPECT_EQ(gDefaultMode.onLeftDown, &ToolMode_NoOp);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(gDefaultMode.leftClick[i], &ToolMode_ResetClick);
        EXPECT_EQ(gDefaultMode.rightClick[i], &ToolMode_ContextMenuClick);
        EXPECT_EQ(gDefaultMode.leftDragStart[i], &ToolMode_NoOp);
    }
}

// From a 40-character name only the first 31 characters are kept.
TEST_F(ToolModeTest, NamesAreCutTo31Characters) {
    ToolMode mode = MakeEmptyToolMode(37, "Vertex Move");
    SetToolModeName(mode, std::string(40, 'v').c_str());
    EXPECT_EQ(std::string(mode.name), std::string(31, 'v'));
}

TEST_F(ToolModeTest, SwitchingMarksTheCommandAndShowsItsName) {
    // A second argument of 1 asks for a toolbar refresh. The switch attaches move_, marks record
    // 1, and puts "Object Move" in the pane, not the "Move" that move_ was made with.
    SetToolMode(&move_, 1);
    EXPECT_EQ(gCurrentMode.command, 34);
    EXPECT_EQ(gLastMode, &move_);
    EXPECT_EQ(records_[1].activeMode, 1);
    EXPECT_EQ(trace_.attached, (std::vector<ToolMode*>{&move_}));
    EXPECT_EQ(trace_.toolbarRefreshes, 1);
    ASSERT_FALSE(trace_.panes.empty());
    EXPECT_EQ(trace_.panes.back(), (std::pair<int, std::string>{61384, "Object Move"}));

    // A null mode selects gDefaultMode and clears the mark on record 1.
    SetToolMode(nullptr, 0);  // back to the default mode
    EXPECT_EQ(gCurrentMode.command, 0);
    EXPECT_EQ(gLastMode, &gDefaultMode);
    EXPECT_EQ(records_[1].activeMode, 0);
    EXPECT_EQ(trace_.toolbarRefreshes, 1);  // no refresh asked
    EXPECT_EQ(trace_.panes.back().second, " ");
    // The default mode has no command: the shared null record stays unmarked.
    EXPECT_EQ(NullCommand.activeMode, 0);
}

// With the leave check answering 0, nothing happens at all: the mode and its mark stay, and there
// is no attach, pane text or toolbar refresh, even though a refresh was asked for.
TEST_F(ToolModeTest, LeaveCheckThatRefusesKeepsTheMode) {
    SetToolMode(&move_, 0);
    trace_ = Trace();
    trace_.leaveAnswer = 0;
    SetToolMode(nullptr, 1);
    EXPECT_EQ(gCurrentMode.command, 34);
    EXPECT_EQ(records_[1].activeMode, 1);
    EXPECT_TRUE(trace_.attached.empty());
    EXPECT_TRUE(trace_.panes.empty());
    EXPECT_EQ(trace_.toolbarRefreshes, 0);
}

// The refused enter falls back to gDefaultMode, which is attached in move_'s place. The trace
// shows that only move_'s enter check ran.
TEST_F(ToolModeTest, EnterCheckThatRefusesInstallsTheDefaultMode) {
    trace_.enterAnswer = 0;
    SetToolMode(&move_, 0);
    EXPECT_EQ(gCurrentMode.command, 0);
    EXPECT_STREQ(gCurrentMode.name, " ");
    EXPECT_EQ(gLastMode, &gDefaultMode);
    EXPECT_EQ(records_[1].activeMode, 0);
    EXPECT_EQ(trace_.attached, (std::vector<ToolMode*>{&gDefaultMode}));
    EXPECT_EQ(trace_.calls, (std::vector<std::string>{"enter"}));
}

// A set object-mode filter is appended after two blanks, in brackets.
TEST_F(ToolModeTest, ModeStatusShowsTheObjectModeFilter) {
    SetToolMode(&move_, 0);
    EXPECT_EQ(ModeStatusText(), "Object Move");
    gLevelState.objectModeFilter = 0x100000;
    EXPECT_EQ(ModeStatusText(), "Object Move  [ Object Mode: Block ]");
    ShowModeStatus();
    EXPECT_EQ(trace_.panes.back(),
              (std::pair<int, std::string>{61384, "Object Move  [ Object Mode: Block ]"}));
    // A mode whose command index lies outside the table shows a blank.
    gCurrentMode.command = 200;
    // With the command index outside the table, the text is a single blank whatever the filter
    // holds.
    gLevelState.objectModeFilter = -1;
    EXPECT_EQ(ModeStatusText(), " ");
}

TEST_F(ToolModeTest, AnArmedDeselectCheckRunsWhenTheModeChanges) {
    // An armed deselect check runs once when the mode switches to a different record; it redraws
    // every view and disarms. Switching to the record that gLastMode already holds runs nothing.
    CLevelDocument document;
    EditorServices.RedrawAllViews = [] { ++gTrace->redraws; };
    std::unique_ptr<CLevelObj> object(CLevelObj::Create(0x20000));
    SetPendingDeselect(object.get(), 2, 0, "Vertex Move");
    SetToolMode(&move_, 0);
    EXPECT_EQ(trace_.redraws, 1);
    EXPECT_EQ(CheckPendingDeselect(), 0);  // disarmed
    // Installing the same record again runs no check.
    SetPendingDeselect(object.get(), 2, 0, "Vertex Move");
    SetToolMode(&move_, 0);
    EXPECT_EQ(trace_.redraws, 1);
    // Disarms the check again so it cannot carry into later tests.
    ClearPendingDeselect();
}

// The press runs prePress and installs ToolMode_FirstLeftMove. A release with no move in between
// runs the class's left click, and Click's reset leaves the release, move and prePress handlers as
// NoOp.
TEST_F(ToolModeTest, ClickWithoutMoveRunsTheClickHandler) {
    SetToolMode(&move_, 0);
    trace_.calls.clear();
    Press(kTopView);
    EXPECT_EQ(gCurrentMode.onMouseMove, &ToolMode_FirstLeftMove);
    Release(kTopView);
    EXPECT_EQ(trace_.calls, (std::vector<std::string>{"prepress/2d", "click/2d"}));
    EXPECT_EQ(gCurrentMode.onButtonUp, &ToolMode_NoOp);
    EXPECT_EQ(gCurrentMode.onMouseMove, &ToolMode_NoOp);
    EXPECT_EQ(gCurrentMode.prePress, &ToolMode_NoOp);
}

TEST_F(ToolModeTest, FirstMoveStartsTheDragOfTheViewClassAndIsNotLost) {
    SetToolMode(&move_, 0);
    trace_.calls.clear();
    // Set beforehand so the test can see the drag's final reset clear it.
    gViewInput.walkThrough = 1;
    // The first move starts the class-1 drag and is then passed on as a step, so two moves give
    // one start and two steps.
    Press(k3DView);
    Move(k3DView);
    Move(k3DView);
    Release(k3DView);
    EXPECT_EQ(trace_.calls,
              (std::vector<std::string>{"prepress/3d", "start/3d", "step/3d", "step/3d", "release/3d"}));
    EXPECT_EQ(gViewInput.walkThrough, 0);  // every drag ends with the reset
    EXPECT_EQ(gCurrentMode.onMouseMove, &ToolMode_NoOp);
}

// Here the drag start installs no handlers. The first move calls it once, and the second move and
// the release record nothing.
TEST_F(ToolModeTest, DragThatCannotStartLeavesTheReleaseInert) {
    move_.leftDragStart[0] = [](CZIVView* v) { Note("refused", v); };
    SetToolMode(&move_, 0);
    trace_.calls.clear();
    Press(kTopView);
    Move(kTopView);
    Move(kTopView);
    Release(kTopView);
    EXPECT_EQ(trace_.calls, (std::vector<std::string>{"prepress/2d", "refused/2d"}));
}

// In gDefaultMode a left press and release record nothing. A right press installs
// ToolMode_FirstRightMove, and a release with no move runs the right click, which reaches the
// showContextMenu hook.
TEST_F(ToolModeTest, DefaultModeRightClickOpensTheContextMenuAndLeftDoesNothing) {
    SetToolMode(nullptr, 0);
    trace_.calls.clear();
    gCurrentMode.onLeftDown(kTopView);
    gCurrentMode.onButtonUp(kTopView);
    EXPECT_TRUE(trace_.calls.empty());

    gCurrentMode.onRightDown(kTopView);
    EXPECT_EQ(gCurrentMode.onMouseMove, &ToolMode_FirstRightMove);
    gCurrentMode.onButtonUp(kTopView);
    EXPECT_EQ(trace_.calls, (std::vector<std::string>{"menu/2d"}));
    EXPECT_EQ(gCurrentMode.onButtonUp, &ToolMode_NoOp);
}

// With rightDragStart[0] set, a right press in the 2-D view runs the same prepress, start, step
// and release sequence as a left drag.
TEST_F(ToolModeTest, RightDragUsesTheRightHandlers) {
    move_.rightDragStart[0] = &DragStart2D;
    SetToolMode(&move_, 0);
    trace_.calls.clear();
    gCurrentMode.onRightDown(kTopView);
    Move(kTopView);
    Release(kTopView);
    EXPECT_EQ(trace_.calls, (std::vector<std::string>{"prepress/2d", "start/2d", "step/2d", "release/2d"}));
}

// Kinds 1, 2 and 4 map to class 0 and kind 8 to class 1, which picks the entry of the leftClick,
// leftDragStart and rightClick arrays.
TEST_F(ToolModeTest, ViewClassIndexOfTheKinds) {
    EXPECT_EQ(ViewClassIndex(1), 0);
    EXPECT_EQ(ViewClassIndex(2), 0);
    EXPECT_EQ(ViewClassIndex(4), 0);
    EXPECT_EQ(ViewClassIndex(8), 1);
}

}  // namespace
