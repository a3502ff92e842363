#pragma once
// The Build dialog (dialog 141): the build kind, the compiler switches, what
// runs after the build and the build and engine options, kept in the build
// settings (CBuildPrefs of theSettings). OK and Cancel both store what the
// dialog shows; OK then builds while the dialog is still open, and closes it
// when the build has been started.

#include <functional>
#include <string>

#include "platform/ui/dialog_base.h"

class CBuildDlg : public plat::DialogBase {
public:
    // The build that OK starts (BuildLevel); none: OK only stores.
    using BuildAction = std::function<void()>;

    explicit CBuildDlg(BuildAction buildLevel = {}, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    enum : int {
        kDialogId = 141,
        kLevelMap = 1055,
        kEntityMap = 1056,
        kTestMap = 1057,
        kUpdateEntities = 1058,
        kUpdateTextures = 1059,
        kUpdateLights = 1060,
        kPreview = 1061,
        kQuiet = 1062,
        kHighPrecision = 1063,
        kMonochrome = 1064,
        kRunAfterBuild = 1065,
        kNoD3D = 1066,
        kBuildOptions = 1067,
        kEngineOptions = 1068,
        kHighRes = 1072,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    void DoDataExchange(plat::DataExchange& dx) override;

private:
    // The members into the controls, without reacting to the edit's change
    // notes that this sends.
    void FillControls();
    // Reads the controls and stores them in the settings.
    void StoreSettings();
    void EngineOptionsEdited();

    BuildAction buildLevel_;
    bool filling_ = false;

    std::string engineOptions_;
    std::string buildOptions_;
    int buildKinds_[6] = {};  // level map, entity map, test map, entities, textures, lights
    int preview_ = 0;
    int monochrome_ = 0;
    int quiet_ = 0;
    int highPrecision_ = 0;
    int runAfterBuild_ = 0;
    int noD3D_ = 0;
    int highRes_ = 0;
};
