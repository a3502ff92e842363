// The Texture Setting dialog: the controls show the record, OK writes them
// back (the flag bits it does not show kept), any other close leaves the
// record alone, and without a texture or record OK cannot be pressed.

#include "editor/ui/dialogs/texture_setting_dlg.h"

#include <gtest/gtest.h>

#include "editor/document/textures/texture.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "level/services/material_entry.h"
#include "platform/ui/dialog_controls.h"

namespace {

struct Shown {
    std::string name, size;
    int xOffset = 0;
    double xScale = 0, angle = 0, albedo = 0;
    int flagBoxes = 0;  // bit n: "Flag n+1" checked
    int smooth = 0, mirror = 0;
    int radio = -1;  // id of the checked shading radio, -1 for none
    bool okEnabled = false;
};

Shown Read(plat::DialogBase& d) {
    Shown s;
    s.name = plat::GetDlgItemText(&d, kTextureSettingName);
    s.size = plat::GetDlgItemText(&d, kTextureSettingSize);
    s.xOffset = dynamic_cast<CSpinEdit*>(d.GetDlgItem(kTextureSettingXOffset))->Value();
    s.xScale = dynamic_cast<CFloatSpinEdit*>(d.GetDlgItem(kTextureSettingXScale))->Value();
    s.angle = dynamic_cast<CFloatSpinEdit*>(d.GetDlgItem(kTextureSettingAngle))->Value();
    s.albedo = dynamic_cast<CFloatSpinEdit*>(d.GetDlgItem(kTextureSettingAlbedo))->Value();
    for (int bit = 0; bit < 8; ++bit)
        if (plat::IsDlgButtonChecked(&d, kTextureSettingFlag1 + bit)) s.flagBoxes |= 1 << bit;
    s.smooth = plat::IsDlgButtonChecked(&d, kTextureSettingSmooth);
    s.mirror = plat::IsDlgButtonChecked(&d, kTextureSettingMirror);
    for (const ShadingRadio& r : kShadingRadios)
        if (plat::IsDlgButtonChecked(&d, r.id)) s.radio = r.id;
    s.okEnabled = d.GetDlgItem(plat::IDOK)->isEnabled();
    return s;
}

class TextureSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCustomControls(0xFF);
        texture_.Create(32, 16, 8);
        texture_.SetName("stone");
    }
    // Runs the dialog; the answerer reads the controls, may change them, and
    // presses the button.
    int Run(CMaterialEntry* record, const std::function<int(plat::DialogBase&)>& act,
            const CTexture* texture = nullptr) {
        plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
            shown_ = Read(d);
            return act(d);
        });
        CTextureSettingDlg dialog(texture ? texture : &texture_, record);
        return dialog.DoModal();
    }

    CTexture texture_;
    Shown shown_;
};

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
    EXPECT_EQ(shown_.name, "stone");
    EXPECT_EQ(shown_.size, "32x16x8");
    EXPECT_EQ(shown_.xOffset, -12);
    EXPECT_DOUBLE_EQ(shown_.xScale, 2.5);
    EXPECT_TRUE(shown_.okEnabled);
}

TEST_F(TextureSettingTest, ChangedControlsAreStoredAndOtherClosesStoreNothing) {
    CMaterialEntry record = Record("stone", 0x00010003);
    record.apply.xOffset = 7.75f;  // offsets are whole numbers in the dialog
    Run(&record, [](plat::DialogBase& d) {
        plat::CheckDlgButton(&d, kTextureSettingFlag1, 0);
        plat::CheckDlgButton(&d, kTextureSettingFlag1 + 7, 1);
        plat::CheckDlgButton(&d, kTextureSettingMirror, 1);
        EXPECT_TRUE(plat::ClickDialogButton(&d, kTextureSettingSky));
        dynamic_cast<CFloatSpinEdit*>(d.GetDlgItem(kTextureSettingAlbedo))->SetValue(20.0f);
        return plat::IDOK;
    });
    EXPECT_EQ(shown_.xOffset, 7);
    EXPECT_EQ(record.apply.xOffset, 7.0f);
    EXPECT_EQ(record.apply.flags, int32_t(0x00800000 | 0x2000 | 5));
    EXPECT_FLOAT_EQ(record.apply.albedo, 20.0f);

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
    Run(nullptr, [](plat::DialogBase&) { return plat::IDCANCEL; });
    EXPECT_FALSE(shown_.okEnabled);
    EXPECT_EQ(shown_.name, "stone");
    CMaterialEntry record = Record("old", 3);
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& d) {
        shown_ = Read(d);
        EXPECT_FALSE(plat::ClickDialogButton(&d, plat::IDOK));
        return plat::IDCANCEL;
    });
    CTextureSettingDlg dialog(nullptr, &record);
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    EXPECT_FALSE(shown_.okEnabled);
    EXPECT_EQ(shown_.name, "");
    EXPECT_EQ(shown_.radio, kTextureSettingFlat) << "the record is still shown";
    EXPECT_STREQ(record.key, "old");
}

}  // namespace
