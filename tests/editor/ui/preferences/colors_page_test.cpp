// The Colors page: the 27 editor colours edited live (the colour table, the
// view palette's reserved entries and the views' renderers follow at once),
// Apply moving the undo point, Undo, Cancel and leaving the page going back
// to it, the colour chooser on the swatch, and colour schemes loaded and
// saved through the file dialogs.

#include "editor/ui/preferences/colors_page.h"

#include <QListWidget>
#include <optional>

#include "editor/document/textures/view_palette.h"
#include "editor/document/view_table.h"
#include "editor/ui/controls/color_swatch.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/file_dialog.h"
#include "tests/editor/document/view_test_support.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

using namespace prefs_test;

namespace {

// Palette index written to the selection row in SetUp, so PaletteEntry can read back the reserved
// palette entry that this colour drives.
constexpr int kSelectEntry = 202;

// Renderer probe that counts SetPalette calls passing the shared view palette; calls with any
// other palette are ignored.
class PaletteProbe : public view_test::ProbeRenderer {
public:
    using ProbeRenderer::ProbeRenderer;
    int palettes = 0;
    void SetPalette(const RenderPalette* palette) override {
        if (palette == &TheViewPalette()) ++palettes;
    }
};

// Opens a real top view that draws with the probe before the dialog exists, so live colour edits
// can be seen reaching a drawn view.
class ColorsPageTest : public view_test::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ResetPreferencesState();
        // Redraws reach the views through the table, as at start-up.
        InstallViewTableServices();
        // Copies the process-wide view palette before anything edits it; TearDown restores this
        // copy.
        savedPalette = TheViewPalette();
        MakeLevel();
        // The default renderer is set before AddView, so the new view draws through the probe.
        gViews.defaultRenderer2D = &probe;
        view = &AddView(kViewTop, 0, "Top");
        ASSERT_TRUE(view->Open());
        // Written before the dialog is created, because the page maps the selection colour to this
        // palette entry.
        gSettings.colors.rows[kColorSelect].paletteIndex = kSelectEntry;
        dialog = std::make_unique<CPreferencesDlg>();
        dialog->CreateModeless(nullptr);
        dialog->show();
        PumpEvents();
        // Switches to the Colors tab with a real mouse click, as a user would.
        MouseClick(dialog->Tabs()->TabBar(), dialog->Tabs()->TabRect(CPreferencesDlg::kColors).center());
        PumpEvents();
    }
    // The dialog goes first, while the views it redraws still exist. The palette is put back last,
    // after the preferences reset.
    void TearDown() override {
        dialog.reset();
        ViewTest::TearDown();
        ResetPreferencesState();
        TheViewPalette() = savedPalette;
    }

    CColorsPage& Page() { return dialog->ColorsPage(); }
    QWidget* List() { return Page().GetDlgItem(CColorsPage::kColorList); }
    CColorSwatch* Swatch() { return dynamic_cast<CColorSwatch*>(Page().GetDlgItem(CColorsPage::kSwatch)); }
    // Reads the live global table, not the page's own copy. Colours are stored with red in the low
    // byte: red 255, green 35, blue 6 gives 0x0623FF.
    int32_t Rgb(EditorColorRow row) const { return gSettings.colors.rows[row].rgb; }
    std::vector<int> Channels() {
        return {SliderPos(&Page(), CColorsPage::kRedSlider), SliderPos(&Page(), CColorsPage::kGreenSlider),
                SliderPos(&Page(), CColorsPage::kBlueSlider)};
    }
    std::vector<std::string> ChannelTexts() {
        return {Text(&Page(), CColorsPage::kRedText), Text(&Page(), CColorsPage::kGreenText),
                Text(&Page(), CColorsPage::kBlueText)};
    }
    // Reads the three bytes at entry*3 in the working palette, in red, green, blue order. For
    // entry 202 these are bytes 606 to 608.
    std::vector<int> PaletteEntry(int entry) {
        const uint8_t* p = &TheViewPalette().workingPalette[entry * 3];
        return {p[0], p[1], p[2]};
    }
    // Enabled states in the order Default, Undo, Apply.
    std::vector<bool> Buttons() {
        return {Enabled(dialog.get(), CPreferencesDlg::kDefaultButton),
                Enabled(dialog.get(), CPreferencesDlg::kUndoButton),
                Enabled(dialog.get(), CPreferencesDlg::kApplyButton)};
    }
    // Changes tabs through the tab bar, so leaving the page goes through a real tab change.
    void ShowTab(int index) {
        MouseClick(dialog->Tabs()->TabBar(), dialog->Tabs()->TabRect(index).center());
        PumpEvents();
    }
    // Counts the journal entries for the probe named "2d" presenting a frame.
    int Presents() {
        int n = 0;
        for (const std::string& entry : view_test::Journal()) n += entry == "2d:Present";
        return n;
    }

    PaletteProbe probe{"2d"};
    view_test::ProbeView* view = nullptr;
    CViewPalette savedPalette;
    std::unique_ptr<CPreferencesDlg> dialog;
    testing_support::TempDir dir;
};

}  // namespace

// The list holds 27 names; the first name's trailing space is part of its text. With no row
// chosen, all three dialog buttons and the edit controls are disabled.
TEST_F(ColorsPageTest, TheTwentySevenNamesAndNothingToEditBeforeAChoice) {
    auto* list = qobject_cast<QListWidget*>(List());
    ASSERT_EQ(list->count(), 27);
    EXPECT_EQ(plat::ListBox_GetText(list, 0), "Wireframe Color ");
    EXPECT_EQ(plat::ListBox_GetText(list, 1), "Solid color");
    EXPECT_EQ(plat::ListBox_GetText(list, 13), "3d View color");
    EXPECT_EQ(plat::ListBox_GetText(list, 26), "Z-Axis color");
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));
    for (int id : {CColorsPage::kRedSlider, CColorsPage::kGreenText, CColorsPage::kSwatch})
        EXPECT_FALSE(Enabled(&Page(), id)) << id;
    int chooser = 0;
    // The answerer would return a colour if it were called. The count staying 0 shows that the
    // disabled swatch never opens the chooser.
    plat::ScopedColorDialogAnswerer answer([&](uint32_t) -> std::optional<uint32_t> {
        ++chooser;
        return 0x123456;
    });
    Click(Swatch());
    EXPECT_EQ(chooser, 0);
}

TEST_F(ColorsPageTest, ASliderChangesTheColourLiveAndCancelBringsItBack) {
    ClickRow(List(), kColorSelect);
    // The selection row 0x0623FF splits into red 255, green 35, blue 6, and the swatch shows the
    // same value.
    EXPECT_EQ(Channels(), (std::vector<int>{255, 35, 6}));
    EXPECT_EQ(ChannelTexts(), (std::vector<std::string>{"255", "35", "6"}));
    EXPECT_EQ(Swatch()->Color(), 0x0623FFu);
    EXPECT_TRUE(Enabled(&Page(), CColorsPage::kSwatch));
    // The journal is cleared so Presents counts only the frames drawn after the edit.
    view_test::Journal().clear();
    // Home moves the red slider to 0, which clears the low byte: 0x0623FF becomes 0x062300.
    Key(Page().GetDlgItem(CColorsPage::kRedSlider), Qt::Key_Home);
    EXPECT_EQ(Rgb(kColorSelect), 0x062300);
    EXPECT_EQ(Text(&Page(), CColorsPage::kRedText), "0");
    EXPECT_EQ(Swatch()->Color(), 0x062300u);
    EXPECT_EQ(PaletteEntry(kSelectEntry), (std::vector<int>{0, 35, 6}));
    EXPECT_GE(probe.palettes, 1);
    EXPECT_GE(Presents(), 1) << "the view is drawn with the new colour at once";
    // After a live edit, Undo and Apply are enabled and Default is not.
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(Page().IsModified());
    // Cancel restores both the global colour and the palette entry that follows it.
    Click(dialog.get(), plat::IDCANCEL);
    EXPECT_EQ(Rgb(kColorSelect), 0x0623FF);
    EXPECT_EQ(PaletteEntry(kSelectEntry), (std::vector<int>{255, 35, 6}));
}

TEST_F(ColorsPageTest, LeavingThePageDropsWhatWasNotApplied) {
    // End moves the blue slider to 255, which fills the high byte: 0x3C3C3C becomes 0xFF3C3C.
    ClickRow(List(), kColorGrid);
    Key(Page().GetDlgItem(CColorsPage::kBlueSlider), Qt::Key_End);
    EXPECT_EQ(Rgb(kColorGrid), 0xFF3C3C);
    // Changing tabs without Apply puts the grid colour back to its undo value.
    ShowTab(CPreferencesDlg::kMain);
    EXPECT_EQ(Rgb(kColorGrid), 0x3C3C3C);
    ShowTab(CPreferencesDlg::kColors);
    // Applied, the colour stays when the page is left and after Cancel.
    Key(Page().GetDlgItem(CColorsPage::kBlueSlider), Qt::Key_End);
    // Apply makes the current colours the undo point, so Undo becomes disabled while Apply stays
    // enabled.
    Click(dialog.get(), CPreferencesDlg::kApplyButton);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Page().UndoCopy()[kColorGrid].rgb, 0xFF3C3C);
    // The page is left for the Key tab before Cancel, and the applied colour survives both.
    ShowTab(CPreferencesDlg::kKey);
    Click(dialog.get(), plat::IDCANCEL);
    EXPECT_EQ(Rgb(kColorGrid), 0xFF3C3C);
}

TEST_F(ColorsPageTest, TheSwatchOpensTheColourChooser) {
    ClickRow(List(), kColorEntity);
    std::vector<uint32_t> offered;
    std::optional<uint32_t> answer = 0x00C0FF;
    // Records the initial colour each time the chooser opens and returns answer. An empty answer
    // stands for the user cancelling.
    plat::ScopedColorDialogAnswerer chooser([&](uint32_t initial) {
        offered.push_back(initial);
        return answer;
    });
    Click(Swatch());
    // The chooser is offered the row's stored value as it stands.
    EXPECT_EQ(offered, (std::vector<uint32_t>{0xE8C024}));
    EXPECT_EQ(Rgb(kColorEntity), 0x00C0FF);
    // 0x00C0FF splits into red 0xFF = 255, green 0xC0 = 192, blue 0x00 = 0.
    EXPECT_EQ(Channels(), (std::vector<int>{255, 192, 0}));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    // With an empty answer the chooser is treated as cancelled, and the colour stays as it was.
    answer.reset();
    Click(Swatch());
    EXPECT_EQ(Rgb(kColorEntity), 0x00C0FF) << "cancelled";
    // Undo brings back 0xE8C024, which splits into red 0x24 = 36, green 0xC0 = 192, blue 0xE8 =
    // 232.
    Click(dialog.get(), CPreferencesDlg::kUndoButton);
    EXPECT_EQ(Rgb(kColorEntity), 0xE8C024);
    EXPECT_EQ(Channels(), (std::vector<int>{36, 192, 232}));
}

TEST_F(ColorsPageTest, SchemesAreLoadedAndSavedThroughTheFileDialogs) {
    // The scheme has one "name = r g b" line per colour with CRLF endings. The unknown_color line
    // sits among them, and the checks below cover only the two known names.
    testing_support::WriteText(dir.file("night.col"),
                               "select_color = 1 2 3\r\nview_color = 9 9 9\r\nunknown_color = 5 5 5\r\n");
    std::vector<plat::FileDialogRequest> requests;
    std::string chosen = dir.file("night.col");
    // Each request is recorded, and the answerer returns the path in chosen, or no path when
    // chosen is empty.
    plat::ScopedFileDialogAnswerer files([&](const plat::FileDialogRequest& request) {
        requests.push_back(request);
        return chosen.empty() ? std::vector<std::string>{} : std::vector<std::string>{chosen};
    });
    ClickRow(List(), kColorSelect);
    Click(&Page(), CColorsPage::kLoadColors);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].filter, "Config. Files (*.col)|*.col||");
    // "select_color = 1 2 3" means red 1, green 2, blue 3, which is stored as 0x030201.
    EXPECT_EQ(Rgb(kColorSelect), 0x030201);
    EXPECT_EQ(Rgb(kColorView), 0x090909);
    EXPECT_EQ(Channels(), (std::vector<int>{1, 2, 3}));
    // Loading updates the palette entry as well as the table.
    EXPECT_EQ(PaletteEntry(kSelectEntry), (std::vector<int>{1, 2, 3}));
    // Saved as the table now stands.
    chosen = dir.file("saved.col");
    Click(&Page(), CColorsPage::kSaveColors);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].save);
    const std::string saved = testing_support::ReadText(chosen);
    // Each line is searched with its CR LF on both sides, so a partial match does not pass.
    EXPECT_NE(saved.find("\r\nselect_color = 1 2 3\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nview_color = 9 9 9\r\n"), std::string::npos);
    // Cancel returns every colour loaded.
    Click(dialog.get(), plat::IDCANCEL);
    // Cancel undoes the whole loaded scheme: the selection colour returns to 0x0623FF and the view
    // colour to 0.
    EXPECT_EQ(Rgb(kColorSelect), 0x0623FF);
    EXPECT_EQ(Rgb(kColorView), 0);
}

// An empty answer from the file dialog still marks the page modified, with no row chosen.
TEST_F(ColorsPageTest, LoadCancelledStillCountsAsAChange) {
    plat::ScopedFileDialogAnswerer files(
        [](const plat::FileDialogRequest&) { return std::vector<std::string>{}; });
    Click(&Page(), CColorsPage::kLoadColors);
    EXPECT_TRUE(Page().IsModified());
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    Click(dialog.get(), CPreferencesDlg::kUndoButton);
    EXPECT_FALSE(Page().IsModified());
    // After Undo the page is no longer modified, yet Apply stays enabled.
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true}));
}
