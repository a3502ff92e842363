/*
 * Edits the build settings: the build kind, compiler switches, run-after-build switches and two
 * option texts. OnInitDialog copies the settings into members and shows them with FillControls; OK
 * and Cancel both read the controls back through StoreSettings, and OK then calls the build action
 * before closing. The No D3D and High Res check boxes have no fields of their own: their state is
 * derived from tokens in the engine-options text, and toggling either box edits that text. The
 * filling_ flag keeps the change notices caused by filling the controls from feeding back into
 * that two-way link.
 */
#include "editor/ui/dialogs/build_dlg.h"

#include <utility>

#include "editor/document/settings/settings_store.h"
#include "editor/ui/dialogs/engine_option_boxes.h"
#include "platform/ui/data_exchange.h"

namespace {

using namespace plat;

// Style sets shared by the controls of the template below.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kLabel = kChild | SS_LEFT;
constexpr uint32_t kRadio = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr uint32_t kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr uint32_t kEdit = kChild | WS_TABSTOP | WS_BORDER | WS_GROUP | ES_AUTOHSCROLL;

// The settings field of each build kind, in the order of the radio buttons.
int32_t CBuildPrefs::*const kKindFields[6] = {
    &CBuildPrefs::buildLevelMap,  &CBuildPrefs::buildEntityMap, &CBuildPrefs::buildTestMap,
    &CBuildPrefs::updateEntities, &CBuildPrefs::updateTextures, &CBuildPrefs::updateLights,
};

}  // namespace

CBuildDlg::CBuildDlg(BuildAction buildLevel, QWidget* parent)
    : DialogBase(MakeTemplate(), parent), buildLevel_(std::move(buildLevel)) {}

DialogTemplate CBuildDlg::MakeTemplate() {
    DialogTemplate t;
    t.id = kDialogId;
    t.caption = "Build";
    t.cx = 292;
    t.cy = 128;
    // The labels come first, so that the radio buttons and the check boxes
    // follow each other as their groups.
    t.controls = {
        {kStaticClass, -1, "Build", 7, 9, 56, 8, kLabel},
        {kStaticClass, -1, "Update", 7, 23, 56, 8, kLabel},
        {kStaticClass, -1, "Options", 7, 41, 56, 8, kLabel},
        {kStaticClass, -1, "Fly-thru", 7, 55, 56, 8, kLabel},
        {kButtonClass, kLevelMap, "Level Map", 66, 8, 66, 10, kRadio | WS_GROUP},
        {kButtonClass, kEntityMap, "Entity Map", 136, 8, 66, 10, kRadio},
        {kButtonClass, kTestMap, "Test Map", 206, 8, 66, 10, kRadio},
        {kButtonClass, kUpdateEntities, "Entities", 66, 22, 66, 10, kRadio},
        {kButtonClass, kUpdateTextures, "Textures", 136, 22, 66, 10, kRadio},
        {kButtonClass, kUpdateLights, "Lights", 206, 22, 66, 10, kRadio},
        {kButtonClass, kPreview, "Preview", 66, 40, 50, 10, kCheck | WS_GROUP},
        {kButtonClass, kQuiet, "Quiet", 118, 40, 48, 10, kCheck},
        {kButtonClass, kHighPrecision, "High Prec", 168, 40, 50, 10, kCheck},
        {kButtonClass, kMonochrome, "Monochrome", 220, 40, 66, 10, kCheck},
        {kButtonClass, kRunAfterBuild, "Enable", 66, 54, 50, 10, kCheck | WS_GROUP},
        {kButtonClass, kNoD3D, "No D3D", 118, 54, 48, 10, kCheck},
        {kButtonClass, kHighRes, "High Res", 168, 54, 50, 10, kCheck},
        {kStaticClass, -1, "Build options", 7, 73, 56, 8, kLabel},
        {kEditClass, kBuildOptions, "", 66, 71, 219, 12, kEdit},
        {kStaticClass, -1, "Engine options", 7, 89, 56, 8, kLabel},
        {kEditClass, kEngineOptions, "", 66, 87, 219, 12, kEdit},
        {kButtonClass, IDOK, "OK", 181, 107, 50, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
        {kButtonClass, IDCANCEL, "Cancel", 235, 107, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return t;
}

bool CBuildDlg::OnInitDialog() {
    // The option texts are lower-cased before the boxes are derived from them, so the token search
    // sees a single case.
    const CBuildPrefs& prefs = theSettings.build;
    engineOptions_ = LowerCaseOptions(prefs.engineOptions);
    buildOptions_ = LowerCaseOptions(prefs.buildOptions);
    // Each stored flag is folded to 0 or 1 as the check-box exchange expects; for example, a
    // stored 5 becomes 1.
    for (int i = 0; i < 6; ++i) buildKinds_[i] = prefs.*kKindFields[i] ? 1 : 0;
    preview_ = prefs.preview ? 1 : 0;
    monochrome_ = prefs.monochrome ? 1 : 0;
    quiet_ = prefs.quiet ? 1 : 0;
    highPrecision_ = prefs.highPrecision ? 1 : 0;
    runAfterBuild_ = prefs.runAfterBuild ? 1 : 0;
    // No D3D and High Res are not stored separately; they are on only when the engine-options text
    // contains their token or pair.
    noD3D_ = EngineOptionChecked(engineOptions_, kNoD3DBox);
    highRes_ = EngineOptionChecked(engineOptions_, kHighResBox);
    FillControls();
    return true;
}

void CBuildDlg::DoDataExchange(DataExchange& dx) {
    // This exchange runs in both directions: UpdateData(false) writes the members into the
    // controls and UpdateData(true) reads them back.
    for (int i = 0; i < 6; ++i) DDX_Check(dx, kLevelMap + i, buildKinds_[i]);
    DDX_Check(dx, kPreview, preview_);
    DDX_Check(dx, kQuiet, quiet_);
    DDX_Check(dx, kHighPrecision, highPrecision_);
    DDX_Check(dx, kMonochrome, monochrome_);
    DDX_Check(dx, kRunAfterBuild, runAfterBuild_);
    DDX_Check(dx, kNoD3D, noD3D_);
    DDX_Check(dx, kHighRes, highRes_);
    DDX_Text(dx, kBuildOptions, buildOptions_);
    DDX_Text(dx, kEngineOptions, engineOptions_);
}

void CBuildDlg::FillControls() {
    // Filling the edit tells of a change; reading the controls then would
    // take the ones not filled yet.
    filling_ = true;
    UpdateData(false);
    filling_ = false;
}

void CBuildDlg::StoreSettings() {
    // Does nothing if the dialog window was never created, because there are no controls to read.
    if (!IsCreated()) return;
    UpdateData(true);
    CBuildPrefs& prefs = theSettings.build;
    // The option texts are trimmed and copied into the fixed 128-character settings fields.
    StoreOptionText(prefs.engineOptions, engineOptions_);
    StoreOptionText(prefs.buildOptions, buildOptions_);
    for (int i = 0; i < 6; ++i) prefs.*kKindFields[i] = buildKinds_[i] ? 1 : 0;
    prefs.preview = preview_ ? 1 : 0;
    prefs.monochrome = monochrome_ ? 1 : 0;
    prefs.quiet = quiet_ ? 1 : 0;
    prefs.highPrecision = highPrecision_ ? 1 : 0;
    prefs.runAfterBuild = runAfterBuild_ ? 1 : 0;
}

void CBuildDlg::OnOK() {
    StoreSettings();
    // The build runs after the settings are stored, so it sees the values just chosen. An empty
    // action only stores.
    if (buildLevel_) buildLevel_();
    EndDialog(IDOK);
}

void CBuildDlg::OnCancel() {
    // Cancel also keeps what the dialog shows, so edits survive either way of closing.
    StoreSettings();
    EndDialog(IDCANCEL);
}

// Runs on every keystroke in the engine-options edit. The controls are refilled only when one of
// the two derived boxes changes; otherwise the edit is left as the user is typing it.
void CBuildDlg::EngineOptionsEdited() {
    UpdateData(true);
    engineOptions_ = LowerCaseOptions(engineOptions_);
    const int noD3D = EngineOptionChecked(engineOptions_, kNoD3DBox);
    const int highRes = EngineOptionChecked(engineOptions_, kHighResBox);
    if (noD3D == noD3D_ && highRes == highRes_) return;
    noD3D_ = noD3D;
    highRes_ = highRes;
    FillControls();
}

bool CBuildDlg::OnCommand(int id, int code) {
    // While FillControls is writing, every command is swallowed, including the edit's change
    // notice, so that the read-back in EngineOptionsEdited cannot pick up controls not yet filled.
    if (filling_) return true;
    if (code == BN_CLICKED && (id == kNoD3D || id == kHighRes)) {
        // Reads the new check state into noD3D_ or highRes_ first; SetEngineOption then adds or
        // removes the matching text in engineOptions_.
        UpdateData(true);
        const bool changed = id == kNoD3D ? SetEngineOption(engineOptions_, kNoD3DBox, noD3D_)
                                          : SetEngineOption(engineOptions_, kHighResBox, highRes_);
        // Refills the controls only when the text actually changed, so the edit shows the added or
        // removed option.
        if (changed) FillControls();
        return true;
    }
    if (code == EN_CHANGE && id == kEngineOptions) {
        EngineOptionsEdited();
        return true;
    }
    return DialogBase::OnCommand(id, code);
}
