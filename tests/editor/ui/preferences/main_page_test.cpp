// The Main page: the sliders' mappings to the section-3 values, the clamping
// of values it cannot show, the grid reaching the views' renderers while a
// slider moves, Apply, Undo and Default with the working and undo copies,
// the grid controls following the 2-D renderer, and the video plug-ins.

#include "editor/ui/preferences/main_page.h"

#include <cstring>

#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/preferences/advanced_page.h"
#include "editor/ui/views/choose_renderer_dialog.h"
#include "editor/ui/views/renderer_plugins.h"
#include "editor/ui/views/renderer_startup.h"
#include "level/objects/view_renderer.h"
#include "tests/editor/document/view_test_support.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"

using namespace prefs_test;

namespace {

// Fixture for the Main page tests; Page, Slider, SliderLabel and Spin all go through the dialog
// that Open builds, so they are only usable after Open.
class MainPageTest : public PrefsTest {
protected:
    CMainPage& Page() { return dialog->MainPage(); }
    QWidget* Slider(MainSlider s) { return Page().GetDlgItem(CMainPage::SliderId(s)); }
    std::string SliderLabel(MainSlider s) { return Text(&Page(), CMainPage::SliderTextId(s)); }
    // The dynamic_cast gives null when the control is not a CSpinEdit, and the tests dereference
    // the result directly.
    CSpinEdit* Spin(int id) { return dynamic_cast<CSpinEdit*>(Page().GetDlgItem(id)); }
};

// One row of kShownValues: set writes a single setting before the dialog opens, and position and
// text are what that slider and its label must then show.
struct SliderCase {
    const char* what;
    MainSlider slider;
    void (*set)(CEditorPrefs&);
    int position;
    const char* text;
};

// Values the sliders cannot show are either held at the end of the range (snap 500 shows 128, snap
// 0 shows 1) or put back to a fixed value (grid low 300 or 3 show 16, rotate 95 shows 15.0). A
// value that is shown keeps its own label even where the position stands for another value: snap
// 20 sits at position 5 yet reads "Snap = 20".
const SliderCase kShownValues[] = {
    {"snap 20 rounds up", kSliderSnap, [](CEditorPrefs& p) { p.snapSize = 20; }, 5, "Snap = 20"},
    {"snap 128", kSliderSnap, [](CEditorPrefs& p) { p.snapSize = 128; }, 7, "Snap = 128"},
    {"snap 500 held at 128", kSliderSnap, [](CEditorPrefs& p) { p.snapSize = 500; }, 7, "Snap = 128"},
    {"snap 0 becomes 1", kSliderSnap, [](CEditorPrefs& p) { p.snapSize = 0; }, 0, "Snap = 1"},
    {"grid low 300 back to 16", kSliderGridLo, [](CEditorPrefs& p) { p.gridLo = 300; }, 2, "Grid Lo = 16"},
    {"grid low 3 back to 16", kSliderGridLo, [](CEditorPrefs& p) { p.gridLo = 3; }, 2, "Grid Lo = 16"},
    {"grid low 256", kSliderGridLo, [](CEditorPrefs& p) { p.gridLo = 256; }, 6, "Grid Lo = 256"},
    {"grid high", kSliderGridHi, [](CEditorPrefs& p) { p.gridHi = 5; }, 5, "Grid Hi = 5"},
    {"rotate 7.5", kSliderRotateSnap, [](CEditorPrefs& p) { p.rotateSnap = 7.5f; }, 15, "Rotate Snap = 7.5"},
    {"rotate 95 back to 15", kSliderRotateSnap, [](CEditorPrefs& p) { p.rotateSnap = 95.0f; }, 30,
     "Rotate Snap = 15.0"},
    {"hollow wall 40", kSliderHollowWall, [](CEditorPrefs& p) { p.hollowWall = 40; }, 6, "Hollow wall = 40"},
    {"hollow wall 0 back to 16", kSliderHollowWall, [](CEditorPrefs& p) { p.hollowWall = 0; }, 4,
     "Hollow wall = 16"},
    {"walk speed 50", kSliderWalkSpeed, [](CEditorPrefs& p) { p.walkSpeed = 50; }, 50, "Walk Speed = 50"},
    {"walk speed 4 back to 20", kSliderWalkSpeed, [](CEditorPrefs& p) { p.walkSpeed = 4; }, 20,
     "Walk Speed = 20"},
};

}  // namespace

// Every case starts from reset settings and a newly built dialog, so no case sees the one before;
// SCOPED_TRACE names the failing row.
TEST_F(MainPageTest, SettingsShowAtTheirSliderPositions) {
    for (const SliderCase& c : kShownValues) {
        SCOPED_TRACE(c.what);
        ResetPreferencesState();
        c.set(gSettings.editor);
        Open();
        EXPECT_EQ(SliderPos(&Page(), CMainPage::SliderId(c.slider)), c.position);
        EXPECT_EQ(SliderLabel(c.slider), c.text);
        // The dialog is destroyed so that the next Open builds a new page that reads the next
        // case's setting.
        dialog.reset();
    }
}

// Checks the conversion functions without a dialog, in the order of the MainSlider enum. Six
// positions make seven values: gridSize follows grid low, 4 at the lowest and 256 at the highest.
TEST_F(MainPageTest, ValuesFollowTheSliderPositions) {
    const MainSliderPositions lowest = {0, 0, 0, 2, 2, 5};
    const MainSliderPositions highest = {7, 6, 6, 10, 180, 50};
    CEditorPrefs p;
    ValuesFromPositions(lowest, p);
    EXPECT_EQ((std::vector<float>{float(p.snapSize), float(p.hollowWall), float(p.gridLo), p.gridSize,
                                  float(p.gridHi), p.rotateSnap, float(p.walkSpeed)}),
              (std::vector<float>{1, 1, 4, 4, 2, 1, 5}));
    ValuesFromPositions(highest, p);
    EXPECT_EQ((std::vector<float>{float(p.snapSize), float(p.hollowWall), float(p.gridLo), p.gridSize,
                                  float(p.gridHi), p.rotateSnap, float(p.walkSpeed)}),
              (std::vector<float>{128, 64, 256, 256, 10, 90, 50}));
    // Each slider's range in SliderRange must match the two position tables at the same index.
    for (int s = 0; s < kMainSliderCount; ++s) {
        EXPECT_EQ(SliderRange(MainSlider(s)).minimum, lowest[static_cast<size_t>(s)]);
        EXPECT_EQ(SliderRange(MainSlider(s)).maximum, highest[static_cast<size_t>(s)]);
    }
    // Going back from the highest values must give the highest positions again.
    EXPECT_EQ(PositionsFromValues(p), highest);
}

// Clicking the thumb leaves the slider at position 5, yet the page then takes the values of all
// positions, so snap 20 becomes 32. gSettings keeps 20 until Apply.
TEST_F(MainPageTest, MovingASliderTakesTheValuesOfAllPositions) {
    gSettings.editor.snapSize = 20;
    Open();
    ClickThumb(Slider(kSliderSnap));
    EXPECT_EQ(SliderPos(&Page(), CMainPage::kSnapSlider), 5);
    EXPECT_EQ(Page().Working().snapSize, 32) << "position 5 stands for 32";
    EXPECT_EQ(SliderLabel(kSliderSnap), "Snap = 32");
    EXPECT_EQ(gSettings.editor.snapSize, 20) << "only Apply takes it live";
    // Rotate snap down to position 3: 1.5 degrees.
    Key(Slider(kSliderRotateSnap), Qt::Key_Home);
    Key(Slider(kSliderRotateSnap), Qt::Key_Right);
    EXPECT_EQ(SliderPos(&Page(), CMainPage::kRotateSnapSlider), 3);
    EXPECT_EQ(SliderLabel(kSliderRotateSnap), "Rotate Snap = 1.5");
    // Apply copies the working values into gSettings.
    Press(CPreferencesDlg::kApplyButton);
    EXPECT_EQ(gSettings.editor.snapSize, 32);
    EXPECT_FLOAT_EQ(gSettings.editor.rotateSnap, 1.5f);
}

// The page template holds 24 controls. After Open, the grid labels show the current values in
// place of the template captions.
TEST_F(MainPageTest, GridTextsReplaceTheDrawGridCaptions) {
    EXPECT_EQ(MainPageTemplate().controls.size(), 24u);
    Open();
    EXPECT_EQ(SliderLabel(kSliderGridLo), "Grid Lo = 16");
    EXPECT_EQ(SliderLabel(kSliderGridHi), "Grid Hi = 8");
}

// The snapping box starts checked, and the click clears it. Moving a slider reloads the boxes, so
// the box is checked again, while walk speed steps from 20 to 21.
TEST_F(MainPageTest, AClickedBoxNotAppliedReturnsWhenASliderMoves) {
    Open();
    Click(&Page(), CMainPage::kSnapping);
    EXPECT_EQ(Checked(&Page(), CMainPage::kSnapping), 0);
    Key(Slider(kSliderWalkSpeed), Qt::Key_Right);
    EXPECT_EQ(Checked(&Page(), CMainPage::kSnapping), 1);
    EXPECT_EQ(Page().Working().walkSpeed, 21);
}

// The X offset spin edit shows the setting (-32), its upper limit of 256, a step of 2, and the
// grid size (16) as its reference.
TEST_F(MainPageTest, ApplyUndoAndDefaultWithTheUndoCopy) {
    gSettings.editor.hollowWall = 8;
    gSettings.editor.duplicateOffsetX = -32;
    Open();
    EXPECT_EQ(Spin(CMainPage::kOffsetX)->Value(), -32);
    EXPECT_EQ(Spin(CMainPage::kOffsetX)->Maximum(), 256);
    EXPECT_EQ(Spin(CMainPage::kOffsetX)->StepSize(), 2);
    EXPECT_EQ(Spin(CMainPage::kOffsetX)->Reference(), 16) << "the grid size";
    // A typed offset and a box, applied.
    QWidget* field = reinterpret_cast<QWidget*>(Spin(CMainPage::kOffsetY)->Field());
    field->setFocus();
    Key(field, Qt::Key_End);
    for (int i = 0; i < 3; ++i) Key(field, Qt::Key_Backspace);
    testing_support::TypeText(field, "40");
    Click(&Page(), CMainPage::kGroupSubPieces);
    Press(CPreferencesDlg::kApplyButton);
    EXPECT_EQ(gSettings.editor.duplicateOffsetY, 40);
    EXPECT_EQ(gSettings.editor.groupSubPieces, 0);
    // Apply also refreshes the undo copy, so a later Undo returns to these applied values.
    EXPECT_EQ(Page().UndoCopy().groupSubPieces, 0);
    // Default writes the defaults live; Undo goes back to what was applied.
    Press(CPreferencesDlg::kDefaultButton);
    EXPECT_EQ(gSettings.editor.hollowWall, 16);
    EXPECT_EQ(gSettings.editor.groupSubPieces, 1);
    EXPECT_EQ(gSettings.editor.duplicateOffsetX, 16);
    EXPECT_EQ(Spin(CMainPage::kOffsetX)->Value(), 16);
    Press(CPreferencesDlg::kUndoButton);
    EXPECT_EQ(gSettings.editor.hollowWall, 8);
    EXPECT_EQ(gSettings.editor.groupSubPieces, 0);
    EXPECT_EQ(gSettings.editor.duplicateOffsetX, -32);
    EXPECT_EQ(gSettings.editor.duplicateOffsetY, 40);
    EXPECT_EQ(SliderLabel(kSliderHollowWall), "Hollow wall = 8");
    EXPECT_EQ(Checked(&Page(), CMainPage::kGroupSubPieces), 0);
}

// The reload mode is applied as 2 on the Advanced page. Apply, Default and Undo pressed on the
// Main page must all leave it at 2.
TEST_F(MainPageTest, TheMainPageLeavesTheReloadModeToTheAdvancedPage) {
    CPreferencesDlg& prefs = Open();
    ShowTab(CPreferencesDlg::kAdvanced);
    Click(&prefs.AdvancedPage(), CAdvancedPage::kReloadAuto);
    Press(CPreferencesDlg::kApplyButton);
    ASSERT_EQ(gSettings.editor.reloadMode, 2);
    ShowTab(CPreferencesDlg::kMain);
    Press(CPreferencesDlg::kApplyButton);
    Press(CPreferencesDlg::kDefaultButton);
    Press(CPreferencesDlg::kUndoButton);
    EXPECT_EQ(gSettings.editor.reloadMode, 2);
}

// The grid sliders, their texts and the auto-size box are enabled only when the 2-D renderer caps
// are non-zero, while the snap slider is enabled in both cases.
TEST_F(MainPageTest, GridControlsFollowTheTwoDRenderersGridDrawing) {
    const int gridControls[] = {CMainPage::kGridLoSlider, CMainPage::kGridLoText, CMainPage::kGridHiSlider,
                                CMainPage::kGridHiText, CMainPage::kGridAutoSize};
    for (int32_t caps : {0, kByxCapsGrid}) {
        SCOPED_TRACE(caps);
        ResetPreferencesState();
        gSettings.editor.renderCaps2D = caps;
        Open();
        for (int id : gridControls) EXPECT_EQ(Enabled(&Page(), id), caps != 0) << id;
        EXPECT_TRUE(Enabled(&Page(), CMainPage::kSnapSlider));
        dialog.reset();
    }
}

// The views' renderers get the grid while the slider moves.
class MainPageGridTest : public view_test::ViewTest {
protected:
    // Installs the two probe renderers as the defaults after the level is made, so that the views
    // added later draw through them and log their calls in the Journal.
    void SetUp() override {
        ViewTest::SetUp();
        ResetPreferencesState();
        MakeLevel();
        gViews.defaultRenderer2D = &default2D;
        gViews.defaultRenderer3D = &default3D;
    }
    // The dialog is destroyed before the views are torn down and before the settings are reset.
    void TearDown() override {
        dialog.reset();
        ViewTest::TearDown();
        ResetPreferencesState();
    }
    // Keeps the SetGrid entries in Journal order, each one prefixed by its renderer's tag.
    std::vector<std::string> GridCalls() {
        std::vector<std::string> calls;
        for (const std::string& entry : view_test::Journal())
            if (entry.find("SetGrid") != std::string::npos) calls.push_back(entry);
        return calls;
    }
    // Counts the entries that are exactly "<tag>:Present".
    int Presents(const std::string& tag) {
        int n = 0;
        for (const std::string& entry : view_test::Journal()) n += entry == tag + ":Present";
        return n;
    }

    // The tags "2d" and "3d" are what GridCalls and Presents look for in the Journal.
    view_test::ProbeRenderer default2D{"2d"};
    view_test::ProbeRenderer default3D{"3d"};
    std::unique_ptr<CPreferencesDlg> dialog;
};

TEST_F(MainPageGridTest, TheGridReachesTheTwoDRenderersWhileTheSliderMoves) {
    ASSERT_TRUE(AddView(kViewTop, 0, "Top").Open());
    ASSERT_TRUE(AddView(kViewFront, 1, "Front").Open());
    ASSERT_TRUE(AddView(kView3D, 3, "3D").Open());
    gSettings.editor.renderCaps2D = kByxCapsGrid;
    dialog = std::make_unique<CPreferencesDlg>();
    dialog->CreateModeless(nullptr);
    dialog->show();
    PumpEvents();
    // The Journal is cleared after the dialog is shown, so that only the calls caused by the key
    // press are counted.
    view_test::Journal().clear();
    QWidget* gridLo = dialog->MainPage().GetDlgItem(CMainPage::kGridLoSlider);
    // One Right step moves grid low from 16 to 32. Each of the two 2-D views gets SetGrid(1) and
    // presents once, while the 3-D view gets neither.
    Key(gridLo, Qt::Key_Right);
    EXPECT_EQ(GridCalls(), (std::vector<std::string>{"2d:SetGrid(1)", "2d:SetGrid(1)"}));
    EXPECT_FLOAT_EQ(gSettings.editor.gridSize, 32.0f) << "live before Apply";
    EXPECT_EQ(gSettings.editor.gridLo, 16) << "the rest waits for Apply";
    EXPECT_EQ(Presents("2d"), 2) << "both 2-D views were asked to redraw";
    EXPECT_EQ(Presents("3d"), 0);
    // Moving another slider leaves the grid as it is: no renderer is told.
    view_test::Journal().clear();
    Key(dialog->MainPage().GetDlgItem(CMainPage::kWalkSpeedSlider), Qt::Key_Right);
    EXPECT_TRUE(GridCalls().empty());
    // Cancel puts the grid back in the 2-D views.
    view_test::Journal().clear();
    // Cancel puts gridSize back to 16 and sends SetGrid to both 2-D views again.
    Click(dialog.get(), plat::IDCANCEL);
    EXPECT_EQ(GridCalls(), (std::vector<std::string>{"2d:SetGrid(1)", "2d:SetGrid(1)"}));
    EXPECT_FLOAT_EQ(gSettings.editor.gridSize, 16.0f);
}

// With grid3DMode 2, the 3-D view's renderer is also given the grid, with that mode as its
// argument. Left moves grid high from 8 to 7.
TEST_F(MainPageGridTest, TheThreeDViewFollowsOnlyWithAGridModeOfItsOwn) {
    ASSERT_TRUE(AddView(kViewTop, 0, "Top").Open());
    ASSERT_TRUE(AddView(kView3D, 3, "3D").Open());
    gSettings.editor.renderCaps2D = kByxCapsGrid;
    gSettings.editor.grid3DMode = 2;
    dialog = std::make_unique<CPreferencesDlg>();
    dialog->CreateModeless(nullptr);
    dialog->show();
    PumpEvents();
    view_test::Journal().clear();
    Key(dialog->MainPage().GetDlgItem(CMainPage::kGridHiSlider), Qt::Key_Left);
    EXPECT_EQ(GridCalls(), (std::vector<std::string>{"2d:SetGrid(1)", "3d:SetGrid(2)"}));
    EXPECT_EQ(gSettings.editor.gridHi, 7);
}
