#pragma once
// The Run Level dialog (dialog 142): the engine options, with check boxes for
// a window, no 3-D acceleration and high resolution that stand for words of
// the options. OK and Cancel both store the options in the build settings;
// OK then runs the level.

#include <functional>
#include <string>

#include "platform/ui/dialog_base.h"

class CRunLevelDlg : public plat::DialogBase {
public:
    // The run that OK starts (RunEngine); none: OK only stores.
    using RunAction = std::function<void()>;

    explicit CRunLevelDlg(RunAction runEngine = {}, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

    enum : int {
        kDialogId = 142,
        kNoD3D = 1066,
        kEngineOptions = 1068,
        kWindow = 1069,
        kHighRes = 1072,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    void DoDataExchange(plat::DataExchange& dx) override;

private:
    void FillControls();
    void StoreSettings();
    void EngineOptionsEdited();

    RunAction runEngine_;
    bool filling_ = false;

    std::string engineOptions_;
    int highRes_ = 0;
    int noD3D_ = 0;
    int window_ = 0;
};
