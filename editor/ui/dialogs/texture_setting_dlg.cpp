/*
 * Edits one texture's material record. OnInitDialog gives the two integer offset spins and the
 * five float spins their ranges, shows the texture's name and its width x height x bits, and loads
 * the record's apply values and flag bits into the controls. OnOK copies the texture name into the
 * record, takes only the spins marked as edited, and rebuilds the flag bits from the boxes and
 * radios while keeping the bits the dialog does not show. The positions in kFloatRanges match the
 * values[] array in OnInitDialog and the fields[] array in OnOK.
 */
#include "editor/ui/dialogs/texture_setting_dlg.h"

#include <cmath>
#include <cstdio>

#include "editor/document/textures/texture.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "level/services/material_entry.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Bits 16 to 23 belong to the eight flag boxes: Flag 1 is bit 16 and Flag 8 is bit 23.
constexpr int32_t kFlagBits = 0x00FF0000;
constexpr int32_t kSmoothBit = 1 << 14;
constexpr int32_t kMirrorBit = 1 << 13;
// The low byte holds the shading code, which is compared with the codes in kShadingRadios.
constexpr int32_t kShadingByte = 0xFF;

// The arguments given to a float spin's SetRange, together with the control they belong to.
struct FloatRange {
    int id;
    float minimum, maximum, reference, step;
    bool wrap;
};
// The order xScale, yScale, angle, ambient, albedo must match values[] and fields[]; only the
// angle wraps, within 0 to 360.
constexpr FloatRange kFloatRanges[] = {
    {kTextureSettingXScale, 0.01f, 100.0f, 1.0f, 0.1f, false},
    {kTextureSettingYScale, 0.01f, 100.0f, 1.0f, 0.1f, false},
    {kTextureSettingAngle, 0.0f, 360.0f, 0.0f, 5.0f, true},
    {kTextureSettingAmbient, -100.0f, 100.0f, 0.0f, 1.0f, false},
    {kTextureSettingAlbedo, 0.0f, 100.0f, 50.0f, 1.0f, false},
};

}  // namespace

// Neither pointer is owned and either may be null; both are used again in OnOK, so they must stay
// valid while the dialog runs.
CTextureSettingDlg::CTextureSettingDlg(const CTexture* texture, CMaterialEntry* record, QWidget* parent)
    : plat::DialogBase(MakeTemplate(), parent), texture_(texture), record_(record) {}

plat::DialogTemplate CTextureSettingDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kTextureSettingDialogId;
    t.caption = "Texture Setting";
    t.cx = 250;
    t.cy = 170;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t spin = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const uint32_t check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const uint32_t radio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    // The flag boxes take consecutive ids from kTextureSettingFlag1, which the loops over bit
    // numbers rely on.
    t.controls = {
        {kStaticClass, kTextureSettingName, "", 7, 7, 150, 8, label},
        {kStaticClass, kTextureSettingSize, "", 160, 7, 80, 8, label},
        {kStaticClass, -1, "x offset", 7, 22, 40, 8, label},
        {kSpinEditClass, kTextureSettingXOffset, "", 50, 20, 50, 12, spin},
        {kStaticClass, -1, "y offset", 7, 37, 40, 8, label},
        {kSpinEditClass, kTextureSettingYOffset, "", 50, 35, 50, 12, spin},
        {kStaticClass, -1, "x scale", 7, 52, 40, 8, label},
        {kFloatSpinEditClass, kTextureSettingXScale, "", 50, 50, 50, 12, spin},
        {kStaticClass, -1, "y scale", 7, 67, 40, 8, label},
        {kFloatSpinEditClass, kTextureSettingYScale, "", 50, 65, 50, 12, spin},
        {kStaticClass, -1, "angle", 7, 82, 40, 8, label},
        {kFloatSpinEditClass, kTextureSettingAngle, "", 50, 80, 50, 12, spin},
        {kStaticClass, -1, "ambient", 7, 97, 40, 8, label},
        {kFloatSpinEditClass, kTextureSettingAmbient, "", 50, 95, 50, 12, spin},
        {kStaticClass, -1, "albedo/fog", 7, 112, 40, 8, label},
        {kFloatSpinEditClass, kTextureSettingAlbedo, "", 50, 110, 50, 12, spin},
        {kButtonClass, kTextureSettingFlag1 + 0, "Flag 1", 110, 20, 40, 10, check},
        {kButtonClass, kTextureSettingFlag1 + 1, "Flag 2", 110, 32, 40, 10, check},
        {kButtonClass, kTextureSettingFlag1 + 2, "Flag 3", 110, 44, 40, 10, check},
        {kButtonClass, kTextureSettingFlag1 + 3, "Flag 4", 110, 56, 40, 10, check},
        {kButtonClass, kTextureSettingFlag1 + 4, "Flag 5", 150, 20, 40, 10, check},
        {kButtonClass, kTextureSettingFlag1 + 5, "Flag 6", 150, 32, 40, 10, check},
        {kButtonClass, kTextureSettingFlag1 + 6, "Flag 7", 150, 44, 40, 10, check},
        {kButtonClass, kTextureSettingFlag1 + 7, "Flag 8", 150, 56, 40, 10, check},
        {kButtonClass, kTextureSettingSmooth, "Smooth", 110, 70, 40, 10, check},
        {kButtonClass, kTextureSettingMirror, "Mirror", 150, 70, 40, 10, check},
        {kButtonClass, kTextureSettingShaded, "Shaded", 195, 20, 50, 10, radio | WS_GROUP | WS_TABSTOP},
        {kButtonClass, kTextureSettingFlat, "Flat", 195, 32, 50, 10, radio},
        {kButtonClass, kTextureSettingSky, "Sky", 195, 44, 50, 10, radio},
        {kButtonClass, kTextureSettingTurbulence, "Turbulence", 195, 56, 50, 10, radio},
        {kButtonClass, kTextureSettingNone, "None", 195, 68, 50, 10, radio},
        {kButtonClass, IDOK, "OK", 193, 150, 50, 14,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    };
    return t;
}

bool CTextureSettingDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    auto* xOffset = dynamic_cast<CSpinEdit*>(GetDlgItem(kTextureSettingXOffset));
    auto* yOffset = dynamic_cast<CSpinEdit*>(GetDlgItem(kTextureSettingYOffset));
    for (CSpinEdit* spin : {xOffset, yOffset})
        if (spin) spin->SetRange(-1024, 1024, 0, 1, false);
    for (const FloatRange& r : kFloatRanges)
        if (auto* spin = dynamic_cast<CFloatSpinEdit*>(GetDlgItem(r.id)))
            spin->SetRange(r.minimum, r.maximum, r.reference, r.step, r.wrap);
    if (texture_) {
        plat::SetDlgItemText(this, kTextureSettingName, texture_->GetName());
        char size[48];
        // A 64 by 32 texture at 8 bits is shown as "64x32x8".
        std::snprintf(size, sizeof size, "%dx%dx%d", int(texture_->GetTextureWidth()),
                      int(texture_->GetTextureHeight()), texture_->bitsPerPixel);
        plat::SetDlgItemText(this, kTextureSettingSize, size);
    }
    // OnOK checks the same pair again, so OK does nothing even if it is reached while disabled.
    if (!texture_ || !record_) plat::EnableDlgItem(this, plat::IDOK, false);
    // Without a record the controls are not loaded.
    if (!record_) return true;
    const CTextureApply& a = record_->apply;
    // The offsets are truncated for display, so 2.7 is shown as 2.
    if (xOffset) xOffset->SetValue(int32_t(a.xOffset));
    if (yOffset) yOffset->SetValue(int32_t(a.yOffset));
    const float values[] = {a.xScale, a.yScale, a.angle, a.ambient, a.albedo};
    for (size_t i = 0; i < std::size(kFloatRanges); ++i)
        if (auto* spin = dynamic_cast<CFloatSpinEdit*>(GetDlgItem(kFloatRanges[i].id)))
            spin->SetValue(values[i]);
    for (int bit = 0; bit < 8; ++bit)
        plat::CheckDlgButton(this, kTextureSettingFlag1 + bit, (a.flags >> (16 + bit)) & 1);
    plat::CheckDlgButton(this, kTextureSettingSmooth, (a.flags & kSmoothBit) ? 1 : 0);
    plat::CheckDlgButton(this, kTextureSettingMirror, (a.flags & kMirrorBit) ? 1 : 0);
    for (const ShadingRadio& radio : kShadingRadios)
        plat::CheckDlgButton(this, radio.id, (a.flags & kShadingByte) == radio.code ? 1 : 0);
    return true;
}

void CTextureSettingDlg::OnOK() {
    if (!texture_ || !record_) return;
    CTextureApply& a = record_->apply;
    // The record's key and its apply name both become the texture's name, each within its own
    // field size.
    CopyNameField(record_->key, texture_->GetName(), sizeof record_->key);
    CopyNameField(a.name, texture_->GetName(), sizeof a.name);
    // Only what the designer typed or stepped is taken: a field left as shown
    // holds the record's value truncated (offsets) or rounded to thousandths,
    // and possibly outside the field's range, which the record keeps.
    for (int id : {kTextureSettingXOffset, kTextureSettingYOffset}) {
        auto* spin = dynamic_cast<CSpinEdit*>(GetDlgItem(id));
        // A spin left as shown keeps the record's value, which the comment above explains.
        if (!spin || !spin->IsEdited()) continue;
        // ApplyText runs before Value is read, so the text in the box is what is taken.
        spin->ApplyText();
        (id == kTextureSettingXOffset ? a.xOffset : a.yOffset) = float(spin->Value());
    }
    // The fields are in kFloatRanges order, so fields[i] pairs with kFloatRanges[i].
    float* fields[] = {&a.xScale, &a.yScale, &a.angle, &a.ambient, &a.albedo};
    for (size_t i = 0; i < std::size(kFloatRanges); ++i) {
        auto* spin = dynamic_cast<CFloatSpinEdit*>(GetDlgItem(kFloatRanges[i].id));
        if (!spin || !spin->IsEdited()) continue;
        spin->ApplyText();
        *fields[i] = float(spin->Value());
    }
    // Only bits 0 to 7, 13, 14 and 16 to 23 are cleared; for example, flags 0x80001003 keeps
    // 0x80001000 before the boxes are added.
    int32_t flags = a.flags & ~(kFlagBits | kSmoothBit | kMirrorBit | kShadingByte);
    for (int bit = 0; bit < 8; ++bit)
        if (plat::IsDlgButtonChecked(this, kTextureSettingFlag1 + bit)) flags |= 1 << (16 + bit);
    if (plat::IsDlgButtonChecked(this, kTextureSettingSmooth)) flags |= kSmoothBit;
    if (plat::IsDlgButtonChecked(this, kTextureSettingMirror)) flags |= kMirrorBit;
    for (const ShadingRadio& radio : kShadingRadios)
        if (plat::IsDlgButtonChecked(this, radio.id)) flags |= radio.code;
    a.flags = flags;
    // The dialog closes only after the record is written.
    EndDialog(plat::IDOK);
}
