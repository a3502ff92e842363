/*
 * Builds the sound entity's property page from a generated dialog template with a read-only file
 * edit, a choose-file button and four spin edits. Refresh copies the bound sound into the controls
 * with filling_ set, so the commands this raises are passed straight to the base class and do not
 * rename anything. Each spin notice reaches OnPageMessage. There HandleSpinBracket may take it, or
 * Store writes that one field through PropertyEdit::Apply. Enter, hiding the page and Release each
 * end the open property edit and then apply whatever was typed into every spin.
 */
#include "editor/ui/pages/sound_page.h"

#include "editor/document/properties/entity_page_rules.h"
#include "editor/document/string_ids.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/pages/page_edits.h"
#include "level/entities/sound_entity.h"
#include "level/objects/object_types.h"
#include "platform/ui/dialog_controls.h"

namespace {

constexpr int kChooseIcon = 158;
// The order pairs each id with captions[i] in the template and values[i] in Refresh: volume,
// pitch, time, range.
constexpr int kSpinIds[] = {CSoundPage::kVolumeSpin, CSoundPage::kPitchSpin, CSoundPage::kTimeSpin,
                            CSoundPage::kRangeSpin};

plat::DialogTemplate SoundPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CSoundPage::kTemplateId, 227, 110, true);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls.push_back({kStaticClass, -1, "File", 4, 24, 40, 8, label, 0});
    t.controls.push_back({kEditClass, CSoundPage::kFileEdit, "", 46, 22, 130, 12,
                          control | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE});
    t.controls.push_back({kButtonClass, CSoundPage::kChooseFileButton, "", 180, 21, 16, 14, control, 0});
    const char* captions[] = {"Volume:", "Pitch:", "Time:", "Range:"};
    // One row every 16 units, with the spin 3 units above its caption; for example range (i = 3)
    // has its caption at y 92 and its spin at y 89.
    for (int i = 0; i < 4; ++i) {
        t.controls.push_back({kStaticClass, -1, captions[i], 4, 44 + i * 16, 40, 8, label, 0});
        t.controls.push_back({kSpinEditClass, kSpinIds[i], "", 46, 41 + i * 16, 60, 14, control, 0});
    }
    return t;
}

}  // namespace

CSoundPage::CSoundPage() : CObjPropPage(SoundPageTemplate(), "properties") {
    RegisterCustomControls(kSpinEditClassBit);
}

// Null when nothing is bound or the object is not of type OBJ_SOUND, so every caller checks the
// result.
CSoundEntity* CSoundPage::Sound() const {
    CLevelObj* object = Object();
    return object && object->type == OBJ_SOUND ? static_cast<CSoundEntity*>(object) : nullptr;
}

// Null when the id names no control or a control that is not a CSpinEdit.
CSpinEdit* CSoundPage::Spin(int id) const {
    return dynamic_cast<CSpinEdit*>(GetDlgItem(id));
}

void CSoundPage::InitControls() {
    SetUpPageButton(this, kChooseFileButton, kChooseIcon, kStrChooseFile);
    LimitEditText(this, kFileEdit, 13);
    LimitEditText(this, kPageNameControl, 19);
    for (int id : kSpinIds) {
        CSpinEdit* spin = Spin(id);
        if (!spin) continue;
        // Range goes from 0 to 999999 and the other spins from 0 to 100, with a step of 5 and no
        // wrapping.
        spin->SetRange(0, id == kRangeSpin ? 999999 : 100, 0, 5, false);
        // The control id travels as the notice's wParam, which OnPageMessage hands to Store to
        // pick the field.
        spin->SetNotify(kPageSpinNotify, uintptr_t(id));
    }
}

void CSoundPage::Refresh() {
    // Held true while the controls are filled, so the EN_CHANGE from setting the name text is not
    // taken as a rename.
    filling_ = true;
    CSoundEntity* sound = Sound();
    ShowObjectKind(sound);
    plat::SetDlgItemText(this, kPageNameControl, sound ? sound->name : "");
    plat::SetDlgItemText(this, kFileEdit, sound ? sound->GetFileName() : "");
    // With no sound bound, every spin shows 0.
    const int32_t values[] = {sound ? sound->volume : 0, sound ? sound->pitch : 0, sound ? sound->time : 0,
                              sound ? sound->range : 0};
    for (int i = 0; i < 4; ++i)
        if (CSpinEdit* spin = Spin(kSpinIds[i])) spin->SetValue(values[i]);
    // Pitch and time are shown only.
    for (int id : {kPitchSpin, kTimeSpin})
        if (CSpinEdit* spin = Spin(id)) spin->EnableWindow(false);
    // Cleared only after every control is set, so the whole fill counts as one filling pass.
    filling_ = false;
}

void CSoundPage::Store(int spinId) {
    CSoundEntity* sound = Sound();
    CSpinEdit* spin = Spin(spinId);
    if (!sound || !spin) return;
    int32_t* field = spinId == kVolumeSpin  ? &sound->volume
                     : spinId == kPitchSpin ? &sound->pitch
                     : spinId == kTimeSpin  ? &sound->time
                     : spinId == kRangeSpin ? &sound->range
                                            : nullptr;
    // A field left as shown gives nothing: the value may lie outside its
    // range.
    if (!field || !spin->IsEdited()) return;
    // The value is read before the edit, so the lambda only compares and assigns.
    const int32_t value = spin->Value();
    PropertyEdit::Apply(sound, PropertyEdit::kContent, [&] {
        // Returning false when the field already holds the value leaves the field as it was.
        if (*field == value) return false;
        *field = value;
        return true;
    });
}

// Every other message returns false and goes elsewhere; spin notices are always consumed, even
// when no sound is bound.
bool CSoundPage::OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message != kPageSpinNotify) return false;
    if (!Sound()) return true;
    // When HandleSpinBracket takes the notice nothing is stored; otherwise wParam is the spin id
    // set in InitControls.
    if (!HandleSpinBracket(lParam, {Sound()})) Store(int(wParam));
    return true;
}

bool CSoundPage::OnCommand(int id, int code) {
    // While filling_ is set, the page's own button and rename handling is skipped.
    if (filling_) return CObjPropPage::OnCommand(id, code);
    if (id == kChooseFileButton && code == plat::BN_CLICKED) {
        // Refreshes only when ChooseEntityFile reports a change, so the file edit shows the new
        // name.
        if (ChooseEntityFile(Sound(), kFileKindSounds, kSoundFileNameLimit)) Refresh();
        return true;
    }
    if (id == kPageNameControl && code == plat::EN_CHANGE) {
        // Each EN_CHANGE renames the sound from the control's current text.
        RenameFromControl(*this, Sound(), kPageNameControl);
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}

// ApplyText first turns typed text into the spin's value, then Store writes each field through its
// own Apply call.
void CSoundPage::ApplyTyped() {
    if (!Sound()) return;
    for (int id : kSpinIds) {
        if (CSpinEdit* spin = Spin(id)) spin->ApplyText();
        Store(id);
    }
}

// The open property edit ends before the typed values go in through their own Apply calls.
void CSoundPage::OnEnter() {
    PropertyEdit::End();
    ApplyTyped();
}

void CSoundPage::OnShow(bool show) {
    // Showing the page does nothing; only hiding it applies typed values.
    if (show) return;
    PropertyEdit::End();
    ApplyTyped();
}

// Release ends the open edit and applies typed values in the same order as Enter and hiding.
void CSoundPage::Release() {
    PropertyEdit::End();
    ApplyTyped();
}
