/*
 * The Sun page edits the sun and ambient colours and the sun's azimuth and elevation. OnInitDialog
 * loads each control from the document and gives it a notify code. OnMessage stores the one value
 * a notification names and redraws every view. Apply takes over typed text, stores only values
 * that differ from the document, and redraws once. Angles go through StoreAngle, which shows back
 * whatever the setter stored.
 */
#include "editor/ui/dialogs/map_sun_page.h"

#include "editor/document/map_properties.h"
#include "editor/document/properties/map_property_edit.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/rgb_edit.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"

namespace {

// The document's angle for a spin id; any id other than the azimuth spin's gives the elevation.
float StoredAngle(int spinId) {
    return spinId == CMapSunPage::kAzimuthSpin ? GetSunAzimuth() : GetSunElevation();
}

}  // namespace

plat::DialogTemplate MapSunPageTemplate() {
    using namespace plat;
    DialogTemplate t = MapPropsPageTemplate(CMapSunPage::kDialogId, 210, 82);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Four rows 18 dialog units apart, each label 3 units below the top of its control.
    t.controls = {
        {kStaticClass, -1, "Sun:", 7, 10, 50, 8, label, 0},
        {kRgbEditClass, CMapSunPage::kSunEdit, "", 60, 7, 144, 14, control, 0},
        {kStaticClass, -1, "Ambient:", 7, 28, 50, 8, label, 0},
        {kRgbEditClass, CMapSunPage::kAmbientEdit, "", 60, 25, 144, 14, control, 0},
        {kStaticClass, -1, "Sun Azimut:", 7, 46, 50, 8, label, 0},
        {kFloatSpinEditClass, CMapSunPage::kAzimuthSpin, "", 60, 43, 50, 14, control, 0},
        {kStaticClass, -1, "Sun Elevation:", 7, 64, 50, 8, label, 0},
        {kFloatSpinEditClass, CMapSunPage::kElevationSpin, "", 60, 61, 50, 14, control, 0},
    };
    return t;
}

CMapSunPage::CMapSunPage() : CMapPropsPage(MapSunPageTemplate()) {}

CRgbEdit* CMapSunPage::ColorEdit(int id) const {
    return dynamic_cast<CRgbEdit*>(GetDlgItem(id));
}

CFloatSpinEdit* CMapSunPage::Spin(int id) const {
    return dynamic_cast<CFloatSpinEdit*>(GetDlgItem(id));
}

bool CMapSunPage::OnInitDialog() {
    CMapPropsPage::OnInitDialog();
    if (CRgbEdit* sun = ColorEdit(kSunEdit)) {
        sun->SetColor(GetSunColor());
        sun->SetChannelParam(0);
        sun->SetNotify(kMapPropsNotify, kMapSunColorCode);
    }
    if (CRgbEdit* ambient = ColorEdit(kAmbientEdit)) {
        ambient->SetColor(GetAmbientColor());
        ambient->SetChannelParam(0);
        ambient->SetNotify(kMapPropsNotify, kMapAmbientCode);
    }
    if (CFloatSpinEdit* azimuth = Spin(kAzimuthSpin)) {
        azimuth->SetRange(0, 360, 0, 5, true);
        azimuth->SetValue(GetSunAzimuth());
        azimuth->SetNotify(kMapPropsNotify, kMapAzimuthCode);
    }
    if (CFloatSpinEdit* elevation = Spin(kElevationSpin)) {
        elevation->SetRange(0, 90, 0, 5, false);
        elevation->SetValue(GetSunElevation());
        elevation->SetNotify(kMapPropsNotify, kMapElevationCode);
    }
    return true;
}

// Stores the spin's value through the matching setter, which returns what it stored. When that
// differs from the typed value, the spin is reset to it so it shows the document's angle.
void CMapSunPage::StoreAngle(int spinId) {
    CFloatSpinEdit* spin = Spin(spinId);
    if (!spin) return;
    const float value = static_cast<float>(spin->Value());
    float stored = value;
    MapPropertiesEdit::Apply(
        [&] { stored = spinId == kAzimuthSpin ? SetSunAzimuth(value) : SetSunElevation(value); });
    if (stored != value) spin->SetValue(stored);
}

void CMapSunPage::OnMessage(const plat::Message& message) {
    if (message.id != kMapPropsNotify) return CMapPropsPage::OnMessage(message);
    // lParam is a colour only for the two colour codes; the angle cases read their spin instead.
    const auto color = static_cast<uint32_t>(message.lParam);
    switch (message.wParam) {
        case kMapSunColorCode:
            // Colour notifications are stored as they come, without comparing against the
            // document.
            MapPropertiesEdit::Apply([color] { SetSunColorRef(color); });
            break;
        case kMapAmbientCode:
            MapPropertiesEdit::Apply([color] { SetAmbientColorRef(color); });
            break;
        case kMapAzimuthCode:
            StoreAngle(kAzimuthSpin);
            break;
        case kMapElevationCode:
            StoreAngle(kElevationSpin);
            break;
        // Unknown codes return before the redraw.
        default:
            return;
    }
    // The 3-D views light the level with sun and ambient.
    RedrawAllViews();
}

void CMapSunPage::Apply() {
    bool redraw = false;
    if (CRgbEdit* sun = ColorEdit(kSunEdit)) {
        sun->ApplyText();
        // Compared after ApplyText, so a colour equal to the document's is not stored again.
        if (sun->Color() != GetSunColor()) {
            MapPropertiesEdit::Apply([sun] { SetSunColorRef(sun->Color()); });
            redraw = true;
        }
    }
    if (CRgbEdit* ambient = ColorEdit(kAmbientEdit)) {
        ambient->ApplyText();
        if (ambient->Color() != GetAmbientColor()) {
            MapPropertiesEdit::Apply([ambient] { SetAmbientColorRef(ambient->Color()); });
            redraw = true;
        }
    }
    // A changed angle moves the sun's light as much as a colour does.
    for (int id : {kAzimuthSpin, kElevationSpin}) {
        CFloatSpinEdit* spin = Spin(id);
        if (!spin) continue;
        spin->ApplyText();
        // The spin's value is narrowed to float before the comparison, the same narrowing
        // StoreAngle applies before storing.
        if (static_cast<float>(spin->Value()) != StoredAngle(id)) {
            StoreAngle(id);
            redraw = true;
        }
    }
    // One redraw covers all four values, and only when at least one changed.
    if (redraw) RedrawAllViews();
}
