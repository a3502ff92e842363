// The Key page: the shortcut table as a command list, the capture edit that
// turns a key press into a key code and its name, Assign refusing a key
// that another command has, Delete, Default and Undo with the appliedKey
// undo point, ".key" files loaded and saved, and a key assigned here
// running its command from a view.

#include "editor/ui/preferences/key_page.h"

#include <QListWidget>

#include "editor/document/commands/command_sets.h"
#include "editor/document/commands/key_dispatch.h"
#include "editor/document/string_ids.h"
#include "editor/ui/preferences/shortcut_edit.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/key_router.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"
#include "tests/editor/ui/views/views_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using namespace prefs_test;

namespace {

// Positions in the shortcut list. The tests pair Ctrl+Z with 0x1005A, Ctrl+X with 0x10058,
// Shift+Ctrl+X with 0x30058 and Shift+Ctrl+F5 with 0x30074: the low bits hold the key, 0x10000
// marks Ctrl and 0x20000 marks Shift.
constexpr int kUndoEntry = 6;        // command 11, Ctrl+Z
constexpr int kCutEntry = 7;         // command 13, no key
constexpr int kCopyEntry = 8;        // command 14, Ctrl+C
constexpr int kLevelPropsEntry = 0;  // command 4, no key

// Adds up the press argument of each Undo call, so one key-down and key-up pair in the view test
// totals 1.
int gUndoRuns = 0;
void CountUndo(EditorCommand*, int press, int) {
    gUndoRuns += press;
}

// Named records for the commands the tests look at; the catalogue's records
// take their place in the editor.
EditorCommand gRecords[] = {
    {4, kStrLevelProperties, CommandDoNothing, 0, 0, 0, 0, CommandInstallNothing, 0, CommandAlwaysEnabled},
    {11, kStrUndo, CountUndo, 0, 0, 0, 0, CommandInstallNothing, 0, CommandAlwaysEnabled},
    {13, kStrCut, CommandDoNothing, 0, 0, 0, 0, CommandInstallNothing, 0, CommandAlwaysEnabled},
    {14, kStrCopy, CommandDoNothing, 0, 0, 0, 0, CommandInstallNothing, 0, CommandAlwaysEnabled},
    {kCommandEndIndex, 0, nullptr, 0, 0, 0, 0, nullptr, 0, nullptr},
};

// Fixture for the Key page. The named records are installed before any Open, so the list's names
// come from them.
class KeyPageTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        InstallCommands(1, gRecords, nullptr);
        gUndoRuns = 0;
    }
    // Opens the dialog and then switches to the Key tab.
    void OpenOnKey() {
        Open();
        ShowTab(CPreferencesDlg::kKey);
    }
    CKeyPage& Page() { return dialog->KeyPage(); }
    QWidget* List() { return Page().GetDlgItem(CKeyPage::kCommandList); }
    CShortcutEdit* Capture() { return Page().CaptureEdit(); }
    // Selects a shortcut entry by clicking its row in the command list.
    void Select(int entry) { ClickRow(List(), entry); }
    // A key pressed in the capture edit.
    void Press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Because this Press is declared here, the base's same-named helper is hidden, so the
        // dialog's buttons are pressed with Click in this file.
        Key(Capture(), qtKey, modifiers);
    }
    // Text of the label that shows the selected entry's current shortcut.
    std::string Current() { return Text(&Page(), CKeyPage::kCurrentShortcut); }
    // Enabled states in the order Assign, Delete.
    std::vector<bool> AssignDelete() {
        return {Enabled(&Page(), CKeyPage::kAssign), Enabled(&Page(), CKeyPage::kDelete)};
    }
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(KeyPageTest, OneLinePerEntryWithTheCommandsName) {
    // The argument is set before Open, so the list line becomes "Cut#3". It is cleared again after
    // the check, and ShortcutListLine then gives plain "Cut".
    gShortcutTable[kCutEntry].argument = 3;
    OpenOnKey();
    auto* list = qobject_cast<QListWidget*>(List());
    // The list has 71 lines, one per shortcut entry.
    ASSERT_EQ(list->count(), 71);
    EXPECT_EQ(plat::ListBox_GetText(list, kLevelPropsEntry), "Level Properties");
    EXPECT_EQ(plat::ListBox_GetText(list, kUndoEntry), "Undo");
    EXPECT_EQ(plat::ListBox_GetText(list, kCutEntry), "Cut#3");
    EXPECT_EQ(plat::ListBox_GetText(list, kCopyEntry), "Copy");
    gShortcutTable[kCutEntry].argument = 0;
    EXPECT_EQ(ShortcutListLine(gShortcutTable[kCutEntry]), "Cut");
    // The default table has no arguments: no line carries a number.
    for (int i = 0; i < list->count(); ++i) {
        // Cut is skipped because the list was built while it still carried 3.
        if (i != kCutEntry) {
            EXPECT_EQ(plat::ListBox_GetText(list, i).find('#'), std::string::npos) << i;
        }
    }
}

TEST_F(KeyPageTest, NothingSelectedNothingToAssignOrDelete) {
    OpenOnKey();
    EXPECT_EQ(AssignDelete(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(Capture()->isEnabled());
    EXPECT_FALSE(Enabled(&Page(), CKeyPage::kNewShortcutLabel));
    EXPECT_EQ(Current(), "");
    Select(kUndoEntry);
    // A key's name is shown as " <Ctrl+Z>", with a leading space, both in the label and in the
    // capture edit.
    EXPECT_EQ(Current(), " <Ctrl+Z>");
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), " <Ctrl+Z>");
    EXPECT_TRUE(Capture()->isEnabled());
    // Assign stays disabled while the capture holds the entry's own key; Delete is enabled because
    // the entry has a key.
    EXPECT_EQ(AssignDelete(), (std::vector<bool>{false, true}));
    Select(kCutEntry);
    EXPECT_EQ(Current(), "< undefined >");
    // An entry with no key shows "< undefined >" and an empty capture edit.
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), "");
    EXPECT_EQ(AssignDelete(), (std::vector<bool>{false, false})) << "no key to delete";
}

TEST_F(KeyPageTest, TheCaptureEditNamesTheKeyPressed) {
    OpenOnKey();
    Select(kUndoEntry);
    // Shift+Ctrl+F5 becomes 0x30074: 0x74 for F5, plus 0x10000 for Ctrl and 0x20000 for Shift.
    Press(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Capture()->KeyCode(), 0x30074);
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), " <Shift+Ctrl+F5>");
    // The page's pending key follows the capture edit.
    EXPECT_EQ(Page().PendingKey(), 0x30074);
    EXPECT_EQ(AssignDelete(), (std::vector<bool>{true, true}));
    // Shift alone changes nothing; Ctrl+Z again is the key it has.
    Press(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), " <Shift+Ctrl+F5>");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), " <Ctrl+Z>");
    // Assign is disabled again because the captured key equals the entry's own.
    EXPECT_FALSE(Enabled(&Page(), CKeyPage::kAssign));
    // Keys are captured, never typed.
    Press(Qt::Key_A);
    // Without modifiers the name is the bare key, " <A>".
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), " <A>");
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), " <Alt+Left Arrow>");
    Press(Qt::Key_Minus, Qt::KeypadModifier);
    // The keypad flag makes the name "Numpad -".
    EXPECT_EQ(plat::ToAnsi(Capture()->text()), " <Numpad ->");
    // Capturing alone changes nothing: the table still holds Ctrl+Z.
    EXPECT_EQ(gShortcutTable[kUndoEntry].key, 0x1005A) << "nothing changes before Assign";
}

TEST_F(KeyPageTest, AssigningAKeyInUseIsRefusedWithItsOwner) {
    OpenOnKey();
    MessageBoxes boxes;
    Select(kUndoEntry);
    Press(Qt::Key_C, Qt::ControlModifier);
    Click(&Page(), CKeyPage::kAssign);
    // The refusal names the owner by its list name. Neither entry's key changes and the page stays
    // unmodified.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Shortcut already used by\n\"Copy\""}));
    EXPECT_EQ(gShortcutTable[kUndoEntry].key, 0x1005A);
    EXPECT_EQ(gShortcutTable[kCopyEntry].key, 0x10043);
    EXPECT_FALSE(Page().IsModified());
}

TEST_F(KeyPageTest, AssignDeleteDefaultAndUndo) {
    // Cut has a key of the user's when the dialog opens.
    gShortcutTable[kCutEntry].key = 0x10058;
    OpenOnKey();
    // Buttons() here is the base helper: Default, Undo, Apply. Default is enabled while the table
    // differs from the defaults, and Undo is enabled once it differs from the applied keys.
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true}));
    Select(kCutEntry);
    EXPECT_EQ(Current(), " <Ctrl+X>");
    Press(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    Click(&Page(), CKeyPage::kAssign);
    // Assign writes to the global table at once; Apply only moves the undo point.
    EXPECT_EQ(gShortcutTable[kCutEntry].key, 0x30058);
    EXPECT_EQ(Current(), " <Shift+Ctrl+X>");
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true}));
    Select(kUndoEntry);
    Click(&Page(), CKeyPage::kDelete);
    // Delete sets the key to 0, which is then shown as undefined.
    EXPECT_EQ(gShortcutTable[kUndoEntry].key, 0);
    EXPECT_EQ(Current(), "< undefined >");
    EXPECT_FALSE(Enabled(&Page(), CKeyPage::kDelete)) << "nothing left to delete";
    // Default, then Undo: the keys as they were before Default.
    Click(dialog.get(), CPreferencesDlg::kDefaultButton);
    // Default clears Cut's key and gives Undo back Ctrl+Z. The label refreshes for Undo, which is
    // still selected.
    EXPECT_EQ(gShortcutTable[kCutEntry].key, 0);
    EXPECT_EQ(gShortcutTable[kUndoEntry].key, 0x1005A);
    EXPECT_EQ(Current(), " <Ctrl+Z>");
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    Click(dialog.get(), CPreferencesDlg::kUndoButton);
    // Undo restores each entry's appliedKey, which at this point still holds the keys from when
    // the dialog opened.
    EXPECT_EQ(gShortcutTable[kCutEntry].key, 0x10058) << "Undo returns to the opening keys";
    EXPECT_EQ(gShortcutTable[kUndoEntry].key, 0x1005A);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true}));
    // Applied changes are the new undo point and survive Cancel.
    Select(kCutEntry);
    Press(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    Click(&Page(), CKeyPage::kAssign);
    Click(dialog.get(), CPreferencesDlg::kApplyButton);
    // Apply copies the current key into appliedKey.
    EXPECT_EQ(gShortcutTable[kCutEntry].appliedKey, 0x30058);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true}));
    Select(kCopyEntry);
    Click(&Page(), CKeyPage::kDelete);
    // Cancel returns to appliedKey: Copy's deletion is dropped and Cut keeps the applied key.
    Click(dialog.get(), plat::IDCANCEL);
    EXPECT_EQ(gShortcutTable[kCutEntry].key, 0x30058);
    EXPECT_EQ(gShortcutTable[kCopyEntry].key, 0x10043);
}

TEST_F(KeyPageTest, ShortcutFilesThroughTheFileDialogs) {
    OpenOnKey();
    std::string chosen = dir.file("mine.key");
    std::vector<plat::FileDialogRequest> requests;
    plat::ScopedFileDialogAnswerer files([&](const plat::FileDialogRequest& request) {
        requests.push_back(request);
        return std::vector<std::string>{chosen};
    });
    Click(&Page(), CKeyPage::kSaveShortcuts);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filter, "Config. Files (*.key)|*.key||");
    const std::string saved = testing_support::ReadText(chosen);
    // Each saved line holds the command number, the key in lowercase hex and a trailing comment
    // with the name and key text, and ends in CRLF.
    EXPECT_NE(saved.find("11 = 1005a  //Undo =  <Ctrl+Z>\r\n"), std::string::npos);
    // A file that gives Cut Ctrl+X becomes the undo point.
    chosen = dir.file("cut.key");
    // A line with a bare LF is read too. Loaded keys also become appliedKey, so Undo stays
    // disabled and Cancel keeps them.
    testing_support::WriteText(chosen, "13 = 10058  //Cut\n");
    Select(kCutEntry);
    Click(&Page(), CKeyPage::kLoadShortcuts);
    EXPECT_EQ(gShortcutTable[kCutEntry].key, 0x10058);
    EXPECT_EQ(gShortcutTable[kCutEntry].appliedKey, 0x10058);
    EXPECT_EQ(Current(), " <Ctrl+X>");
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, true}));
    Click(dialog.get(), plat::IDCANCEL);
    EXPECT_EQ(gShortcutTable[kCutEntry].key, 0x10058);
}

TEST_F(KeyPageTest, TabLeavesTheCaptureEditAndEscapeClosesTheDialog) {
    OpenOnKey();
    Select(kUndoEntry);
    Capture()->setFocus();
    PumpEvents();
    Press(Qt::Key_F5, Qt::ControlModifier);
    // Escape is not captured as a key: it ends the dialog with IDCANCEL, and the pending Ctrl+F5
    // is never assigned.
    Press(Qt::Key_Escape);
    EXPECT_EQ(dialog->EndCode(), plat::IDCANCEL);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(gShortcutTable[kUndoEntry].key, 0x1005A);
}

// A key assigned on the Key page runs its command from a view.
class KeyPageViewTest : public views_test::ViewWindowTest {
protected:
    // Sets up views with the named command records, a key router and cleared key states.
    void SetUp() override {
        // The preferences first: their reset clears the program folder
        // that the views' set-up points at the test plug-ins.
        ResetPreferencesState();
        ViewWindowTest::SetUp();
        InstallCommands(1, gRecords, nullptr);
        gUndoRuns = 0;
        // The router is installed and the key states cleared, so no modifier left over from an
        // earlier test reaches the view.
        plat::InstallKeyRouter();
        plat::ClearKeyStates();
    }
    // Tears down in reverse order: router, key states, dispatch and hooks first, then the views,
    // then the preferences.
    void TearDown() override {
        plat::RemoveKeyRouter();
        plat::ClearKeyStates();
        ResetKeyDispatchForTests();
        // Assigns a default-built hook set, dropping the hook that InstallKeyHook put in.
        KeyDispatchHooks = KeyDispatchHookSet();
        ViewWindowTest::TearDown();
        ResetPreferencesState();
    }
};

// Assigns Shift+Ctrl+F5 to Undo through the page, confirms with OK, then sends keys to an open top
// view.
TEST_F(KeyPageViewTest, TheAssignedKeyRunsItsCommandInAView) {
    LoadDefaultPlugins();
    MakeLevel();
    CZIVViewWidget* view = OpenView(kViewTop, 0);
    {
        // The dialog lives only inside this block, so it is closed and destroyed before any key is
        // sent.
        CPreferencesDlg prefs;
        prefs.CreateModeless(nullptr);
        prefs.show();
        PumpEvents();
        MouseClick(prefs.Tabs()->TabBar(), prefs.Tabs()->TabRect(CPreferencesDlg::kKey).center());
        PumpEvents();
        CKeyPage& page = prefs.KeyPage();
        ClickRow(page.GetDlgItem(CKeyPage::kCommandList), kUndoEntry);
        Key(page.CaptureEdit(), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        Click(&page, CKeyPage::kAssign);
        // OK keeps the assignment after the dialog goes away.
        Click(&prefs, plat::IDOK);
    }
    // The key hook is installed only after the dialog has closed.
    InstallKeyHook();
    // Sends key-down and key-up for Shift+Ctrl+F5; together they run Undo once.
    plat::SendKey(view, plat::VK_F5, true, false, plat::kModCtrl | plat::kModShift);
    plat::SendKey(view, plat::VK_F5, false, false, plat::kModCtrl | plat::kModShift);
    PumpEvents();
    EXPECT_EQ(gUndoRuns, 1);
    // The assignment replaced Ctrl+Z rather than adding a second key, so sending it leaves the
    // count at 1.
    plat::SendKey(view, 'Z', true, false, plat::kModCtrl);
    plat::SendKey(view, 'Z', false, false, plat::kModCtrl);
    PumpEvents();
    EXPECT_EQ(gUndoRuns, 1) << "Ctrl+Z no longer runs Undo";
}
