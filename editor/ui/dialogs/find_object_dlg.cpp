/*
 * Selects a level object by kind and number. OnInitDialog renumbers the whole level with
 * AssignIndex. OnOK searches the current group through ForEach with MatchNumbered, climbs the hit
 * up to the group's direct child and selects it, or reports the object as not found. The chosen
 * kind and number live in file-level globals, so the next opening shows them again.
 */
#include "editor/ui/dialogs/find_object_dlg.h"

#include <cstdio>
#include <string>

#include "editor/document/resources/resource_messages.h"
#include "editor/document/string_ids.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/spin_edit.h"
#include "level/blocks/block_object.h"
#include "level/editing/level_tree_state.h"
#include "level/entities/entity_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "platform/ui/dialog_controls.h"

namespace {

// The kinds offered, in combo-box order.
constexpr uint32_t kKinds[] = {OBJ_BLOCK, OBJ_ENTITY};
// Element count of kKinds; the combo index is checked against it before it is used to index
// kKinds.
constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

// What was asked for last, for the whole run.
int gLastKind = 0;
int gLastNumber = 0;

struct NumberSearch {
    uint32_t kind;
    int number;
    CLevelObj* found;
};

// ForEach callback: records the matching object in search.found and returns 0, and returns 1 for
// every other object. A block matches on blockIndex and an entity on entityIndex + 1, so entity
// number 1 is entityIndex 0.
int MatchNumbered(CLevelObj* object, void* user) {
    auto& search = *static_cast<NumberSearch*>(user);
    if ((object->type & kObjFamilyMask) != search.kind) return 1;
    bool match = false;
    if (search.kind == OBJ_BLOCK) {
        if (auto* block = dynamic_cast<CBlockObj*>(object)) match = block->blockIndex == search.number;
    } else if (auto* entity = dynamic_cast<CEntityObj*>(object)) {
        // Entity records follow the level's own record 0 in the level source.
        match = entity->entityIndex + 1 == search.number;
    }
    if (!match) return 1;
    search.found = object;
    return 0;
}

// The object below the scope with the kind's number, climbed up to the
// scope's direct child that holds it; null when there is none. The objects
// must be numbered.
CLevelObj* FindNumbered(uint32_t kind, int number) {
    CGroupObj* scope = gLevelState.currentGroup;
    // Nothing is searched without a current group or for a negative number.
    if (!scope || number < 0) return nullptr;
    NumberSearch search{kind, number, nullptr};
    scope->ForEach(MatchNumbered, &search);
    CLevelObj* object = search.found;
    while (object && ParentGroup(object) != scope) object = ParentGroup(object);
    return object;
}

}  // namespace

CFindObjectDlg::CFindObjectDlg(CLevelDocument* document, QWidget* parent)
    : plat::DialogBase(MakeTemplate(), parent), document_(document && gLevelState.root ? document : nullptr) {
    RegisterCustomControls(kSpinEditClassBit);
}

plat::DialogTemplate CFindObjectDlg::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kFindObjectDialogId;
    t.caption = "Find Object";
    t.cx = 157;
    t.cy = 68;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.controls = {
        {kComboBoxClass, kFindObjectKind, "", 7, 7, 143, 60,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {kSpinEditClass, kFindObjectNumber, "", 7, 26, 143, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {kButtonClass, IDOK, "OK", 53, 47, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    return t;
}

bool CFindObjectDlg::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    if (!document_) return true;
    if (auto* number = dynamic_cast<CSpinEdit*>(GetDlgItem(kFindObjectNumber))) number->SetValue(gLastNumber);
    int numbering = 0;
    // Renumbers every object from 0 before the user picks, so the indexes that MatchNumbered
    // compares are current.
    gLevelState.root->AssignIndex(numbering);
    QWidget* kinds = GetDlgItem(kFindObjectKind);
    plat::ComboBox_ResetContent(kinds);
    for (uint32_t kind : kKinds) plat::ComboBox_AddString(kinds, CLevelObj::TypeName(kind));
    plat::ComboBox_SetCurSel(kinds, gLastKind);
    return true;
}

void CFindObjectDlg::OnOK() {
    if (!document_ || !gLevelState.root) {
        EndDialog(plat::IDOK);
        return;
    }
    const int kind = plat::ComboBox_GetCurSel(GetDlgItem(kFindObjectKind));
    // With no selection (-1) the previous kind is kept, so kKinds[gLastKind] stays in range.
    if (kind >= 0 && kind < kKindCount) gLastKind = kind;
    if (auto* number = dynamic_cast<CSpinEdit*>(GetDlgItem(kFindObjectNumber))) {
        // Takes over the typed text before the value is read.
        number->ApplyText();
        gLastNumber = number->Value();
    }

    const uint32_t code = kKinds[gLastKind];
    if (CLevelObj* object = FindNumbered(code, gLastNumber)) {
        document_->Select(object);
    } else {
        char name[64];
        std::snprintf(name, sizeof name, "%s#%d", CLevelObj::TypeName(code), gLastNumber);
        MessageBoxText(FormatStringId(kStrNotFound, name).c_str());
    }
    // A negative number is still searched and reported, but it is remembered as 0 for the next
    // opening.
    if (gLastNumber < 0) gLastNumber = 0;
    EndDialog(plat::IDOK);
}
