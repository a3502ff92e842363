// The Texture Setting dialog: the controls show the record, OK writes back
// the boxes and the number fields typed into or stepped (the flag bits it
// does not show and the values of fields left as shown kept), any other
// close leaves the record alone, and without a texture or record OK cannot
// be pressed.

#include "editor/ui/dialogs/texture_setting_dlg.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <cstring>
#include <string>

#include "editor/document/textures/texture.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/controls/spin_edit_buttons.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "level/services/material_entry.h"
#include "platform/ui/dialog_controls.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::FocusWidget;
using testing_support::MouseClick;
using testing_support::PumpEvents;
using testing_support::TypeText;

// Snapshot of what the dialog's controls show at the moment the answerer runs; Run stores it in
// shown_ so a test can check it after DoModal has returned.
struct Shown {
    std::string name, size;
    int xOffset = 0;
    double xScale = 0, angle = 0, albedo = 0;
    int flagBoxes = 0;  // bit n: "Flag n+1" checked
    int smooth = 0, mirror = 0;
    int radio = -1;  // id of the checked shading radio, -1 for none
    bool okEnabled = false;
};

// Reads each control by its dialog id; the spin fields are reached through dynamic_cast, so an id
// that held another control type would give a null pointer here.
Shown Read(plat::DialogBase& d) {
    Shown s;
    s.name = plat::GetDlgItemText(&d, kTextureSettingName);
    s.size = plat::GetDlgItemText(&d, kTextureSettingSize);
    s.xOffset = dynamic_cast<CSpinEdit*>(d.GetDlgItem(kTextureSettingXOffset))->Value();
    s.xScale = dynamic_cast<CFloatSpinEdit*>(d.GetDlgItem(kTextureSettingXScale))->Value();
    s.angle = dynamic_cast<CFloatSpinEdit*>(d.GetDlgItem(kTextureSettingAngle))->Value();
    s.albedo = dynamic_cast<CFloatSpinEdit*>(d.GetDlgItem(kTextureSettingAlbedo))->Value();
    // Boxes kTextureSettingFlag1 to kTextureSettingFlag1+7 map to bits 0 to 7, so with "Flag 1"
    // and "Flag 3" checked, flagBoxes is 0b101 = 5.
    for (int bit = 0; bit < 8; ++bit)
        if (plat::IsDlgButtonChecked(&d, kTextureSettingFlag1 + bit)) s.flagBoxes |= 1 << bit;
    s.smooth = plat::IsDlgButtonChecked(&d, kTextureSettingSmooth);
    s.mirror = plat::IsDlgButtonChecked(&d, kTextureSettingMirror);
    // If more than one radio were checked, the last one in kShadingRadios order is kept; with none
    // checked, radio stays -1.
    for (const ShadingRadio& r : kShadingRadios)
        if (plat::IsDlgButtonChecked(&d, r.id)) s.radio = r.id;
    // OK counts as pressable exactly when its widget is enabled, which is what the no-texture and
    // no-record cases check.
    s.okEnabled = d.GetDlgItem(plat::IDOK)->isEnabled();
    return s;
}

class TextureSettingTest : public ::testing::Test {
protected:
    // The 32x16x8 texture named "stone" is what every Run shows unless a test passes another
    // texture, hence the expected name "stone" and size "32x16x8".
    void SetUp() override {
        RegisterCustomControls(0xFF);
        texture_.Create(32, 16, 8);
        texture_.SetName("stone");
    }
    // Runs the dialog; the answerer reads the controls, may change them, and
    // presses the button.
    int Run(CMaterialEntry* record, const std::function<int(plat::DialogBase&)>& act,
            const CTexture* texture = nullptr) {
        // The snapshot is taken before act runs, so shown_ holds the controls as the dialog set
        // them up, not as act left them.
        plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
            shown_ = Read(d);
            return act(d);
        });
        // A null texture argument falls back to texture_, so Run can never open the dialog without
        // a texture; the last test builds the dialog itself for that case.
        CTextureSettingDlg dialog(texture ? texture : &texture_, record);
        return dialog.DoModal();
    }

    CTexture texture_;
    Shown shown_;
};

// Both key and apply.name get the given name, and each value is set to something other than zero,
// so a value the dialog wrote back wrongly would show up as a difference.
CMaterialEntry Record(const char* name, int32_t flags) {
    CMaterialEntry r;
    CopyNameField(r.key, name, sizeof r.key);
    r.apply.Init(name);
    CopyNameField(r.apply.name, name, sizeof r.apply.name);
    r.apply.xOffset = -12.0f;
    r.apply.yOffset = 40.0f;
    r.apply.xScale = 2.5f;
    r.apply.yScale = 0.5f;
    r.apply.angle = 90.0f;
    r.apply.ambient = -20.0f;
    r.apply.albedo = 75.0f;
    r.apply.flags = flags;
    return r;
}

// Each case opens a fresh record and presses OK untouched. The low byte picks the radio (0 Shaded,
// 3 Flat, 5 Sky, 9 Turbulence, 0x0B None), bits 16 to 23 are the Flag boxes, 0x4000 is Smooth and
// 0x2000 is Mirror; for example 0x00A56003 shows boxes 0xA5, both Smooth and Mirror, and Flat.
TEST_F(TextureSettingTest, InitAndOkRoundTripTheFlagsExactly) {
    struct Case {
        int32_t flags;
        int flagBoxes, smooth, mirror, radio;
        int32_t after;  // the flags OK stores without any control touched
    };
    const Case cases[] = {
        {0x00000000, 0x00, 0, 0, kTextureSettingShaded, 0x00000000},
        {0x00000003, 0x00, 0, 0, kTextureSettingFlat, 0x00000003},
        {0x00000005, 0x00, 0, 0, kTextureSettingSky, 0x00000005},
        {0x00000009, 0x00, 0, 0, kTextureSettingTurbulence, 0x00000009},
        {0x0000000B, 0x00, 0, 0, kTextureSettingNone, 0x0000000B},
        // Code 7 shows no radio; OK without touching them stores "Shaded".
        {0x00000007, 0x00, 0, 0, -1, 0x00000000},
        {0x00A56003, 0xA5, 1, 1, kTextureSettingFlat, 0x00A56003},
        {0x00FF4000, 0xFF, 1, 0, kTextureSettingShaded, 0x00FF4000},
        // Bits the dialog does not show survive (8-12, 15, 24-31).
        {int32_t(0xF1009F05), 0x00, 0, 0, kTextureSettingSky, int32_t(0xF1009F05)},
        {int32_t(0x8001A10B), 0x01, 0, 1, kTextureSettingNone, int32_t(0x8001A10B)},
    };
    // shown_ is overwritten on every Run, so the checks after this loop concern only the last
    // case.
    for (const Case& c : cases) {
        CMaterialEntry record = Record("old", c.flags);
        EXPECT_EQ(Run(&record, [](plat::DialogBase&) { return plat::IDOK; }), plat::IDOK);
        EXPECT_EQ(shown_.flagBoxes, c.flagBoxes) << std::hex << c.flags;
        EXPECT_EQ(shown_.smooth, c.smooth) << std::hex << c.flags;
        EXPECT_EQ(shown_.mirror, c.mirror) << std::hex << c.flags;
        EXPECT_EQ(shown_.radio, c.radio) << std::hex << c.flags;
        EXPECT_EQ(record.apply.flags, c.after) << std::hex << c.flags;
        // The values come back as they were; the names become the texture's.
        const CMaterialEntry expected = Record("stone", c.after);
        EXPECT_STREQ(record.key, "stone");
        EXPECT_STREQ(record.apply.name, "stone");
        EXPECT_EQ(record.apply.xOffset, expected.apply.xOffset);
        EXPECT_EQ(record.apply.yOffset, expected.apply.yOffset);
        EXPECT_FLOAT_EQ(record.apply.xScale, expected.apply.xScale);
        EXPECT_FLOAT_EQ(record.apply.yScale, expected.apply.yScale);
        EXPECT_FLOAT_EQ(record.apply.angle, expected.apply.angle);
        EXPECT_FLOAT_EQ(record.apply.ambient, expected.apply.ambient);
        EXPECT_FLOAT_EQ(record.apply.albedo, expected.apply.albedo);
    }
    // These come from the last case's snapshot: the record's -12.0f shows as -12 in the integer
    // offset field, and 2.5 shows as 2.5.
    EXPECT_EQ(shown_.name, "stone");
    EXPECT_EQ(shown_.size, "32x16x8");
    EXPECT_EQ(shown_.xOffset, -12);
    EXPECT_DOUBLE_EQ(shown_.xScale, 2.5);
    EXPECT_TRUE(shown_.okEnabled);
}

// Values a record can hold that its fields show otherwise: truncated or
// rounded to thousandths, outside the field's range.
CMaterialEntry UnevenRecord() {
    // The flags 0x00010003 show as Flat with "Flag 1" checked; the test that changes boxes starts
    // from the same word.
    CMaterialEntry r = Record("stone", 0x00010003);
    r.apply.xOffset = 0.0004f;
    r.apply.yOffset = 2000.0f;
    r.apply.xScale = 0.0004f;
    r.apply.yScale = 1.2345f;
    r.apply.angle = -15.0f;
    r.apply.ambient = -100.5f;
    r.apply.albedo = 33.3333f;
    return r;
}

// The seven float value fields of the record, walked to check that every field except the one a
// case edits keeps its old value.
constexpr float CTextureApply::*kValueFields[] = {
    &CTextureApply::xOffset, &CTextureApply::yOffset, &CTextureApply::xScale, &CTextureApply::yScale,
    &CTextureApply::angle,   &CTextureApply::ambient, &CTextureApply::albedo};

// Focusing each field in turn and then Smooth makes every field gain and lose focus without any
// typing. The record must come back byte for byte, so a field that stored its rounded or
// range-limited display value would fail.
TEST_F(TextureSettingTest, OkKeepsTheValuesOfFieldsLeftAsShown) {
    CMaterialEntry outOfRange = Record("stone", 0);
    outOfRange.apply.xOffset = -7.75f;
    outOfRange.apply.xScale = 250.0f;
    outOfRange.apply.yScale = 0.001f;
    outOfRange.apply.angle = 360.0f;
    outOfRange.apply.ambient = 12.3456f;
    outOfRange.apply.albedo = -5.0f;
    // Both records are named "stone", like the texture, so renaming on OK leaves the name bytes
    // unchanged and memcmp can compare the whole record.
    for (const CMaterialEntry& before : {UnevenRecord(), outOfRange}) {
        CMaterialEntry record = before;
        // The fields get the focus and lose it again, as a look over them does.
        Run(&record, [](plat::DialogBase& d) {
            for (int id :
                 {kTextureSettingXOffset, kTextureSettingYOffset, kTextureSettingXScale,
                  kTextureSettingYScale, kTextureSettingAngle, kTextureSettingAmbient, kTextureSettingAlbedo})
                FocusWidget(static_cast<CSpinEditBase*>(d.GetDlgItem(id))->Field());
            FocusWidget(d.GetDlgItem(kTextureSettingSmooth));
            return plat::IDOK;
        });
        // memcmp covers the flags and both name arrays as well as the values, and the failure
        // message tells which of the two records failed.
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << before.apply.xOffset;
    }
}

// What is typed or stepped is stored with the field's range; every other
// value stays the record's own.
TEST_F(TextureSettingTest, OkStoresTheFieldsTypedIntoOrStepped) {
    struct Case {
        int id;
        const char* typed;  // null: one click on the upper arrow
        float CTextureApply::*field;
        float stored;
    };
    // Worked values: "-2000" is stored as -1024, the field's limit; "0,25" is read with a comma as
    // 0.25. Arrows step from the shown value, not the stored one: 1.2345 shows as 1.235 and one
    // click stores 1.335, and 33.3333 shows as 33.333 and becomes 34.333. Angles outside 0..360
    // come back inside it: typed 370 stores 10, and a click from -15 stores 350.
    const Case cases[] = {
        {kTextureSettingXOffset, "5", &CTextureApply::xOffset, 5.0f},
        {kTextureSettingYOffset, "-2000", &CTextureApply::yOffset, -1024.0f},
        {kTextureSettingXScale, "0,25", &CTextureApply::xScale, 0.25f},
        {kTextureSettingYScale, nullptr, &CTextureApply::yScale, 1.335f},
        {kTextureSettingAngle, "370", &CTextureApply::angle, 10.0f},
        {kTextureSettingAngle, nullptr, &CTextureApply::angle, 350.0f},
        {kTextureSettingAmbient, "20", &CTextureApply::ambient, 20.0f},
        {kTextureSettingAlbedo, nullptr, &CTextureApply::albedo, 34.333f},
    };
    for (const Case& c : cases) {
        // Labels any failure with the control id and either the typed text or "arrow", because
        // several cases share one id.
        SCOPED_TRACE(std::to_string(c.id) + (c.typed ? std::string(" typed ") + c.typed : " arrow"));
        const CMaterialEntry before = UnevenRecord();
        CMaterialEntry record = before;
        Run(&record, [&](plat::DialogBase& d) {
            auto* spin = static_cast<CSpinEditBase*>(d.GetDlgItem(c.id));
            if (c.typed) {
                FocusWidget(spin->Field());
                // Selecting everything first makes the typed text replace the shown value instead
                // of being inserted into it.
                spin->Field()->selectAll();
                TypeText(spin->Field(), c.typed);
            } else {
                // The click lands at the horizontal middle and 2 pixels from the top of the arrow
                // widget, which is the upper arrow.
                MouseClick(spin->Arrows(), QPoint(spin->Arrows()->width() / 2, 2));
            }
            // Lets queued input events reach the field before OK closes the dialog.
            PumpEvents();
            return plat::IDOK;
        });
        EXPECT_FLOAT_EQ(record.apply.*c.field, c.stored);
        // Uses exact equality, so even a rounding of an untouched field to thousandths would fail.
        for (float CTextureApply::*field : kValueFields)
            if (field != c.field) EXPECT_EQ(record.apply.*field, before.apply.*field);
        EXPECT_EQ(record.apply.flags, before.apply.flags);
    }
}

TEST_F(TextureSettingTest, ChangedBoxesAreStoredAndOtherClosesStoreNothing) {
    CMaterialEntry record = Record("stone", 0x00010003);
    Run(&record, [](plat::DialogBase& d) {
        // Worked result: from 0x00010003, clearing "Flag 1" removes 0x00010000, checking box 8
        // adds 0x00800000, Mirror adds 0x2000, and Sky replaces the low byte 3 with 5, giving
        // 0x00802005.
        plat::CheckDlgButton(&d, kTextureSettingFlag1, 0);
        plat::CheckDlgButton(&d, kTextureSettingFlag1 + 7, 1);
        plat::CheckDlgButton(&d, kTextureSettingMirror, 1);
        EXPECT_TRUE(plat::ClickDialogButton(&d, kTextureSettingSky));
        return plat::IDOK;
    });
    EXPECT_EQ(record.apply.flags, int32_t(0x00800000 | 0x2000 | 5));

    // Smooth is checked and the dialog is then cancelled; the whole record, including the name
    // "old", must stay unchanged.
    const CMaterialEntry before = Record("old", 0x00010009);
    CMaterialEntry kept = before;
    EXPECT_EQ(Run(&kept,
                  [](plat::DialogBase& d) {
                      plat::CheckDlgButton(&d, kTextureSettingSmooth, 1);
                      return plat::IDCANCEL;
                  }),
              plat::IDCANCEL);
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0) << "closed without OK";
}

TEST_F(TextureSettingTest, WithoutRecordOrTextureOkIsDisabled) {
    // With the fixture texture but no record, the texture name is still shown while OK stays
    // disabled.
    Run(nullptr, [](plat::DialogBase&) { return plat::IDCANCEL; });
    EXPECT_FALSE(shown_.okEnabled);
    EXPECT_EQ(shown_.name, "stone");
    CMaterialEntry record = Record("old", 3);
    // The dialog is built directly here because Run would replace a null texture with texture_.
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
        shown_ = Read(d);
        // ClickDialogButton reports false because the OK button it targets is disabled.
        EXPECT_FALSE(plat::ClickDialogButton(&d, plat::IDOK));
        return plat::IDCANCEL;
    });
    CTextureSettingDlg dialog(nullptr, &record);
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    EXPECT_FALSE(shown_.okEnabled);
    // With no texture the name field is empty, but the record's flags 3 still check Flat, and the
    // key keeps "old" because nothing was stored.
    EXPECT_EQ(shown_.name, "");
    EXPECT_EQ(shown_.radio, kTextureSettingFlat) << "the record is still shown";
    EXPECT_STREQ(record.key, "old");
}

}  // namespace
