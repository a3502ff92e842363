/*
 * Runs the light's properties page. Its template has an RGB colour edit, a range spin and a
 * "HiRes" checkbox, and the constructor registers both custom control classes. The colour edit and
 * the spin notify through kPageSpinNotify with kColorCode or kRangeCode, which OnPageMessage
 * routes to ApplyColor or ApplyRange. Each change goes through PropertyEdit::Apply and redraws all
 * views when it applies. Refresh sets filling_ so that OnCommand hands notifications from its own
 * writes to the base page. Enter, hiding the page and Release end the current edit and take over
 * typed text.
 */
#include "editor/ui/pages/light_page.h"

#include <climits>

#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/rgb_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/pages/page_edits.h"
#include "level/entities/light_entity.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "platform/ui/dialog_controls.h"

namespace {

plat::DialogTemplate LightPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CLightPage::kTemplateId, 227, 100, true);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls.push_back({kStaticClass, -1, "Red / Green / Blue(Bright)", 4, 22, 150, 8, label, 0});
    t.controls.push_back({kRgbEditClass, CLightPage::kColorEdit, "", 4, 32, 160, 14, control, 0});
    t.controls.push_back({kStaticClass, -1, "Range:", 4, 54, 40, 8, label, 0});
    t.controls.push_back({kSpinEditClass, CLightPage::kRangeSpin, "", 46, 51, 60, 14, control, 0});
    t.controls.push_back(
        {kButtonClass, CLightPage::kHiResBox, "HiRes", 4, 72, 60, 10, control | BS_AUTOCHECKBOX, 0});
    return t;
}

}  // namespace

CLightPage::CLightPage() : CObjPropPage(LightPageTemplate(), "properties") {
    RegisterCustomControls(kSpinEditClassBit | kRgbEditClassBit);
}

CLightEntity* CLightPage::Light() const {
    CLevelObj* object = Object();
    // Only the exact type OBJ_LIGHT passes, which is what makes the static_cast valid.
    return object && object->type == OBJ_LIGHT ? static_cast<CLightEntity*>(object) : nullptr;
}

CRgbEdit* CLightPage::ColorEdit() const {
    return dynamic_cast<CRgbEdit*>(GetDlgItem(kColorEdit));
}

CSpinEdit* CLightPage::RangeSpin() const {
    return dynamic_cast<CSpinEdit*>(GetDlgItem(kRangeSpin));
}

void CLightPage::InitControls() {
    // The object name is limited to 19 characters.
    LimitEditText(this, kPageNameControl, 19);
    if (CRgbEdit* color = ColorEdit()) {
        color->SetChannelParam(0);
        color->SetNotify(kPageSpinNotify, kColorCode);
    }
    if (CSpinEdit* range = RangeSpin()) {
        range->SetRange(0, INT_MAX, 0, 5, false);
        // The colour and range controls notify with kColorCode and kRangeCode as the first
        // parameter, so OnPageMessage can tell them apart.
        range->SetNotify(kPageSpinNotify, kRangeCode);
    }
}

void CLightPage::Refresh() {
    filling_ = true;
    CLightEntity* light = Light();
    ShowObjectKind(light);
    plat::SetDlgItemText(this, kPageNameControl, light ? light->name : "");
    if (CRgbEdit* color = ColorEdit()) {
        // Without a light the colour shows 0 and both controls are disabled.
        color->SetColor(light ? light->GetColor() : 0);
        color->setEnabled(light != nullptr);
    }
    if (CSpinEdit* range = RangeSpin()) {
        // The spin shows the range truncated to a whole number; for example 12.7 shows as 12.
        range->SetValue(light ? int32_t(light->range) : 0);
        range->EnableWindow(light != nullptr);
    }
    plat::CheckDlgButton(this, kHiResBox, light && (light->lightFlags & kLightHiRes) ? 1 : 0);
    plat::EnableDlgItem(this, kHiResBox, light != nullptr);
    filling_ = false;
}

void CLightPage::ApplyColor() {
    CLightEntity* light = Light();
    CRgbEdit* color = ColorEdit();
    if (!light || !color) return;
    const uint32_t packed = color->Color();
    if (PropertyEdit::Apply(light, PropertyEdit::kContent, [&] {
            // An unchanged colour returns false, so no change is recorded and views are not
            // redrawn.
            if (light->GetColor() == packed) return false;
            light->SetColorRGB(packed);
            return true;
        }))
        RedrawAllViews();
}

void CLightPage::ApplyRange() {
    CLightEntity* light = Light();
    CSpinEdit* range = RangeSpin();
    if (!light || !range) return;
    const float value = float(range->Value());
    // The range shows as a whole number: a fraction it never showed stays.
    if (int32_t(light->range) == range->Value()) return;
    if (PropertyEdit::Apply(light, PropertyEdit::kContent, [&] {
            light->SetRange(value);
            return true;
        }))
        RedrawAllViews();
}

bool CLightPage::OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message != kPageSpinNotify) return false;
    // Without a light the notification is still taken as handled, but nothing changes.
    if (!Light()) return true;
    if (wParam == kColorCode) {
        ApplyColor();
    } else if (wParam == kRangeCode) {
        // The end code closes the held-arrow edit, and Refresh re-shows the stored values.
        if (lParam == CSpinEditBase::kEndCode) {
            PropertyEdit::End();
            Refresh();
        } else if (!HandleSpinBracket(lParam, {Light()})) {
            ApplyRange();
        }
    }
    return true;
}

bool CLightPage::OnCommand(int id, int code) {
    // Clicks and text changes caused by Refresh go straight to the base page.
    if (filling_) return CObjPropPage::OnCommand(id, code);
    CLightEntity* light = Light();
    if (id == kHiResBox && code == plat::BN_CLICKED) {
        if (!light) return true;
        const bool on = plat::IsDlgButtonChecked(this, kHiResBox) == 1;
        PropertyEdit::Apply(light, PropertyEdit::kContent, [&] {
            const uint32_t old = light->lightFlags;
            // Only the kLightHiRes bit is set or cleared; a click that leaves the word unchanged
            // returns false.
            light->lightFlags = on ? (old | kLightHiRes) : (old & ~kLightHiRes);
            return light->lightFlags != old;
        });
        return true;
    }
    if (id == kPageNameControl && code == plat::EN_CHANGE) {
        RenameFromControl(*this, light, kPageNameControl);
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}

void CLightPage::ApplyTyped() {
    if (!Light()) return;
    // ApplyText runs first so Color() and Value() reflect text typed but not yet taken.
    if (CRgbEdit* color = ColorEdit()) color->ApplyText();
    if (CSpinEdit* range = RangeSpin()) range->ApplyText();
    ApplyColor();
    ApplyRange();
}

void CLightPage::OnEnter() {
    PropertyEdit::End();
    ApplyTyped();
    // Refresh shows the stored values afterwards, for example a range truncated back to a whole
    // number.
    Refresh();
}

void CLightPage::OnShow(bool show) {
    // Only hiding applies typed text; showing the page does nothing.
    if (!show) {
        PropertyEdit::End();
        ApplyTyped();
    }
}

void CLightPage::Release() {
    PropertyEdit::End();
    ApplyTyped();
}
