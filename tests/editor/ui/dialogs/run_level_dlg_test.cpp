// The Run Level dialog driven by posted clicks and key strokes.

#include "editor/ui/dialogs/run_level_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/document/settings/settings_store.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/ui/dialogs/dialog_input.h"

namespace {

using dialog_input::PostClear;
using dialog_input::PostClick;
using dialog_input::PostTyping;

// Settings are reset before and after each test, so the engine options start at their default and
// one test's stored options never reach the next.
class RunLevelDlgTest : public testing::Test {
protected:
    void SetUp() override { ResetSettingsForTests(); }
    void TearDown() override { ResetSettingsForTests(); }

    // The callback given to the dialog records the engine options held in the settings at the
    // moment it is called, and whether the dialog was still visible then.
    int Open(std::function<int(CRunLevelDlg&)> answer) {
        plat::ScopedDialogAnswerer answerer(
            [&](plat::DialogBase& dialog) { return answer(static_cast<CRunLevelDlg&>(dialog)); });
        CRunLevelDlg dialog([this, &dialog] {
            runs.push_back(theSettings.build.engineOptions);
            openWhileRunning = dialog.isVisible();
        });
        return dialog.DoModal();
    }

    // Reads the options edit, the control the typing test posts its keys to.
    static std::string Text(CRunLevelDlg& d) { return plat::GetDlgItemText(&d, 1068); }
    static int Checked(CRunLevelDlg& d, int id) { return plat::IsDlgButtonChecked(&d, id); }
    // Posts a click to the control with that id.
    static void Click(CRunLevelDlg& d, int id) { PostClick(d.GetDlgItem(id)); }

    std::vector<std::string> runs;
    bool openWhileRunning = false;
};

TEST_F(RunLevelDlgTest, DefaultOptionsOpenWithWindowAndHighRes) {
    EXPECT_EQ(CRunLevelDlg::MakeTemplate().id, 142);
    EXPECT_EQ(CRunLevelDlg::MakeTemplate().caption, "Run Level");
    Open([&](CRunLevelDlg& d) {
        EXPECT_EQ(plat::GetDlgItemText(&d, 1069), "Window");
        EXPECT_EQ(plat::GetDlgItemText(&d, 1066), "No D3D");
        EXPECT_EQ(plat::GetDlgItemText(&d, 1072), "High Res");
        EXPECT_EQ(Text(d), "-wnd -d hires");
        EXPECT_EQ(Checked(d, 1069), 1);
        EXPECT_EQ(Checked(d, 1072), 1);
        EXPECT_EQ(Checked(d, 1066), 0);
        return plat::IDCANCEL;
    });
    EXPECT_TRUE(runs.empty());
}

TEST_F(RunLevelDlgTest, TheBoxesEditTheOptionsAndOkRuns) {
    CopySettingsText(theSettings.build.engineOptions, "-WND  -fps -d HIRES");
    const int result = Open([&](CRunLevelDlg& d) {
        // Opening lowercases the options but keeps the double blank, which goes only when a word
        // is removed.
        EXPECT_EQ(Text(d), "-wnd  -fps -d hires");
        Click(d, 1069);
        EXPECT_EQ(Text(d), "-fps -d hires") << "removing a word tidies the blanks";
        Click(d, 1066);
        EXPECT_EQ(Text(d), "-fps -d hires -n3d");
        Click(d, 1072);
        EXPECT_EQ(Text(d), "-fps -n3d");
        EXPECT_EQ(Checked(d, 1069), 0);
        EXPECT_EQ(Checked(d, 1066), 1);
        EXPECT_EQ(Checked(d, 1072), 0);
        // Control 1 is OK: DoModal returns IDOK and the callback fires once with "-fps -n3d" while
        // the dialog is still visible.
        Click(d, 1);
        return plat::IDCANCEL;  // not reached
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(runs, std::vector<std::string>{"-fps -n3d"});
    EXPECT_TRUE(openWhileRunning);
}

TEST_F(RunLevelDlgTest, TypingSetsTheBoxesAndCancelStores) {
    const int result = Open([&](CRunLevelDlg& d) {
        QWidget* edit = d.GetDlgItem(1068);
        // Typed text is lowercased and sets the matching box, here " -N3D" checking 1066.
        PostTyping(edit, " -N3D");
        EXPECT_EQ(Checked(d, 1066), 1);
        EXPECT_EQ(Text(d), "-wnd -d hires -n3d");
        // Cleared, no option word remains, so all three boxes are unchecked.
        PostClear(edit);
        EXPECT_EQ(Checked(d, 1069), 0);
        EXPECT_EQ(Checked(d, 1066), 0);
        EXPECT_EQ(Checked(d, 1072), 0);
        PostTyping(edit, "  -WND ");
        EXPECT_EQ(Checked(d, 1069), 1);
        EXPECT_EQ(Text(d), "  -wnd ");
        return plat::IDCANCEL;
    });
    EXPECT_EQ(result, plat::IDCANCEL);
    EXPECT_TRUE(runs.empty());
    // Cancel still stores the edit, from "  -wnd " to "-wnd", and does not run the level.
    EXPECT_STREQ(theSettings.build.engineOptions, "-wnd") << "stored trimmed";
    Open([&](CRunLevelDlg& d) {
        EXPECT_EQ(Text(d), "-wnd");
        EXPECT_EQ(Checked(d, 1069), 1);
        return plat::IDCANCEL;
    });
}

}  // namespace
