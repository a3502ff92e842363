// The Preferences dialog: five pages in a tab control, opened on the page
// last shown; Default, Undo and Apply work on the page shown, OK and Cancel
// on all pages, and each page sets the three buttons as it is shown.

#include "editor/ui/preferences/preferences_dlg.h"

#include "editor/ui/preferences/advanced_page.h"
#include "editor/ui/preferences/colors_page.h"
#include "editor/ui/preferences/editors_page.h"
#include "editor/ui/preferences/key_page.h"
#include "editor/ui/preferences/main_page.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"

using namespace prefs_test;

namespace {

// Reuses PrefsTest for its reset state and its Open, ShowTab and Press helpers.
class PreferencesDlgTest : public PrefsTest {};

// Runs the dialog modally; the answerer picks the tab to leave it on and
// closes it with Cancel.
int RunAndLeaveOn(int tab, int* shownAtStart, std::string* caption = nullptr) {
    // The answerer runs inside the modal run. It records the page shown at the start and the
    // caption, clicks the requested tab, and returns IDCANCEL to end the run.
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
        auto& prefs = static_cast<CPreferencesDlg&>(d);
        *shownAtStart = prefs.CurrentPageIndex();
        if (caption) *caption = plat::ToAnsi(prefs.windowTitle());
        CPageTabCtrl* tabs = prefs.Tabs();
        MouseClick(tabs->TabBar(), tabs->TabRect(tab).center());
        PumpEvents();
        EXPECT_EQ(prefs.CurrentPageIndex(), tab);
        return plat::IDCANCEL;
    });
    // Returns the result of the modal run.
    return ShowPreferences();
}

}  // namespace

// Each tab title is padded to eight characters. Each page has its own template id, and each page's
// owner is the dialog.
TEST_F(PreferencesDlgTest, FivePagesInTheirTabsAndTheButtons) {
    CPreferencesDlg& prefs = Open();
    CPageTabCtrl* tabs = prefs.Tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->PageCount(), 5);
    const std::vector<std::string> titles = {"Main    ", "Advanced", "Colors  ", "Key     ", "Editors "};
    const std::vector<int> ids = {123, 124, 129, 188, 180};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs->TabText(i), titles[static_cast<size_t>(i)]);
        EXPECT_EQ(static_cast<plat::DialogBase*>(tabs->Page(i))->TemplateId(), ids[static_cast<size_t>(i)]);
        EXPECT_EQ(prefs.Page(i)->owner, &prefs);
    }
    EXPECT_EQ(plat::ControlId(tabs), 1001);
    // The fixed control ids of the OK, Cancel, Default, Apply and Undo buttons, with their texts.
    for (auto [id, text] : std::vector<std::pair<int, std::string>>{
             {1, "OK"}, {2, "Cancel"}, {1012, "Default"}, {1013, "Apply"}, {1014, "Undo"}})
        EXPECT_EQ(Text(&prefs, id), text);
    // After a reset, the dialog opens on page 0, and only that page is visible.
    EXPECT_EQ(prefs.CurrentPageIndex(), 0);
    EXPECT_TRUE(tabs->Page(0)->isVisible());
    EXPECT_FALSE(tabs->Page(1)->isVisible());
}

// The page last shown is remembered even when the dialog closes with Cancel. The first run starts
// on page 0 and is left on 3, so the next run starts on 3, and the one after that on 4.
TEST_F(PreferencesDlgTest, OpensOnThePageLastShown) {
    int shown = -1;
    std::string caption;
    EXPECT_EQ(RunAndLeaveOn(3, &shown, &caption), plat::IDCANCEL);
    EXPECT_EQ(caption, "Preferences");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(CPreferencesDlg::LastPageIndex(), 3);
    EXPECT_EQ(RunAndLeaveOn(4, &shown), plat::IDCANCEL);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(RunAndLeaveOn(1, &shown), plat::IDCANCEL);
    EXPECT_EQ(shown, 4);
}

// Default, Undo and Apply are set again each time a page is shown: all on for Main and Advanced,
// all off for Colors, and only Apply for Editors.
TEST_F(PreferencesDlgTest, EachPageSetsTheButtonsWhenShown) {
    CPreferencesDlg& prefs = Open();
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true})) << "Main";
    ShowTab(CPreferencesDlg::kColors);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false})) << "Colors";
    ShowTab(CPreferencesDlg::kAdvanced);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true})) << "Advanced";
    ShowTab(CPreferencesDlg::kEditors);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true})) << "Editors";
    // Key: Default only when some key differs from its default.
    ShowTab(CPreferencesDlg::kKey);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true})) << "Key, default keys";
    ShowTab(CPreferencesDlg::kMain);
    // A shortcut is changed while Main is shown. Showing Key again makes it recheck, so Default
    // and Undo come on.
    gShortcutTable[0].key = 0x10046;
    ShowTab(CPreferencesDlg::kKey);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true})) << "Key, a key changed";
    EXPECT_EQ(prefs.CurrentPageIndex(), CPreferencesDlg::kKey);
}

// After Apply clears snapping, Default writes snapping 1 at once. Cancel returns to the applied
// values, so snapping is 0 and the unapplied invert-mouse click is lost.
TEST_F(PreferencesDlgTest, AppliedValuesStayAfterCancelAndOthersGoBack) {
    CPreferencesDlg& prefs = Open();
    CMainPage& main = prefs.MainPage();
    Click(&main, CMainPage::kSnapping);  // on -> off
    Press(CPreferencesDlg::kApplyButton);
    EXPECT_EQ(gSettings.editor.snapping, 0);
    Click(&main, CMainPage::kInvertMouse);  // off -> on, not applied
    Press(CPreferencesDlg::kDefaultButton);
    EXPECT_EQ(gSettings.editor.snapping, 1) << "Default writes the defaults at once";
    Press(plat::IDCANCEL);
    EXPECT_EQ(prefs.EndCode(), plat::IDCANCEL);
    EXPECT_FALSE(prefs.isVisible());
    EXPECT_EQ(gSettings.editor.snapping, 0) << "Cancel returns to the values applied";
    EXPECT_EQ(gSettings.editor.invertMouse, 0);
}

// OK keeps the changes not yet applied on every page, here on both Main and Advanced.
TEST_F(PreferencesDlgTest, OkKeepsWhatEveryPageHolds) {
    CPreferencesDlg& prefs = Open();
    Click(&prefs.MainPage(), CMainPage::kInvertMouse);
    ShowTab(CPreferencesDlg::kAdvanced);
    Click(&prefs.AdvancedPage(), CAdvancedPage::kReloadPrompt);
    Click(&prefs.AdvancedPage(), CAdvancedPage::kAutoCenter);
    Press(plat::IDOK);
    EXPECT_EQ(prefs.EndCode(), plat::IDOK);
    EXPECT_EQ(gSettings.editor.invertMouse, 1);
    EXPECT_EQ(gSettings.general.autoCenter, 1);
    EXPECT_EQ(gSettings.editor.reloadMode, 1);
}

// Escape pressed on a control inside a page ends the whole dialog with IDCANCEL. The page stays
// visible within the tabs, and the applied invert mouse stays 1.
TEST_F(PreferencesDlgTest, EscapeInsideAPageCancelsTheDialog) {
    CPreferencesDlg& prefs = Open();
    Click(&prefs.MainPage(), CMainPage::kInvertMouse);
    Press(CPreferencesDlg::kApplyButton);
    Click(&prefs.MainPage(), CMainPage::kStartupRecent);
    Key(prefs.MainPage().GetDlgItem(CMainPage::kStartupRecent), Qt::Key_Escape);
    EXPECT_EQ(prefs.EndCode(), plat::IDCANCEL);
    EXPECT_FALSE(prefs.isVisible());
    EXPECT_TRUE(prefs.MainPage().isVisibleTo(prefs.Tabs())) << "the page itself is not closed";
    EXPECT_EQ(gSettings.editor.invertMouse, 1);
    EXPECT_EQ(gSettings.editor.startupRecent, 1);
}

// The answerer clicks OK itself, so the modal run ends with IDOK and the answerer's own return
// value is not used; the show-entities box is cleared to 0.
TEST_F(PreferencesDlgTest, TheModalRunEndsWithTheButtonPressed) {
    plat::ScopedDialogAnswerer answer([](plat::DialogBase& d) {
        auto& prefs = static_cast<CPreferencesDlg&>(d);
        Click(&prefs.MainPage(), CMainPage::kShowEntities);
        Click(&prefs, plat::IDOK);
        return plat::IDCANCEL;  // not reached: the dialog ended with OK
    });
    EXPECT_EQ(ShowPreferences(), plat::IDOK);
    EXPECT_EQ(gSettings.editor.showEntities, 0);
}
