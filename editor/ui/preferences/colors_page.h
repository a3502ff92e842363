#pragma once
// The Colors page (dialog 129): the 27 editor colours, edited live. A slider
// move or a colour chosen on the swatch changes the colour table at once and
// shows it in the views; Apply makes the table the page's undo point, and
// Undo, Cancel and leaving the page with changes not applied go back to it.
// Colour scheme files are loaded into the table and saved from it.

#include <array>

#include "editor/ui/preferences/prefs_page.h"
#include "level/services/settings_records.h"

class CColorSwatch;

class CColorsPage : public CPrefsPage {
public:
    static constexpr int kDialogId = 129;
    static constexpr int kColorList = 1264;
    static constexpr int kRedSlider = 1265;
    static constexpr int kGreenSlider = 1266;
    static constexpr int kBlueSlider = 1267;
    static constexpr int kRedText = 1268;
    static constexpr int kGreenText = 1269;
    static constexpr int kBlueText = 1270;
    static constexpr int kLoadColors = 1271;
    static constexpr int kSaveColors = 1272;
    static constexpr int kSwatch = 1273;

    CColorsPage();

    void Undo() override;
    void LoadDefaults() override {}
    void Apply() override;
    void OkApply() override {}
    void Activate(int shown) override;

    bool IsModified() const { return modified_; }
    int SelectedRow() const { return selected_; }
    const std::array<EditorColor, kEditorColorCount>& UndoCopy() const { return undo_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnHScroll(int id, int code, int pos) override;

private:
    void SelectRow(int row);
    // The selected row in the sliders, texts and swatch.
    void ShowRow();
    void EnableEditing(bool enable);
    void MarkModified();
    void ChooseSwatchColor();
    void LoadColors();

    std::array<EditorColor, kEditorColorCount> undo_{};
    int selected_ = -1;
    int channels_[3] = {0, 0, 0};
    bool modified_ = false;
    CColorSwatch* swatch_ = nullptr;
};

plat::DialogTemplate ColorsPageTemplate();
