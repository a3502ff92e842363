/*
 * Helpers shared by the block and entity property pages. They cover typing limits on line edits,
 * renames and file choices run through PropertyEdit so each reports whether anything changed, the
 * spin-edit begin/end bracket, and the look of flat icon buttons. Each function stands alone.
 * ChooseEntityFile checks the chosen name before PropertyEdit is called, so a refused name never
 * reaches the entity.
 */
#include "editor/ui/pages/page_edits.h"

#include <QLineEdit>
#include <cstring>
#include <string>

#include "editor/document/properties/entity_page_rules.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/spin_edit_base.h"
#include "editor/ui/controls/subclass_control.h"
#include "editor/ui/pages/obj_prop_page.h"
#include "level/entities/entity_object.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "platform/ui/control_id.h"

void LimitEditText(QWidget* page, int id, int limit) {
    // qobject_cast gives null for a missing control or one that is not a QLineEdit, so such ids
    // are skipped quietly.
    if (auto* edit = qobject_cast<QLineEdit*>(plat::GetDlgItem(page, id))) edit->setMaxLength(limit);
}

bool RenameFromControl(CObjPropPage& page, CLevelObj* object, int controlId) {
    if (!object) return false;
    return PropertyEdit::ApplyTyped(page.GetDlgItem(controlId), object, PropertyEdit::kContent, [&] {
        // The name is a fixed-size array, so sizeof copies and later compares the whole buffer,
        // bytes after the terminator included.
        char old[sizeof object->name];
        std::memcpy(old, object->name, sizeof old);
        std::string text;
        page.ApplyName(object, text, controlId);
        // False when ApplyName left every byte of the name as it was, so an unchanged name reports
        // no change.
        return std::memcmp(old, object->name, sizeof old) != 0;
    });
}

bool HandleSpinBracket(intptr_t code, const std::vector<CLevelObj*>& objects, PropertyEdit::Record record) {
    // Any code other than the two bracket codes is a value change, which the caller handles
    // itself.
    if (code == CSpinEditBase::kBeginCode) {
        PropertyEdit::Begin(objects, record);
        return true;
    }
    if (code == CSpinEditBase::kEndCode) {
        PropertyEdit::End();
        return true;
    }
    return false;
}

bool ChooseEntityFile(CEntityObj* entity, int fileKind, size_t limit) {
    if (!entity || !theDocument) return false;
    const std::string path = FileOpenDialog(fileKind, nullptr);
    // An empty path (no file chosen) changes nothing.
    if (path.empty()) return false;
    // An empty result means the name is accepted; anything else is the text shown to the user.
    const std::string refusal = CheckEntityFileName(path.c_str(), limit);
    if (!refusal.empty()) {
        MessageBoxText(refusal.c_str());
        return false;
    }
    return PropertyEdit::Apply(entity, PropertyEdit::kContent, [&] {
        // A null file name counts as empty. Picking a file for an entity that had none reports a
        // change, and picking its current file again reports none.
        const std::string old = entity->GetFileName() ? entity->GetFileName() : "";
        theDocument->SetEntityFile(entity, path.c_str());
        return old != (entity->GetFileName() ? entity->GetFileName() : "");
    });
}

void SetUpPageButton(QWidget* page, int id, int iconId, int tooltipId) {
    auto* button = BindDialogButton<CFlatButton>(page, id);
    // Nothing is set up when no button is bound to the id.
    if (!button) return;
    button->SetHoverBackColor(g_clrLight, 0);
    button->SetHoverFrame(true);
    button->SetFlat(false);
    button->LoadIcons(iconId);
    button->SetTooltipById(tooltipId, true);
}
