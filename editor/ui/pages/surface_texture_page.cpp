/*
 * Shows the textured face's texture name, size and preview, and seven spins identified by codes 1
 * to 7. Each code is its index plus one into kRows and kSpinIds. Integer rows are CSpinEdit and
 * the rest CFloatSpinEdit, both reached through CSpinEditBase, with the cast picking the value
 * type. Spin notices carry the code. ApplyCode sends codes 1-5 together through SetMaterialMapping
 * and codes 6-7 through SetMaterialFlags, each in one PropertyEdit::Apply on the block's faces,
 * after selecting the shown face. Refresh fills or blanks and disables every spin.
 */
#include "editor/ui/pages/surface_texture_page.h"

#include <cstdio>

#include "editor/document/textures/tex_image.h"
#include "editor/document/textures/texture.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/image_viewer.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/pages/page_edits.h"
#include "level/blocks/block_object.h"
#include "level/services/level_document.h"
#include "level/services/model_callbacks.h"
#include "platform/ui/dialog_controls.h"

namespace {

// One spin's caption, control class (integer or float), range, step and whether it wraps.
struct SpinRow {
    const char* caption;
    bool integer;
    float minimum, maximum, step;
    bool wrap;
};
// In code order; only the two offsets are integer spins, and only the angle wraps, over 0 to 360
// in steps of 5.
constexpr SpinRow kRows[7] = {
    {"x offset", true, -1024, 1024, 1, false},  {"y offset", true, -1024, 1024, 1, false},
    {"x scale", false, -100, 100, 0.1f, false}, {"y scale", false, -100, 100, 0.1f, false},
    {"angle", false, 0, 360, 5, true},          {"ambient", false, -100, 100, 1, false},
    {"albedo/fog", false, 0, 100, 1, false},
};

plat::DialogTemplate SurfaceTexturePageTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = CSurfaceTexturePage::kTemplateId;
    t.cx = 220;
    t.cy = 90;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The starting text is always replaced by Refresh.
    t.controls.push_back({kStaticClass, CSurfaceTexturePage::kTextureLabel, "stoneblicks (128x128x16)", 4, 2,
                          210, 8, label, 0});
    // Left without WS_VISIBLE; InitControls uses only its position to place the preview.
    t.controls.push_back({kStaticClass, CSurfaceTexturePage::kPreviewPlace, "", 4, 12, 43, 43, WS_CHILD, 0});
    // Codes 1-4 fill the left column and 5-7 the right; for example i = 5 (ambient) is column 1,
    // row 1, with its caption at x 136, y 33 and its spin at x 174, y 30.
    for (int i = 0; i < 7; ++i) {
        const int column = i < 4 ? 0 : 1;
        const int row = i < 4 ? i : i - 4;
        const int x = 52 + column * 84;
        const int y = 12 + row * 18;
        t.controls.push_back({kStaticClass, -1, kRows[i].caption, x, y + 3, 36, 8, label, 0});
        t.controls.push_back({kRows[i].integer ? kSpinEditClass : kFloatSpinEditClass,
                              CSurfaceTexturePage::kSpinIds[i], "", x + 38, y, 42, 14, control, 0});
    }
    return t;
}

// Codes 1 to 5 are the mapping spins; every other code goes the ambient/albedo path.
bool IsMappingCode(int code) {
    return code >= 1 && code <= 5;
}

}  // namespace

CSurfaceTexturePage::CSurfaceTexturePage() : CSurfaceSubPage(SurfaceTexturePageTemplate(), "texture") {
    RegisterCustomControls(kSpinEditClassBit | kFloatSpinEditClassBit);
}

CSpinEditBase* CSurfaceTexturePage::Spin(int code) const {
    // The check keeps code - 1 inside the seven entries of kSpinIds.
    if (code < 1 || code > 7) return nullptr;
    return dynamic_cast<CSpinEditBase*>(GetDlgItem(kSpinIds[code - 1]));
}

// The value as a double whatever the spin's kind, or 0.0 when there is no spin.
double CSurfaceTexturePage::SpinValue(int code) const {
    CSpinEditBase* spin = Spin(code);
    if (auto* i = dynamic_cast<CSpinEdit*>(spin)) return i->Value();
    if (auto* f = dynamic_cast<CFloatSpinEdit*>(spin)) return f->Value();
    return 0.0;
}

void CSurfaceTexturePage::InitControls() {
    for (int code = 1; code <= 7; ++code) {
        const SpinRow& row = kRows[code - 1];
        CSpinEditBase* spin = Spin(code);
        // The integer range takes the row's float bounds and step cast to int32_t, so the offsets
        // run from -1024 to 1024 in steps of 1.
        if (auto* i = dynamic_cast<CSpinEdit*>(spin))
            i->SetRange(int32_t(row.minimum), int32_t(row.maximum), 0, int32_t(row.step), row.wrap);
        else if (auto* f = dynamic_cast<CFloatSpinEdit*>(spin))
            f->SetRange(row.minimum, row.maximum, 0, row.step, row.wrap);
        // The code, not the control id, is the notice's parameter, which OnPageMessage checks
        // against 1 to 7.
        if (spin) spin->SetNotify(kPageSpinNotify, uintptr_t(code));
    }
    // The preview's size comes from GetDisplayFormat and its top-left from the placeholder; the
    // bit depth is not used.
    if (QWidget* place = GetDlgItem(kPreviewPlace)) {
        int width = 0, height = 0, bits = 0;
        GetDisplayFormat(&width, &height, &bits);
        preview_ = new CImageViewerCtrl(this);
        preview_->Create(this, QRect(place->geometry().topLeft(), QSize(width, height)), kPreview,
                         plat::WS_CHILD | plat::WS_VISIBLE);
    }
}

void CSurfaceTexturePage::Refresh() {
    const CSurface* face = TexturedFace();
    int width = 0, height = 0, bits = 0;
    GetDisplayFormat(&width, &height, &bits);
    // No textured face: the preview is cleared, and the spins show neutral values (scales 1, the
    // rest 0) and are disabled.
    if (!face) {
        if (preview_) preview_->SetImage(nullptr, width, height);
        plat::SetDlgItemText(this, kTextureLabel, " ");
        const double blank[7] = {0, 0, 1.0, 1.0, 0, 0, 0};
        for (int code = 1; code <= 7; ++code) {
            CSpinEditBase* spin = Spin(code);
            if (auto* i = dynamic_cast<CSpinEdit*>(spin)) i->SetValue(int32_t(blank[code - 1]));
            if (auto* f = dynamic_cast<CFloatSpinEdit*>(spin)) f->SetValue(float(blank[code - 1]));
            if (spin) spin->EnableWindow(false);
        }
        if (preview_) preview_->update();
        return;
    }
    // Only a CTexture gives a size and pixels; any other result shows just the name with an empty
    // preview.
    const auto* texture = dynamic_cast<const CTexture*>(FindTexture(face->textureName));
    // snprintf truncates the label to 127 characters.
    char text[128];
    if (texture) {
        std::snprintf(text, sizeof text, "%s  %dx%dx%d", face->textureName, texture->GetTextureWidth(),
                      texture->GetTextureHeight(), texture->bitsPerPixel);
        if (preview_) preview_->SetImage(texture->DisplayPixels(), width, height);
    } else {
        std::snprintf(text, sizeof text, "%s", face->textureName);
        if (preview_) preview_->SetImage(nullptr, width, height);
    }
    if (preview_) preview_->update();
    plat::SetDlgItemText(this, kTextureLabel, text);
    // In code order; the integer spins take these values truncated by the int32_t cast.
    const double values[7] = {double(face->xOffset), double(face->yOffset), face->xScale, face->yScale,
                              face->rotation,        face->ambient,         face->albedo};
    for (int code = 1; code <= 7; ++code) {
        CSpinEditBase* spin = Spin(code);
        if (auto* i = dynamic_cast<CSpinEdit*>(spin)) i->SetValue(int32_t(values[code - 1]));
        if (auto* f = dynamic_cast<CFloatSpinEdit*>(spin)) f->SetValue(float(values[code - 1]));
        if (spin) spin->EnableWindow(true);
    }
}

// Reads the spins of the code's group, keeping stored values for spins the user did not edit, and
// writes the group only if a value differs from the face.
void CSurfaceTexturePage::ApplyCode(int code) {
    CBlockObj* block = Block();
    CSurface* face = TexturedFace();
    if (!block || !face || !theDocument) return;
    SelectShownFace();
    // A spin left as shown keeps the face's own value (the spin rounds it,
    // and an angle outside 0..360 is the face's to keep).
    const auto value = [this](int c, double stored) {
        const CSpinEditBase* spin = Spin(c);
        return spin && spin->IsEdited() ? SpinValue(c) : stored;
    };
    if (IsMappingCode(code)) {
        // A typed offset is truncated toward zero by the int conversion.
        const int xOffset = int(value(1, face->xOffset));
        const int yOffset = int(value(2, face->yOffset));
        // A zero scale is stored as 1.
        const double typedX = value(3, face->xScale), typedY = value(4, face->yScale);
        // For example, an x scale typed as 0 with y left at 2.5 writes 1 and 2.5.
        const float xScale = typedX == 0.0 ? 1.0f : float(typedX);
        const float yScale = typedY == 0.0 ? 1.0f : float(typedY);
        const float angle = float(value(5, face->rotation));
        // Compared with the face before the call, so identical values make no mapping call.
        PropertyEdit::Apply(block, PropertyEdit::kFaces, [&] {
            if (face->xOffset == xOffset && face->yOffset == yOffset && face->xScale == xScale &&
                face->yScale == yScale && face->rotation == angle)
                return false;
            return theDocument->SetMaterialMapping(block, xOffset, yOffset, xScale, yScale, angle) != 0;
        });
        // A scale given as 0 shows as the 1 it became.
        for (int c : {3, 4})
            if (auto* f = dynamic_cast<CFloatSpinEdit*>(Spin(c)); f && f->Value() == 0.0) f->SetValue(1.0f);
        // Codes 1-5 never fall through to the ambient/albedo write.
        return;
    }
    // Codes 6 and 7 both write ambient and albedo together.
    const float ambient = float(value(6, face->ambient));
    const float albedo = float(value(7, face->albedo));
    PropertyEdit::Apply(block, PropertyEdit::kFaces, [&] {
        if (face->ambient == ambient && face->albedo == albedo) return false;
        // Counts as a change only when SetMaterialFlags returns non-zero.
        return theDocument->SetMaterialFlags(block, ambient, albedo, 0, 3) != 0;
    });
}

bool CSurfaceTexturePage::OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message != kPageSpinNotify) return false;
    const int code = int(wParam);
    // Notices with no textured face or an unknown code are consumed without effect.
    if (!TexturedFace() || code < 1 || code > 7) return true;
    // A notice HandleSpinBracket takes for the face records applies nothing here.
    if (HandleSpinBracket(lParam, {Block()}, PropertyEdit::kFaces)) return true;
    ApplyCode(code);
    return true;
}

// Every spin's text is turned into its value first; ApplyCode(1) then covers all five mapping
// spins and ApplyCode(6) covers ambient and albedo.
void CSurfaceTexturePage::ApplyTyped() {
    if (!TexturedFace()) return;
    for (int code = 1; code <= 7; ++code)
        if (CSpinEditBase* spin = Spin(code)) spin->ApplyText();
    ApplyCode(1);
    ApplyCode(6);
}

// The open edit ends before typed values go in through their own Apply calls.
void CSurfaceTexturePage::OnEnter() {
    PropertyEdit::End();
    ApplyTyped();
}

void CSurfaceTexturePage::OnShow(bool show) {
    // Showing does nothing; only hiding applies typed values.
    if (show) return;
    PropertyEdit::End();
    ApplyTyped();
}

// Release ends the open edit and applies typed values like Enter and hiding.
void CSurfaceTexturePage::Release() {
    PropertyEdit::End();
    ApplyTyped();
}
