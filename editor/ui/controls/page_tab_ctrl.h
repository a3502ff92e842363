#pragma once
// CPageTabCtrl: a tab control that holds up to 16 page windows (usually
// modeless child dialogs) and shows the page of the selected tab. The pages
// belong to the owner, which makes, adds and destroys them; the control only
// places them, shows and hides them. A tab chosen by the user is reported to
// the owner as TCN_SELCHANGING then TCN_SELCHANGE (WM_NOTIFY with the
// control's id), whose handlers call OnSelChanging and OnSelChange.
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class DialogBase;
}
class PageTabBar;

class CPageTabCtrl : public QWidget {
public:
    static constexpr int kMaxPages = 16;
    // Layout flag: the tabs sit at the bottom edge.
    static constexpr uint32_t kTabsAtBottom = 2;
    static constexpr int kMinTabWidth = 50;

    explicit CPageTabCtrl(QWidget* parent = nullptr);
    // The windows it ever placed as pages (held or removed since) are
    // handed back: hidden and unparented, so that their owner's deleting
    // them stays the one deletion.
    ~CPageTabCtrl() override;

    void SetLayoutFlags(uint32_t flags);
    uint32_t LayoutFlags() const { return layoutFlags_; }

    // Adds a page from a dialog: -1 when 16 pages are held or the title or
    // dialog is missing or the id is 0; 0 when the dialog cannot be made
    // (it is built from its own template, which must carry that id). A
    // dialog not made yet is made as a child of this control; the page is
    // hidden, a tab with the title appended, and with fit the page moved to
    // the page area. The first page becomes the current page and is shown.
    // Returns the new tab's index.
    int AddPage(const char* title, plat::DialogBase* dialog, int dialogId, bool fit);
    // The same for a window that exists already (0 for none).
    int AddWindowPage(const char* title, QWidget* window, bool fit);

    // The control's area less 4 pixels left, right and on the far side, and
    // 25 pixels on the tab side.
    QRect GetPageRect() const;
    // Moves every page to the page area.
    void ResizePages();

    // Drops the window's tab (the window is neither hidden nor destroyed).
    // The current page goes when it was this one; the page that now holds
    // the removed page's index is selected and shown.
    void RemovePage(QWidget* window);
    void RemoveAllPages();

    // The page of the selected tab, or null when no valid tab is selected;
    // the selected index is written in every case.
    QWidget* GetCurPage(int* index = nullptr) const;
    // Shows the page of tab index (hiding the one shown) and selects its
    // tab; null for an invalid index.
    QWidget* SetCurPage(int index);

    // The owner's handlers of TCN_SELCHANGING and TCN_SELCHANGE.
    void OnSelChanging();
    void OnSelChange();

    int PageCount() const { return count_; }
    QWidget* Page(int index) const;
    QWidget* CurrentPage() const { return current_; }
    // The selected tab (-1 none).
    int CurSel() const { return selected_; }
    int TabCount() const;
    std::string TabText(int index) const;
    // The tab strip, for input.
    QWidget* TabBar() const;
    QRect TabRect(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int AppendPage(const char* title, QWidget* window, bool fit);
    void PlaceTabBar();
    void SelectTab(int index);  // without notifications
    void OnTabChanged(int index);
    void Notify(int code, int item);
    void RemoveAt(int index);
    void Forget(QObject* window);

    uint32_t layoutFlags_ = 0;
    std::array<QWidget*, kMaxPages> pages_{};
    int count_ = 0;
    QWidget* current_ = nullptr;
    int selected_ = -1;
    PageTabBar* tabs_ = nullptr;
    bool programChange_ = false;
    std::vector<QPointer<QWidget>> adopted_;
};
