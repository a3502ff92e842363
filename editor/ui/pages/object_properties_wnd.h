#pragma once
// CObjectPropertiesWnd: the Object Properties tool window (dialog 190). Its
// tabs are the pages of the object in the slot it is bound to (the
// document's properties object), then the pages a group's members or a
// multiple selection share. It reopens on the page of the same template as
// before, else on the same tab position, else on the first tab.
//
// The pages are bound to the object the window built them for, not to the
// document's slot: the document changes its slot before it asks for new
// pages, and what the old pages still hold (a field being left, a value
// typed and not yet applied) belongs to the object they showed.
#include <string>
#include <vector>

#include "platform/ui/dialog_base.h"

class CLevelObj;
class CObjPropPage;
class CPageTabCtrl;

class CObjectPropertiesWnd : public plat::DialogBase {
public:
    static constexpr int kDialogId = 190;
    static constexpr int kTabId = 1220;

    explicit CObjectPropertiesWnd(CLevelObj** binding);
    // The pages are dropped; they live on for the next window only as long
    // as the page table keeps them.
    ~CObjectPropertiesWnd() override;
    // The level closes: the pages let go of their object, applying nothing
    // they still hold, and the window shows nothing from now on.
    void LetGo();

    static plat::DialogTemplate MakeTemplate();

    // Rebuilds the pages for the binding and shows the window.
    void ShowPages();
    // The selected page re-reads its object, while the window is shown.
    void RefreshPage();
    // The object leaves the tree: when the pages show it (or something
    // inside it) they let it go, with whatever they still hold for it, and
    // the window shows the selection; pages that must not outlive the object
    // leave the tab control.
    void DropObjectPages(CLevelObj* object);
    void BuildPages();
    void DropPages();
    // The fields' typed values and what the pages' controls posted are
    // dropped; the pages stay and show their object.
    void DiscardPendingEdits();

    bool IsShown() const { return visible_; }
    int PageCount() const { return int(pages_.size()); }
    CObjPropPage* PageAt(int index) const;
    CPageTabCtrl* Tabs() const { return tabs_; }
    // The tab texts in order, as the tab control shows them.
    std::vector<std::string> TabTexts() const;
    // The selected page, or null.
    CObjPropPage* SelectedPage() const;
    // The object the pages show (the slot's object when they were built).
    CLevelObj* ShownObject() const { return shown_; }

    // Process-wide: the template of the page shown when the pages were last
    // dropped, and the selected tab.
    static int LastTemplateId();
    static int LastTabIndex();
    static void ResetTabMemory();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    bool OnNotify(int id, int code, const plat::NotifyInfo& info) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Grows the tab control, and the window with it, until the largest page
    // shows whole.
    void FitLargestPage();
    void AddSharedPages();
    // Binds, remembers and adds one page; false when the tab control is full.
    bool AddPage(CObjPropPage* page, const char* caption, bool refresh);
    void UnbindPage(CObjPropPage* page);
    // A page's field that has the focus gives it up (and commits what it
    // holds); then what the pages' controls posted to them is handled now,
    // for the object they show, or dropped.
    void SettlePages(bool handle);

    CLevelObj** binding_;
    CLevelObj* shown_ = nullptr;
    CLevelObj* emptySlot_ = nullptr;
    bool visible_ = false;
    bool letGo_ = false;
    std::vector<CObjPropPage*> pages_;
    std::vector<int> ids_;
    std::vector<std::string> captions_;
    CPageTabCtrl* tabs_ = nullptr;
};

// The window of the open document, or null.
CObjectPropertiesWnd* GetObjectPropertiesWnd();
// Gives the document its window, owned by the main frame.
void InstallPropertiesWindow(QWidget* owner);
// The window and its pages go; the document's hooks are cleared.
void RemovePropertiesWindow();
