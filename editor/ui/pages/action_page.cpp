/*
 * Builds the model's behaviour page and keeps its controls and the model in step. Refresh copies
 * the model's action, flag bits and skills into the controls while filling_ is set, so the
 * notifications that writing causes fall through to the base OnCommand instead of editing the
 * model. Each user edit goes through PropertyEdit as one step whose lambda reports whether
 * anything changed. The skills page comes from the page table and sits in a scroll area built in
 * InitControls. Leaving the page by Enter, hiding or Release ends the pending edit and then
 * applies typed skill text.
 */
#include "editor/ui/pages/action_page.h"

#include <strings.h>

#include <QScrollArea>
#include <string>

#include "editor/document/properties/entity_page_rules.h"
#include "editor/document/resources/action_chooser.h"
#include "editor/document/string_ids.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/pages/page_edits.h"
#include "editor/ui/pages/page_kinds.h"
#include "editor/ui/pages/skills_page.h"
#include "level/entities/model_entity.h"
#include "level/objects/object_types.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Passed to SetUpPageButton for the choose and remove buttons.
constexpr int kChooseIcon = 158;
constexpr int kRemoveIcon = 160;
// Skills 9 to 20 are open only with an action or an albedo other than 50.
constexpr int kFirstUpperSkill = 8;

// Template 194 at 227 by 180: the action edit with its two buttons, the flag boxes in rows of
// four, and a placeholder without WS_VISIBLE whose rectangle only gives the skills scroll area its
// geometry.
plat::DialogTemplate ActionPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CActionPage::kTemplateId, 227, 180, false);
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls.push_back({kStaticClass, -1, "Action", 4, 22, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
    t.controls.push_back({kEditClass, CActionPage::kActionEdit, "", 36, 20, 120, 12, control | ES_AUTOHSCROLL,
                          WS_EX_CLIENTEDGE});
    t.controls.push_back({kButtonClass, CActionPage::kChooseActionButton, "", 160, 19, 16, 14, control, 0});
    t.controls.push_back({kButtonClass, CActionPage::kRemoveActionButton, "", 178, 19, 16, 14, control, 0});
    // Flag n goes to column n % 4 and row n / 4; n = 5 lands at x 4 + 55 = 59, y 38 + 13 = 51 with
    // caption "Flag6" until UpdateSkillLabels writes the script's names.
    for (int n = 0; n < kActionFlagCount; ++n)
        t.controls.push_back({kButtonClass, kFirstActionFlagBox + n, "Flag" + std::to_string(n + 1),
                              4 + (n % 4) * 55, 38 + (n / 4) * 13, 52, 10, control | BS_AUTOCHECKBOX, 0});
    t.controls.push_back(
        {kStaticClass, CActionPage::kSkillsPlace, "", 0, 66, 227, 114, WS_CHILD | SS_LEFT, 0});
    return t;
}

// Null, empty and "ndef" in any case all mean no action; the page writes "ndef" for an emptied
// edit and for Remove.
bool NamesAnAction(const char* name) {
    return name && *name && strcasecmp(name, "ndef") != 0;
}

}  // namespace

CActionPage::CActionPage() : CObjPropPage(ActionPageTemplate(), "behaviour") {}

CActionPage::~CActionPage() {
    // The skills page belongs to the page table, not to this window.
    if (area_ && skills_) {
        // Both steps leave the skills page without a parent here, so deleting this page and its
        // scroll area does not delete it.
        area_->takeWidget();
        skills_->setParent(nullptr);
    }
}

// Only the class bits are compared, so every model subtype passes; any other object gives null and
// the handlers then do nothing.
CModelEntity* CActionPage::Model() const {
    CLevelObj* object = Object();
    return object && (object->type & kObjClassMask) == OBJ_MODEL ? static_cast<CModelEntity*>(object)
                                                                 : nullptr;
}

void CActionPage::InitControls() {
    SetUpPageButton(this, kChooseActionButton, kChooseIcon, kStrChooseAction);
    SetUpPageButton(this, kRemoveActionButton, kRemoveIcon, kStrRemoveAction);
    LimitEditText(this, kActionEdit, int(kActionNameLimit));
    QWidget* place = GetDlgItem(kSkillsPlace);
    skills_ = dynamic_cast<CSkillsPage*>(GetObjPropPage(CSkillsPage::kTemplateId));
    // Without the placeholder or the skills page, area_ stays null; the destructor and every skill
    // path check for that.
    if (!place || !skills_) return;
    area_ = new QScrollArea(this);
    area_->setGeometry(place->geometry());
    area_->setFrameShape(QFrame::NoFrame);
    // The page table may already have created the skills page; setWidget then reparents it into
    // the area either way.
    if (!skills_->IsCreated()) skills_->CreateChild(area_);
    // Sized to its own template rather than the placeholder, so the area scrolls whatever does not
    // fit.
    skills_->resize(skills_->TemplateClientSize());
    area_->setWidget(skills_);
    skills_->SetOwner(this);
    skills_->show();
    area_->show();
}

// Spins 0 to 7 stay enabled; spins 8 to 19 (skills 9 to 20) only while UpperSkillsEnabled holds. A
// null model leaves the first eight enabled and disables the rest.
void CActionPage::EnableSkills(const CModelEntity* model) {
    if (!skills_) return;
    const bool upper = model && UpperSkillsEnabled(*model);
    for (int n = 0; n < CSkillsPage::kSkillCount; ++n)
        if (CFloatSpinEdit* spin = skills_->Spin(n)) spin->EnableWindow(n < kFirstUpperSkill || upper);
}

void CActionPage::UpdateSkillLabels(const char* actionName) {
    const CScriptAction* action = nullptr;
    // The scripts are searched only for a real name in a CZIVDoc document; otherwise action stays
    // null and ActionLabelsFor gives the default labels.
    if (NamesAnAction(actionName))
        if (auto* doc = dynamic_cast<CZIVDoc*>(theDocument)) action = doc->scripts.FindAction(actionName);
    const ActionLabels labels = ActionLabelsFor(action);
    if (skills_)
        for (int n = 0; n < CSkillsPage::kSkillCount; ++n)
            plat::SetDlgItemText(skills_, CSkillsPage::kFirstLabel + n, labels.skills[n]);
    for (int n = 0; n < kActionFlagCount; ++n)
        plat::SetDlgItemText(this, kFirstActionFlagBox + n, labels.flags[n]);
}

// Box n is checked from bit n of modelFlags: modelFlags 0x5 checks Flag1 and Flag3. Without a
// model every field is empty or zero.
void CActionPage::Refresh() {
    filling_ = true;
    CModelEntity* model = Model();
    ShowObjectKind(model);
    plat::SetDlgItemText(this, kPageNameControl, model ? model->name : "");
    plat::SetDlgItemText(this, kActionEdit, model ? model->GetAction() : "");
    for (int n = 0; n < kActionFlagCount; ++n)
        plat::CheckDlgButton(this, kFirstActionFlagBox + n, model && (model->modelFlags & (1u << n)) ? 1 : 0);
    if (skills_)
        for (int n = 0; n < CSkillsPage::kSkillCount; ++n)
            if (CFloatSpinEdit* spin = skills_->Spin(n)) spin->SetValue(model ? model->skills[n] : 0.0f);
    EnableSkills(model);
    UpdateSkillLabels(model ? model->GetAction() : nullptr);
    filling_ = false;
}

void CActionPage::SetAction(const char* name, bool typed) {
    CModelEntity* model = Model();
    if (!model) return;
    // old is a std::string copy because GetAction is read again after SetAction; the lambda
    // returns false when the stored name did not change, so no step is recorded.
    const auto change = [&] {
        const std::string old = model->GetAction();
        model->SetAction(name);
        return old != model->GetAction();
    };
    if (typed)
        PropertyEdit::ApplyTyped(GetDlgItem(kActionEdit), model, PropertyEdit::kContent, change);
    else
        PropertyEdit::Apply(model, PropertyEdit::kContent, change);
    // Enabling and labels follow the action as the model now stores it, not the text passed in.
    EnableSkills(model);
    UpdateSkillLabels(model->GetAction());
}

void CActionPage::StoreSkill(int n) {
    CModelEntity* model = Model();
    CFloatSpinEdit* spin = skills_ ? skills_->Spin(n) : nullptr;
    if (!model || !spin) return;
    // The spin's value is read before the step; the lambda compares it exactly with the stored
    // float.
    const float value = float(spin->Value());
    PropertyEdit::Apply(model, PropertyEdit::kContent, [&] {
        if (model->skills[n] == value) return false;
        model->skills[n] = value;
        return true;
    });
}

// wParam carries the skill index and lParam goes to HandleSpinBracket; only when that returns
// false is the spin's value stored. An out-of-range index or a missing model is still reported as
// handled.
bool CActionPage::OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message != kPageSpinNotify) return false;
    const int n = int(wParam);
    if (!Model() || n < 0 || n >= CSkillsPage::kSkillCount) return true;
    if (!HandleSpinBracket(lParam, {Model()})) StoreSkill(n);
    return true;
}

bool CActionPage::OnCommand(int id, int code) {
    // Writes made by Refresh and by the buttons below must not turn into edits of the model.
    if (filling_) return CObjPropPage::OnCommand(id, code);
    CModelEntity* model = Model();
    if (id == kActionEdit && code == plat::EN_CHANGE) {
        const std::string text = plat::GetDlgItemText(this, kActionEdit);
        // An emptied edit stores "ndef", the no-action name.
        SetAction(text.empty() ? "ndef" : text.c_str(), true);
        return true;
    }
    if (code != plat::BN_CLICKED) return CObjPropPage::OnCommand(id, code);
    if (id == kChooseActionButton) {
        auto* doc = dynamic_cast<CZIVDoc*>(theDocument);
        if (!model || !doc) return true;
        const std::string chosen = ChooseAction(doc->scripts, model->GetAction());
        // An empty result from the chooser leaves the edit and the model unchanged.
        if (chosen.empty()) return true;
        // The edit's text is set under filling_ so its EN_CHANGE is not taken as typing; the
        // choice then goes in as one untyped step.
        filling_ = true;
        plat::SetDlgItemText(this, kActionEdit, chosen);
        filling_ = false;
        SetAction(chosen.c_str());
        return true;
    }
    if (id == kRemoveActionButton) {
        if (!model) return true;
        filling_ = true;
        plat::SetDlgItemText(this, kActionEdit, "ndef");
        filling_ = false;
        SetAction("ndef");
        return true;
    }
    // All boxes are read together into one mask; ActionFlagsFromBoxes combines it with the current
    // word, and equal words record no step.
    if (id >= kFirstActionFlagBox && id < kFirstActionFlagBox + kActionFlagCount) {
        if (!model) return true;
        uint32_t checked = 0;
        for (int n = 0; n < kActionFlagCount; ++n)
            if (plat::IsDlgButtonChecked(this, kFirstActionFlagBox + n) == 1) checked |= 1u << n;
        const uint32_t word = ActionFlagsFromBoxes(model->modelFlags, checked);
        PropertyEdit::Apply(model, PropertyEdit::kContent, [&] {
            if (word == model->modelFlags) return false;
            model->modelFlags = word;
            return true;
        });
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}

// ApplyText runs first, so text still being typed counts before IsEdited is asked.
void CActionPage::ApplyTyped() {
    CModelEntity* model = Model();
    if (!model || !skills_) return;
    float values[CSkillsPage::kSkillCount];
    for (int n = 0; n < CSkillsPage::kSkillCount; ++n) {
        CFloatSpinEdit* spin = skills_->Spin(n);
        if (spin) spin->ApplyText();
        // A field left as shown keeps the skill's own value, which it rounds.
        values[n] = spin && spin->IsEdited() ? float(spin->Value()) : model->skills[n];
    }
    // All twenty in one step.
    PropertyEdit::Apply(model, PropertyEdit::kContent, [&] {
        bool changed = false;
        for (int n = 0; n < CSkillsPage::kSkillCount; ++n) {
            changed |= model->skills[n] != values[n];
            model->skills[n] = values[n];
        }
        return changed;
    });
}

void CActionPage::OnEnter() {
    // The pending edit ends first so the typed skills become a step of their own.
    PropertyEdit::End();
    ApplyTyped();
}

void CActionPage::OnShow(bool show) {
    // Only hiding applies; showing the page does nothing here.
    if (show) return;
    PropertyEdit::End();
    ApplyTyped();
}

void CActionPage::Release() {
    PropertyEdit::End();
    ApplyTyped();
}
