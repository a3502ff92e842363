// The Main page's Video Out button: the renderer chooser over the program
// folder's plug-ins, the switch taking effect at once (Cancel keeps it),
// the names shown upper-cased and the grid controls following the new 2-D
// renderer; a chooser closed without OK changes nothing.

#include <QTreeWidget>

#include "editor/ui/preferences/main_page.h"
#include "editor/ui/views/choose_renderer_dialog.h"
#include "editor/ui/views/renderer_plugins.h"
#include "editor/ui/views/renderer_startup.h"
#include "platform/ui/dialog_base.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"
#include "tests/editor/ui/views/views_test_support.h"

using namespace prefs_test;

namespace {

const int kGridControls[] = {CMainPage::kGridLoSlider, CMainPage::kGridLoText, CMainPage::kGridHiSlider,
                             CMainPage::kGridHiText, CMainPage::kGridAutoSize};

class VideoOutTest : public views_test::ViewWindowTest {
protected:
    void SetUp() override {
        // The preferences' reset clears the program folder, which the
        // views' set-up points at the test plug-ins.
        ResetPreferencesState();
        ViewWindowTest::SetUp();
        LoadDefaultPlugins();
        MakeLevel();
        OpenView(kViewTop, 0);
        dialog = std::make_unique<CPreferencesDlg>();
        dialog->CreateModeless(nullptr);
        dialog->show();
        PumpEvents();
    }
    void TearDown() override {
        dialog.reset();
        ViewWindowTest::TearDown();
        ResetPreferencesState();
    }
    CMainPage& Page() { return dialog->MainPage(); }
    std::string Names() { return Text(&Page(), CMainPage::kVideoOutText); }
    std::vector<bool> GridEnabled() {
        std::vector<bool> enabled;
        for (int id : kGridControls) enabled.push_back(Enabled(&Page(), id));
        return enabled;
    }

    std::unique_ptr<CPreferencesDlg> dialog;
};

// The chooser answered by checking the plug-in in the 2-D list and pressing
// OK, or by closing it.
plat::ScopedDialogAnswerer Choose2D(const std::string& name, int* shown, bool ok = true) {
    return plat::ScopedDialogAnswerer([name, shown, ok](plat::DialogBase& d) {
        ++*shown;
        auto& chooser = dynamic_cast<CChooseRendererDlg&>(d);
        const std::vector<std::string> rows = chooser.Rows(CChooseRendererDlg::kList2D);
        const auto at = std::find(rows.begin(), rows.end(), name);
        EXPECT_NE(at, rows.end()) << name;
        if (at == rows.end()) return plat::IDCANCEL;
        auto* list = static_cast<QTreeWidget*>(d.GetDlgItem(CChooseRendererDlg::kList2D));
        list->topLevelItem(int(at - rows.begin()))->setCheckState(0, Qt::Checked);
        if (!ok) return plat::IDCANCEL;
        EXPECT_TRUE(plat::ClickDialogButton(&d, plat::IDOK));
        return plat::IDOK;
    });
}

}  // namespace

TEST_F(VideoOutTest, TheChosenPluginDrawsAtOnceAndCancelKeepsIt) {
    EXPECT_EQ(Names(), "BYXBASE.DLL, BYXBASE.DLL");
    EXPECT_EQ(GridEnabled(), std::vector<bool>(5, true)) << "the default renderer draws grids";
    int shown = 0;
    {
        // BYXForget draws the 2-D views but no grid.
        auto answer = Choose2D("BYXForget.DLL", &shown);
        Click(&Page(), CMainPage::kVideoOutButton);
    }
    ASSERT_EQ(shown, 1);
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXForget.DLL");
    EXPECT_STREQ(theSettings.render.renderer3DName, "BYXBase.DLL");
    EXPECT_STREQ(gRenderer2DSlot.fileName, "BYXForget.DLL");
    EXPECT_EQ(Names(), "BYXFORGET.DLL, BYXBASE.DLL");
    EXPECT_EQ(GridEnabled(), std::vector<bool>(5, false)) << "the grid controls follow the new renderer";
    EXPECT_TRUE(Enabled(&Page(), CMainPage::kSnapSlider));
    Click(dialog.get(), plat::IDCANCEL);
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXForget.DLL") << "Cancel does not undo the switch";
    EXPECT_STREQ(gRenderer2DSlot.fileName, "BYXForget.DLL");
}

TEST_F(VideoOutTest, AChooserClosedWithoutOkChangesNothing) {
    int shown = 0;
    {
        auto answer = Choose2D("BYXTwin.DLL", &shown, false);
        Click(&Page(), CMainPage::kVideoOutButton);
    }
    ASSERT_EQ(shown, 1);
    EXPECT_STREQ(theSettings.render.renderer2DName, "BYXBase.DLL");
    EXPECT_STREQ(gRenderer2DSlot.fileName, "BYXBase.DLL");
    EXPECT_EQ(Names(), "BYXBASE.DLL, BYXBASE.DLL");
}
