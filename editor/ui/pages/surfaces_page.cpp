/*
 * Builds the block's surface page: previous and next buttons, a face label and a tab control
 * holding sub-pages listed in CBlockObj's static surfacesPage record. face_ is the page's position
 * among the block's faces. Each Refresh checks face_ against the face count and passes the binding
 * and face_ to every sub-page as its SetObject value. While the page is shown, that face is the
 * block's selected face; on binding, hiding and Release the selection is set to -1. Stepping first
 * makes the visible sub-page apply typed values, so they reach the face it was showing.
 */
#include "editor/ui/pages/surfaces_page.h"

#include <cstdio>

#include "editor/document/properties/block_page_rules.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/subclass_control.h"
#include "editor/ui/pages/page_kinds.h"
#include "level/blocks/block_object.h"
#include "level/blocks/block_pages.h"
#include "level/editing/selection.h"
#include "level/objects/object_types.h"
#include "platform/ui/dialog_controls.h"

namespace {

constexpr int kNextIcon = 164;
constexpr int kPreviousIcon = 165;

plat::DialogTemplate SurfacesPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CSurfacesPage::kTemplateId, 227, 140, false);
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls.push_back({kButtonClass, CSurfacesPage::kPreviousButton, "", 4, 18, 16, 14, control, 0});
    t.controls.push_back({kButtonClass, CSurfacesPage::kNextButton, "", 22, 18, 16, 14, control, 0});
    // The starting text is always replaced by Refresh.
    t.controls.push_back({kStaticClass, CSurfacesPage::kFaceLabel, "Surface #0 from 0 ", 44, 21, 120, 8,
                          WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
    t.controls.push_back({kTabControlClass, CSurfacesPage::kSubTabs, "", 0, 36, 227, 104, control, 0});
    return t;
}

}  // namespace

CSurfacesPage::CSurfacesPage() : CObjPropPage(SurfacesPageTemplate(), "surface") {}

CSurfacesPage::~CSurfacesPage() {
    // Pages leave the tab control before the list is cleared; the pointers are not deleted here.
    if (tabs_) tabs_->RemoveAllPages();
    subPages_.clear();
}

CBlockObj* CSurfacesPage::Block() const {
    CLevelObj* object = Object();
    return object && object->type == OBJ_BLOCK ? static_cast<CBlockObj*>(object) : nullptr;
}

void CSurfacesPage::InitControls() {
    // May stay null; every user of tabs_ checks it.
    tabs_ = SubclassDlgItem<CPageTabCtrl>(this, kSubTabs);
    const struct {
        int id, icon, tooltip;
    } buttons[] = {{kPreviousButton, kPreviousIcon, kStrPreviousSurface},
                   {kNextButton, kNextIcon, kStrNextSurface}};
    // A button that cannot be bound is skipped, and the rest are still set up.
    for (const auto& b : buttons) {
        auto* button = BindDialogButton<CFlatButton>(this, b.id);
        if (!button) continue;
        button->SetHoverBackColor(g_clrLight, 0);
        button->SetHoverFrame(true);
        button->SetFlat(false);
        button->LoadIcons(b.icon);
        button->SetTooltipById(b.tooltip, true);
    }
    AddSubPages();
}

void CSurfacesPage::AddSubPages() {
    // Runs once: it is called again from each OnResize but returns while the tab control already
    // holds pages.
    if (!tabs_ || tabs_->PageCount() > 0) return;
    // The blocks' one record of this page lists the sub-pages.
    const SurfacesPageRef* record = &CBlockObj::surfacesPage;
    for (int i = 0; i < record->subPages.Count(); ++i) {
        CObjPropPage* page = GetObjPropPage(record->subPages.ids[size_t(i)]);
        if (!page) continue;
        // The sub-page gets the same binding, with face_ as the value it keeps as its face index.
        page->SetObject(Binding(), face_);
        // Only pages the tab control accepted (index >= 0) go into subPages_, so later refreshes
        // reach just those.
        if (tabs_->AddPage(record->subPages.names[size_t(i)], page, page->TemplateId(), true) >= 0)
            subPages_.push_back(page);
    }
    tabs_->ResizePages();
}

void CSurfacesPage::OnResize(int width, int height) {
    if (!tabs_) return;
    // The tab control keeps its top edge and takes the full width and the rest of the height; for
    // example, with its top at 60 on a 400 by 300 page it becomes 400 by 240.
    const QRect area = tabs_->geometry();
    tabs_->setGeometry(0, area.top(), width, height - area.top());
    AddSubPages();
    tabs_->ResizePages();
}

void CSurfacesPage::SetObject(CLevelObj** binding, int value) {
    CObjPropPage::SetObject(binding, value);
    // Binding a block clears its selected face.
    if (CBlockObj* block = Block()) SelectObjectFace(block, -1);
}

void CSurfacesPage::Refresh() {
    CBlockObj* block = Block();
    // Without a block the labels are blanked, but sub-pages are still rebound so they show their
    // empty state.
    if (!block) {
        plat::SetDlgItemText(this, kPageNameControl, " ");
        plat::SetDlgItemText(this, kFaceLabel, " ");
        for (CObjPropPage* page : subPages_) page->SetObject(Binding(), face_);
        return;
    }
    const int count = block->GetFaceCount();
    // Checked against the current face count on every refresh.
    face_ = FaceInRange(face_, count);
    ShowObjectKind(block);
    plat::SetDlgItemText(this, kPageNameControl, block->name);
    char text[64];
    // The label is one-based: face_ 0 of 6 faces passes 1 and 6 to the kStrSurfaceOf format.
    std::snprintf(text, sizeof text, LoadResString(kStrSurfaceOf), face_ + 1, count);
    plat::SetDlgItemText(this, kFaceLabel, text);
    for (CObjPropPage* page : subPages_) page->SetObject(Binding(), face_);
    // The selection follows face_ only while the page is shown.
    if (shown_) SelectObjectFace(block, face_);
}

void CSurfacesPage::StepFace(int step) {
    CBlockObj* block = Block();
    if (!block) return;
    // The visible sub-page applies what was typed to the face it showed.
    if (CObjPropPage* page = VisibleSubPage()) page->OnShow(false);
    face_ = ::StepFace(face_, block->GetFaceCount(), step);
    Refresh();
}

bool CSurfacesPage::OnCommand(int id, int code) {
    if (code == plat::BN_CLICKED && (id == kPreviousButton || id == kNextButton)) {
        StepFace(id == kPreviousButton ? -1 : 1);
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}

bool CSurfacesPage::OnNotify(int id, int code, const plat::NotifyInfo& info) {
    // The tab control's notices other than selection changes return false.
    if (id != kSubTabs || !tabs_) return CObjPropPage::OnNotify(id, code, info);
    if (code == plat::TCN_SELCHANGING) {
        tabs_->OnSelChanging();
        return true;
    }
    if (code == plat::TCN_SELCHANGE) {
        tabs_->OnSelChange();
        // The newly shown sub-page is refreshed, so it shows the current face.
        if (CObjPropPage* page = VisibleSubPage()) page->Refresh();
        return true;
    }
    return false;
}

CObjPropPage* CSurfacesPage::VisibleSubPage() const {
    // Null without a tab control or when the current page is not a CObjPropPage.
    return tabs_ ? dynamic_cast<CObjPropPage*>(tabs_->GetCurPage()) : nullptr;
}

void CSurfacesPage::OnShow(bool show) {
    // On hiding, the visible sub-page applies typed values while its face is still selected, and
    // only then is the selection cleared.
    if (!show)
        if (CObjPropPage* page = VisibleSubPage()) page->OnShow(false);
    shown_ = show;
    if (CBlockObj* block = Block()) SelectObjectFace(block, show ? face_ : -1);
}

void CSurfacesPage::Release() {
    // Release leaves the block with no selected face.
    if (CBlockObj* block = Block()) SelectObjectFace(block, -1);
}
