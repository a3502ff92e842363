/*
 * Builds the start entity's properties page from a template holding one entity-name text field,
 * and fills it and the object name from the bound entity; storing the values is left to
 * CEntityNamePage.
 */
#include "editor/ui/pages/start_page.h"

#include "editor/document/properties/entity_page_rules.h"
#include "editor/ui/pages/page_edits.h"
#include "level/entities/start_entity.h"
#include "level/objects/object_types.h"

namespace {

plat::DialogTemplate StartPageTemplate() {
    plat::DialogTemplate t = ObjPropPageTemplate(CStartPage::kTemplateId, 227, 60, true);
    AddEntityTextField(t, CEntityNamePage::kEntityNameEdit, "Name", 22, false);
    return t;
}

}  // namespace

CStartPage::CStartPage() : CEntityNamePage(StartPageTemplate(), "properties", OBJ_START, 0xFFFFFFFF) {}

void CStartPage::InitControls() {
    // The entity-name edit is capped at the start entity's kNameLength characters.
    LimitEditText(this, kEntityNameEdit, int(CStartEntity::kNameLength));
    LimitEditText(this, kPageNameControl, 19);
}

// With no entity bound, both fields are filled with empty text.
void CStartPage::Refresh() {
    CEntityObj* start = Entity();
    ShowObjectKind(start);
    Fill(kPageNameControl, start ? start->name : "");
    Fill(kEntityNameEdit, start ? start->GetEntityName() : "");
}
