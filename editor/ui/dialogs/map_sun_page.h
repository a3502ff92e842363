#pragma once
// The Map Properties dialog's Sun page (dialog 140): sun and ambient colour,
// sun azimuth and elevation. Each change is stored at once and the views
// redrawn; an angle the document corrects (folded, clamped, whole degrees)
// is shown corrected.
#include "editor/ui/dialogs/map_props_page.h"

class CFloatSpinEdit;
class CRgbEdit;

class CMapSunPage : public CMapPropsPage {
public:
    static constexpr int kDialogId = 140;
    static constexpr int kSunEdit = 1217;
    static constexpr int kAmbientEdit = 1219;
    static constexpr int kAzimuthSpin = 1215;
    static constexpr int kElevationSpin = 1201;

    CMapSunPage();

    void Apply() override;

protected:
    bool OnInitDialog() override;
    void OnMessage(const plat::Message& message) override;

private:
    CRgbEdit* ColorEdit(int id) const;
    CFloatSpinEdit* Spin(int id) const;
    // Stores the spin's value as the azimuth (or elevation) and shows the
    // stored value when the document corrected it.
    void StoreAngle(int spinId);
};

plat::DialogTemplate MapSunPageTemplate();
