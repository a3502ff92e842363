#pragma once
// The Main page (dialog 123): the editor options of settings section 3
// (CEditorPrefs): switches, snap, grid, hollow wall, rotate snap, walk
// speed and the duplicate offset, with the renderer plug-ins shown and
// switched from here. It keeps a working and an undo copy of the whole
// section; the grid values reach the views while a slider moves, the others
// at Apply, Undo and Default.

#include "editor/ui/preferences/main_page_values.h"
#include "editor/ui/preferences/prefs_page.h"
#include "level/services/settings_records.h"

class CFlatButton;
class CSpinEdit;

class CMainPage : public CPrefsPage {
public:
    static constexpr int kDialogId = 123;
    static constexpr int kStartupRecent = 1002;
    static constexpr int kShowEntities = 1003;
    static constexpr int kSnapping = 1004;
    static constexpr int kInvertMouse = 1005;
    static constexpr int kGroupSubPieces = 1006;
    static constexpr int kGridAutoSize = 1419;
    static constexpr int kWalkSpeedSlider = 1024;
    static constexpr int kWalkSpeedText = 1025;
    static constexpr int kSnapSlider = 1026;
    static constexpr int kSnapText = 1027;
    static constexpr int kGridLoSlider = 1028;
    static constexpr int kGridLoText = 1029;
    static constexpr int kHollowWallSlider = 1030;
    static constexpr int kHollowWallText = 1031;
    static constexpr int kGridHiSlider = 1032;
    static constexpr int kGridHiText = 1033;
    static constexpr int kRotateSnapSlider = 1034;
    static constexpr int kRotateSnapText = 1035;
    static constexpr int kVideoOutText = 1342;
    static constexpr int kVideoOutButton = 1345;
    static constexpr int kOffsetX = 1455;
    static constexpr int kOffsetY = 1456;

    CMainPage();

    void Undo() override;
    void LoadDefaults() override;
    void Apply() override;
    void Activate(int shown) override;

    const CEditorPrefs& Working() const { return working_; }
    const CEditorPrefs& UndoCopy() const { return undo_; }
    // The slider and text of each MainSlider.
    static int SliderId(MainSlider slider);
    static int SliderTextId(MainSlider slider);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnHScroll(int id, int code, int pos) override;
    void DoDataExchange(plat::DataExchange& dx) override;

private:
    // Texts, check boxes and spin edits from the working copy.
    void ShowTexts();
    void ShowValues();
    // The live section from a copy; the reload mode stays the Advanced
    // page's.
    void StoreLive(const CEditorPrefs& values);
    void ShowRendererNames();
    void ChooseVideoOut();

    CEditorPrefs working_;
    CEditorPrefs undo_;
    MainSliderPositions positions_{};
    CSpinEdit* offsetX_ = nullptr;
    CSpinEdit* offsetY_ = nullptr;
    CFlatButton* videoOut_ = nullptr;
};

plat::DialogTemplate MainPageTemplate();
