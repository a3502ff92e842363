// What the Preferences dialog changes lives in the settings store: changed
// on every page and closed with OK, saved to the settings file, and read
// into a store back at its defaults, every value returns.

#include <cstring>

#include "editor/document/settings/settings_sections.h"
#include "editor/ui/preferences/advanced_page.h"
#include "editor/ui/preferences/colors_page.h"
#include "editor/ui/preferences/editors_page.h"
#include "editor/ui/preferences/key_page.h"
#include "editor/ui/preferences/main_page.h"
#include "editor/ui/preferences/shortcut_edit.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"
#include "tests/support/temp_dir.h"

using namespace prefs_test;

namespace {

struct Snapshot {
    CEditorPrefs editor;
    CGeneralPrefs general;
    std::vector<int32_t> colors;
    std::vector<int32_t> keys;
    std::vector<std::pair<int32_t, int32_t>> fileTypes;  // mode, program
    std::vector<std::string> programs;

    static Snapshot Take() {
        Snapshot s;
        s.editor = gSettings.editor;
        s.general = gSettings.general;
        for (const EditorColor& row : gSettings.colors.rows) s.colors.push_back(row.rgb);
        for (int i = 0; i < gShortcutCount; ++i) s.keys.push_back(gShortcutTable[static_cast<size_t>(i)].key);
        for (int i = 0; i < CountFileTypeRows(); ++i)
            s.fileTypes.emplace_back(gFileTypes[static_cast<size_t>(i)].mode,
                                     gFileTypes[static_cast<size_t>(i)].program);
        for (const ProgramCommand& p : gProgramCommands)
            s.programs.push_back(std::string(p.program) + "|" + p.command);
        return s;
    }
};

// Every field of the two sections, which hold nothing but 32-bit words.
bool SameWords(const void* a, const void* b, size_t size) {
    return std::memcmp(a, b, size) == 0;
}

class SettingsSurviveTest : public PrefsTest {
protected:
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(SettingsSurviveTest, EveryPageChangeComesBackFromTheSettingsFile) {
    static_assert(sizeof(CEditorPrefs) == 104 && sizeof(CGeneralPrefs) == 72);
    CPreferencesDlg& prefs = Open();
    // Main: the snap, the walk speed, the rotate snap, then a box (a slider
    // moved after it would put the box back).
    CMainPage& main = prefs.MainPage();
    Key(main.GetDlgItem(CMainPage::kSnapSlider), Qt::Key_Right);
    Key(main.GetDlgItem(CMainPage::kWalkSpeedSlider), Qt::Key_End);
    Key(main.GetDlgItem(CMainPage::kRotateSnapSlider), Qt::Key_Left);
    Click(&main, CMainPage::kInvertMouse);
    // Advanced: the reload mode and a switch.
    ShowTab(CPreferencesDlg::kAdvanced);
    Click(&prefs.AdvancedPage(), CAdvancedPage::kReloadPrompt);
    Click(&prefs.AdvancedPage(), CAdvancedPage::kAttachActionToView);
    // Colors: the grid colour.
    ShowTab(CPreferencesDlg::kColors);
    ClickRow(prefs.ColorsPage().GetDlgItem(CColorsPage::kColorList), kColorGrid);
    Key(prefs.ColorsPage().GetDlgItem(CColorsPage::kGreenSlider), Qt::Key_End);
    // Leaving the page would drop a colour not applied.
    Press(CPreferencesDlg::kApplyButton);
    // Key: Cut gets Ctrl+Shift+F5.
    ShowTab(CPreferencesDlg::kKey);
    CKeyPage& keys = prefs.KeyPage();
    ClickRow(keys.GetDlgItem(CKeyPage::kCommandList), 7);
    Key(keys.CaptureEdit(), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    Click(&keys, CKeyPage::kAssign);
    // Editors: pictures are not opened.
    ShowTab(CPreferencesDlg::kEditors);
    ClickRow(prefs.EditorsPage().GetDlgItem(CEditorsPage::kFileList), 1);
    Click(&prefs.EditorsPage(), CEditorsPage::kNotExecutable);
    Press(plat::IDOK);

    const Snapshot changed = Snapshot::Take();
    EXPECT_EQ(changed.editor.invertMouse, 1);
    EXPECT_EQ(changed.editor.snapSize, 32);
    EXPECT_EQ(changed.editor.walkSpeed, 50);
    EXPECT_FLOAT_EQ(changed.editor.rotateSnap, 14.5f);
    EXPECT_EQ(changed.editor.reloadMode, 1);
    EXPECT_EQ(changed.general.attachActionToView, 1);
    EXPECT_EQ(changed.colors[kColorGrid], 0x3CFF3C);
    EXPECT_EQ(changed.keys[7], 0x30074);
    EXPECT_EQ(changed.fileTypes[1].first, kOpenNothing);

    CopySettingsText(theSettings.fileName, dir.file("ZIVS.CFG").c_str());
    theSettings.Save();
    ResetSettingsForTests();
    ASSERT_EQ(gSettings.editor.snapSize, 16);
    CopySettingsText(theSettings.fileName, dir.file("ZIVS.CFG").c_str());
    theSettings.Load();

    const Snapshot loaded = Snapshot::Take();
    EXPECT_TRUE(SameWords(&loaded.editor, &changed.editor, sizeof(CEditorPrefs)));
    EXPECT_TRUE(SameWords(&loaded.general, &changed.general, sizeof(CGeneralPrefs)));
    EXPECT_EQ(loaded.colors, changed.colors);
    EXPECT_EQ(loaded.keys, changed.keys);
    EXPECT_EQ(loaded.fileTypes, changed.fileTypes);
    EXPECT_EQ(loaded.programs, changed.programs);
}
