/*
 * Runs the Colors preferences page, which edits the editor colour table in gSettings directly
 * rather than a working copy. Picking a list row fills the three sliders, their number texts and
 * the swatch from that row. Moving a slider or choosing a colour rewrites the row's packed value,
 * redraws the views and marks the page modified. undo_ holds the table as of opening or the last
 * Apply, and Undo copies only its colour values back. Leaving the page while it is modified runs
 * Undo, so changes not applied do not outlive the page.
 */
#include "editor/ui/preferences/colors_page.h"

#include "editor/document/string_table.h"
#include "editor/document/textures/color_scheme.h"
#include "editor/document/textures/editor_color_palette.h"
#include "editor/ui/controls/color_swatch.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/dialog_controls.h"

namespace {

constexpr int kSliders[3] = {CColorsPage::kRedSlider, CColorsPage::kGreenSlider, CColorsPage::kBlueSlider};
constexpr int kTexts[3] = {CColorsPage::kRedText, CColorsPage::kGreenText, CColorsPage::kBlueText};

// Channel 0 is the low byte, red in kSliders order: for 0x336699 channel 0 gives 0x99 = 153 and
// channel 2 gives 0x33 = 51.
int Channel(int32_t rgb, int channel) {
    return (rgb >> (8 * channel)) & 0xFF;
}

}  // namespace

plat::DialogTemplate ColorsPageTemplate() {
    using namespace plat;
    DialogTemplate t = PrefsPageTemplate(CColorsPage::kDialogId, 270, 188);
    const uint32_t text = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t slider = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    t.controls = {
        {kListBoxClass, CColorsPage::kColorList, "", 7, 7, 120, 174,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0},
        {kStaticClass, -1, "Red", 135, 7, 60, 8, text, 0},
        {kTrackBarClass, CColorsPage::kRedSlider, "", 135, 16, 100, 15, slider, 0},
        {kStaticClass, CColorsPage::kRedText, "255", 240, 19, 24, 8, text, 0},
        {kStaticClass, -1, "Green", 135, 36, 60, 8, text, 0},
        {kTrackBarClass, CColorsPage::kGreenSlider, "", 135, 45, 100, 15, slider, 0},
        {kStaticClass, CColorsPage::kGreenText, "255", 240, 48, 24, 8, text, 0},
        {kStaticClass, -1, "Blue", 135, 65, 60, 8, text, 0},
        {kTrackBarClass, CColorsPage::kBlueSlider, "", 135, 74, 100, 15, slider, 0},
        {kStaticClass, CColorsPage::kBlueText, "255", 240, 77, 24, 8, text, 0},
        {kButtonClass, CColorsPage::kSwatch, "color button", 135, 100, 50, 20,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0},
        {kButtonClass, CColorsPage::kLoadColors, "Load Colors", 135, 150, 60, 14, button, 0},
        {kButtonClass, CColorsPage::kSaveColors, "Save Colors", 202, 150, 60, 14, button, 0},
    };
    return t;
}

CColorsPage::CColorsPage() : CPrefsPage(ColorsPageTemplate()) {}

bool CColorsPage::OnInitDialog() {
    // The swatch and channels start at 0 until a row is chosen.
    swatch_ = BindDialogButton<CColorSwatch>(this, kSwatch);
    if (swatch_) swatch_->SetColor(0);
    channels_[0] = channels_[1] = channels_[2] = 0;
    for (int id : kSliders) {
        QWidget* slider = GetDlgItem(id);
        // Range 0 to 255, one byte per channel.
        plat::TrackBar_SetRange(slider, 0, 255);
        plat::TrackBar_SetPos(slider, 0);
    }
    QWidget* list = GetDlgItem(kColorList);
    plat::ListBox_ResetContent(list);
    // List order equals table order, so a list index is a row index; undo_ starts as the table as
    // it is now.
    for (size_t i = 0; i < undo_.size(); ++i) {
        plat::ListBox_AddString(list, LoadResString(gSettings.colors.rows[i].nameId));
        undo_[i] = gSettings.colors.rows[i];
    }
    selected_ = -1;
    EnableEditing(false);
    return true;
}

void CColorsPage::EnableEditing(bool enable) {
    for (int i = 0; i < 3; ++i) {
        plat::EnableDlgItem(this, kSliders[i], enable);
        plat::EnableDlgItem(this, kTexts[i], enable);
    }
    plat::EnableDlgItem(this, kSwatch, enable);
}

void CColorsPage::ShowRow() {
    // With no row, or one out of range, the controls are left as they are.
    if (selected_ < 0 || selected_ >= kEditorColorCount) return;
    const int32_t rgb = gSettings.colors.rows[static_cast<size_t>(selected_)].rgb;
    for (int i = 0; i < 3; ++i) {
        channels_[i] = Channel(rgb, i);
        plat::TrackBar_SetPos(GetDlgItem(kSliders[i]), channels_[i]);
        plat::SetDlgItemInt(this, kTexts[i], channels_[i]);
    }
    if (swatch_) swatch_->SetColor(static_cast<uint32_t>(rgb));
}

void CColorsPage::SelectRow(int row) {
    selected_ = row;
    // A row outside the table, such as -1 for none, disables the editors but is kept in selected_,
    // where every handler rejects it.
    if (row >= 0 && row < kEditorColorCount) {
        ShowRow();
        EnableEditing(true);
    } else {
        EnableEditing(false);
    }
}

void CColorsPage::MarkModified() {
    // The owner buttons are enabled only on the first change since the last Apply or Undo.
    if (!modified_) {
        EnableOwnerButton(kPrefsUndoButton, true);
        EnableOwnerButton(kPrefsApplyButton, true);
    }
    modified_ = true;
}

void CColorsPage::OnHScroll(int id, int, int) {
    int channel = -1;
    // The slider that moved decides the channel; other horizontal scroll sources are ignored.
    for (int i = 0; i < 3; ++i)
        if (id == kSliders[i]) channel = i;
    if (channel < 0 || selected_ < 0 || selected_ >= kEditorColorCount) return;
    channels_[channel] = plat::TrackBar_GetPos(GetDlgItem(id));
    EditorColor& row = gSettings.colors.rows[static_cast<size_t>(selected_)];
    // Repacks all three channels from channels_: red 10, green 20 and blue 30 give 10 + 20*256 +
    // 30*65536 = 1971210.
    row.rgb = channels_[0] | channels_[1] << 8 | channels_[2] << 16;
    plat::SetDlgItemInt(this, kTexts[channel], channels_[channel]);
    if (swatch_) swatch_->SetColor(static_cast<uint32_t>(row.rgb));
    // The views show the new colour at once, before Apply.
    ShowEditorColorChange();
    MarkModified();
}

void CColorsPage::ChooseSwatchColor() {
    if (selected_ < 0 || selected_ >= kEditorColorCount) return;
    EditorColor& row = gSettings.colors.rows[static_cast<size_t>(selected_)];
    uint32_t chosen = static_cast<uint32_t>(row.rgb);
    // Cancelling, or choosing the same colour, changes nothing and leaves the page unmodified.
    if (!plat::ChooseColor(this, chosen, &chosen) || chosen == static_cast<uint32_t>(row.rgb)) return;
    // Only the low 24 bits are kept.
    row.rgb = static_cast<int32_t>(chosen & 0xFFFFFF);
    if (swatch_) swatch_->SetColor(chosen);
    modified_ = true;
    // ShowRow brings the sliders and texts in line with the chosen colour.
    ShowRow();
    EnableOwnerButton(kPrefsUndoButton, true);
    EnableOwnerButton(kPrefsApplyButton, true);
    ShowEditorColorChange();
}

void CColorsPage::LoadColors() {
    // The imported scheme replaces colours in the table; marking the page modified lets Undo
    // revert it.
    ImportColorScheme();
    modified_ = true;
    ShowRow();
    EnableOwnerButton(kPrefsUndoButton, true);
    EnableOwnerButton(kPrefsApplyButton, true);
}

bool CColorsPage::OnCommand(int id, int code) {
    if (id == kColorList && code == plat::LBN_SELCHANGE) {
        SelectRow(plat::ListBox_GetCurSel(GetDlgItem(kColorList)));
        return true;
    }
    if (code != plat::BN_CLICKED) return CPrefsPage::OnCommand(id, code);
    switch (id) {
        case kSwatch:
            ChooseSwatchColor();
            return true;
        case kLoadColors:
            LoadColors();
            return true;
        case kSaveColors:
            ExportColorScheme();
            return true;
        default:
            return CPrefsPage::OnCommand(id, code);
    }
}

void CColorsPage::Activate(int shown) {
    if (shown) {
        // On showing, all three owner buttons start disabled; edits turn Undo and Apply on.
        EnableOwnerButton(kPrefsDefaultButton, false);
        EnableOwnerButton(kPrefsUndoButton, false);
        EnableOwnerButton(kPrefsApplyButton, false);
    } else if (modified_) {
        // Leaving the page with changes not applied throws them away.
        Undo();
    }
}

void CColorsPage::Apply() {
    if (!modified_) return;
    modified_ = false;
    // A copy of the whole table becomes the new undo point.
    undo_ = gSettings.colors.rows;
    EnableOwnerButton(kPrefsUndoButton, false);
}

void CColorsPage::Undo() {
    if (!modified_) return;
    // Only the colours: the palette entries reserved for them stay.
    for (size_t i = 0; i < undo_.size(); ++i) gSettings.colors.rows[i].rgb = undo_[i].rgb;
    EnableOwnerButton(kPrefsUndoButton, false);
    modified_ = false;
    ShowRow();
    ShowEditorColorChange();
}
