/*
 * Shows a face's flags word as one checked radio button from kShadingChoices and checked boxes
 * from kFaceFlagBoxes. Refresh decodes the word through FaceFlagControlsFor. A click reads every
 * button back, FaceFlagsFromControls builds a new word from the current word and the controls, and
 * SetMaterialFlags writes it after the shown face has been made the block's selected face. All
 * controls are disabled while the face has no texture.
 */
#include "editor/ui/pages/surface_flags_page.h"

#include "editor/document/properties/block_page_rules.h"
#include "editor/ui/pages/page_edits.h"
#include "level/blocks/block_object.h"
#include "level/services/level_document.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Indexed by the same i as kShadingChoices and kFaceFlagBoxes in the template, so each must hold
// at least as many entries as its table.
const char* const kShadingCaptions[] = {"Shaded", "Flat", "Sky", "Turbulence", "None"};
const char* const kFlagCaptions[] = {"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5",
                                     "Flag 6", "Flag 7", "Flag 8", "Smooth", "Mirror"};

plat::DialogTemplate SurfaceFlagsPageTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = CSurfaceFlagsPage::kTemplateId;
    t.cx = 220;
    t.cy = 90;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // WS_GROUP on the first radio button and again on the first box makes the radio buttons one
    // exclusive group and ends it before the boxes.
    for (size_t i = 0; i < std::size(kShadingChoices); ++i)
        t.controls.push_back({kButtonClass, kShadingChoices[i].controlId, kShadingCaptions[i], 4,
                              4 + int(i) * 14, 60, 10,
                              control | BS_AUTORADIOBUTTON | (i == 0 ? uint32_t(WS_GROUP) : 0u), 0});
    // Boxes fill columns of five; for example box 8 ("Smooth") sits in column 1, row 3, at x 130,
    // y 46.
    for (size_t i = 0; i < std::size(kFaceFlagBoxes); ++i)
        t.controls.push_back({kButtonClass, kFaceFlagBoxes[i].controlId, kFlagCaptions[i],
                              70 + int(i / 5) * 60, 4 + int(i % 5) * 14, 56, 10,
                              control | BS_AUTOCHECKBOX | (i == 0 ? uint32_t(WS_GROUP) : 0u), 0});
    return t;
}

// Visits the radio ids first, then the box ids.
template <class Visit>
void ForEachControl(Visit visit) {
    for (const ShadingChoice& choice : kShadingChoices) visit(choice.controlId);
    for (const FaceFlagBox& box : kFaceFlagBoxes) visit(box.controlId);
}

}  // namespace

CSurfaceFlagsPage::CSurfaceFlagsPage() : CSurfaceSubPage(SurfaceFlagsPageTemplate(), "flags") {}

void CSurfaceFlagsPage::Refresh() {
    filling_ = true;
    const CSurface* face = TexturedFace();
    // With no textured face, a default-constructed FaceFlagControls decides the checks.
    const FaceFlagControls shown = face ? FaceFlagControlsFor(face->faceFlags) : FaceFlagControls{};
    for (const ShadingChoice& choice : kShadingChoices)
        plat::CheckDlgButton(this, choice.controlId, choice.controlId == shown.shadingControl ? 1 : 0);
    for (const FaceFlagBox& box : kFaceFlagBoxes)
        plat::CheckDlgButton(this, box.controlId, (shown.checkedBits & uint32_t(box.bit)) ? 1 : 0);
    // Controls are enabled only while a textured face is shown.
    ForEachControl([&](int id) { plat::EnableDlgItem(this, id, face != nullptr); });
    filling_ = false;
}

bool CSurfaceFlagsPage::OnCommand(int id, int code) {
    bool mine = false;
    // Clicks on other controls, other notification codes and commands raised while filling all go
    // to the base class.
    ForEachControl([&](int control) { mine |= control == id; });
    if (!mine || code != plat::BN_CLICKED || filling_) return CSurfaceSubPage::OnCommand(id, code);
    CBlockObj* block = Block();
    CSurface* face = TexturedFace();
    // The click is consumed even when nothing can be written.
    if (!block || !face || !theDocument) return true;
    FaceFlagControls controls;
    for (const ShadingChoice& choice : kShadingChoices)
        if (plat::IsDlgButtonChecked(this, choice.controlId) == 1) controls.shadingControl = choice.controlId;
    for (const FaceFlagBox& box : kFaceFlagBoxes)
        if (plat::IsDlgButtonChecked(this, box.controlId) == 1) controls.checkedBits |= uint32_t(box.bit);
    const int32_t word = FaceFlagsFromControls(face->faceFlags, controls);
    // The write acts on the block's selected face, so the face on display must be selected first.
    SelectShownFace();
    PropertyEdit::Apply(block, PropertyEdit::kFaces, [&] {
        if (word == face->faceFlags) return false;
        // Counts as a change only when SetMaterialFlags returns non-zero.
        return theDocument->SetMaterialFlags(block, 0.0f, 0.0f, word, 4) != 0;
    });
    return true;
}
