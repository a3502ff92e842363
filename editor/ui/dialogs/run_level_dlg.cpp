/*
 * Edits the engine options kept in the build settings, with three check boxes that mirror words of
 * the option text in both directions. The text is read and lowered at start, and each box's state
 * is derived from it; clicking a box rewrites the text, and typing in the edit can flip the boxes.
 * The filling_ flag makes OnCommand ignore the notifications that FillControls' own writes raise.
 * OK and Cancel both store the text, and OK then calls runEngine_.
 */
#include "editor/ui/dialogs/run_level_dlg.h"

#include <utility>

#include "editor/document/settings/settings_store.h"
#include "editor/ui/dialogs/engine_option_boxes.h"
#include "platform/ui/data_exchange.h"

namespace {

using namespace plat;

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
// Auto check boxes toggle themselves, so OnCommand only has to read the new state.
constexpr uint32_t kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;

// The boxes in the order of their controls.
const EngineOptionBox* const kBoxes[3] = {&kWindowBox, &kNoD3DBox, &kHighResBox};

}  // namespace

// runEngine_ may be empty, and then OK only stores the options.
CRunLevelDlg::CRunLevelDlg(RunAction runEngine, QWidget* parent)
    : DialogBase(MakeTemplate(), parent), runEngine_(std::move(runEngine)) {}

DialogTemplate CRunLevelDlg::MakeTemplate() {
    DialogTemplate t;
    t.id = kDialogId;
    t.caption = "Run Level";
    t.cx = 220;
    t.cy = 72;
    t.controls = {
        {kButtonClass, kWindow, "Window", 66, 8, 50, 10, kCheck | WS_GROUP},
        {kButtonClass, kNoD3D, "No D3D", 118, 8, 48, 10, kCheck},
        {kButtonClass, kHighRes, "High Res", 168, 8, 48, 10, kCheck},
        {kStaticClass, -1, "Engine options", 7, 28, 56, 8, kChild | SS_LEFT},
        {kEditClass, kEngineOptions, "", 66, 26, 147, 12,
         kChild | WS_TABSTOP | WS_BORDER | WS_GROUP | ES_AUTOHSCROLL},
        {kButtonClass, IDOK, "OK", 109, 50, 50, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
        {kButtonClass, IDCANCEL, "Cancel", 163, 50, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return t;
}

bool CRunLevelDlg::OnInitDialog() {
    // The boxes are derived from the lowered text, which is the same text the edit then shows.
    engineOptions_ = LowerCaseOptions(theSettings.build.engineOptions);
    highRes_ = EngineOptionChecked(engineOptions_, kHighResBox);
    noD3D_ = EngineOptionChecked(engineOptions_, kNoD3DBox);
    window_ = EngineOptionChecked(engineOptions_, kWindowBox);
    FillControls();
    return true;
}

void CRunLevelDlg::DoDataExchange(DataExchange& dx) {
    DDX_Check(dx, kWindow, window_);
    DDX_Check(dx, kNoD3D, noD3D_);
    DDX_Check(dx, kHighRes, highRes_);
    DDX_Text(dx, kEngineOptions, engineOptions_);
}

void CRunLevelDlg::FillControls() {
    // Filling the edit tells of a change; reading the controls then would
    // take the ones not filled yet.
    filling_ = true;
    UpdateData(false);
    filling_ = false;
}

void CRunLevelDlg::StoreSettings() {
    // UpdateData(true) reads the controls, so before creation nothing is read and the settings
    // stay as they were.
    if (!IsCreated()) return;
    UpdateData(true);
    StoreOptionText(theSettings.build.engineOptions, engineOptions_);
}

void CRunLevelDlg::OnOK() {
    StoreSettings();
    // The run is called only after the options are stored.
    if (runEngine_) runEngine_();
    EndDialog(IDOK);
}

void CRunLevelDlg::OnCancel() {
    // Cancel stores too, so edits are not discarded.
    StoreSettings();
    EndDialog(IDCANCEL);
}

void CRunLevelDlg::EngineOptionsEdited() {
    // Refilling only when a box's state changes leaves the edit as typed on most keystrokes; when
    // one does change, FillControls shows the lowered text together with the new checks.
    UpdateData(true);
    engineOptions_ = LowerCaseOptions(engineOptions_);
    int* const boxes[3] = {&window_, &noD3D_, &highRes_};
    bool differs = false;
    int checked[3];
    for (int i = 0; i < 3; ++i) {
        checked[i] = EngineOptionChecked(engineOptions_, *kBoxes[i]);
        differs = differs || checked[i] != *boxes[i];
    }
    if (!differs) return;
    // For example, typing a word that EngineOptionChecked accepts for the window box turns window_
    // from 0 to 1, and the refill checks that box.
    for (int i = 0; i < 3; ++i) *boxes[i] = checked[i];
    FillControls();
}

bool CRunLevelDlg::OnCommand(int id, int code) {
    // These are the change and click notifications raised by FillControls itself; they are
    // reported as handled and nothing is reread.
    if (filling_) return true;
    if (code == BN_CLICKED) {
        int* const boxes[3] = {&window_, &noD3D_, &highRes_};
        for (int i = 0; i < 3; ++i) {
            if (id != kBoxes[i]->controlId) continue;
            // This reads the box's new state into its member, and the current edit text, before
            // SetEngineOption changes that text.
            UpdateData(true);
            // A true result means the text changed, so the refill shows the new text.
            if (SetEngineOption(engineOptions_, *kBoxes[i], *boxes[i])) FillControls();
            return true;
        }
    }
    if (code == EN_CHANGE && id == kEngineOptions) {
        EngineOptionsEdited();
        return true;
    }
    // Every other command, OK and Cancel included, goes to the base.
    return DialogBase::OnCommand(id, code);
}
