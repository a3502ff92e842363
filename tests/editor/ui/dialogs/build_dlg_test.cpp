// The Build dialog driven by posted clicks and key strokes.

#include "editor/ui/dialogs/build_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/build/build_command_line.h"
#include "editor/document/settings/settings_store.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/ui/dialogs/dialog_input.h"
#include "tests/support/temp_dir.h"

namespace {

using dialog_input::PostClear;
using dialog_input::PostClick;
using dialog_input::PostKey;
using dialog_input::PostTyping;

class BuildDlgTest : public testing::Test {
protected:
    // Settings are reset before and after every test because the dialog writes theSettings.build
    // on every close, Cancel included, and one test also saves and reloads them.
    void SetUp() override { ResetSettingsForTests(); }
    void TearDown() override { ResetSettingsForTests(); }

    // Opens the dialog; the answer drives it and returns the button to press.
    int Open(std::function<int(CBuildDlg&)> answer) {
        // The answerer lives only for this call; its lambda casts whatever dialog it is handed to
        // CBuildDlg, so it expects the Build dialog to be the one it answers.
        plat::ScopedDialogAnswerer answerer(
            [&](plat::DialogBase& dialog) { return answer(static_cast<CBuildDlg&>(dialog)); });
        // The callback given to the dialog stands for the build: it snapshots theSettings.build at
        // that moment and records whether the dialog is still visible and modal, so a test can
        // tell that the build ran before the dialog closed.
        CBuildDlg dialog([this, &dialog] {
            builds.push_back(theSettings.build);
            openWhileBuilding.push_back(dialog.isVisible() && dialog.IsModal());
        });
        // DoModal returns the button that ended the dialog; the tests compare it with plat::IDOK
        // or plat::IDCANCEL.
        return dialog.DoModal();
    }

    static std::string Text(CBuildDlg& d, int id) { return plat::GetDlgItemText(&d, id); }
    static int Checked(CBuildDlg& d, int id) { return plat::IsDlgButtonChecked(&d, id); }
    // PostClick posts a press and a release to the centre of the control and pumps events, so the
    // control's new state can be read on the very next line.
    static void Click(CBuildDlg& d, int id) { PostClick(d.GetDlgItem(id)); }

    // One entry per build callback, in order; an empty vector means nothing was built.
    std::vector<CBuildPrefs> builds;
    std::vector<bool> openWhileBuilding;
};

TEST_F(BuildDlgTest, TheTemplatesControls) {
    const plat::DialogTemplate t = CBuildDlg::MakeTemplate();
    EXPECT_EQ(t.id, 141);
    EXPECT_EQ(t.caption, "Build");
    const std::vector<std::pair<int, const char*>> controls = {
        {1055, "Level Map"}, {1056, "Entity Map"}, {1057, "Test Map"}, {1058, "Entities"},
        {1059, "Textures"},  {1060, "Lights"},     {1061, "Preview"},  {1062, "Quiet"},
        {1063, "High Prec"}, {1064, "Monochrome"}, {1065, "Enable"},   {1066, "No D3D"},
        {1072, "High Res"},  {1067, ""},           {1068, ""},         {1, "OK"},
        {2, "Cancel"},
    };
    Open([&](CBuildDlg& d) {
        for (const auto& [id, text] : controls) {
            EXPECT_NE(d.GetDlgItem(id), nullptr) << id;
            // 1067 and 1068 are the two option edits, whose text comes from the settings, so only
            // their existence is checked.
            if (id != 1067 && id != 1068) {
                EXPECT_EQ(Text(d, id), text) << id;
            }
        }
        for (const char* label :
             {"Build", "Update", "Options", "Fly-thru", "Build options", "Engine options"}) {
            bool found = false;
            // These labels have no id to look up, so each is searched for by its text in the
            // template's control list.
            for (const plat::ControlTemplate& c : t.controls) found = found || c.text == label;
            EXPECT_TRUE(found) << label;
        }
        // The six build kinds are one group: one choice at a time.
        Click(d, 1058);
        Click(d, 1057);
        // After clicking 1058 and then 1057, only 1057 is checked: the second click cleared the
        // first.
        for (int id = 1055; id <= 1060; ++id) EXPECT_EQ(Checked(d, id), id == 1057 ? 1 : 0) << id;
        return plat::IDCANCEL;
    });
}

TEST_F(BuildDlgTest, OpensFromTheSettingsInLowerCase) {
    CBuildPrefs& prefs = theSettings.build;
    prefs.buildLevelMap = 0;
    prefs.updateTextures = 1;
    prefs.preview = 0;
    prefs.quiet = 1;
    prefs.highPrecision = 1;
    prefs.monochrome = 0;
    prefs.runAfterBuild = 0;
    // Once the texts are lowered, the "-n3d" token checks No D3D (1066) and the "-d hires" pair
    // checks High Res (1072).
    CopySettingsText(prefs.engineOptions, "-WND -N3D -D HIRES");
    CopySettingsText(prefs.buildOptions, "-NoFill -Eps 0.1");
    Open([&](CBuildDlg& d) {
        // updateTextures is the only kind set, so of 1055 to 1060 only Textures (1059) is checked.
        for (int id = 1055; id <= 1060; ++id) EXPECT_EQ(Checked(d, id), id == 1059 ? 1 : 0) << id;
        EXPECT_EQ(Checked(d, 1061), 0);
        EXPECT_EQ(Checked(d, 1062), 1);
        EXPECT_EQ(Checked(d, 1063), 1);
        EXPECT_EQ(Checked(d, 1064), 0);
        EXPECT_EQ(Checked(d, 1065), 0);
        EXPECT_EQ(Checked(d, 1066), 1);
        // The pair's key is compared with its case: "-D" was "-d" once lower-cased.
        EXPECT_EQ(Checked(d, 1072), 1);
        EXPECT_EQ(Text(d, 1068), "-wnd -n3d -d hires");
        EXPECT_EQ(Text(d, 1067), "-nofill -eps 0.1");
        return plat::IDCANCEL;
    });
    // The lower-cased texts are what closing stores.
    EXPECT_STREQ(prefs.buildOptions, "-nofill -eps 0.1");
    EXPECT_STREQ(prefs.engineOptions, "-wnd -n3d -d hires");
    // Cancel closes the dialog without a build, so the callback never ran.
    EXPECT_TRUE(builds.empty());
}

TEST_F(BuildDlgTest, ChoosingLightsAndOkBuildsWithTheUpdateLightsKind) {
    const int result = Open([&](CBuildDlg& d) {
        Click(d, 1060);
        Click(d, 1);
        return plat::IDCANCEL;  // not reached: OK has closed the dialog
    });
    EXPECT_EQ(result, plat::IDOK);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_TRUE(openWhileBuilding[0]) << "the build runs while the dialog is open";
    const CBuildPrefs& built = builds[0];
    EXPECT_EQ(built.updateLights, 1);
    // Each of the other five kinds is 0, because the group holds one choice at a time.
    for (int32_t kind : {built.buildLevelMap, built.buildEntityMap, built.buildTestMap, built.updateEntities,
                         built.updateTextures})
        EXPECT_EQ(kind, 0);
    // The level fields are filled only so that CompilerArguments has a level to format.
    LevelBuildValues level;
    level.levelName = "m";
    level.paletteFile = "p.raw";
    // The Lights kind yields both "-entsonly" and "-lightsonly", in that order and adjacent.
    EXPECT_NE(CompilerArguments(built, level).find("-entsonly -lightsonly "), std::string::npos);
}

TEST_F(BuildDlgTest, TheBoxesEditTheEngineOptions) {
    Open([&](CBuildDlg& d) {
        EXPECT_EQ(Text(d, 1068), "-wnd -d hires");
        EXPECT_EQ(Checked(d, 1072), 1);
        // Each box adds or removes only its own token, and re-adding appends at the end: clearing
        // High Res gives "-wnd", and checking it again after No D3D gives "-wnd -n3d -d hires".
        Click(d, 1072);
        EXPECT_EQ(Text(d, 1068), "-wnd") << "clearing High Res removes the pair, the rest stays";
        Click(d, 1066);
        EXPECT_EQ(Text(d, 1068), "-wnd -n3d");
        Click(d, 1072);
        EXPECT_EQ(Text(d, 1068), "-wnd -n3d -d hires");
        // Clearing No D3D removes "-n3d" from the middle and leaves High Res checked.
        Click(d, 1066);
        EXPECT_EQ(Text(d, 1068), "-wnd -d hires");
        EXPECT_EQ(Checked(d, 1066), 0);
        EXPECT_EQ(Checked(d, 1072), 1);
        return plat::IDOK;
    });
    EXPECT_STREQ(theSettings.build.engineOptions, "-wnd -d hires");
}

// Typing the token in capitals checks its box and turns the text to lower
// case; removing a word clears its box.
TEST_F(BuildDlgTest, TypingTheOptionsSetsTheBoxes) {
    Open([&](CBuildDlg& d) {
        QWidget* edit = d.GetDlgItem(1068);
        // Keys are posted one at a time; "-N3" alone matches no token, so the text is left as
        // typed until the final "D" completes "-N3D".
        PostTyping(edit, " -N3");
        EXPECT_EQ(Checked(d, 1066), 0);
        EXPECT_EQ(Text(d, 1068), "-wnd -d hires -N3") << "no box changed, the text stays as typed";
        PostTyping(edit, "D");
        EXPECT_EQ(Checked(d, 1066), 1);
        EXPECT_EQ(Text(d, 1068), "-wnd -d hires -n3d");
        // " X" changes no box, so it stays in capitals: the text is lowered only when a box
        // changes.
        PostTyping(edit, " X");
        EXPECT_EQ(Text(d, 1068), "-wnd -d hires -n3d X");
        // Clearing the edit removes both tokens, so both boxes clear.
        PostClear(edit);
        EXPECT_EQ(Checked(d, 1066), 0);
        EXPECT_EQ(Checked(d, 1072), 0);
        // The pair still matches with several blanks between "-d" and "hires" and in mixed case;
        // the blanks are kept.
        PostTyping(edit, "-d   HiRes");
        EXPECT_EQ(Checked(d, 1072), 1);
        EXPECT_EQ(Text(d, 1068), "-d   hires");
        return plat::IDOK;
    });
    EXPECT_STREQ(theSettings.build.engineOptions, "-d   hires");
}

// Cancel builds nothing but keeps every edit, in the settings and in the
// settings file; the next opening shows them.
TEST_F(BuildDlgTest, CancelKeepsTheEdits) {
    const int result = Open([&](CBuildDlg& d) {
        Click(d, 1058);
        Click(d, 1061);  // Preview off
        Click(d, 1064);  // Monochrome on
        Click(d, 1065);  // Run after build off
        // "-Fast" changes no box, so it is stored as typed; it is lowered only when the dialog
        // opens again.
        PostTyping(d.GetDlgItem(1067), "-Fast");
        Click(d, 2);
        return plat::IDOK;  // not reached
    });
    EXPECT_EQ(result, plat::IDCANCEL);
    // Cancel (2) ends with IDCANCEL and no build, yet every click and the typed text are already
    // in theSettings.build.
    EXPECT_TRUE(builds.empty());
    const CBuildPrefs& prefs = theSettings.build;
    EXPECT_EQ(prefs.updateEntities, 1);
    EXPECT_EQ(prefs.buildLevelMap, 0);
    EXPECT_EQ(prefs.preview, 0);
    EXPECT_EQ(prefs.monochrome, 1);
    EXPECT_EQ(prefs.runAfterBuild, 0);
    EXPECT_STREQ(prefs.buildOptions, "-Fast");

    // Round trip through a file in a temporary directory: save, reset, load.
    testing_support::TempDir dir;
    const std::string file = dir.file("ZIVS.CFG");
    // fileName is a fixed-size char array, so the path must be strictly shorter to leave room for
    // the terminating null.
    ASSERT_LT(file.size(), sizeof theSettings.fileName);
    CopySettingsText(theSettings.fileName, file.c_str());
    theSettings.Save();
    // The reset also clears fileName, so the name is copied in again before Load.
    ResetSettingsForTests();
    CopySettingsText(theSettings.fileName, file.c_str());
    theSettings.Load();
    EXPECT_EQ(theSettings.build.updateEntities, 1);
    EXPECT_EQ(theSettings.build.monochrome, 1);
    EXPECT_STREQ(theSettings.build.buildOptions, "-Fast");

    Open([&](CBuildDlg& d) {
        EXPECT_EQ(Checked(d, 1058), 1);
        EXPECT_EQ(Checked(d, 1064), 1);
        EXPECT_EQ(Checked(d, 1061), 0);
        // The stored "-Fast" shows as "-fast" because opening lowers the option texts.
        EXPECT_EQ(Text(d, 1067), "-fast");
        return plat::IDCANCEL;
    });
}

TEST_F(BuildDlgTest, EscapeStoresToo) {
    const int result = Open([&](CBuildDlg& d) {
        Click(d, 1063);
        // Escape goes to the dialog itself, and Pump lets it be handled before the answerer
        // returns, so its return value is never used.
        PostKey(&d, Qt::Key_Escape);
        dialog_input::Pump();
        return plat::IDOK;  // not reached
    });
    EXPECT_EQ(result, plat::IDCANCEL);
    // The High Prec (1063) click is stored even though Escape cancelled.
    EXPECT_EQ(theSettings.build.highPrecision, 1);
    EXPECT_TRUE(builds.empty());
}

// Blanks around the texts go; at most 127 characters are kept.
TEST_F(BuildDlgTest, StoredTextsAreTrimmedAndCut) {
    // 5 plus 200 gives 205 characters, more than the 127 that are kept.
    const std::string longText = "-wnd " + std::string(200, 'x');
    Open([&](CBuildDlg& d) {
        plat::SetDlgItemText(&d, 1067, "   -nofill  ");
        plat::SetDlgItemText(&d, 1068, longText);
        return plat::IDOK;
    });
    EXPECT_STREQ(theSettings.build.buildOptions, "-nofill");
    // The first 127 characters are the 5 of "-wnd " followed by 122 x's.
    EXPECT_EQ(std::string(theSettings.build.engineOptions), longText.substr(0, 127));
    // OK also runs one build, even when the texts were set directly rather than typed.
    EXPECT_EQ(builds.size(), 1u);
}

}  // namespace
