// The mode commands as the command catalogue binds them: each installs its
// record and carries the check mark while its mode is current; Walkthru
// needs the 3-D view to be the active one.

#include "editor/document/modes/mode_commands.h"

#include <gtest/gtest.h>

#include "editor/ui/views/fly_navigator.h"
#include "editor/ui/views/view_3d.h"
#include "level/objects/edit_handles.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

// One row per mode command: its command index, the parameter that ModeCommandExecute receives, the
// mode record expected to become current, and the name that record should carry.
struct ModeCommandCase {
    int32_t index;
    intptr_t parameter;
    ToolMode* record;
    const char* name;
};

// The three vertex commands share gVertexEditMode and differ only in their parameters 4, 5 and 6,
// which the test reads back from the mode's low 16 bits and from the edit handles.
const ModeCommandCase kCases[] = {
    {kCommandSelect, 0, &gSelectMode, "Select"},
    {kCommandMove, 1, &gMoveMode, "Move"},
    {kCommandRotate, 2, &gRotateMode, "Rotate"},
    {kCommandScale, 3, &gScaleMode, "Scale"},
    {kCommandVertexMove, 4, &gVertexEditMode, "Vertex Move"},
    {kCommandEdgeMove, 5, &gVertexEditMode, "Edge Move"},
    {kCommandFaceMove, 6, &gVertexEditMode, "Face Move"},
    {kCommandMoveEye, 0, &gMoveEyeMode, "Move Eye"},
    {kCommandRotateEye, 0, &gRotateEyeMode, "Rotate Eye"},
    {kCommandZoom, 0, &gZoomMode, "Zoom"},
    {kCommandWalkThru, 0, &gWalkThruMode, "Walk-Thru"},
    {kCommandMoveCamera, 0, &gMoveCameraMode, "Move Camera"},
};
// Twelve rows; commands_ holds one more entry for the list's terminator.
constexpr int kCaseCount = sizeof kCases / sizeof kCases[0];

class ModeCommandsTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
        // Each case gets an entry that runs ModeCommandExecute with its parameter, installs
        // nothing and is always enabled; the kCommandEndIndex entry after them ends the list that
        // InstallCommands reads.
        for (int i = 0; i < kCaseCount; ++i)
            commands_[i] =
                EditorCommand{kCases[i].index,     0, &ModeCommandExecute,    0, 0,
                              kCases[i].parameter, 0, &CommandInstallNothing, 0, &CommandAlwaysEnabled};
        commands_[kCaseCount] = EditorCommand{kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
        InstallCommands(1, commands_, nullptr);
        top_ = OpenView(kViewTop, 0);
        // The 3-D view is opened as view 3 because the Walk-Thru row only starts its flight while
        // a 3-D view is active.
        view3D_ = static_cast<CZIVView_3d*>(OpenView(kView3D, 3));
    }

    // Counts the checked entries of the whole table, so that a result of 1 shows that no earlier
    // mode kept its check.
    static int CheckedCount() {
        int n = 0;
        for (const EditorCommand* command : CommandTable) n += IsCommandChecked(*command) ? 1 : 0;
        return n;
    }

    EditorCommand commands_[kCaseCount + 1];
    CZIVViewWidget* top_ = nullptr;
    CZIVView_3d* view3D_ = nullptr;
};

}  // namespace

TEST_F(ModeCommandsTest, EachCommandInstallsItsModeAndAloneCarriesTheCheck) {
    // The selected cube gives the vertex modes a block for their edit handles.
    document_->Select(AddCube(CVec3(0, 0, 0), 16));
    view3D_->ActivateView();
    for (const ModeCommandCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ToolModeForCommand(c.index), c.record);
        ExecuteCommand(c.index);
        EXPECT_EQ(gLastMode, c.record);
        EXPECT_EQ(gCurrentMode.command, c.index);
        EXPECT_STREQ(gCurrentMode.name, c.name);
        EXPECT_TRUE(IsCommandChecked(*CommandTable[c.index]));
        EXPECT_EQ(CheckedCount(), 1);
        if (c.record == &gVertexEditMode) {
            EXPECT_EQ(gCurrentMode.param & 0xFFFF, c.parameter);
            ASSERT_NE(gLevelState.editHandles, nullptr);
            EXPECT_EQ(gLevelState.editHandles->mode, c.parameter);
        }
        EXPECT_EQ(FlyNavigator().IsRunning(), c.index == kCommandWalkThru);
        EXPECT_EQ(gViews.cameraHandlesShown != 0, c.index == kCommandMoveCamera);
    }
    // A key release runs nothing; other indices have no mode.
    commands_[0].execute(&commands_[0], 0, 0);
    EXPECT_EQ(gLastMode, &gMoveCameraMode);
    EXPECT_EQ(ToolModeForCommand(41), nullptr);
    // Leaving Move Camera for Select must hide the camera handles again.
    ExecuteCommand(kCommandSelect);
    EXPECT_FALSE(gViews.cameraHandlesShown);
}

TEST_F(ModeCommandsTest, WalkthruOutsideTheThreeDViewClearsItsCheckAndEndsInTheDefaultMode) {
    view3D_->ActivateView();
    EXPECT_EQ(WalkThruCommandQuery(CommandTable[kCommandWalkThru]), 1);
    ExecuteCommand(kCommandWalkThru);
    ASSERT_TRUE(FlyNavigator().IsRunning());
    // The top view becomes the active one while the flight runs: the query
    // turns 0 and the next table update leaves the mode.
    commands_[10].query = &WalkThruCommandQuery;
    top_->ActivateView();
    UpdateCommandTable();
    EXPECT_EQ(gLastMode, &gDefaultMode);
    EXPECT_FALSE(FlyNavigator().IsRunning());
    EXPECT_EQ(CommandTable[kCommandWalkThru]->enabled, 0);
    // Run anyway (as a posted command does): its flags go, the default mode
    // stays.
    CommandTable[kCommandWalkThru]->checked = 1;
    ExecuteCommand(kCommandWalkThru);
    EXPECT_EQ(gLastMode, &gDefaultMode);
    EXPECT_FALSE(IsCommandChecked(*CommandTable[kCommandWalkThru]));
    EXPECT_EQ(gViewInput.walkThrough, 0);
}
