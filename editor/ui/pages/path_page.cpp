/*
 * Builds and fills the path's properties page. The dialog template holds an entity-name field, a
 * fixed "Points:" label and a label for the count. InitControls caps the entity-name and
 * object-name boxes, and Refresh writes the object's name, its vertex count and its entity name,
 * or empty text in each when there is no entity.
 */
#include "editor/ui/pages/path_page.h"

#include <string>

#include "editor/document/properties/entity_page_rules.h"
#include "editor/ui/pages/page_edits.h"
#include "level/entities/entity_object.h"
#include "level/objects/object_types.h"

namespace {

plat::DialogTemplate PathPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CPathPage::kTemplateId, 227, 60, true);
    AddEntityTextField(t, CEntityNamePage::kEntityNameEdit, "Name", 22, false);
    t.controls.push_back({kStaticClass, -1, "Points:", 4, 40, 40, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
    t.controls.push_back(
        {kStaticClass, CPathPage::kPointsLabel, "Static", 46, 40, 60, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
    return t;
}

}  // namespace

CPathPage::CPathPage() : CEntityNamePage(PathPageTemplate(), "properties", OBJ_PATH, kObjClassMask) {}

void CPathPage::InitControls() {
    LimitEditText(this, kEntityNameEdit, int(kEntityNameLimit));
    // The object-name box takes at most 19 characters.
    LimitEditText(this, kPageNameControl, 19);
}

void CPathPage::Refresh() {
    CEntityObj* path = Entity();
    ShowObjectKind(path);
    Fill(kPageNameControl, path ? path->name : "");
    // The count is shown as decimal text, so five points read "5". The temporary string lives
    // until Fill returns, so the pointer stays valid during the call.
    Fill(kPointsLabel, path ? std::to_string(path->GetVertexCount()).c_str() : "");
    Fill(kEntityNameEdit, path ? path->GetEntityName() : "");
}
