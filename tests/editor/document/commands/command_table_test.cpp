// The command table: fixed records, binding of record arrays, the refresh of
// every command's state, check flags and the frame's run-command message.

#include <memory>
#include <vector>

#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/string_ids.h"
#include "level/editing/level_tree_state.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "tests/editor/document/core_test_support.h"

using core_test::CoreTest;

namespace {

// What the test records did.
struct Log {
    // Each entry records the record's index and the press and count values that the execute
    // callback received.
    std::vector<std::tuple<int, int, int>> executes;  // index, press, count
    std::vector<int> installs;
    int toolbarRefreshes = 0;
};
// Points at the fixture's log_ only between SetUp and TearDown. The callbacks dereference it, so
// they must run only inside a test.
Log* gLog = nullptr;
// Reset to 1 in every SetUp, so each test starts with its records enabled.
int gAnswer = 1;  // what the test queries answer

void RecordExecute(EditorCommand* c, int press, int count) {
    gLog->executes.emplace_back(c->index, press, count);
}
void RecordInstall(EditorCommand* c) {
    gLog->installs.push_back(c->index);
}
int AnswerQuery(EditorCommand* c) {
    c->enabled = gAnswer;
    return gAnswer;
}

// Every test record uses the same name id and logging callbacks. Only the index and, optionally,
// the query differ.
EditorCommand TestRecord(int index, CommandQuery query = &AnswerQuery) {
    return EditorCommand{index, kStrUndo, &RecordExecute, 0, 0, 0, 0, &RecordInstall, 0, query};
}

// kCommandEndIndex makes this element the end of a record array.
EditorCommand EndRecord() {
    return EditorCommand{kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
}

class CommandTableTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gLog = &log_;
        gAnswer = 1;
        // Each tool-bar refresh is counted, so tests can tell whether a full refresh took place.
        FrameHooks.updateToolbarButtons = [] { ++gLog->toolbarRefreshes; };
    }
    void TearDown() override {
        CoreTest::TearDown();
        gLog = nullptr;
    }
    Log log_;
};

TEST_F(CommandTableTest, BeforeAnyBindingOnlyTheFixedRecordsAreLive) {
    EXPECT_EQ(CommandTable[0], &NullCommand);
    EXPECT_EQ(CommandTable[1], &FileNewCommand);
    EXPECT_EQ(CommandTable[2], &FileOpenCommand);
    EXPECT_EQ(CommandTable[3], &FileSaveCommand);
    for (int i = 4; i < kCommandCount; ++i) EXPECT_EQ(CommandTable[i], &NullCommand) << i;
    EXPECT_EQ(NullCommand.nameId, kStrBlank);
    EXPECT_EQ(FileNewCommand.nameId, 57600);
    EXPECT_EQ(FileOpenCommand.nameId, 57601);
    EXPECT_EQ(FileSaveCommand.nameId, 57603);

    // Slot 4 is disabled and executing it does nothing.
    EXPECT_EQ(CommandTable[4]->query(CommandTable[4]), 0);
    // Executing the null record must not change any state or reach a test callback.
    ExecuteCommand(4);
    EXPECT_EQ(CommandTable[1]->query(CommandTable[1]), 1);
    EXPECT_EQ(CommandTable[2]->query(CommandTable[2]), 1);
    // Save is disabled because no level exists yet, while New and Open are always enabled.
    EXPECT_EQ(CommandTable[3]->query(CommandTable[3]), 0);
}

TEST_F(CommandTableTest, SaveIsEnabledOnlyWithALevel) {
    {
        CLevelDocument document;
        // The save query needs a tree and a root in that tree. Without either it answers 0, and
        // with both it answers 1 and sets enabled.
        EXPECT_EQ(FileSaveCommand.query(&FileSaveCommand), 0);  // no tree yet
        auto tree = std::make_unique<CLevelTreeState>();
        document.treeState = tree.get();
        EXPECT_EQ(FileSaveCommand.query(&FileSaveCommand), 0);  // no root
        ASSERT_NE(tree->CreateRoot(), 0);
        EXPECT_EQ(FileSaveCommand.query(&FileSaveCommand), 1);
        EXPECT_EQ(FileSaveCommand.enabled, 1);
        // The tree is declared after the document and is destroyed first, so the document must
        // stop pointing at it beforehand.
        tree->Destroy();
        document.treeState = nullptr;
    }
    EXPECT_EQ(FileSaveCommand.query(&FileSaveCommand), 0);
}

TEST_F(CommandTableTest, InstallBindsRecordsByIndexAndNeverTheFixedSlots) {
    // Any index of 131 or more ends the array.
    EditorCommand set[] = {TestRecord(4),   TestRecord(2),   TestRecord(0),  TestRecord(-3),
                           TestRecord(130), TestRecord(140), TestRecord(50), EndRecord()};
    // Slots 4 and 130 bind. Fixed slot 2, slot 0 and index -3 are skipped. Index 140 ends the
    // array, so the record for 50 after it is never seen.
    InstallCommands(1, set, nullptr);
    EXPECT_EQ(CommandTable[4], &set[0]);
    EXPECT_EQ(CommandTable[2], &FileOpenCommand);
    EXPECT_EQ(CommandTable[0], &NullCommand);
    EXPECT_EQ(CommandTable[130], &set[4]);
    EXPECT_EQ(CommandTable[50], &NullCommand);  // behind the end
    // onInstall ran only for the two records that were actually bound.
    EXPECT_EQ(log_.installs, (std::vector<int>{4, 130}));
    // The refresh ran every query and the tool bars.
    EXPECT_EQ(set[0].enabled, 1);
    EXPECT_EQ(set[4].enabled, 1);
    EXPECT_EQ(log_.toolbarRefreshes, 1);
}

TEST_F(CommandTableTest, ResetPutsTheNullRecordBackExceptInTheFixedSlots) {
    EditorCommand base[] = {TestRecord(99), EndRecord()};
    // This record goes to slot 13, so slot 12 gets no record at all.
    EditorCommand full[] = {TestRecord(4), TestRecord(12 + 1), EndRecord()};
    InstallCommands(1, base, nullptr);
    InstallCommands(0, full, nullptr);  // without reset: the base set stays
    EXPECT_EQ(CommandTable[99], &base[0]);
    EXPECT_EQ(CommandTable[4], &full[0]);
    EXPECT_EQ(CommandTable[12], &NullCommand);  // no record: Redo stays disabled
    EXPECT_EQ(CommandTable[12]->query(CommandTable[12]), 0);

    // With reset, every slot except the fixed ones 1 to 3 goes back to the null record before the
    // base set binds again.
    InstallCommands(1, base, nullptr);
    EXPECT_EQ(CommandTable[99], &base[0]);
    EXPECT_EQ(CommandTable[4], &NullCommand);
    EXPECT_EQ(CommandTable[1], &FileNewCommand);
    EXPECT_EQ(CommandTable[3], &FileSaveCommand);
}

TEST_F(CommandTableTest, TwoSetsInOneCallAndNullSets) {
    EditorCommand first[] = {TestRecord(5), EndRecord()};
    EditorCommand second[] = {TestRecord(5), TestRecord(6), EndRecord()};
    InstallCommands(1, first, second);
    // Both sets hold slot 5. The second set binds after the first, so its record wins.
    EXPECT_EQ(CommandTable[5], &second[0]);  // the second set binds last
    EXPECT_EQ(CommandTable[6], &second[1]);
    // Two null sets with reset leave only the fixed records bound.
    InstallCommands(1, nullptr, nullptr);
    EXPECT_EQ(CommandTable[5], &NullCommand);
}

TEST_F(CommandTableTest, InstallClearsTheNullRecordsFlags) {
    NullCommand.enabled = 1;
    NullCommand.checked = 1;
    NullCommand.activeMode = 1;
    // Installing clears the null record's flags, even when both sets are null.
    InstallCommands(0, nullptr, nullptr);
    EXPECT_EQ(NullCommand.enabled, 0);
    EXPECT_EQ(NullCommand.checked, 0);
    EXPECT_EQ(NullCommand.activeMode, 0);
}

ToolMode gMoveMode;

TEST_F(CommandTableTest, ACommandThatBecomesDisabledLeavesItsMode) {
    EditorCommand set[] = {TestRecord(34), EndRecord()};
    InstallCommands(1, set, nullptr);
    gMoveMode = MakeEmptyToolMode(34, "Move");
    // Entering a mode tied to command 34 sets that record's activeMode to 1.
    SetToolMode(&gMoveMode, 0);
    ASSERT_EQ(gCurrentMode.command, 34);
    EXPECT_EQ(set[0].activeMode, 1);

    gAnswer = 0;
    // The refresh sees the query turn 0 and leaves the mode. The current command becomes 0, the
    // last mode becomes the default mode, and both flags are cleared.
    UpdateCommandTable();
    EXPECT_EQ(gCurrentMode.command, 0);
    EXPECT_EQ(gLastMode, &gDefaultMode);
    EXPECT_EQ(set[0].activeMode, 0);
    EXPECT_EQ(set[0].enabled, 0);
}

TEST_F(CommandTableTest, ClearCommandFlagsClearsTheRangeOnly) {
    std::vector<EditorCommand> set;
    // Records 83 to 91 sit at positions 0 to 8 of the vector.
    for (int i = 83; i <= 91; ++i) set.push_back(TestRecord(i));
    set.push_back(EndRecord());
    InstallCommands(1, set.data(), nullptr);
    for (int i = 0; i < 9; ++i)
        set[static_cast<size_t>(i)].checked = set[static_cast<size_t>(i)].activeMode = 1;
    // The bounds are inclusive: 84 to 90 covers seven records and leaves 83 and 91 alone.
    ClearCommandFlags(84, 90);
    int cleared = 0;
    for (int i = 0; i < 9; ++i)
        if (!set[static_cast<size_t>(i)].checked && !set[static_cast<size_t>(i)].activeMode) ++cleared;
    EXPECT_EQ(cleared, 7);
    EXPECT_EQ(set[0].checked, 1);  // 83
    EXPECT_EQ(set[8].checked, 1);  // 91

    // Bounds outside the table are clamped, so this call clears every bound record without reading
    // past the table.
    ClearCommandFlags(-10, 500);  // clamped to the table
    EXPECT_EQ(set[0].checked, 0);
    EXPECT_EQ(set[8].activeMode, 0);
}

TEST_F(CommandTableTest, RunCommandMessageExecutesSlotsOneTo130OnlyWhileEnabled) {
    EditorCommand set[] = {TestRecord(5), TestRecord(130), EndRecord()};
    InstallCommands(1, set, nullptr);
    // Slots 1 to 130 execute with press 1 and count 0 and return 1. Slot 0, slot 131, and -1 taken
    // as an unsigned value all return 0 without executing.
    EXPECT_EQ(RunCommandMessage(5), 1);
    EXPECT_EQ(RunCommandMessage(130), 1);
    EXPECT_EQ(RunCommandMessage(0), 0);
    EXPECT_EQ(RunCommandMessage(131), 0);
    EXPECT_EQ(RunCommandMessage(static_cast<uintptr_t>(-1)), 0);
    EXPECT_EQ(log_.executes, (std::vector<std::tuple<int, int, int>>{{5, 1, 0}, {130, 1, 0}}));
    // The query is asked when the message is taken, not when it was posted
    // (enabled still says 1 from the install).
    gAnswer = 0;
    EXPECT_EQ(set[0].enabled, 1);
    // The message still reports 1. The query runs first, however, turns enabled to 0 and blocks
    // execution, so the log keeps its two entries.
    EXPECT_EQ(RunCommandMessage(5), 1);
    EXPECT_EQ(set[0].enabled, 0);
    EXPECT_EQ(log_.executes.size(), 2u);
}

TEST_F(CommandTableTest, LevelModelReachesTheRefreshOnceInstalled) {
    EditorCommand set[] = {TestRecord(7), EndRecord()};
    InstallCommands(1, set, nullptr);
    const int before = log_.toolbarRefreshes;
    // Until InstallCommandServices runs, this call neither runs the queries nor refreshes the tool
    // bars.
    UpdateAllCommands();  // the level model's call: nothing yet
    EXPECT_EQ(log_.toolbarRefreshes, before);
    InstallCommandServices();
    gAnswer = 0;
    // Once installed, the same call runs every query and one tool-bar refresh, so the record's
    // enabled flag follows gAnswer to 0.
    UpdateAllCommands();
    EXPECT_EQ(log_.toolbarRefreshes, before + 1);
    EXPECT_EQ(set[0].enabled, 0);
}

TEST_F(CommandTableTest, CheckMarkFromEitherFlag) {
    EditorCommand record = TestRecord(40);
    // Either activeMode or checked is enough for a check mark. With both at 0 there is none.
    EXPECT_FALSE(IsCommandChecked(record));
    record.activeMode = 1;
    EXPECT_TRUE(IsCommandChecked(record));
    record.activeMode = 0;
    record.checked = 1;
    EXPECT_TRUE(IsCommandChecked(record));
}

}  // namespace
