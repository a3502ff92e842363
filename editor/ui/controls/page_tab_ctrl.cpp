#include "editor/ui/controls/page_tab_ctrl.h"

#include <QPainter>
#include <QTabBar>
#include <algorithm>

#include "editor/ui/controls/shared_drawing.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_template.h"

// The tab strip: tabs no narrower than the control's minimum tab width.
class PageTabBar : public QTabBar {
public:
    explicit PageTabBar(QWidget* parent) : QTabBar(parent) {}
    void SetMinimumTabWidth(int width) {
        minimumWidth_ = width;
        updateGeometry();
    }

protected:
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        size.setWidth(std::max(size.width(), minimumWidth_));
        return size;
    }

private:
    int minimumWidth_ = 0;
};

namespace {

// The strip is never taller than the room the page area leaves it.
constexpr int kTabSide = 25;
constexpr int kOtherSide = 4;

}  // namespace

CPageTabCtrl::CPageTabCtrl(QWidget* parent) : QWidget(parent) {
    tabs_ = new PageTabBar(this);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { OnTabChanged(index); });
    // A click on the strip's current tab while no tab counts as selected
    // (its page was removed) selects it as a change would.
    QObject::connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index != selected_ && index == tabs_->currentIndex()) OnTabChanged(index);
    });
    PlaceTabBar();
}

CPageTabCtrl::~CPageTabCtrl() {
    for (int i = 0; i < count_; ++i)
        QObject::disconnect(pages_[static_cast<size_t>(i)], nullptr, this, nullptr);
    for (const QPointer<QWidget>& page : adopted_) {
        if (!page || page->parentWidget() != this) continue;
        page->hide();
        page->setParent(nullptr);
    }
}

void CPageTabCtrl::SetLayoutFlags(uint32_t flags) {
    layoutFlags_ = flags;
    tabs_->setShape((flags & kTabsAtBottom) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    PlaceTabBar();
}

int CPageTabCtrl::AddPage(const char* title, plat::DialogBase* dialog, int dialogId, bool fit) {
    tabs_->SetMinimumTabWidth(kMinTabWidth);
    if (count_ >= kMaxPages || !title || !dialog || dialogId == 0) return -1;
    if (!dialog->IsCreated()) {
        // The dialog is built from its template: one of another id is not
        // the dialog asked for.
        if (dialog->TemplateId() != dialogId || !dialog->CreateChild(this)) return 0;
    }
    return AppendPage(title, dialog, fit);
}

int CPageTabCtrl::AddWindowPage(const char* title, QWidget* window, bool fit) {
    tabs_->SetMinimumTabWidth(kMinTabWidth);
    if (count_ >= kMaxPages || !title) return -1;
    if (!window) return 0;
    return AppendPage(title, window, fit);
}

int CPageTabCtrl::AppendPage(const char* title, QWidget* window, bool fit) {
    // Pages sit inside the control, so that the page area places them.
    if (window->parentWidget() != this) window->setParent(this);
    if (std::find(adopted_.begin(), adopted_.end(), window) == adopted_.end()) adopted_.emplace_back(window);
    window->hide();
    programChange_ = true;
    const int index = tabs_->addTab(plat::FromAnsi(title));
    programChange_ = false;
    // An empty strip has no height: the first tabs need it placed anew,
    // whether or not the control is resized afterwards.
    PlaceTabBar();
    if (fit) window->setGeometry(GetPageRect());
    pages_[static_cast<size_t>(count_++)] = window;
    QObject::connect(window, &QObject::destroyed, this, [this](QObject* gone) { Forget(gone); });
    if (index == 0) {
        SelectTab(0);
        current_ = window;
        window->show();
    }
    tabs_->raise();
    return index;
}

QRect CPageTabCtrl::GetPageRect() const {
    QRect area = rect();
    area.setLeft(area.left() + 4);
    area.setRight(area.right() - 4);
    if (layoutFlags_ & kTabsAtBottom) {
        area.setTop(area.top() + kOtherSide);
        area.setBottom(area.bottom() - kTabSide);
    } else {
        area.setTop(area.top() + kTabSide);
        area.setBottom(area.bottom() - kOtherSide);
    }
    return area;
}

void CPageTabCtrl::ResizePages() {
    const QRect area = GetPageRect();
    for (int i = 0; i < count_; ++i) {
        QWidget* page = pages_[static_cast<size_t>(i)];
        page->setGeometry(area);
        page->update();
    }
}

void CPageTabCtrl::RemovePage(QWidget* window) {
    for (int i = 0; i < count_; ++i) {
        if (pages_[static_cast<size_t>(i)] == window) {
            RemoveAt(i);
            return;
        }
    }
}

void CPageTabCtrl::Forget(QObject* window) {
    // A page destroyed by its owner while still held leaves no dangling tab.
    for (int i = 0; i < count_; ++i) {
        if (pages_[static_cast<size_t>(i)] == window) {
            if (current_ == window) current_ = nullptr;
            pages_[static_cast<size_t>(i)] = nullptr;
            RemoveAt(i);
            return;
        }
    }
}

void CPageTabCtrl::RemoveAt(int index) {
    if (QWidget* page = pages_[static_cast<size_t>(index)]) QObject::disconnect(page, nullptr, this, nullptr);
    programChange_ = true;
    tabs_->removeTab(index);
    programChange_ = false;
    PlaceTabBar();
    if (current_ == pages_[static_cast<size_t>(index)]) current_ = nullptr;
    std::move(pages_.begin() + index + 1, pages_.begin() + count_, pages_.begin() + index);
    pages_[static_cast<size_t>(--count_)] = nullptr;
    // The tab control forgets a deleted selected tab and counts the later
    // ones down.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    if (index < count_)
        SetCurPage(index);
    else if (count_ == 0)
        update();
}

void CPageTabCtrl::RemoveAllPages() {
    for (int i = 0; i < count_; ++i)
        QObject::disconnect(pages_[static_cast<size_t>(i)], nullptr, this, nullptr);
    programChange_ = true;
    while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    programChange_ = false;
    PlaceTabBar();
    pages_.fill(nullptr);
    count_ = 0;
    current_ = nullptr;
    selected_ = -1;
    update();
}

QWidget* CPageTabCtrl::GetCurPage(int* index) const {
    if (index) *index = selected_;
    return selected_ >= 0 && selected_ < count_ ? pages_[static_cast<size_t>(selected_)] : nullptr;
}

QWidget* CPageTabCtrl::SetCurPage(int index) {
    if (index < 0 || index >= count_) return nullptr;
    QWidget* page = pages_[static_cast<size_t>(index)];
    if (index == selected_) return page;
    if (QWidget* shown = GetCurPage()) shown->hide();
    SelectTab(index);
    page->showNormal();
    current_ = page;
    return page;
}

void CPageTabCtrl::OnSelChanging() {
    if (QWidget* shown = GetCurPage()) shown->hide();
}

void CPageTabCtrl::OnSelChange() {
    current_ = GetCurPage();
    if (current_) current_->showNormal();
}

QWidget* CPageTabCtrl::Page(int index) const {
    return index >= 0 && index < count_ ? pages_[static_cast<size_t>(index)] : nullptr;
}

int CPageTabCtrl::TabCount() const {
    return tabs_->count();
}

std::string CPageTabCtrl::TabText(int index) const {
    return plat::ToAnsi(tabs_->tabText(index));
}

QWidget* CPageTabCtrl::TabBar() const {
    return tabs_;
}

QRect CPageTabCtrl::TabRect(int index) const {
    return tabs_->tabRect(index);
}

void CPageTabCtrl::SelectTab(int index) {
    selected_ = index;
    programChange_ = true;
    if (index >= 0) tabs_->setCurrentIndex(index);
    programChange_ = false;
}

void CPageTabCtrl::OnTabChanged(int index) {
    if (programChange_ || index == selected_) return;
    // The user chose a tab: the owner hears of the change before and after
    // the selection moves, as the tab control told it.
    Notify(plat::TCN_SELCHANGING, selected_);
    selected_ = index;
    Notify(plat::TCN_SELCHANGE, index);
}

void CPageTabCtrl::Notify(int code, int item) {
    plat::NotifyInfo info;
    info.item = item;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* owner = dynamic_cast<plat::ControlEvents*>(w)) {
            owner->ControlNotify(plat::ControlId(this), code, info);
            return;
        }
    }
}

void CPageTabCtrl::PlaceTabBar() {
    const int h = std::min(tabs_->sizeHint().height(), kTabSide - 1);
    const int top = (layoutFlags_ & kTabsAtBottom) ? height() - h : 0;
    tabs_->setGeometry(0, top, width(), h);
}

void CPageTabCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceTabBar();
}

void CPageTabCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!current_ || !current_->isVisible()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    // Only the bands around the page: the page area itself is never erased,
    // so a page does not flicker while the control repaints.
    InitSharedDrawing();
    const QRect page = current_->geometry();
    const QRect all = rect();
    p.fillRect(QRect(all.left(), all.top(), all.width(), page.top() - all.top()), g_clrBtnFace);
    p.fillRect(QRect(all.left(), page.top(), page.left() - all.left(), page.height()), g_clrBtnFace);
    p.fillRect(QRect(page.right() + 1, page.top(), all.right() - page.right(), page.height()), g_clrBtnFace);
    p.fillRect(QRect(all.left(), page.bottom() + 1, all.width(), all.bottom() - page.bottom()), g_clrBtnFace);
}
