// The Advanced page: the general switches and the reload mode with their
// working and undo copies, the three reload boxes acting as radio buttons,
// the two switches that follow the 3-D renderer, and the entity-shape
// display brought in line at Apply.

#include "editor/ui/preferences/advanced_page.h"

#include "level/objects/view_renderer.h"
#include "level/services/level_document.h"
#include "tests/editor/ui/preferences/prefs_test_support.h"

using namespace prefs_test;

namespace {

// Fixture for the Advanced page. Page() and ReloadBoxes() go through dialog, so they work only
// after OpenOnAdvanced() has built it and before dialog.reset().
class AdvancedPageTest : public PrefsTest {
protected:
    CAdvancedPage& Page() { return dialog->AdvancedPage(); }
    // Reads the three reload boxes in the order auto, prompt, disable. The tests below pair them
    // with the stored mode: mode 2 shows {1,0,0}, mode 1 is what Apply stores after a click on
    // prompt, and mode 0 is what Apply stores while disable is shown.
    std::vector<int> ReloadBoxes() {
        return {Checked(&Page(), CAdvancedPage::kReloadAuto), Checked(&Page(), CAdvancedPage::kReloadPrompt),
                Checked(&Page(), CAdvancedPage::kReloadDisable)};
    }
    // Opens the dialog first and then switches tabs, so the page's boxes hold the settings as they
    // stood when Open ran.
    void OpenOnAdvanced() {
        Open();
        ShowTab(CPreferencesDlg::kAdvanced);
    }
};

}  // namespace

// The settings are written before opening because the page reads them then. The animated-textures
// box and both renderer switches are not set here; they reflect the state the fixture starts from.
TEST_F(AdvancedPageTest, BoxesShowTheSectionAndTheReloadMode) {
    gSettings.general.autoCenter = 1;
    gSettings.general.unsavedQuery = 0;
    gSettings.editor.reloadMode = 2;
    OpenOnAdvanced();
    EXPECT_EQ(Checked(&Page(), CAdvancedPage::kAutoCenter), 1);
    EXPECT_EQ(Checked(&Page(), CAdvancedPage::kUnsavedQuery), 0);
    EXPECT_EQ(Checked(&Page(), CAdvancedPage::kAnimatedTextures), 1);
    EXPECT_EQ(ReloadBoxes(), (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(Enabled(&Page(), CAdvancedPage::kNo3DViewEditing));
    EXPECT_FALSE(Enabled(&Page(), CAdvancedPage::kTextureMipmapping));
}

// Each case pairs a set of capability bits with the values that the stored settings and the boxes
// must end with. no3DViewEditing is 1 whenever kByxCaps3DEditing is absent, and mipmapping is 1
// only when kByxCapsMipmapping is present. For example, with caps = kByxCaps3DEditing alone both
// end as 0.
TEST_F(AdvancedPageTest, TheRendererSwitchesFollowTheThreeDCapabilities) {
    struct Case {
        int32_t caps;
        int noEditing;
        int mipmapping;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{kByxCaps3DEditing, 0, 0}, Case{kByxCapsMipmapping, 1, 1},
                          Case{kByxCaps3DEditing | kByxCapsMipmapping, 0, 1}}) {
        // Names the caps value in any failure, so the failing case can be told apart.
        SCOPED_TRACE(c.caps);
        // Resets every iteration so the previous case's settings and capabilities do not leak into
        // this one.
        ResetPreferencesState();
        gSettings.editor.renderCaps3D = c.caps;
        // Starts the stored switch at the opposite of the expected value. The check below then
        // proves that opening the page rewrote the stored setting, not just the box.
        gSettings.general.no3DViewEditing = 1 - c.noEditing;
        OpenOnAdvanced();
        EXPECT_EQ(gSettings.general.no3DViewEditing, c.noEditing);
        EXPECT_EQ(gSettings.general.textureMipmapping, c.mipmapping);
        EXPECT_EQ(Checked(&Page(), CAdvancedPage::kNo3DViewEditing), c.noEditing);
        EXPECT_EQ(Checked(&Page(), CAdvancedPage::kTextureMipmapping), c.mipmapping);
        // Destroys the dialog so the next Open builds a new one that reads the new capabilities.
        dialog.reset();
    }
}

// The reload boxes start on disable, which matches mode 0 as the fixture leaves it.
TEST_F(AdvancedPageTest, ReloadBoxesActAsOneGroupAndPutBackUnappliedToggles) {
    OpenOnAdvanced();
    EXPECT_EQ(ReloadBoxes(), (std::vector<int>{0, 0, 1}));
    Click(&Page(), CAdvancedPage::kAutoMoveMode);  // on -> off, not applied
    // Clicking a reload box also returns the unapplied auto-move toggle to the working copy, as
    // the next check asserts.
    Click(&Page(), CAdvancedPage::kReloadAuto);
    EXPECT_EQ(ReloadBoxes(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Checked(&Page(), CAdvancedPage::kAutoMoveMode), 1) << "back to the working copy";
    // A click on the box that is already checked leaves it checked, so the group never ends with
    // no box set.
    Click(&Page(), CAdvancedPage::kReloadAuto);
    EXPECT_EQ(ReloadBoxes(), (std::vector<int>{1, 0, 0})) << "a second click keeps it checked";
    Click(&Page(), CAdvancedPage::kReloadPrompt);
    EXPECT_EQ(ReloadBoxes(), (std::vector<int>{0, 1, 0}));
}

// Default changes the reload boxes only on screen, while the section's switches become live at
// once.
TEST_F(AdvancedPageTest, DefaultShowsDisableButKeepsTheStoredModeUntilApply) {
    OpenOnAdvanced();
    Click(&Page(), CAdvancedPage::kReloadPrompt);
    Click(&Page(), CAdvancedPage::kBoundBoxDuringChanges);  // on -> off
    Press(CPreferencesDlg::kApplyButton);
    EXPECT_EQ(gSettings.editor.reloadMode, 1);
    EXPECT_EQ(gSettings.general.boundBoxDuringChanges, 0);
    // After Default the boxes show disable, but reloadMode keeps the applied 1 until the next
    // Apply.
    Press(CPreferencesDlg::kDefaultButton);
    EXPECT_EQ(ReloadBoxes(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(gSettings.editor.reloadMode, 1);
    EXPECT_EQ(gSettings.general.boundBoxDuringChanges, 1) << "the section's defaults are live at once";
    // Undo returns both the boxes and the live switch to the point set by the earlier Apply.
    Press(CPreferencesDlg::kUndoButton);
    EXPECT_EQ(ReloadBoxes(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(gSettings.general.boundBoxDuringChanges, 0);
    // Default followed by Apply stores 0, the mode the disable box stands for.
    Press(CPreferencesDlg::kDefaultButton);
    Press(CPreferencesDlg::kApplyButton);
    EXPECT_EQ(gSettings.editor.reloadMode, 0);
}

// gLevelState's display flags are edited only at Apply, and only the entity-shape bit changes.
TEST_F(AdvancedPageTest, ApplyBringsTheEntityShapeDisplayInLine) {
    CLevelDocument document;
    // kDisplayDragging is set too, so the later checks show that Apply leaves the other bits
    // alone.
    gLevelState.displayFlags = kDisplayEntityShapes | kDisplayDragging;
    OpenOnAdvanced();
    Click(&Page(), CAdvancedPage::kDisplayEntityShape);  // on -> off
    EXPECT_EQ(gLevelState.displayFlags & kDisplayEntityShapes, kDisplayEntityShapes) << "not before Apply";
    Press(CPreferencesDlg::kApplyButton);
    EXPECT_EQ(gSettings.general.displayEntityShape, 0);
    // The entity-shape bit is cleared and the dragging bit stays.
    EXPECT_EQ(gLevelState.displayFlags, kDisplayDragging);
    Click(&Page(), CAdvancedPage::kDisplayEntityShape);
    Press(CPreferencesDlg::kApplyButton);
    EXPECT_EQ(gLevelState.displayFlags, kDisplayEntityShapes | kDisplayDragging);
}

// Cancel drops both the Default press and the reload click. Afterwards reloadMode is back to the
// opening 1 and autoDefaultLayout reads 1.
TEST_F(AdvancedPageTest, CancelPutsBackTheUndoCopy) {
    gSettings.editor.reloadMode = 1;
    OpenOnAdvanced();
    Press(CPreferencesDlg::kDefaultButton);
    Click(&Page(), CAdvancedPage::kReloadAuto);
    Press(plat::IDCANCEL);
    EXPECT_EQ(gSettings.editor.reloadMode, 1);
    EXPECT_EQ(gSettings.general.autoDefaultLayout, 1);
}
