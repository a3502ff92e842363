/*
 * Builds and runs the read-only information page for entities. Its template starts from the shared
 * object-page template, removes the page-name control, and adds a name label and a multiline
 * read-only text box under it. InitControls sets up wrapping and tab stops on that box, and
 * OnResize stretches the box to the page. Refresh fills the label and box from the bound object
 * when it is an entity.
 */
#include "editor/ui/pages/entity_info_page.h"

#include <QFontMetrics>
#include <QPlainTextEdit>

#include "level/entities/entity_object.h"
#include "level/objects/object_types.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_units.h"

namespace {

plat::DialogTemplate EntityInfoPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CEntityInfoPage::kTemplateId, 227, 120, false);
    // The name shows in its own label here.
    std::erase_if(t.controls, [](const ControlTemplate& c) { return c.id == kPageNameControl; });
    t.controls.push_back(
        {kStaticClass, CEntityInfoPage::kNameLabel, "", 56, 4, 100, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
    t.controls.push_back({kEditClass, CEntityInfoPage::kTextBox, "", 0, 18, 227, 102,
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                          WS_EX_CLIENTEDGE});
    return t;
}

}  // namespace

CEntityInfoPage::CEntityInfoPage() : CObjPropPage(EntityInfoPageTemplate(), "properties") {}

void CEntityInfoPage::InitControls() {
    if (auto* box = qobject_cast<QPlainTextEdit*>(GetDlgItem(kTextBox))) {
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // One tab stop of 8 dialog units.
        box->setTabStopDistance(plat::DialogUnitsToPixelsX(8));
    }
}

void CEntityInfoPage::OnResize(int width, int height) {
    QWidget* box = GetDlgItem(kTextBox);
    if (!box) return;
    const int top = box->geometry().top();
    // The top edge stays where the template put it; only width and height follow the page. For
    // example, height 100 with top 30 gives a box 70 high, and a page shorter than the top gives 0
    // rather than a negative height.
    box->setGeometry(0, top, width, std::max(0, height - top));
}

void CEntityInfoPage::Refresh() {
    CLevelObj* object = Object();
    // Only objects of the entity family are cast, and dynamic_cast still gives null for any that
    // is not a CEntityObj; a null entity empties both fields.
    auto* entity =
        object && IsObjFamily(object->type, OBJ_ENTITY) ? dynamic_cast<CEntityObj*>(object) : nullptr;
    ShowObjectKind(entity);
    plat::SetDlgItemText(this, kNameLabel, entity ? entity->name : "");
    const char* text = entity ? entity->GetFreeText() : nullptr;
    // A missing or empty free text is written as a single space rather than as an empty string.
    plat::SetDlgItemText(this, kTextBox, text && *text ? text : " ");
}
