/*
 * Edits the editor section of the settings through two copies: working_, which the controls read
 * and write, and undo_, which is taken at init and at each Apply. Six sliders map to values
 * through positions_, using ValuesFromPositions and PositionsFromValues, with ClampMainPageValues
 * keeping the values in range. While a slider moves, only the grid values reach the renderers and
 * the live section, through ApplyGridValues. Apply, Undo and Defaults store all of working_ live
 * through StoreLive. The Video Out button switches the 2-D and 3-D renderer plug-ins and then
 * re-shows the page.
 */
#include "editor/ui/preferences/main_page.h"

#include <cctype>
#include <string>

#include "editor/document/settings/settings_store.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/icon_resources.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/preferences/grid_values.h"
#include "editor/ui/views/plugin_files.h"
#include "editor/ui/views/renderer_startup.h"
#include "level/objects/view_renderer.h"
#include "level/services/editor_services.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/wait_cursor.h"

namespace {

constexpr int kCheckBoxes[] = {CMainPage::kStartupRecent, CMainPage::kShowEntities, CMainPage::kSnapping,
                               CMainPage::kInvertMouse,   CMainPage::kGroupSubPieces, CMainPage::kGridAutoSize};

std::string Upper(std::string text) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

plat::DialogTemplate MainPageTemplate() {
    using namespace plat;
    DialogTemplate t = PrefsPageTemplate(CMainPage::kDialogId, 270, 188);
    const uint32_t check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const uint32_t text = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t slider = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS;
    t.controls = {
        {kButtonClass, CMainPage::kStartupRecent, "Startup Recent", 7, 7, 100, 10, check, 0},
        {kButtonClass, CMainPage::kShowEntities, "Show Entities", 7, 19, 100, 10, check, 0},
        {kButtonClass, CMainPage::kSnapping, "Snapping", 7, 31, 100, 10, check, 0},
        {kButtonClass, CMainPage::kInvertMouse, "Invert Mouse", 7, 43, 100, 10, check, 0},
        {kButtonClass, CMainPage::kGroupSubPieces, "Group Sub Pieces", 7, 55, 100, 10, check, 0},
        {kButtonClass, CMainPage::kGridAutoSize, "Grid Auto Size", 7, 67, 100, 10, check, 0},
        {kStaticClass, -1, "Duplicate Offset (xy):", 7, 86, 100, 8, text, 0},
        {kSpinEditClass, CMainPage::kOffsetX, "", 7, 96, 44, 13, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
         WS_EX_CLIENTEDGE},
        {kSpinEditClass, CMainPage::kOffsetY, "", 56, 96, 44, 13, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
         WS_EX_CLIENTEDGE},
        {kStaticClass, -1, "Video Out:", 7, 122, 60, 8, text, 0},
        {kButtonClass, CMainPage::kVideoOutButton, "", 88, 119, 16, 13,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {kStaticClass, CMainPage::kVideoOutText, "", 7, 134, 108, 18, text, 0},
        {kStaticClass, CMainPage::kSnapText, "Snap =", 120, 4, 140, 8, text, 0},
        {kTrackBarClass, CMainPage::kSnapSlider, "", 120, 13, 140, 15, slider, 0},
        {kStaticClass, CMainPage::kHollowWallText, "Hollow wall =", 120, 31, 140, 8, text, 0},
        {kTrackBarClass, CMainPage::kHollowWallSlider, "", 120, 40, 140, 15, slider, 0},
        {kStaticClass, CMainPage::kGridLoText, "Draw Grid =     ", 120, 58, 140, 8, text, 0},
        {kTrackBarClass, CMainPage::kGridLoSlider, "", 120, 67, 140, 15, slider, 0},
        {kStaticClass, CMainPage::kGridHiText, "Draw Grid =     ", 120, 85, 140, 8, text, 0},
        {kTrackBarClass, CMainPage::kGridHiSlider, "", 120, 94, 140, 15, slider, 0},
        {kStaticClass, CMainPage::kRotateSnapText, "Rotate Snap =", 120, 112, 140, 8, text, 0},
        {kTrackBarClass, CMainPage::kRotateSnapSlider, "", 120, 121, 140, 15, slider, 0},
        {kStaticClass, CMainPage::kWalkSpeedText, "Walk Speed =", 120, 139, 140, 8, text, 0},
        {kTrackBarClass, CMainPage::kWalkSpeedSlider, "", 120, 148, 140, 15, slider, 0},
    };
    return t;
}

CMainPage::CMainPage() : CPrefsPage(MainPageTemplate()) {}

// The table's order must follow MainSlider, and slider must be below kMainSliderCount because the
// index is not checked. SliderTextId shares the same rule.
int CMainPage::SliderId(MainSlider slider) {
    static constexpr int kIds[kMainSliderCount] = {kSnapSlider,   kHollowWallSlider, kGridLoSlider,
                                                   kGridHiSlider, kRotateSnapSlider, kWalkSpeedSlider};
    return kIds[slider];
}

int CMainPage::SliderTextId(MainSlider slider) {
    static constexpr int kIds[kMainSliderCount] = {kSnapText,   kHollowWallText, kGridLoText,
                                                   kGridHiText, kRotateSnapText, kWalkSpeedText};
    return kIds[slider];
}

bool CMainPage::OnInitDialog() {
    videoOut_ = BindDialogButton<CFlatButton>(this, kVideoOutButton);
    if (videoOut_) videoOut_->LoadIcons(kIconChooseFile);
    // The ranges are set before ShowValues, so the positions it writes fall inside them.
    for (int s = 0; s < kMainSliderCount; ++s) {
        const MainSliderRange range = SliderRange(MainSlider(s));
        plat::TrackBar_SetRange(GetDlgItem(SliderId(MainSlider(s))), range.minimum, range.maximum);
    }
    working_ = undo_ = gSettings.editor;
    ShowRendererNames();
    offsetX_ = dynamic_cast<CSpinEdit*>(GetDlgItem(kOffsetX));
    offsetY_ = dynamic_cast<CSpinEdit*>(GetDlgItem(kOffsetY));
    for (CSpinEdit* spin : {offsetX_, offsetY_})
        if (spin) spin->SetRange(-256, 256, static_cast<int32_t>(gSettings.editor.gridSize), 2, false);
    ShowValues();
    return true;
}

// UpdateData(false) in ShowTexts fills the check boxes from working_, and UpdateData(true) in
// Apply reads them back.
void CMainPage::DoDataExchange(plat::DataExchange& dx) {
    plat::DDX_Check(dx, kStartupRecent, working_.startupRecent);
    plat::DDX_Check(dx, kShowEntities, working_.showEntities);
    plat::DDX_Check(dx, kSnapping, working_.snapping);
    plat::DDX_Check(dx, kInvertMouse, working_.invertMouse);
    plat::DDX_Check(dx, kGroupSubPieces, working_.groupSubPieces);
    plat::DDX_Check(dx, kGridAutoSize, working_.gridAutoSize);
}

// Slider positions are not written here, so OnHScroll can call this while a slider is being
// dragged.
void CMainPage::ShowTexts() {
    for (int s = 0; s < kMainSliderCount; ++s)
        plat::SetDlgItemText(this, SliderTextId(MainSlider(s)), SliderText(MainSlider(s), working_));
    if (offsetX_) offsetX_->SetValue(working_.duplicateOffsetX);
    if (offsetY_) offsetY_->SetValue(working_.duplicateOffsetY);
    UpdateData(false);
}

void CMainPage::ShowValues() {
    // Clamped before anything is shown, so a text never names a value the
    // slider beside it cannot stand for.
    ClampMainPageValues(working_);
    ShowTexts();
    // Positions are derived from the clamped values, so slider and text agree.
    positions_ = PositionsFromValues(working_);
    for (int s = 0; s < kMainSliderCount; ++s)
        plat::TrackBar_SetPos(GetDlgItem(SliderId(MainSlider(s))), positions_[static_cast<size_t>(s)]);
    // The grid controls follow the live 2-D renderer's capabilities, not working_.
    const bool grids = (gSettings.editor.renderCaps2D & kByxCapsGrid) != 0;
    for (int id : {kGridLoSlider, kGridLoText, kGridHiSlider, kGridHiText, kGridAutoSize})
        plat::EnableDlgItem(this, id, grids);
}

// reloadMode survives Assign, so the page never changes it.
void CMainPage::StoreLive(const CEditorPrefs& values) {
    const int32_t reloadMode = gSettings.editor.reloadMode;
    gSettings.editor.Assign(values);
    gSettings.editor.reloadMode = reloadMode;
}

void CMainPage::ShowRendererNames() {
    const std::string names =
        Upper(std::string(theSettings.render.renderer2DName) + ", " + theSettings.render.renderer3DName);
    plat::SetDlgItemText(this, kVideoOutText, names);
}

void CMainPage::Activate(int shown) {
    if (!shown) return;
    // All three owner buttons are simply enabled; this page does not compare working_ with
    // anything.
    EnableOwnerButton(kPrefsDefaultButton, true);
    EnableOwnerButton(kPrefsUndoButton, true);
    EnableOwnerButton(kPrefsApplyButton, true);
}

void CMainPage::Apply() {
    // The check boxes are read first, and typed spin text is committed before Value is read.
    UpdateData(true);
    for (CSpinEdit* spin : {offsetX_, offsetY_})
        if (spin) spin->ApplyText();
    if (offsetX_) working_.duplicateOffsetX = offsetX_->Value();
    if (offsetY_) working_.duplicateOffsetY = offsetY_->Value();
    // This must run before StoreLive. ApplyGridValues compares against the live section, so once
    // the values were stored it would find nothing changed and the renderers would keep the old
    // grid.
    ApplyGridValues(working_);
    StoreLive(working_);
    // The applied values become the new undo point.
    undo_ = working_;
    RedrawDocumentViews();
}

void CMainPage::Undo() {
    // The undo point is restored without any check of whether anything changed, and the grid goes
    // back to the renderers.
    working_ = undo_;
    ApplyGridValues(working_);
    StoreLive(working_);
    ShowValues();
    RedrawDocumentViews();
}

void CMainPage::LoadDefaults() {
    // The defaults become live at once, but undo_ is kept, so Undo returns to the last applied
    // values.
    working_.SetDefaults();
    ApplyGridValues(working_);
    StoreLive(working_);
    ShowValues();
}

void CMainPage::OnHScroll(int id, int, int) {
    bool ours = false;
    for (int s = 0; s < kMainSliderCount; ++s) ours = ours || id == SliderId(MainSlider(s));
    // Scroll messages from controls other than the six sliders are ignored.
    if (!ours) return;
    // All six positions are read, not only the one that moved. The values are then rebuilt and
    // clamped, and only the five grid values become live.
    for (int s = 0; s < kMainSliderCount; ++s)
        positions_[static_cast<size_t>(s)] = plat::TrackBar_GetPos(GetDlgItem(SliderId(MainSlider(s))));
    ValuesFromPositions(positions_, working_);
    ClampMainPageValues(working_);
    ShowTexts();
    ApplyGridValues(working_);
}

bool CMainPage::OnCommand(int id, int code) {
    if (id == kVideoOutButton && code == plat::BN_CLICKED) {
        ChooseVideoOut();
        return true;
    }
    return CPrefsPage::OnCommand(id, code);
}

void CMainPage::ChooseVideoOut() {
    // The chooser writes the chosen names into these local buffers. The settings keep the old
    // names unless SwitchRendererPlugins succeeds.
    char name2D[kRendererNameSize];
    char name3D[kRendererNameSize];
    CopySettingsText(name2D, theSettings.render.renderer2DName);
    CopySettingsText(name3D, theSettings.render.renderer3DName);
    const std::string folder = RendererFolder();
    // A cancelled chooser or a failed switch returns with the page unchanged.
    if (!ChooseRendererPlugins(name2D, name3D, folder.c_str())) return;
    plat::WaitCursor wait;
    if (!SwitchRendererPlugins(name2D, name3D)) return;
    ShowRendererNames();
    // The grid controls are re-evaluated against renderCaps2D after the switch.
    ShowValues();
}
