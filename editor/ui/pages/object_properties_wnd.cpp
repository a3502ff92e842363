#include "editor/ui/pages/object_properties_wnd.h"

#include <QApplication>
#include <memory>

#include "editor/document/properties_window_hooks.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/subclass_control.h"
#include "editor/ui/pages/obj_prop_page.h"
#include "editor/ui/pages/page_kinds.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/objects/property_pages.h"
#include "level/services/level_state.h"
#include "platform/ui/deferred_delete.h"
#include "platform/ui/window_messages.h"

namespace {

int gLastTemplateId = 0;
int gLastTabIndex = 0;

QWidget* gOwner = nullptr;
std::unique_ptr<CObjectPropertiesWnd> gWindow;

// The action on the page and on the pages inside it, inner ones first (a
// sub-page passes its messages on to the page holding it).
void ForEachPageWidget(QWidget* widget, void (*action)(const QWidget*)) {
    for (QObject* child : widget->children())
        if (child->isWidgetType()) ForEachPageWidget(static_cast<QWidget*>(child), action);
    if (dynamic_cast<CObjPropPage*>(widget)) action(widget);
}

}  // namespace

plat::DialogTemplate CObjectPropertiesWnd::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kDialogId;
    t.caption = "Object Properties";
    t.cx = 249;
    t.cy = 150;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    t.controls = {
        {kTabControlClass, kTabId, "", 7, 0, 235, 146, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
    };
    return t;
}

CObjectPropertiesWnd::CObjectPropertiesWnd(CLevelObj** binding)
    : plat::DialogBase(MakeTemplate()), binding_(binding) {}

CObjectPropertiesWnd::~CObjectPropertiesWnd() {
    if (letGo_) return;
    LetGo();
    // The pages were placed in this window: they go with it and are made
    // anew for the next one, so none is left pointing at a dead tab control.
    DestroyObjPropPages();
}

void CObjectPropertiesWnd::LetGo() {
    if (letGo_) return;
    letGo_ = true;
    // The document is closing: nothing the pages still hold is applied.
    SettlePages(false);
    shown_ = nullptr;
    DropPages();
    visible_ = false;
}

int CObjectPropertiesWnd::LastTemplateId() {
    return gLastTemplateId;
}

int CObjectPropertiesWnd::LastTabIndex() {
    return gLastTabIndex;
}

void CObjectPropertiesWnd::ResetTabMemory() {
    gLastTemplateId = 0;
    gLastTabIndex = 0;
}

CObjPropPage* CObjectPropertiesWnd::PageAt(int index) const {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)] : nullptr;
}

std::vector<std::string> CObjectPropertiesWnd::TabTexts() const {
    std::vector<std::string> texts;
    if (tabs_)
        for (int i = 0; i < tabs_->TabCount(); ++i) texts.push_back(tabs_->TabText(i));
    return texts;
}

CObjPropPage* CObjectPropertiesWnd::SelectedPage() const {
    return tabs_ ? dynamic_cast<CObjPropPage*>(tabs_->GetCurPage()) : nullptr;
}

bool CObjectPropertiesWnd::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    tabs_ = SubclassDlgItem<CPageTabCtrl>(this, kTabId);
    FitLargestPage();
    BuildPages();
    return false;
}

// The pages' templates are larger than the page area of the window's tab
// control: fitted into it, a page would lose its lower rows.
void CObjectPropertiesWnd::FitLargestPage() {
    if (!tabs_) return;
    QSize largest(0, 0);
    for (const PageKindEntry& kind : PageKindTable())
        if (kind.tab)
            if (CObjPropPage* page = GetObjPropPage(kind.templateId))
                largest = largest.expandedTo(page->TemplateClientSize());
    const QSize grow = (largest - tabs_->GetPageRect().size()).expandedTo(QSize(0, 0));
    if (grow == QSize(0, 0)) return;
    tabs_->resize(tabs_->size() + grow);
    if (minimumSize() == maximumSize())
        setFixedSize(size() + grow);
    else
        resize(size() + grow);
}

// The close box hides the window (and so drops the pages).
void CObjectPropertiesWnd::OnCancel() {
    hide();
}

void CObjectPropertiesWnd::showEvent(QShowEvent* event) {
    plat::DialogBase::showEvent(event);
    visible_ = true;
}

void CObjectPropertiesWnd::hideEvent(QHideEvent* event) {
    plat::DialogBase::hideEvent(event);
    visible_ = false;
    DropPages();
}

void CObjectPropertiesWnd::ShowPages() {
    if (!IsCreated() && !CreateModeless(gOwner)) return;
    BuildPages();
    show();
}

void CObjectPropertiesWnd::RefreshPage() {
    if (!visible_) return;
    if (CObjPropPage* page = SelectedPage()) page->Refresh();
}

bool CObjectPropertiesWnd::AddPage(CObjPropPage* page, const char* caption, bool refresh) {
    if (!tabs_ || tabs_->PageCount() >= CPageTabCtrl::kMaxPages) return false;
    page->SetObject(&shown_, 0);
    if (refresh && page->IsCreated()) page->Refresh();
    const int index = int(pages_.size());
    if (page->TemplateId() == gLastTemplateId) gLastTabIndex = index;
    if (tabs_->AddPage(caption, page, page->TemplateId(), true) < 0) return false;
    pages_.push_back(page);
    ids_.push_back(page->TemplateId());
    captions_.push_back(caption);
    return true;
}

void CObjectPropertiesWnd::BuildPages() {
    DropPages();
    if (!tabs_) return;
    shown_ = binding_ ? *binding_ : nullptr;
    if (shown_) {
        PropertyPageList list;
        shown_->GetPropertyPages(list, 0);
        for (int i = 0; i < list.Count(); ++i) {
            CObjPropPage* page = GetObjPropPage(list.ids[size_t(i)]);
            if (!page) continue;
            page->SetRecord(list.pages[size_t(i)]);
            AddPage(page, list.names[size_t(i)], false);
        }
    }
    AddSharedPages();
    if (gLastTabIndex >= PageCount()) gLastTabIndex = 0;
    if (PageCount() > 0) tabs_->SetCurPage(gLastTabIndex);
}

void CObjectPropertiesWnd::AddSharedPages() {
    CLevelObj* object = shown_;
    const std::vector<CLevelObj*>* members = nullptr;
    if (object) {
        if (object->type != OBJ_ROOT && object->type != OBJ_GROUP) return;
        members = &static_cast<CGroupObj*>(object)->children;
    } else if (gLevelState.multipleSelection && !gSelection.members.empty()) {
        members = &gSelection.members;
    } else {
        return;
    }
    PropertyPageList list;
    for (CLevelObj* member : *members) member->GetPropertyPages(list, 1);
    for (int i = 0; i < list.Count(); ++i) {
        CObjPropPage* page = GetObjPropPage(list.ids[size_t(i)]);
        if (!page) continue;
        page->SetRecord(list.pages[size_t(i)]);
        if (!AddPage(page, list.names[size_t(i)], true)) break;
    }
}

void CObjectPropertiesWnd::UnbindPage(CObjPropPage* page) {
    page->hide();
    page->SetObject(&emptySlot_, 0);
    page->Release();
}

void CObjectPropertiesWnd::SettlePages(bool handle) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) focus->clearFocus();
    for (CObjPropPage* page : pages_)
        ForEachPageWidget(page, handle ? &plat::HandlePostedMessages : &plat::DropPostedMessages);
}

void CObjectPropertiesWnd::DiscardPendingEdits() {
    if (pages_.empty()) return;
    SettlePages(false);
    // The fields show the object again, so that hiding a page applies
    // nothing typed before.
    for (CObjPropPage* page : pages_)
        if (page->IsCreated()) page->Refresh();
}

void CObjectPropertiesWnd::DropPages() {
    if (pages_.empty()) {
        shown_ = nullptr;
        return;
    }
    // What the pages still hold goes to the object they show: what their
    // controls posted, then what each applies as it is hidden.
    SettlePages(true);
    CObjPropPage* selected = SelectedPage();
    gLastTemplateId = selected ? selected->TemplateId() : 0;
    for (CObjPropPage* page : pages_) UnbindPage(page);
    shown_ = nullptr;
    if (tabs_) tabs_->RemoveAllPages();
    pages_.clear();
    ids_.clear();
    captions_.clear();
}

void CObjectPropertiesWnd::DropObjectPages(CLevelObj* object) {
    if (shown_ && object && IsInSubtree(shown_, object)) {
        SettlePages(false);
        shown_ = nullptr;
        DropPages();
        // The selection, unless it is leaving too (the document lets go of
        // it next).
        CLevelObj* selected = binding_ ? *binding_ : nullptr;
        if (visible_ && !(selected && IsInSubtree(selected, object))) BuildPages();
        return;
    }
    for (CObjPropPage* page : pages_) {
        if (page->KeepForDeletedObject(object)) continue;
        UnbindPage(page);
        if (tabs_) tabs_->RemovePage(page);
    }
}

bool CObjectPropertiesWnd::OnNotify(int id, int code, const plat::NotifyInfo& info) {
    if (id != kTabId || !tabs_) return plat::DialogBase::OnNotify(id, code, info);
    if (code == plat::TCN_SELCHANGING) {
        tabs_->OnSelChanging();
        return true;
    }
    if (code == plat::TCN_SELCHANGE) {
        tabs_->OnSelChange();
        gLastTabIndex = tabs_->CurSel();
        if (CObjPropPage* page = SelectedPage()) page->Refresh();
        return true;
    }
    return false;
}

// --- The document's window.

namespace {

// The level closes while a key or a click may still be on its way to this
// window (New typed in one of its fields): it lets go of the level now and
// is deleted once that delivery is over, with the pages placed in it. The
// next window makes pages of its own.
void DestroyWindow() {
    CObjectPropertiesWnd* window = gWindow.release();
    if (!window) return;
    window->LetGo();
    DeleteObjPropPagesLater();
    plat::DeleteWindowLater(window);
}

void CreateWindow(CLevelObj** binding) {
    DestroyWindow();
    gWindow = std::make_unique<CObjectPropertiesWnd>(binding);
    gWindow->CreateModeless(gOwner);
}

int IsVisible() {
    return gWindow && gWindow->IsShown() ? 1 : 0;
}

void ShowPages() {
    if (gWindow) gWindow->ShowPages();
}

void RefreshPage() {
    if (gWindow) gWindow->RefreshPage();
}

void DropObject(CLevelObj* object) {
    if (gWindow) gWindow->DropObjectPages(object);
}

void DiscardPendingEdits() {
    if (gWindow) gWindow->DiscardPendingEdits();
}

}  // namespace

CObjectPropertiesWnd* GetObjectPropertiesWnd() {
    return gWindow.get();
}

void InstallPropertiesWindow(QWidget* owner) {
    gOwner = owner;
    PropertiesWindowHooks.create = &CreateWindow;
    PropertiesWindowHooks.destroy = &DestroyWindow;
    PropertiesWindowHooks.isVisible = &IsVisible;
    PropertiesWindowHooks.showPages = &ShowPages;
    PropertiesWindowHooks.refreshPage = &RefreshPage;
    PropertiesWindowHooks.dropObjectPages = &DropObject;
    PropertiesWindowHooks.discardPendingEdits = &DiscardPendingEdits;
}

void RemovePropertiesWindow() {
    gWindow.reset();
    DestroyObjPropPages();
    PropertiesWindowHooks = PropertiesWindowHookSet();
    gOwner = nullptr;
}
