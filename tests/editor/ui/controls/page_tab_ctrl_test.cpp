// The page tab control: up to 16 pages the owner made, the page of the
// selected tab shown, the owner told of a tab chosen by the user before and
// after the selection moves.
#include "editor/ui/controls/page_tab_ctrl.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <vector>

#include "editor/ui/controls/subclass_control.h"
#include "platform/ui/dialog_base.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::MouseClick;
using testing_support::PumpEvents;

constexpr int kTabId = 1220;

plat::DialogTemplate PageTemplate(int id) {
    plat::DialogTemplate t;
    t.id = id;
    t.cx = 80;
    t.cy = 60;
    t.style = plat::WS_CHILD | plat::DS_CONTROL;
    t.controls = {{plat::kStaticClass, -1, "page", 4, 4, 40, 10}};
    return t;
}

// An owner as the dialogs are: its template holds a standard tab control,
// bound to the page tab class, and its notification handlers call the
// control's own.
class OwnerDialog : public plat::DialogBase {
public:
    OwnerDialog() : plat::DialogBase(Template()) {}
    CPageTabCtrl* tabs = nullptr;
    std::vector<std::pair<int, int>> notices;  // code, item

    static plat::DialogTemplate Template() {
        plat::DialogTemplate t;
        t.id = 122;
        t.cx = 300;
        t.cy = 200;
        t.style = plat::WS_CHILD | plat::WS_VISIBLE;
        t.controls = {
            {plat::kTabControlClass, kTabId, "", 5, 5, 280, 180, plat::WS_CHILD | plat::WS_VISIBLE}};
        return t;
    }

protected:
    bool OnInitDialog() override {
        tabs = SubclassDlgItem<CPageTabCtrl>(this, kTabId);
        return plat::DialogBase::OnInitDialog();
    }
    bool OnNotify(int id, int code, const plat::NotifyInfo& info) override {
        if (id != kTabId) return false;
        notices.emplace_back(code, info.item);
        if (code == plat::TCN_SELCHANGING) tabs->OnSelChanging();
        if (code == plat::TCN_SELCHANGE) tabs->OnSelChange();
        return true;
    }
};

class PageTabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_.CreateChild(&host_);
        host_.resize(700, 500);
        host_.show();
        PumpEvents();
        tabs_ = owner_.tabs;
        ASSERT_NE(tabs_, nullptr);
    }

    plat::DialogBase* NewPage(int id) {
        pages_.push_back(std::make_unique<plat::DialogBase>(PageTemplate(id)));
        return pages_.back().get();
    }

    void AddPages(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string title = "Page " + std::to_string(i);
            ASSERT_EQ(tabs_->AddPage(title.c_str(), NewPage(200 + i), 200 + i, true), i);
        }
        PumpEvents();
    }

    // Which pages show.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (int i = 0; i < tabs_->PageCount(); ++i) shown.push_back(tabs_->Page(i)->isVisible());
        return shown;
    }

    void ClickTab(int index) {
        MouseClick(tabs_->TabBar(), tabs_->TabRect(index).center());
        PumpEvents();
    }

    // The pages live longer than the control, as their owner keeps them.
    std::vector<std::unique_ptr<plat::DialogBase>> pages_;
    QWidget host_;
    OwnerDialog owner_;
    CPageTabCtrl* tabs_ = nullptr;
};

TEST_F(PageTabCtrlTest, TheTemplatesTabControlBecomesThePageTabControl) {
    EXPECT_EQ(owner_.GetDlgItem(kTabId), tabs_);
    EXPECT_EQ(tabs_->parentWidget(), &owner_);
    EXPECT_EQ(plat::ControlClassName(tabs_), plat::kTabControlClass);
    EXPECT_GT(tabs_->width(), 400);
}

TEST_F(PageTabCtrlTest, TheFirstPageShowsAndTheOthersWait) {
    AddPages(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(tabs_->CurrentPage(), pages_[0].get());
    int index = -5;
    EXPECT_EQ(tabs_->GetCurPage(&index), pages_[0].get());
    EXPECT_EQ(index, 0);
    EXPECT_EQ(tabs_->TabText(2), "Page 2");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages_[static_cast<size_t>(i)]->parentWidget(), tabs_);
        EXPECT_EQ(tabs_->Page(i)->geometry(), tabs_->GetPageRect());
        EXPECT_GE(tabs_->TabRect(i).width(), CPageTabCtrl::kMinTabWidth);
    }
    EXPECT_TRUE(owner_.notices.empty());  // pages added by program tell nobody
}

TEST_F(PageTabCtrlTest, AClickedTabIsReportedBeforeAndAfterAndShowsItsPage) {
    AddPages(3);
    ClickTab(2);
    EXPECT_EQ(owner_.notices,
              (std::vector<std::pair<int, int>>{{plat::TCN_SELCHANGING, 0}, {plat::TCN_SELCHANGE, 2}}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(tabs_->CurrentPage(), pages_[2].get());
    EXPECT_EQ(tabs_->CurSel(), 2);
}

TEST_F(PageTabCtrlTest, SetCurPageByProgram) {
    AddPages(3);
    EXPECT_EQ(tabs_->SetCurPage(3), nullptr);
    EXPECT_EQ(tabs_->SetCurPage(-1), nullptr);
    EXPECT_EQ(tabs_->SetCurPage(0), pages_[0].get());
    EXPECT_EQ(tabs_->SetCurPage(1), pages_[1].get());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tabs_->CurSel(), 1);
    EXPECT_TRUE(owner_.notices.empty());
}

TEST_F(PageTabCtrlTest, AddingFailsWhenFullOrWhenSomethingIsMissing) {
    AddPages(CPageTabCtrl::kMaxPages);
    EXPECT_EQ(tabs_->AddPage("Seventeen", NewPage(300), 300, true), -1);
    EXPECT_FALSE(pages_.back()->IsCreated());
    EXPECT_EQ(tabs_->PageCount(), 16);
    EXPECT_EQ(tabs_->TabCount(), 16);

    tabs_->RemoveAllPages();
    EXPECT_EQ(tabs_->AddPage(nullptr, NewPage(301), 301, true), -1);
    EXPECT_EQ(tabs_->AddPage("No dialog", nullptr, 301, true), -1);
    EXPECT_EQ(tabs_->AddPage("No id", NewPage(302), 0, true), -1);
    // A dialog whose template is not the one asked for is not made.
    EXPECT_EQ(tabs_->AddPage("Wrong", NewPage(303), 304, true), 0);
    EXPECT_FALSE(pages_.back()->IsCreated());
    EXPECT_EQ(tabs_->AddWindowPage("No window", nullptr, true), 0);
    EXPECT_EQ(tabs_->PageCount(), 0);
    EXPECT_EQ(tabs_->TabCount(), 0);
}

TEST_F(PageTabCtrlTest, RemovingTheLastTabWhileShownLeavesNoPage) {
    AddPages(3);
    tabs_->SetCurPage(2);
    tabs_->RemovePage(pages_[2].get());
    EXPECT_EQ(tabs_->PageCount(), 2);
    EXPECT_EQ(tabs_->TabCount(), 2);
    EXPECT_EQ(tabs_->CurrentPage(), nullptr);
    int index = 7;
    EXPECT_EQ(tabs_->GetCurPage(&index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(pages_[2]->isVisible());  // the window itself is left as it was

    // Its neighbour's tab, chosen by the user, shows its page again.
    ClickTab(1);
    EXPECT_EQ(tabs_->CurrentPage(), pages_[1].get());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
}

TEST_F(PageTabCtrlTest, RemovingAPageShowsThePageThatTakesItsPlace) {
    AddPages(4);
    tabs_->SetCurPage(1);
    tabs_->RemovePage(pages_[1].get());
    EXPECT_EQ(tabs_->Page(1), pages_[2].get());
    EXPECT_EQ(tabs_->CurrentPage(), pages_[2].get());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));

    QWidget stranger;
    tabs_->RemovePage(&stranger);  // not held: nothing
    EXPECT_EQ(tabs_->PageCount(), 3);
}

TEST_F(PageTabCtrlTest, APageDestroyedByItsOwnerLeavesNoTab) {
    AddPages(3);
    pages_[1].reset();
    EXPECT_EQ(tabs_->PageCount(), 2);
    EXPECT_EQ(tabs_->TabCount(), 2);
    EXPECT_EQ(tabs_->Page(1), pages_[2].get());
}

TEST_F(PageTabCtrlTest, PageAreaFollowsTheTabSide) {
    AddPages(2);
    tabs_->resize(200, 150);
    EXPECT_EQ(tabs_->GetPageRect(), QRect(QPoint(4, 25), QPoint(195, 145)));
    tabs_->SetLayoutFlags(CPageTabCtrl::kTabsAtBottom);
    EXPECT_EQ(tabs_->GetPageRect(), QRect(QPoint(4, 4), QPoint(195, 124)));
    EXPECT_GT(tabs_->TabBar()->geometry().top(), 124);
    tabs_->ResizePages();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(tabs_->Page(i)->geometry(), tabs_->GetPageRect());
}

// A control shown and sized while it had no pages (the project bar before a
// level is loaded, then New) shows the tabs of the pages added later without
// being resized: the strip inside the control, clear of the page area, its
// tabs in it.
TEST(PageTabCtrlStrip, TabsAddedAfterTheControlWasSizedShow) {
    for (const uint32_t flags : {0u, uint32_t(CPageTabCtrl::kTabsAtBottom)}) {
        QWidget host;
        auto* tabs = new CPageTabCtrl(&host);
        tabs->SetLayoutFlags(flags);
        tabs->setGeometry(0, 0, 240, 300);
        host.resize(240, 300);
        host.show();
        PumpEvents();
        QWidget first, second;
        ASSERT_EQ(tabs->AddWindowPage("Objects", &first, true), 0);
        ASSERT_EQ(tabs->AddWindowPage("Views", &second, true), 1);
        PumpEvents();
        const QRect strip = tabs->TabBar()->geometry();
        EXPECT_GT(strip.height(), 10) << "flags " << flags;
        EXPECT_TRUE(tabs->rect().contains(strip)) << "flags " << flags;
        EXPECT_FALSE(strip.intersects(tabs->GetPageRect())) << "flags " << flags;
        // Each tab shows whole across and nearly whole down (the strip is
        // kept a little lower than the style's tabs).
        for (int i = 0; i < 2; ++i) {
            const QRect shown = tabs->TabRect(i).intersected(QRect(QPoint(0, 0), strip.size()));
            EXPECT_EQ(shown.width(), tabs->TabRect(i).width()) << "tab " << i << " flags " << flags;
            EXPECT_GE(shown.height(), 16) << "tab " << i << " flags " << flags;
        }
        tabs->RemoveAllPages();
        first.setParent(nullptr);
        second.setParent(nullptr);
    }
}

TEST(PageTabCtrlLife, PagesOutliveTheControlThatHeldThem) {
    plat::DialogBase page(PageTemplate(210));
    QPointer<QWidget> window = new QWidget;
    {
        CPageTabCtrl tabs;
        tabs.resize(200, 150);
        ASSERT_EQ(tabs.AddPage("Dialog", &page, 210, true), 0);
        ASSERT_EQ(tabs.AddWindowPage("Window", window, false), 1);
        EXPECT_EQ(window->parentWidget(), &tabs);
    }
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(page.parentWidget(), nullptr);
    delete window;
}

}  // namespace
