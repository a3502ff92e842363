// Menu items and tool-bar buttons take their state from the command table,
// and the Object Mode submenus their type items from the level model.

#include "editor/document/command_ui.h"

#include <gtest/gtest.h>

#include "editor/document/app_hooks.h"
#include "editor/document/commands/key_names.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/object_mode_menu.h"
#include "tests/editor/document/core_test_support.h"

namespace {

// Enable state that the fixture's query reports. Tests set it before each UpdateCommandUI call so
// the outcome is known in advance.
int gEnabled = 0;
// Query for the fixture's record. It copies gEnabled into the record's enabled flag and returns
// the same value, as a query must do for the refresh to read it.
int QueryFromGlobal(EditorCommand* command) {
    command->enabled = gEnabled;
    return gEnabled;
}

class CommandUiTest : public core_test::CoreTest {
protected:
    // Binds a test record to the slot of the first shortcut entry with a key.
    void SetUp() override {
        core_test::CoreTest::SetUp();
        // The shortcut table has to be filled before the search below, or no entry would have a
        // key.
        InitDefaultShortcuts();
        // The loop ends at the first entry that has a nonzero key and lacks kShortcutFixed,
        // because the `!entry_` test stops it once one is found.
        for (int i = 0; i < gShortcutCount && !entry_; ++i)
            if (gShortcutTable[size_t(i)].key != 0 && !(gShortcutTable[size_t(i)].flags & kShortcutFixed))
                entry_ = &gShortcutTable[size_t(i)];
        // If no entry qualifies, the setup fails here, so no test reaches entry_ while it is null.
        ASSERT_NE(entry_, nullptr);
        // The record takes the shortcut's command index. Executing it does nothing, and its query
        // reads gEnabled. Every other flag starts at 0.
        set_[0] = EditorCommand{entry_->commandIndex, 0, &CommandDoNothing, 0, 0, 0, 0, nullptr, 0,
                                &QueryFromGlobal};
        // A first argument of 0 binds without resetting the table, so slots outside this record
        // keep their bindings.
        InstallCommands(0, set_, nullptr);
    }
    ShortcutEntry* entry_ = nullptr;
    // The second element carries kCommandEndIndex and ends the array for InstallCommands.
    EditorCommand set_[2] = {{}, {kCommandEndIndex}};
};

TEST_F(CommandUiTest, EnabledAndCheckedFollowTheRecord) {
    const int index = entry_->commandIndex;
    for (int enabled : {0, 1}) {
        gEnabled = enabled;
        plat::CmdUI ui(100, false);
        // The starting state is the opposite of the expected enabled state, with checked at 1. The
        // assertions can only pass if UpdateCommandUI overwrites both values.
        ui.SetInitialState(!enabled, 1, "x");
        UpdateCommandUI(ui, index);
        EXPECT_EQ(ui.enabled(), enabled == 1);
        EXPECT_EQ(ui.checked(), 0);
    }
    // activeMode alone is enough for the check mark, because IsCommandChecked accepts either flag.
    set_[0].activeMode = 1;
    plat::CmdUI mode(100, false);
    UpdateCommandUI(mode, index);
    EXPECT_EQ(mode.checked(), 1) << "the mode the command chose is current";
    set_[0].activeMode = 0;
    set_[0].checked = 1;
    plat::CmdUI toggle(100, false);
    UpdateCommandUI(toggle, index);
    EXPECT_EQ(toggle.checked(), 1);
    // No initial text was set, so the text staying empty shows that the update did not write any.
    EXPECT_EQ(toggle.Text(), "") << "a button's text is left alone";
}

TEST_F(CommandUiTest, TheKeyNameReplacesWhatFollowsTheTab) {
    const int index = entry_->commandIndex;
    // KeyName turns the bound key into the text that must follow the tab.
    const std::string key = KeyName(entry_->key);
    ASSERT_FALSE(key.empty());
    // Three inputs: an old key after the tab, no tab at all, and an empty tab part. Each one must
    // come out as "&Thing\t" plus the key name.
    for (const char* text : {"&Thing\tCtrl+Q", "&Thing", "&Thing\t"}) {
        plat::CmdUI ui(100, true);
        ui.SetInitialState(true, 0, text);
        UpdateCommandUI(ui, index);
        EXPECT_EQ(ui.Text(), "&Thing\t" + key) << text;
    }
    // A key of 0 leaves the command unbound. The update must then leave the text alone and not
    // report it as changed.
    entry_->key = 0;
    plat::CmdUI unbound(100, true);
    unbound.SetInitialState(true, 0, "&Thing\tCtrl+Q");
    UpdateCommandUI(unbound, index);
    EXPECT_EQ(unbound.Text(), "&Thing\tCtrl+Q") << "without a key the text keeps its tab part";
    EXPECT_FALSE(unbound.textChanged());
}

TEST_F(CommandUiTest, ANullSlotIsDisabled) {
    plat::CmdUI ui(100, true);
    UpdateCommandUI(ui, 12);
    EXPECT_FALSE(ui.enabled());
}

// Builds File and Edit menus. Edit holds a two-item "Other" submenu at position 0 and "OBJECT
// MODE" at position 1, so GetSubMenu(1)->GetSubMenu(1) reaches the Object Mode submenu.
plat::MenuPtr DocumentMenu() {
    using plat::MenuItem;
    // Object Mode starts with two items, so the appended type items occupy positions 2 to 9.
    auto objectMode =
        plat::MenuModel::Create({MenuItem::Command("&All Objects", 32974), MenuItem::Separator()});
    // This submenu also has two items. It checks that filling touches only the Object Mode
    // submenu.
    auto other = plat::MenuModel::Create({MenuItem::Command("One", 1), MenuItem::Command("Two", 2)});
    return plat::MenuModel::Create({
        MenuItem::Popup("&File", plat::MenuModel::Create({MenuItem::Command("&New", 57600)})),
        MenuItem::Popup("&Edit", plat::MenuModel::Create({MenuItem::Popup("Other", other),
                                                          MenuItem::Popup("OBJECT MODE", objectMode)})),
    });
}

TEST(ObjectModeMenu, TypeItemsAreAppendedOnceFromGroupOn) {
    plat::MenuPtr menu = DocumentMenu();
    // FillObjectModeMenu returns how many items it appended: 8 on the first call.
    EXPECT_EQ(FillObjectModeMenu(*menu), 8);
    const plat::MenuPtr objectMode = menu->GetSubMenu(1)->GetSubMenu(1);
    ASSERT_EQ(objectMode->Count(), 10);
    const struct {
        const char* name;
        unsigned id;
    } expected[] = {{"Group", 32976}, {"Block", 32978}, {"Entity", 32979}, {"Start", 32980},
                    {"Light", 32981}, {"Model", 32982}, {"Sound", 32983},  {"Path", 32984}};
    // The offset of 2 skips "&All Objects" and the separator. The ids are compared exactly, and
    // 32977 is not among them.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(objectMode->Item(i + 2).text, expected[i].name);
        EXPECT_EQ(objectMode->Item(i + 2).id, expected[i].id);
    }
    // A second fill appends nothing and returns 0, so the count stays at 10.
    EXPECT_EQ(FillObjectModeMenu(*menu), 0) << "filled once";
    EXPECT_EQ(objectMode->Count(), 10);
    EXPECT_EQ(menu->GetSubMenu(1)->GetSubMenu(0)->Count(), 2) << "other two-item submenus stay";
}

TEST(ObjectModeMenu, EveryTemplateMenuIsFilled) {
    // The array is static so that the capture-free lambda below can reach it.
    static plat::MenuPtr menus[4];
    for (auto& m : menus) m = DocumentMenu();
    // Template kinds 1, 2 and 4 map to menus 0, 1 and 2. Any other kind maps to menu 3.
    AppHooks.templateMenu = [](int kind) { return menus[kind == 1 ? 0 : kind == 2 ? 1 : kind == 4 ? 2 : 3]; };
    BuildObjectModeMenu();
    // A second build must not add the type items again. Each menu still ends with 10 items.
    BuildObjectModeMenu();
    // The hooks are restored so that later tests do not call into this test's menus.
    AppHooks = AppHookSet();
    for (auto& m : menus) EXPECT_EQ(m->GetSubMenu(1)->GetSubMenu(1)->Count(), 10);
}

}  // namespace
