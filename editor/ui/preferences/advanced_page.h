#pragma once
// The Advanced page (dialog 124): the general switches of settings section
// 8 (CGeneralPrefs) and the reload mode for files changed outside the
// editor (CEditorPrefs::reloadMode), each with a working and an undo copy.
// Two switches follow the 3-D renderer's capabilities and cannot be changed
// here. The three reload check boxes act as one group of radio buttons.

#include "editor/ui/preferences/prefs_page.h"
#include "level/services/settings_records.h"

class CAdvancedPage : public CPrefsPage {
public:
    static constexpr int kDialogId = 124;
    static constexpr int kUnsavedQuery = 1246;
    static constexpr int kSaveWinPositions = 1247;
    static constexpr int kAutoDefaultLayout = 1248;
    static constexpr int kAttachActionToView = 1249;
    static constexpr int kAutoCenter = 1250;
    static constexpr int kAutoMoveMode = 1251;
    static constexpr int kNo3DViewEditing = 1253;
    static constexpr int kBoundBoxDuringChanges = 1258;
    static constexpr int kAnimatedTextures = 1259;
    static constexpr int kTextureMipmapping = 1261;
    static constexpr int kDisplayEntityShape = 1263;
    static constexpr int kReloadAuto = 1450;
    static constexpr int kReloadPrompt = 1451;
    static constexpr int kReloadDisable = 1452;

    CAdvancedPage();

    void Undo() override;
    void LoadDefaults() override;
    void Apply() override;
    void Activate(int shown) override;

    const CGeneralPrefs& Working() const { return working_; }
    int WorkingReloadMode() const { return workingMode_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void DoDataExchange(plat::DataExchange& dx) override;

private:
    // The two switches that follow CEditorPrefs::renderCaps3D, in the live,
    // working and undo copies.
    void TakeRendererSwitches();
    void ShowReloadMode();

    CGeneralPrefs working_;
    CGeneralPrefs undo_;
    int workingMode_ = 0;
    int undoMode_ = 0;
};

plat::DialogTemplate AdvancedPageTemplate();
