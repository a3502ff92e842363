/*
 * Builds the Advanced preferences page from a control template and moves its switch check boxes to
 * and from a working copy of the general preferences through DoDataExchange. OnInitDialog makes
 * working and undo copies of the live settings. Apply writes the working copy and the reload mode
 * live and makes them the new undo point, while Undo puts the undo copy back live. The two
 * renderer-driven switches are rewritten in all three copies from the renderer capabilities
 * whenever the page is set up or shown. The reload mode is kept apart as an integer and shown
 * through three check boxes that act as one choice.
 */
#include "editor/ui/preferences/advanced_page.h"

#include "editor/document/commands/entity_shape_setting.h"
#include "level/objects/view_renderer.h"
#include "level/services/editor_services.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_controls.h"

plat::DialogTemplate AdvancedPageTemplate() {
    using namespace plat;
    DialogTemplate t = PrefsPageTemplate(CAdvancedPage::kDialogId, 270, 188);
    const uint32_t check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    t.controls = {
        {kButtonClass, CAdvancedPage::kUnsavedQuery, "Unsaved Query", 7, 7, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kSaveWinPositions, "Save Win Positions", 7, 19, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kAutoDefaultLayout, "Auto Default Layout", 7, 31, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kAttachActionToView, "Attach Action To View", 7, 43, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kAutoCenter, "Auto Center", 7, 55, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kAutoMoveMode, "Auto Move Mode", 7, 67, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kNo3DViewEditing, "No 3D View Editing", 140, 7, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kBoundBoxDuringChanges, "Bound Box During Changes", 140, 19, 120, 10, check,
         0},
        {kButtonClass, CAdvancedPage::kAnimatedTextures, "Animated Textures", 140, 31, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kTextureMipmapping, "Texture Mipmaping", 140, 43, 120, 10, check, 0},
        {kButtonClass, CAdvancedPage::kDisplayEntityShape, "Display Entity Shape", 140, 55, 120, 10, check, 0},
        {kButtonClass, -1, "Reload of externally modified files:", 7, 90, 256, 40,
         WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
        {kButtonClass, CAdvancedPage::kReloadAuto, "Auto", 15, 106, 60, 10, check, 0},
        {kButtonClass, CAdvancedPage::kReloadPrompt, "Prompt", 85, 106, 60, 10, check, 0},
        {kButtonClass, CAdvancedPage::kReloadDisable, "Disable", 155, 106, 60, 10, check, 0},
    };
    return t;
}

CAdvancedPage::CAdvancedPage() : CPrefsPage(AdvancedPageTemplate()) {}

void CAdvancedPage::DoDataExchange(plat::DataExchange& dx) {
    plat::DDX_Check(dx, kUnsavedQuery, working_.unsavedQuery);
    plat::DDX_Check(dx, kSaveWinPositions, working_.saveWinPositions);
    plat::DDX_Check(dx, kAutoDefaultLayout, working_.autoDefaultLayout);
    plat::DDX_Check(dx, kAttachActionToView, working_.attachActionToView);
    plat::DDX_Check(dx, kAutoCenter, working_.autoCenter);
    plat::DDX_Check(dx, kAutoMoveMode, working_.autoMoveMode);
    plat::DDX_Check(dx, kNo3DViewEditing, working_.no3DViewEditing);
    plat::DDX_Check(dx, kBoundBoxDuringChanges, working_.boundBoxDuringChanges);
    plat::DDX_Check(dx, kAnimatedTextures, working_.animatedTextures);
    plat::DDX_Check(dx, kTextureMipmapping, working_.textureMipmapping);
    plat::DDX_Check(dx, kDisplayEntityShape, working_.displayEntityShape);
}

void CAdvancedPage::TakeRendererSwitches() {
    const int32_t caps = gSettings.editor.renderCaps3D;
    // The switch is inverted: no3DViewEditing is 1 when the editing capability bit is absent,
    // while mipmapping follows its own bit directly.
    const int32_t noEditing = (caps & kByxCaps3DEditing) ? 0 : 1;
    const int32_t mipmapping = (caps & kByxCapsMipmapping) ? 1 : 0;
    // All three copies are written, so neither Apply nor Undo can put a different value back.
    for (CGeneralPrefs* prefs : {&gSettings.general, &working_, &undo_}) {
        prefs->no3DViewEditing = noEditing;
        prefs->textureMipmapping = mipmapping;
    }
}

bool CAdvancedPage::OnInitDialog() {
    // Working and undo copies start equal, so Undo right after opening changes nothing.
    working_ = undo_ = gSettings.general;
    TakeRendererSwitches();
    workingMode_ = undoMode_ = gSettings.editor.reloadMode;
    // These two are shown but disabled; their values come only from TakeRendererSwitches.
    plat::EnableDlgItem(this, kNo3DViewEditing, false);
    plat::EnableDlgItem(this, kTextureMipmapping, false);
    ShowReloadMode();
    return true;
}

void CAdvancedPage::ShowReloadMode() {
    plat::CheckDlgButton(this, kReloadAuto, 0);
    plat::CheckDlgButton(this, kReloadPrompt, 0);
    plat::CheckDlgButton(this, kReloadDisable, 0);
    // Bit 2 wins over bit 1: mode 3 shows Auto, mode 1 shows Prompt and mode 0 shows Disable.
    if (workingMode_ & 2)
        plat::CheckDlgButton(this, kReloadAuto, 1);
    else if (workingMode_ & 1)
        plat::CheckDlgButton(this, kReloadPrompt, 1);
    else
        plat::CheckDlgButton(this, kReloadDisable, 1);
    // Pushes working_ into the switch check boxes once the reload boxes are set.
    UpdateData(false);
}

void CAdvancedPage::Activate(int shown) {
    if (!shown) return;
    // Runs on every showing, so the two switches reflect renderCaps3D at the moment the page
    // appears.
    TakeRendererSwitches();
    ShowReloadMode();
    EnableOwnerButton(kPrefsDefaultButton, true);
    EnableOwnerButton(kPrefsUndoButton, true);
    EnableOwnerButton(kPrefsApplyButton, true);
}

void CAdvancedPage::Apply() {
    // The check boxes are read into working_ first; if no reload box is checked, workingMode_
    // keeps its previous value.
    UpdateData(true);
    if (plat::IsDlgButtonChecked(this, kReloadAuto) == 1)
        workingMode_ = 2;
    else if (plat::IsDlgButtonChecked(this, kReloadPrompt) == 1)
        workingMode_ = 1;
    else if (plat::IsDlgButtonChecked(this, kReloadDisable) == 1)
        workingMode_ = 0;
    gSettings.general.Assign(working_);
    gSettings.editor.reloadMode = workingMode_;
    undo_ = working_;
    undoMode_ = workingMode_;
    ApplyEntityShapeSetting();
    RedrawDocumentViews();
}

void CAdvancedPage::Undo() {
    // Reverts both the page's copy and the live settings; ShowReloadMode then redraws every box.
    working_ = undo_;
    workingMode_ = undoMode_;
    gSettings.general.Assign(undo_);
    gSettings.editor.reloadMode = undoMode_;
    ShowReloadMode();
}

void CAdvancedPage::LoadDefaults() {
    // The live settings get their defaults at once, not only on Apply, while the reload mode
    // changes to 0 in the working copy only.
    gSettings.general.SetDefaults();
    working_ = gSettings.general;
    workingMode_ = 0;
    ShowReloadMode();
}

bool CAdvancedPage::OnCommand(int id, int code) {
    if (code == plat::BN_CLICKED && (id == kReloadAuto || id == kReloadPrompt || id == kReloadDisable)) {
        // Checks the clicked box and clears the other two, so the three behave as radio buttons.
        for (int other : {kReloadAuto, kReloadPrompt, kReloadDisable})
            plat::CheckDlgButton(this, other, other == id ? 1 : 0);
        UpdateData(false);
        return true;
    }
    return CPrefsPage::OnCommand(id, code);
}
