#include "editor/ui/pages/page_edits.h"

#include <QLineEdit>
#include <cstring>
#include <string>

#include "editor/ui/controls/spin_edit_base.h"
#include "editor/ui/pages/obj_prop_page.h"
#include "level/objects/level_object.h"
#include "platform/ui/control_id.h"

void LimitEditText(QWidget* page, int id, int limit) {
    if (auto* edit = qobject_cast<QLineEdit*>(plat::GetDlgItem(page, id))) edit->setMaxLength(limit);
}

bool RenameFromControl(CObjPropPage& page, CLevelObj* object, int controlId) {
    if (!object) return false;
    return PropertyEdit::Apply(object, PropertyEdit::kContent, [&] {
        char old[sizeof object->name];
        std::memcpy(old, object->name, sizeof old);
        std::string text;
        page.ApplyName(object, text, controlId);
        return std::memcmp(old, object->name, sizeof old) != 0;
    });
}

bool HandleSpinBracket(intptr_t code, const std::vector<CLevelObj*>& objects, PropertyEdit::Record record) {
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
