// Vertex, Edge and Face Move driven by posted mouse messages: entering with
// and without handles, a valid face drag as one undo step, an invalid
// vertex drag put back, kept or left by the user's answer, path nodes
// inserted and deleted while held, and a click that moves the handles to
// another block.

#include <gtest/gtest.h>

#include "editor/document/modes/mode_commands.h"
#include "editor/document/string_ids.h"
#include "editor/ui/views/view_2d.h"
#include "level/editing/working_copy.h"
#include "level/entities/path_entity.h"
#include "level/objects/edit_handles.h"
#include "tests/editor/ui/views/input_test_support.h"

using namespace input_test;

namespace {

int Enabled(EditorCommand* command) {
    return command->enabled = 1;
}

class HandleModeTest : public ViewInputTest {
protected:
    void SetUp() override {
        ViewInputTest::SetUp();
        MakeEmptyLevel();
        gSettings.editor.snapping = 0;
        for (int i = 0; i < 3; ++i)
            commands_[i] = EditorCommand{kCommandVertexMove + i,
                                         0,
                                         &ModeCommandExecute,
                                         0,
                                         0,
                                         4 + i,
                                         0,
                                         &CommandInstallNothing,
                                         0,
                                         &Enabled};
        commands_[3] = EditorCommand{kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
        InstallCommands(1, commands_, nullptr);
        top_ = static_cast<CZIVView2D*>(OpenView(kViewTop, 0));
        top_->ActivateView();
    }

    static CVec3 Extent(CLevelObj* object) {
        CVec3 e;
        return object->GetWorldExtent(e);
    }

    EditorCommand commands_[4];
    CZIVView2D* top_ = nullptr;
};

}  // namespace

TEST_F(HandleModeTest, TheModeNeedsAnObjectWithHandles) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 32);
    ExecuteCommand(kCommandFaceMove);
    EXPECT_EQ(gLastMode, &gDefaultMode);
    EXPECT_EQ(gCurrentMode.command, 0);
    document_->Select(box);
    ExecuteCommand(kCommandFaceMove);
    EXPECT_EQ(gCurrentMode.command, kCommandFaceMove);
    EXPECT_STREQ(gCurrentMode.name, "Face Move");
    ASSERT_NE(gLevelState.editHandles, nullptr);
    EXPECT_EQ(gLevelState.editHandles->count, 6);
    EXPECT_TRUE(gTreeState.handlesShown);
    SetToolMode(nullptr, 1);
    EXPECT_FALSE(gTreeState.handlesShown);
}

TEST_F(HandleModeTest, AValidFaceDragIsOneUndoStep) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 32);
    document_->Select(box);
    ExecuteCommand(kCommandFaceMove);
    // The +x face's centre is drawn at (32, 0) of the top view.
    Drag(top_, TopX(32), TopY(0), TopX(48), TopY(0));
    ExpectNear(Extent(box), CVec3(80, 64, 64));
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_TRUE(Record().questions.empty());
    EXPECT_EQ(LastStatus(), "pos: 48.000000 0.000000 0.000000\t\tdist: 16.000000");
    // The handles follow the new shape.
    ASSERT_NE(gLevelState.editHandles, nullptr);
    EXPECT_EQ(gLevelState.editHandles->object, box);
    ASSERT_TRUE(Undo());
    ExpectNear(Extent(box), CVec3(64, 64, 64));
}

TEST_F(HandleModeTest, AnInvalidVertexDragIsPutBackOrKeptAsTheUserAnswers) {
    CLevelObj* box = AddCube(CVec3(0, 0, 0), 32);
    document_->Select(box);
    ExecuteCommand(kCommandVertexMove);
    // A corner at (32, 32) pushed through the opposite sides.
    auto pushCorner = [&] { Drag(top_, TopX(32), TopY(32), TopX(-40), TopY(-40)); };

    Record().answer = kStrOk;  // put it back
    pushCorner();
    ASSERT_EQ(Record().questions.size(), 1u);
    EXPECT_EQ(Record().questions[0], "Bad manipulation. Map doesn't allow concave blocks.");
    ExpectNear(Extent(box), CVec3(64, 64, 64));
    EXPECT_EQ(box->CheckGeometry(nullptr), 1);
    // Put back, the drag changed nothing: no step, and none left open for
    // the next edit to take along or drop.
    EXPECT_EQ(GetUndoStepCount(), 0);
    EXPECT_EQ(GetRecordingActionCount(), -1);

    Record().answer = kStrIgnore;  // keep it, and ask no more
    pushCorner();
    EXPECT_EQ(Record().questions.size(), 2u);
    EXPECT_EQ(box->CheckGeometry(nullptr), 0);
    EXPECT_EQ(gCurrentMode.param & 0xC000000, 0xC000000);
    EXPECT_EQ(gTreeState.pendingObject, box);
    EXPECT_EQ(GetUndoStepCount(), 0);
    Drag(top_, TopX(-40), TopY(-40), TopX(-44), TopY(-30));
    EXPECT_EQ(Record().questions.size(), 2u);

    // Leaving the mode checks the block and puts it back.
    SetToolMode(nullptr, 1);
    EXPECT_EQ(box->CheckGeometry(nullptr), 1);
    ExpectNear(Extent(box), CVec3(64, 64, 64));
    EXPECT_FALSE(Messages().empty());

    // Installed again it asks again; Escape puts it back and ends the drag
    // as a valid one, without an undo step for the shape it put back.
    ExecuteCommand(kCommandVertexMove);
    Record().answer = 0;
    pushCorner();
    EXPECT_EQ(Record().questions.size(), 3u);
    EXPECT_EQ(box->CheckGeometry(nullptr), 1);
    ExpectNear(Extent(box), CVec3(64, 64, 64));
    EXPECT_EQ(GetUndoStepCount(), 0);
    EXPECT_EQ(GetRecordingActionCount(), -1);
}

TEST_F(HandleModeTest, InsertAndDeleteWorkOnAHeldPathNode) {
    auto* path = new CPathEntity;
    path->AddNode(CVec3(0, 0, 0));
    path->AddNode(CVec3(48, 0, 0));
    root_->AppendChild(path);
    root_->Refresh(-1);
    document_->Select(path);
    ExecuteCommand(kCommandVertexMove);
    ASSERT_EQ(gCurrentMode.command, kCommandVertexMove);
    Press(top_, TopX(48), TopY(0));
    ASSERT_EQ(gLevelState.editHandles->picked, 1);
    Key(top_, plat::VK_INSERT, true);
    Key(top_, plat::VK_INSERT, false);
    EXPECT_EQ(path->GetNodeCount(), 3);
    // The handle is still held: the drag goes on.
    EXPECT_NE(gCurrentMode.onButtonUp, &ToolMode_NoOp);
    Key(top_, plat::VK_DELETE, true);
    EXPECT_EQ(path->GetNodeCount(), 2);
    // Delete ends the drag.
    EXPECT_EQ(gCurrentMode.onButtonUp, &ToolMode_NoOp);
    Key(top_, plat::VK_DELETE, false);
    Release(top_, TopX(48), TopY(0));
    EXPECT_EQ(path->GetNodeCount(), 2);
    // Without a held handle the keys are the commands' again.
    EXPECT_EQ(gCurrentMode.onKey != nullptr, true);
    EXPECT_FALSE(gViewInput.leftDown);
}

TEST_F(HandleModeTest, AClickOnAnotherBlockMovesTheHandlesThere) {
    CLevelObj* a = AddCube(CVec3(0, 0, 0), 32);
    CLevelObj* b = AddCube(CVec3(-100, 0, 0), 16);
    document_->Select(a);
    ExecuteCommand(kCommandFaceMove);
    ASSERT_EQ(gLevelState.editHandles->object, a);
    Click(top_, TopX(-100), TopY(-10));
    EXPECT_EQ(gLevelState.currentObject, b);
    EXPECT_EQ(gCurrentMode.command, kCommandFaceMove);
    ASSERT_NE(gLevelState.editHandles, nullptr);
    EXPECT_EQ(gLevelState.editHandles->object, b);
    EXPECT_TRUE(gTreeState.handlesShown);
}
