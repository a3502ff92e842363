// Cut, Copy, Paste, Delete and Duplicate on a small level: the trees they
// leave, one undo step each, and undo bringing the tree back; the Group
// menu acting on the properties object; render styles and view switches.

#include "editor/document/commands/menu_handlers.h"
#include "editor/document/settings/settings_store.h"
#include "level/services/settings_records.h"
#include "tests/editor/document/commands/catalogue_fixture.h"

namespace {

using catalogue_test::CatalogueTest;

// Slots of CommandTable, passed to Query, Run and ExecuteCommand; Cut, Copy and Delete are also
// the slots whose parameter the Group menu sets and clears.
constexpr int kUndo = 11, kCut = 13, kCopy = 14, kPaste = 15, kDelete = 16, kDuplicate = 17;

class EditCommandsTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        OpenLevel();
    }
    // Runs the command as the menu does (its query first) and returns the
    // undo steps it added.
    int Run(int index) {
        const int before = GetUndoStepCount();
        // EXPECT rather than ASSERT: a disabled command is reported but still executed, so the
        // step count below still shows what it did.
        EXPECT_EQ(Query(index), 1) << "command " << index << " is disabled";
        ExecuteCommand(index);
        // Steps added by this one command: "cut, paste" gives 1 + 1 = 2, while Copy alone gives 0.
        return GetUndoStepCount() - before;
    }
};

// One row: select fills the selection, commands run in order, tree is what Tree() must read
// afterwards and undoSteps the sum of the steps all commands added.
struct EditCase {
    const char* name;
    void (*select)(EditCommandsTest&);
    std::vector<int> commands;
    const char* tree;
    int undoSteps;
};

TEST_F(EditCommandsTest, TreesAndUndoStepsOfTheClipboardCommands) {
    const EditCase cases[] = {
        {"copy", [](EditCommandsTest& t) { t.doc->Select(t.a); }, {kCopy}, "A B G(C) L", 0},
        {"copy, paste", [](EditCommandsTest& t) { t.doc->Select(t.a); }, {kCopy, kPaste}, "A B G(C) L A", 1},
        {"delete", [](EditCommandsTest& t) { t.doc->Select(t.b); }, {kDelete}, "A G(C) L", 1},
        {"delete several",
         [](EditCommandsTest& t) {
             t.doc->SelectObjects({t.a, t.l});
         },
         {kDelete},
         "B G(C)",
         1},
        {"delete a group", [](EditCommandsTest& t) { t.doc->Select(t.g); }, {kDelete}, "A B L", 1},
        {"cut", [](EditCommandsTest& t) { t.doc->Select(t.l); }, {kCut}, "A B G(C)", 1},
        {"cut, paste", [](EditCommandsTest& t) { t.doc->Select(t.g); }, {kCut, kPaste}, "A B L G(C)", 2},
        {"duplicate", [](EditCommandsTest& t) { t.doc->Select(t.b); }, {kDuplicate}, "A B G(C) L B", 1},
        {"duplicate several",
         [](EditCommandsTest& t) {
             t.doc->SelectObjects({t.a, t.b});
         },
         {kDuplicate},
         "A B G(C) L A B",
         1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clipboard is emptied for each case because "copy" leaves A in it; otherwise a later
        // case could paste what an earlier one copied.
        ClearObjectClipboard();
        doc->ClearSelection();
        c.select(*this);
        int steps = 0;
        for (int command : c.commands) steps += Run(command);
        EXPECT_EQ(Tree(), c.tree);
        EXPECT_EQ(steps, c.undoSteps);
        // Each step undoes on its own, back to the fixture's tree.
        for (int i = 0; i < steps; ++i) Run(kUndo);
        EXPECT_EQ(Tree(), "A B G(C) L");
        // An empty undo list shows no command added a step the count missed, so the next case
        // starts with nothing left to undo.
        EXPECT_EQ(CanUndo(), 0);
    }
}

TEST_F(EditCommandsTest, DuplicatesGoOneGridStepAwayAndBecomeTheSelection) {
    // The grid size is fixed at 16 so the clone's offset is known: A's clone ends at (16, 16, 16).
    gSettings.editor.gridSize = 16.0f;
    gSettings.general.autoMoveMode = 0;
    doc->Select(a);
    Run(kDuplicate);
    CLevelObj* clone = root->children.back();
    EXPECT_EQ(gLevelState.currentObject, clone);
    EXPECT_EQ(*clone->GetPosition(), CVec3(16, 16, 16));
    EXPECT_EQ(doc->IsModified(), 1);
}

// Selection (A) and properties object (B) differ, so the result shows which one the Group menu
// acted on: B goes, A stays.
TEST_F(EditCommandsTest, TheGroupMenuActsOnThePropertiesObjectAndResetsItsParameter) {
    doc->Select(a);
    doc->SetPropertiesObject(b);
    ASSERT_TRUE(DocumentMenuCommand(32945, nullptr));  // Group > Cut
    EXPECT_EQ(Tree(), "A G(C) L");
    EXPECT_EQ(GetUndoStepCount(), 1);
    // Each of these slots is back at parameter 0 after the Group-menu item, which the later Copy
    // relies on to act on the selection.
    for (int index : {kCut, kCopy, kDelete}) EXPECT_EQ(CommandTable[size_t(index)]->parameter, 0) << index;
    // Edit > Cut is about the current object again.
    doc->Select(a);
    plat::CmdUI ui(57635);
    DocumentMenuCommand(57635, &ui);
    EXPECT_TRUE(ui.enabled());
    // A key for Copy afterwards copies the selection, not the properties
    // object.
    doc->SetPropertiesObject(l);
    // Executed without a query; Copy adds no undo step, and Paste then appends A rather than L.
    ExecuteCommand(kCopy);
    Run(kPaste);
    EXPECT_EQ(Tree(), "A G(C) L A");
}

TEST_F(EditCommandsTest, SelectNoneAndScope) {
    // Scope Down enters the selected group, so g is selected first; Scope Up back to the root
    // leaves g as the current object.
    doc->Select(g);
    Run(66);  // Scope Down
    EXPECT_EQ(gLevelState.currentGroup, g);
    EXPECT_EQ(Query(65), 1);
    Run(65);  // Scope Up selects the group left
    EXPECT_EQ(gLevelState.currentGroup, root);
    EXPECT_EQ(gLevelState.currentObject, g);
    Run(29);  // Select None
    EXPECT_EQ(gLevelState.currentObject, nullptr);
    EXPECT_EQ(gSelection.propertiesObject, nullptr);
}

TEST_F(EditCommandsTest, GroupingGathersMembersAndFinishMakesTheGroup) {
    doc->Select(a);
    // Slot 62 gathers the current object as a member; selecting and running it twice gathers A and
    // B.
    Run(62);
    doc->Select(b);
    Run(62);
    EXPECT_EQ(Query(63), 1);
    Run(63);
    // Finish (63) takes A and B out of place and appends the new group at the end of the root;
    // Ungroup puts them back after L, not where they first were.
    EXPECT_EQ(Tree(), "G(C) L Group(A B)");
    CLevelObj* made = gLevelState.currentObject;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, OBJ_GROUP);
    Run(64);  // Ungroup
    EXPECT_EQ(Tree(), "G(C) L A B");
}

TEST_F(EditCommandsTest, RenderStylesLeaveOneCheckAndTheSwitchesTheirState) {
    // Slots 84 to 90 act as one radio set: whichever ran last is the only one checked.
    for (int index = 84; index <= 90; ++index) {
        ExecuteCommand(index);
        int checked = 0;
        for (int i = 84; i <= 90; ++i) checked += CommandTable[size_t(i)]->checked;
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(CommandTable[size_t(index)]->checked, 1);
    }
    ExecuteCommand(85);  // Flat: fill and flat shading
    EXPECT_EQ(theSettings.render.fill3D, 1);
    EXPECT_EQ(theSettings.render.wire3D, 0);
    for (int index = 77; index <= 83; ++index) {
        ExecuteCommand(index);
        EXPECT_EQ(CommandTable[size_t(index)]->checked, 0);
    }
    // Slot 94 flips its check on each run, to 0 after the first and to 1 after the second.
    ExecuteCommand(94);
    EXPECT_EQ(CommandTable[94]->checked, 0);
    ExecuteCommand(94);
    EXPECT_EQ(CommandTable[94]->checked, 1);
}

// 32954 and 32958 both reach slot 116, with parameters 1 and 32958 in the menu table; with A
// selected both are enabled, and running 32958 clears the wire-frame check that 32954 set.
TEST_F(EditCommandsTest, ObjectStyleItemsOfTheGroupMenu) {
    doc->Select(a);
    plat::CmdUI wire(32954);
    DocumentMenuCommand(32954, &wire);
    EXPECT_TRUE(wire.enabled());
    EXPECT_EQ(wire.checked(), 0);
    DocumentMenuCommand(32954, nullptr);  // Wire Frame on
    DocumentMenuCommand(32954, &wire);
    EXPECT_EQ(wire.checked(), 1);
    plat::CmdUI restore(32958);
    DocumentMenuCommand(32958, &restore);
    EXPECT_TRUE(restore.enabled());
    DocumentMenuCommand(32958, nullptr);
    DocumentMenuCommand(32954, &wire);
    EXPECT_EQ(wire.checked(), 0);
}

}  // namespace
