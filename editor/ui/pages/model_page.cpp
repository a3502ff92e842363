/*
 * Runs the model's properties page on CEntityNamePage, with kind OBJ_MODEL under kObjClassMask.
 * Its template has a read-only file field with a chooser button, the entity-name edit, a grid of
 * render-flag boxes from kModelFlagBoxes, and ambient and albedo float spins. Refresh fills
 * everything inside Filling. OnCommand handles clicks on the chooser and on the flag boxes, and
 * passes other notifications, such as typing in the name edits, to the base. Spin notifications
 * reach Store through OnPageMessage. Enter, hiding the page and Release end the current edit and
 * store typed spin values.
 */
#include "editor/ui/pages/model_page.h"

#include "editor/document/properties/entity_page_rules.h"
#include "editor/document/string_ids.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/pages/page_edits.h"
#include "level/entities/model_entity.h"
#include "level/objects/object_types.h"
#include "level/services/level_document.h"
#include "platform/ui/dialog_controls.h"

namespace {

constexpr int kChooseIcon = 158;

plat::DialogTemplate ModelPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CModelPage::kTemplateId, 227, 140, true);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The file field is read-only; only the chooser button changes the file.
    AddEntityTextField(t, CModelPage::kFileEdit, "File", 20, true);
    t.controls.push_back({kButtonClass, CModelPage::kChooseFileButton, "", 200, 19, 16, 14, control, 0});
    AddEntityTextField(t, CEntityNamePage::kEntityNameEdit, "Name", 36, false);
    // Four boxes per row, 55 units apart and 13 rows apart; for example box 5 lands in column 1,
    // row 1, at x 59, y 67.
    for (size_t i = 0; i < std::size(kModelFlagBoxes); ++i)
        t.controls.push_back({kButtonClass, kModelFlagBoxes[i].controlId, kModelFlagBoxes[i].caption,
                              4 + int(i % 4) * 55, 54 + int(i / 4) * 13, 52, 10, control | BS_AUTOCHECKBOX,
                              0});
    t.controls.push_back({kStaticClass, -1, "Ambient", 4, 98, 36, 8, label, 0});
    t.controls.push_back({kFloatSpinEditClass, CModelPage::kAmbientSpin, "", 42, 95, 50, 14, control, 0});
    t.controls.push_back({kStaticClass, -1, "Albedo", 100, 98, 36, 8, label, 0});
    t.controls.push_back({kFloatSpinEditClass, CModelPage::kAlbedoSpin, "", 138, 95, 50, 14, control, 0});
    return t;
}

}  // namespace

CModelPage::CModelPage() : CEntityNamePage(ModelPageTemplate(), "properties", OBJ_MODEL, kObjClassMask) {
    RegisterCustomControls(kFloatSpinEditClassBit);
}

CModelEntity* CModelPage::Model() const {
    // Entity() has already checked the kind under the mask and the cast to CEntityObj, which is
    // what the static_cast relies on.
    return static_cast<CModelEntity*>(Entity());
}

CFloatSpinEdit* CModelPage::Spin(int id) const {
    return dynamic_cast<CFloatSpinEdit*>(GetDlgItem(id));
}

void CModelPage::InitControls() {
    SetUpPageButton(this, kChooseFileButton, kChooseIcon, kStrChooseFile);
    // The file and entity-name edits share the model name limit; the object name is limited to 19
    // characters.
    LimitEditText(this, kFileEdit, int(kModelEntityNameLimit));
    LimitEditText(this, kEntityNameEdit, int(kModelEntityNameLimit));
    LimitEditText(this, kPageNameControl, 19);
    if (CFloatSpinEdit* ambient = Spin(kAmbientSpin)) {
        // Ambient ranges over -100 to 100, albedo over 0 to 100.
        ambient->SetRange(-100, 100, 0, 1, false);
        // Each spin notifies with its own control id, so OnPageMessage can pass wParam straight to
        // Store.
        ambient->SetNotify(kPageSpinNotify, kAmbientSpin);
    }
    if (CFloatSpinEdit* albedo = Spin(kAlbedoSpin)) {
        albedo->SetRange(0, 100, 0, 1, false);
        albedo->SetNotify(kPageSpinNotify, kAlbedoSpin);
    }
}

void CModelPage::Refresh() {
    Filling([&] {
        CModelEntity* model = Model();
        ShowObjectKind(model);
        plat::SetDlgItemText(this, kPageNameControl, model ? model->name : "");
        plat::SetDlgItemText(this, kFileEdit, model ? model->GetFileName() : "");
        plat::SetDlgItemText(this, kEntityNameEdit, model ? model->GetEntityName() : "");
        for (const ModelFlagBox& box : kModelFlagBoxes)
            plat::CheckDlgButton(this, box.controlId, model && (model->modelFlags & box.bit) ? 1 : 0);
        if (CFloatSpinEdit* ambient = Spin(kAmbientSpin)) ambient->SetValue(model ? model->ambient : 0.0f);
        if (CFloatSpinEdit* albedo = Spin(kAlbedoSpin)) albedo->SetValue(model ? model->albedo : 0.0f);
    });
}

void CModelPage::Store(int spinId) {
    CModelEntity* model = Model();
    CFloatSpinEdit* spin = Spin(spinId);
    if (!model || !spin) return;
    // An id other than the two spins yields no field, and Store returns.
    float* field = spinId == kAmbientSpin  ? &model->ambient
                   : spinId == kAlbedoSpin ? &model->albedo
                                           : nullptr;
    // A field left as shown gives nothing: it rounds the value.
    if (!field || !spin->IsEdited()) return;
    const float value = float(spin->Value());
    PropertyEdit::Apply(model, PropertyEdit::kContent, [&] {
        // An equal value returns false and records no change.
        if (*field == value) return false;
        *field = value;
        return true;
    });
}

bool CModelPage::OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Without a document the message is reported as not handled.
    if (message != kPageSpinNotify || !theDocument) return false;
    if (!Model()) return true;
    if (!HandleSpinBracket(lParam, {Model()})) Store(int(wParam));
    return true;
}

bool CModelPage::OnCommand(int id, int code) {
    // Notifications raised during Filling, and any that are not clicks, go to the base page.
    if (IsFilling() || code != plat::BN_CLICKED) return CEntityNamePage::OnCommand(id, code);
    if (id == kChooseFileButton) {
        // On success the page refreshes to show the new file name.
        if (ChooseEntityFile(Model(), kFileKindModels, kModelFileNameLimit)) Refresh();
        return true;
    }
    for (const ModelFlagBox& box : kModelFlagBoxes) {
        if (box.controlId != id) continue;
        CModelEntity* model = Model();
        if (!model) return true;
        uint32_t checked = 0;
        // Every box's state is gathered, not only the clicked one's, and ModelFlagsFromBoxes
        // combines them with the current flag word.
        for (const ModelFlagBox& b : kModelFlagBoxes)
            if (plat::IsDlgButtonChecked(this, b.controlId) == 1) checked |= b.bit;
        const uint32_t word = ModelFlagsFromBoxes(model->modelFlags, checked);
        PropertyEdit::Apply(model, PropertyEdit::kContent, [&] {
            if (word == model->modelFlags) return false;
            model->modelFlags = word;
            return true;
        });
        return true;
    }
    return CEntityNamePage::OnCommand(id, code);
}

void CModelPage::ApplyTyped() {
    if (!Model()) return;
    for (int id : {kAmbientSpin, kAlbedoSpin}) {
        // ApplyText takes over typed text before Store reads the spin, for each spin in turn.
        if (CFloatSpinEdit* spin = Spin(id)) spin->ApplyText();
        Store(id);
    }
}

void CModelPage::OnEnter() {
    PropertyEdit::End();
    // Unlike the light page, Enter does not refresh afterwards.
    ApplyTyped();
}

void CModelPage::OnShow(bool show) {
    if (show) return;
    PropertyEdit::End();
    ApplyTyped();
}

void CModelPage::Release() {
    PropertyEdit::End();
    ApplyTyped();
}
