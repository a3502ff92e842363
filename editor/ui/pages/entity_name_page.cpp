/*
 * Implements the shared base of the entity pages that edit names. Entity() filters the bound
 * object by masked type. OnCommand sends edit-change notifications from the two name edits to
 * ApplyEntityName or RenameFromControl, and ignores them while the page is filling its own
 * controls. ApplyEntityName sets the entity name, copies it into the object-name edit and renames
 * the object, all within one typed property edit. AddEntityTextField appends a caption and edit
 * pair to a template.
 */
#include "editor/ui/pages/entity_name_page.h"

#include <cstring>
#include <string>

#include "editor/ui/pages/page_edits.h"
#include "level/entities/entity_object.h"
#include "platform/ui/dialog_controls.h"

CEntityNamePage::CEntityNamePage(plat::DialogTemplate dialogTemplate, const char* caption, uint32_t kind,
                                 uint32_t mask)
    : CObjPropPage(std::move(dialogTemplate), caption), kind_(kind), mask_(mask) {}

CEntityObj* CEntityNamePage::Entity() const {
    CLevelObj* object = Object();
    // The type is masked before comparing, so only the bits in mask_ must equal kind_;
    // dynamic_cast still rejects objects that are not CEntityObj.
    if (!object || (object->type & mask_) != kind_) return nullptr;
    return dynamic_cast<CEntityObj*>(object);
}

void CEntityNamePage::Fill(int id, const char* text) {
    // Wrapping the write in Filling makes the EN_CHANGE it raises pass through OnCommand without
    // being taken as typing.
    Filling([&] { plat::SetDlgItemText(this, id, text ? text : ""); });
}

void CEntityNamePage::ApplyEntityName() {
    CEntityObj* entity = Entity();
    if (!entity) return;
    const std::string text = plat::GetDlgItemText(this, kEntityNameEdit);
    if (text.empty()) return;
    PropertyEdit::ApplyTyped(GetDlgItem(kEntityNameEdit), entity, PropertyEdit::kContent, [&] {
        // Both names are captured before the change so the lambda can report whether anything
        // really changed, which decides whether this keystroke counts as an undo step.
        const std::string oldEntityName = entity->GetEntityName() ? entity->GetEntityName() : "";
        char oldName[sizeof entity->name];
        std::memcpy(oldName, entity->name, sizeof oldName);
        entity->SetEntityName(text.c_str());
        // Fill rather than a plain write, so the text placed in the object-name edit does not also
        // run RenameFromControl.
        Fill(kPageNameControl, text.c_str());
        std::string buffer;
        ApplyName(entity, buffer, kPageNameControl);
        const std::string newEntityName = entity->GetEntityName() ? entity->GetEntityName() : "";
        // The object name is compared byte for byte over its whole buffer, not as a string.
        return newEntityName != oldEntityName || std::memcmp(oldName, entity->name, sizeof oldName) != 0;
    });
}

bool CEntityNamePage::OnCommand(int id, int code) {
    // Notifications raised while filling_ is set, or of any other code, fall through to the base
    // page.
    if (code == plat::EN_CHANGE && !filling_) {
        if (id == kEntityNameEdit) {
            ApplyEntityName();
            return true;
        }
        if (id == kPageNameControl) {
            RenameFromControl(*this, Entity(), kPageNameControl);
            return true;
        }
    }
    return CObjPropPage::OnCommand(id, code);
}

void AddEntityTextField(plat::DialogTemplate& t, int id, const char* caption, int y, bool readOnly) {
    using namespace plat;
    // The caption has id -1 and sits 2 units lower than the 12-unit-high edit, 42 units to its
    // left.
    t.controls.push_back({kStaticClass, -1, caption, 4, y + 2, 40, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
    uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    if (readOnly) style |= ES_READONLY;
    t.controls.push_back({kEditClass, id, "", 46, y, 150, 12, style, WS_EX_CLIENTEDGE});
}
