// Map Properties driven by keys and clicks: tabs clicked, numbers typed into
// the pages' fields, Enter, Escape and the close box; the document's map
// properties and the views' redraws are the witnesses.
#include "editor/ui/dialogs/map_properties_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/document/map_properties.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/rgb_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/controls/spin_edit_buttons.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "editor/ui/controls/spin_numbers.h"
#include "editor/ui/dialogs/map_fog_page.h"
#include "editor/ui/dialogs/map_main_page.h"
#include "editor/ui/dialogs/map_sun_page.h"
#include "level/editing/undo_stack.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/window_messages.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::FocusWidget;
using testing_support::KeyClick;
using testing_support::MouseClick;
using testing_support::PumpEvents;
using testing_support::TypeText;

// Counts calls to the RedrawAllViews stub installed in SetUp; tests reset it and then compare it
// against 0, 1 or a lower bound.
int gRedraws = 0;

// Each test gets a fresh CZIVDoc and known map values, so every expected number below starts from
// fog kFogs, sun 0x102030, ambient 0x405060, azimuth 355 and elevation 60.
class MapPropertiesDlgTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        // Resetting doc_ leaves theDocument null, as OpensOnlyWithADocument checks, so the dialog
        // reads and writes the document made here.
        doc_ = std::make_unique<CZIVDoc>();
        gRedraws = 0;
        EditorServices.RedrawAllViews = [] { ++gRedraws; };
        // Fogs are set one by one by index 0..3; a test that changes them must set them back
        // itself if it loops, since SetUp runs only once per test.
        for (int i = 0; i < 4; ++i) SetFogColorRef(i, kFogs[i]);
        SetSunColorRef(0x102030);
        SetAmbientColorRef(0x405060);
        SetSunAzimuth(355);
        SetSunElevation(60);
    }
    void TearDown() override {
        doc_.reset();
        doc_test::DocTest::TearDown();
    }

    // Runs the dialog; the script gets it shown on the first page and ends
    // it (or not: then the dialog is left as the script left it, and
    // DoModal reports 0).
    int Run(const std::function<void(CMapPropertiesDlg&)>& script) {
        // The answerer captures shown by reference and runs only inside DoModal, after the
        // assignment below has pointed it at the dialog.
        CMapPropertiesDlg* shown = nullptr;
        plat::ScopedDialogAnswerer answerer([&](plat::DialogBase&) {
            // With the focus on the tab bar, keys sent there reach the dialog itself and not a
            // page field; the Escape and Enter cases further down depend on this.
            FocusWidget(shown->Tabs()->TabBar());
            script(*shown);
            PumpEvents();
            // Returning the dialog's own end code makes DoModal report whatever the script caused,
            // e.g. IDCANCEL after the close box, or 0 when the dialog was left open.
            return shown->EndCode();
        });
        CMapPropertiesDlg dialog;
        shown = &dialog;
        return dialog.DoModal();
    }

    // Clicks the centre of the tab and pumps so that the page switch is processed before the
    // check; the ASSERT only leaves this helper, not the calling test.
    static void ShowPage(CMapPropertiesDlg& dialog, int index) {
        MouseClick(dialog.Tabs()->TabBar(), dialog.Tabs()->TabRect(index).center());
        PumpEvents();
        ASSERT_EQ(dialog.Tabs()->CurSel(), index);
    }
    // Always looks on the Sun page; gives null when the id is not a float spin there.
    static CFloatSpinEdit* Spin(CMapPropertiesDlg& dialog, int id) {
        return dynamic_cast<CFloatSpinEdit*>(dialog.Page(CMapPropertiesDlg::kSun)->GetDlgItem(id));
    }
    // The four fog edits have consecutive ids starting at kFirstFogEdit, so index runs 0..3.
    static CRgbEdit* Fog(CMapPropertiesDlg& dialog, int index) {
        return dynamic_cast<CRgbEdit*>(
            dialog.Page(CMapPropertiesDlg::kFog)->GetDlgItem(CMapFogPage::kFirstFogEdit + index));
    }
    // Replaces the field's text by typing.
    static void Type(QWidget* field, const QString& text) {
        FocusWidget(field);
        // Selecting first makes the typing replace the old value, e.g. "400" replaces "355"
        // instead of being added to it.
        static_cast<CSpinEditField*>(field)->selectAll();
        TypeText(field, text);
    }

    // Every byte differs, so a wrong fog index or a wrong channel shows up as a different number.
    static constexpr uint32_t kFogs[4] = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
    std::unique_ptr<CZIVDoc> doc_;
};

TEST_F(MapPropertiesDlgTest, ShowsThreePagesAndTheMainPageOnlyDisplays) {
    doc_->mapProperties.paletteFile = "dungeon.pal";
    SetNexus(42);
    Run([](CMapPropertiesDlg& dialog) {
        CPageTabCtrl* tabs = dialog.Tabs();
        ASSERT_EQ(tabs->TabCount(), 3);
        EXPECT_EQ(tabs->TabText(0), "Main    ");
        EXPECT_EQ(tabs->TabText(1), "Fog     ");
        EXPECT_EQ(tabs->TabText(2), "Sun     ");
        EXPECT_EQ(tabs->CurSel(), 0);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Map Properties");

        // The main page is only a display: every control is checked disabled below, including the
        // nexus spin's field.
        CMapPropsPage* main = dialog.Page(CMapPropertiesDlg::kMain);
        auto* nexus = dynamic_cast<CSpinEdit*>(main->GetDlgItem(CMapMainPage::kNexusSpin));
        ASSERT_NE(nexus, nullptr);
        EXPECT_EQ(plat::GetWindowText(nexus->Field()), "42");
        EXPECT_EQ(plat::GetDlgItemText(main, CMapMainPage::kPaletteEdit), "dungeon.pal");
        EXPECT_EQ(plat::GetDlgItemText(main, CMapMainPage::kScriptEdit), "");
        for (int id : {CMapMainPage::kNexusSpin, CMapMainPage::kPaletteEdit, CMapMainPage::kScriptEdit,
                       CMapMainPage::kChoosePalette, CMapMainPage::kChooseScript, CMapMainPage::kNewScript,
                       CMapMainPage::kRemoveScript})
            EXPECT_FALSE(main->GetDlgItem(id)->isEnabled()) << id;
        EXPECT_FALSE(nexus->Field()->isEnabled());
        const struct {
            int id;
            const char* tooltip;
        } buttons[] = {{CMapMainPage::kChoosePalette, "Choose Palette"},
                       {CMapMainPage::kChooseScript, "Choose Script"},
                       {CMapMainPage::kNewScript, "New Script"},
                       {CMapMainPage::kRemoveScript, "Remove Script"}};
        for (const auto& b : buttons) {
            auto* button = dynamic_cast<CFlatButton*>(main->GetDlgItem(b.id));
            ASSERT_NE(button, nullptr) << b.id;
            EXPECT_TRUE(button->HasHotIcon()) << b.id;
            EXPECT_EQ(button->TooltipText().toStdString(), b.tooltip);
        }

        // A nexus change reaching the page anyway is swallowed.
        plat::PostToWindow(main, kMapPropsNotify, kMapNexusCode, 7);
        PumpEvents();
        EXPECT_EQ(GetNexus(), 42);

        // The other pages show the stored values.
        ShowPage(dialog, CMapPropertiesDlg::kSun);
        EXPECT_EQ(Spin(dialog, CMapSunPage::kAzimuthSpin)->Value(), 355.0);
        EXPECT_EQ(Spin(dialog, CMapSunPage::kElevationSpin)->Value(), 60.0);
        ShowPage(dialog, CMapPropertiesDlg::kFog);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Fog(dialog, i)->Color(), kFogs[i]) << i;
    });
    EXPECT_EQ(GetNexus(), 42);
}

TEST_F(MapPropertiesDlgTest, AnglesAreStoredCorrectedAndShownCorrected) {
    enum Ending { kEnter, kTab, kCloseBox };
    struct Case {
        int spin;
        const char* typed;
        Ending ending;
        float azimuth, elevation;  // stored afterwards
        double shown;              // in the spin while the dialog is open
    };
    // Worked values: azimuth 400 wraps to 40 and -30 to 330, elevation 95 is held at 90, and
    // fractions are cut, 45.7 to 45 and 12.5 to 12; shown is -1 for the close box because that
    // script returns before the spin is checked.
    const Case cases[] = {
        {CMapSunPage::kAzimuthSpin, "400", kEnter, 40, 60, 40},  // wraps round
        {CMapSunPage::kElevationSpin, "95", kCloseBox, 355, 90, -1},
        {CMapSunPage::kAzimuthSpin, "-30", kTab, 330, 60, 330},
        {CMapSunPage::kElevationSpin, "45.7", kTab, 355, 45, 45},  // whole degrees
        {CMapSunPage::kAzimuthSpin, "12.5", kEnter, 12, 60, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset each round, because the previous case stored its corrected angle.
        SetSunAzimuth(355);
        SetSunElevation(60);
        gRedraws = 0;
        const int result = Run([&](CMapPropertiesDlg& dialog) {
            ShowPage(dialog, CMapPropertiesDlg::kSun);
            CFloatSpinEdit* spin = Spin(dialog, c.spin);
            Type(spin->Field(), c.typed);
            // Closing with a typed but uncommitted value still stores it: the elevation case
            // expects 90 after IDCANCEL.
            if (c.ending == kCloseBox) {
                dialog.close();
                return;
            }
            // Enter or Tab in a page field commits the value into the spin and the document
            // without ending the dialog.
            KeyClick(spin->Field(), c.ending == kEnter ? Qt::Key_Return : Qt::Key_Tab);
            PumpEvents();
            EXPECT_EQ(dialog.EndCode(), 0) << "the dialog stays open";
            EXPECT_EQ(spin->Value(), c.shown);
            EXPECT_EQ(plat::GetWindowText(spin->Field()), SpinFormatReal(c.shown));
        });
        // Enter and Tab leave the dialog open, so the script's end code 0 is what DoModal reports.
        EXPECT_EQ(result, c.ending == kCloseBox ? plat::IDCANCEL : 0);
        EXPECT_EQ(GetSunAzimuth(), c.azimuth);
        EXPECT_EQ(GetSunElevation(), c.elevation);
        EXPECT_GE(gRedraws, 1) << "the 3-D views show the new sun";
    }
}

TEST_F(MapPropertiesDlgTest, AnArrowStepWrapsTheAzimuthAndIsStoredAtOnce) {
    Run([](CMapPropertiesDlg& dialog) {
        ShowPage(dialog, CMapPropertiesDlg::kSun);
        CFloatSpinEdit* azimuth = Spin(dialog, CMapSunPage::kAzimuthSpin);
        // A point two pixels from the top lands on the upper arrow; one step adds 5, so 355 + 5 =
        // 360 wraps to 0 and is stored without Enter.
        MouseClick(azimuth->Arrows(), QPoint(azimuth->Arrows()->width() / 2, 2));  // the upper arrow
        PumpEvents();
        EXPECT_EQ(azimuth->Value(), 0.0) << "355 + 5 wraps to 0";
        EXPECT_EQ(GetSunAzimuth(), 0.0f);
    });
}

TEST_F(MapPropertiesDlgTest, EnterInTheFogPageAppliesAllFourAndKeepsTheDialogOpen) {
    Run([](CMapPropertiesDlg& dialog) {
        ShowPage(dialog, CMapPropertiesDlg::kFog);
        // Changed behind the dialog's back: Enter writes every edit back.
        for (int i = 0; i < 4; ++i) SetFogColorRef(i, 0x111111);
        QWidget* red = Fog(dialog, 2)->Channel(0)->Field();
        Type(red, "200");
        EXPECT_EQ(GetFogColor(2), 0x111111u) << "typing alone stores nothing";
        KeyClick(red, Qt::Key_Return);
        PumpEvents();
        EXPECT_EQ(dialog.EndCode(), 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(GetFogColor(0), kFogs[0]);
        EXPECT_EQ(GetFogColor(1), kFogs[1]);
        // Fog 2 was 0x070809; red typed as 200 (0xC8) replaces the low byte, giving 0x0708C8, so
        // channel 0 is the low byte.
        EXPECT_EQ(GetFogColor(2), 0x0708C8u);
        EXPECT_EQ(GetFogColor(3), kFogs[3]);

        // Escape inside a page does nothing either.
        KeyClick(red, Qt::Key_Escape);
        PumpEvents();
        EXPECT_EQ(dialog.EndCode(), 0);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(gRedraws, 0) << "fog is not drawn by the views";
}

TEST_F(MapPropertiesDlgTest, AFogColourIsStoredAsSoonAsAChannelCommits) {
    const int result = Run([](CMapPropertiesDlg& dialog) {
        ShowPage(dialog, CMapPropertiesDlg::kFog);
        CRgbEdit* fog = Fog(dialog, 1);
        // Each channel is committed on its own by Tab, so after the third Tab all three bytes are
        // 0.
        for (int channel = 0; channel < 3; ++channel) {
            Type(fog->Channel(channel)->Field(), "0");
            KeyClick(fog->Channel(channel)->Field(), Qt::Key_Tab);
            PumpEvents();
        }
        EXPECT_EQ(GetFogColor(1), 0u) << "black: fog 2 unset";
        EXPECT_EQ(GetFogColor(0), kFogs[0]);
        FocusWidget(dialog.Tabs()->TabBar());
        // Enter on the tab bar ends the dialog with IDOK, and the black fog is kept.
        KeyClick(dialog.Tabs()->TabBar(), Qt::Key_Return);
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(GetFogColor(1), 0u);
}

TEST_F(MapPropertiesDlgTest, EscapeOutsideThePagesAppliesEveryPageAndEnterDoesNot) {
    struct Case {
        int key;
        int result;
        bool applied;
    };
    for (const Case& c :
         {Case{Qt::Key_Escape, plat::IDCANCEL, true}, Case{Qt::Key_Return, plat::IDOK, false}}) {
        SCOPED_TRACE(c.key);
        // Reset every round, because the Escape round writes the values held by the dialog back
        // into the document.
        SetSunColorRef(0x102030);
        SetAmbientColorRef(0x405060);
        SetSunElevation(60);
        for (int i = 0; i < 4; ++i) SetFogColorRef(i, kFogs[i]);
        gRedraws = 0;
        const int result = Run([&](CMapPropertiesDlg& dialog) {
            // Changed behind the dialog's back, the focus on the tabs.
            SetSunColorRef(0xAAAAAA);
            SetAmbientColorRef(0xBBBBBB);
            SetSunElevation(10);
            SetFogColorRef(3, 0xCCCCCC);
            // Escape on the tab bar stores what the pages hold, the values from when the dialog
            // opened, and redraws once; Enter stores nothing, so the changes made behind the
            // dialog stay.
            KeyClick(dialog.Tabs()->TabBar(), c.key);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(GetSunColor(), c.applied ? 0x102030u : 0xAAAAAAu);
        EXPECT_EQ(GetAmbientColor(), c.applied ? 0x405060u : 0xBBBBBBu);
        EXPECT_EQ(GetSunElevation(), c.applied ? 60.0f : 10.0f);
        EXPECT_EQ(GetFogColor(3), c.applied ? kFogs[3] : 0xCCCCCCu);
        EXPECT_EQ(gRedraws, c.applied ? 1 : 0);
    }
}

TEST_F(MapPropertiesDlgTest, OpensOnlyWithADocument) {
    int opened = 0;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase&) {
        ++opened;
        return plat::IDOK;
    });
    // With a document the answerer is reached once; after the reset it is not reached, so opened
    // stays 1.
    ShowMapProperties();
    EXPECT_EQ(opened, 1);
    doc_.reset();
    ASSERT_EQ(theDocument, nullptr);
    ShowMapProperties();
    EXPECT_EQ(opened, 1);
}

// The dialog as the command runs it: a run that changes nothing leaves the
// level as it was; what a run changes marks the level modified (Close then
// asks to save it) and is one undo step, which brings the old values back.
TEST_F(MapPropertiesDlgTest, ChangesMarkTheLevelAndAreOneUndoStep) {
    // Cleared first, so a modified flag of 0 after the first run shows the dialog did not set it.
    doc_->SetModifiedFlag(0);
    bool change = false;
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& base) {
        auto& dialog = dynamic_cast<CMapPropertiesDlg&>(base);
        FocusWidget(dialog.Tabs()->TabBar());
        // The first run only closes; the second commits fog 1's red as 200 (0x040506 to 0x0405C8)
        // and types azimuth 90 without committing it.
        if (change) {
            ShowPage(dialog, CMapPropertiesDlg::kFog);
            Type(Fog(dialog, 1)->Channel(0)->Field(), "200");
            KeyClick(Fog(dialog, 1)->Channel(0)->Field(), Qt::Key_Tab);
            ShowPage(dialog, CMapPropertiesDlg::kSun);
            Type(Spin(dialog, CMapSunPage::kAzimuthSpin)->Field(), "90");
        }
        // The close box ends with IDCANCEL, yet the changes are kept, as the checks after the
        // second run show.
        dialog.close();
        PumpEvents();
        return dialog.EndCode();
    });
    ShowMapProperties(nullptr);
    EXPECT_EQ(doc_->IsModified(), 0);
    EXPECT_EQ(GetUndoStepCount(), 0);

    change = true;
    ShowMapProperties(nullptr);
    EXPECT_EQ(GetFogColor(1), 0x0405C8u);
    EXPECT_EQ(GetSunAzimuth(), 90.0f);
    EXPECT_EQ(doc_->IsModified(), 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    // A single undo brings back both the fog and the azimuth, so the whole run counts as one step.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(GetFogColor(1), kFogs[1]);
    EXPECT_EQ(GetSunAzimuth(), 355.0f);
}

}  // namespace
