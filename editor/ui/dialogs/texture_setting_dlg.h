#pragma once
// Dialog 178, Texture Setting: one texture's material record (mapping,
// shading values, the eight flag bits, smooth, mirror and the shading kind).
// OK writes the boxes and the number fields the designer edited back into
// the record, keeping the flag bits the dialog does not show and the values
// of the fields left as shown; there is no Cancel, and closing the dialog any
// other way leaves the record as it was. Without a texture or record OK is
// disabled.
#include "platform/ui/dialog_base.h"

class CTexture;
struct CMaterialEntry;

inline constexpr int kTextureSettingDialogId = 178;
inline constexpr int kTextureSettingName = 1418;
inline constexpr int kTextureSettingSize = 1298;
inline constexpr int kTextureSettingXOffset = 1279;
inline constexpr int kTextureSettingYOffset = 1280;
inline constexpr int kTextureSettingXScale = 1281;
inline constexpr int kTextureSettingYScale = 1282;
inline constexpr int kTextureSettingAngle = 1283;
inline constexpr int kTextureSettingAmbient = 1228;
inline constexpr int kTextureSettingAlbedo = 1361;
inline constexpr int kTextureSettingFlag1 = 1286;  // to 1293 for flag 8
inline constexpr int kTextureSettingSmooth = 1413;
inline constexpr int kTextureSettingMirror = 1414;
inline constexpr int kTextureSettingShaded = 1299;
inline constexpr int kTextureSettingFlat = 1300;
inline constexpr int kTextureSettingSky = 1301;
inline constexpr int kTextureSettingTurbulence = 1284;
inline constexpr int kTextureSettingNone = 1285;

class CTextureSettingDlg : public plat::DialogBase {
public:
    CTextureSettingDlg(const CTexture* texture, CMaterialEntry* record, QWidget* parent = nullptr);

    static plat::DialogTemplate MakeTemplate();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    const CTexture* texture_;
    CMaterialEntry* record_;
};

// The shading radio buttons and the code each stands for.
struct ShadingRadio {
    int id;
    int code;
};
inline constexpr ShadingRadio kShadingRadios[] = {{kTextureSettingShaded, 0},
                                                  {kTextureSettingFlat, 3},
                                                  {kTextureSettingSky, 5},
                                                  {kTextureSettingTurbulence, 9},
                                                  {kTextureSettingNone, 11}};
