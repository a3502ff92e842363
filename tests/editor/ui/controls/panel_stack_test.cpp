// Collapsible panels in a panel stack: expanding, collapsing and dragging a
// panel's height push the panels below it, the stack scrolls once it is
// taller than the dialog, and the stack owns the panels it holds.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <map>

#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/panel_stack_dlg.h"
#include "editor/ui/controls/pull_down_panel.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::MessageRecorder;
using testing_support::MouseClick;
using testing_support::MouseMove;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PumpEvents;

// Counts the panels' notifications as the stack takes them.
class CountingStack : public CPanelStackDlg {
public:
    using CPanelStackDlg::CPanelStackDlg;
    std::map<unsigned, int> notices;

protected:
    void OnMessage(const plat::Message& message) override {
        ++notices[message.id];
        CPanelStackDlg::OnMessage(message);
    }
};

plat::DialogTemplate StackTemplate() {
    plat::DialogTemplate t;
    t.cx = 100;
    t.cy = 100;
    t.style = plat::WS_CHILD | plat::WS_VISIBLE;
    return t;
}

class PanelStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.resize(400, 400);
        stack_ = new CountingStack(StackTemplate());
        stack_->CreateChild(&host_);
        host_.show();
        PumpEvents();
        for (int i = 0; i < 3; ++i) {
            panels_[i] = CPullDownPanel::CreatePanel(QRect(), stack_);
            stack_->AddPanel(panels_[i]);
            panels_[i]->SetTitle("panel " + std::to_string(i));
        }
        widthWhenAdded_ = panels_[0]->width();
        // Panels take the dialog's width at its next resize.
        stack_->resize(200, 150);
        PumpEvents();
    }

    void ClickHeader(CPullDownPanel* panel) {
        MouseClick(panel->Header(), QPoint(5, 5));
        PumpEvents();
    }

    QWidget host_;
    CountingStack* stack_ = nullptr;
    CPullDownPanel* panels_[3] = {};
    int widthWhenAdded_ = 0;
};

TEST_F(PanelStackTest, AddedPanelsStackCollapsed) {
    EXPECT_EQ(widthWhenAdded_, CPanelStackDlg::kMinPanelWidth);
    EXPECT_EQ(stack_->PanelWidth(), 188);
    for (int i = 0; i < 3; ++i) {
        CPullDownPanel* p = panels_[i];
        // Made 0 x 0, the panel takes the stack's width and a 14-pixel header.
        EXPECT_EQ(p->geometry(), QRect(6, 6 + 18 * i, 188, 14)) << i;
        EXPECT_EQ(p->HeaderHeight(), 14);
        EXPECT_EQ(p->PanelId(), uint32_t(i));
        EXPECT_FALSE(p->IsExpanded());
        EXPECT_EQ(p->Owner(), stack_);
        EXPECT_EQ(stack_->GetPanel(i), p);
    }
    EXPECT_EQ(panels_[1]->GetTitle(), "panel 1");
    EXPECT_EQ(stack_->GetPanel(3), nullptr);
    EXPECT_EQ(stack_->GetPanel(-1), nullptr);
    EXPECT_EQ(stack_->ContentHeight(), 50);
    EXPECT_EQ(stack_->TotalHeight(), 62);
    EXPECT_FALSE(stack_->IsVerticalBarShown());
}

TEST_F(PanelStackTest, ExpandingPushesThePanelsBelowAndScrollsOnceTooTall) {
    panels_[1]->SetExpandedHeight(60, false);
    ClickHeader(panels_[1]);
    EXPECT_TRUE(panels_[1]->IsExpanded());
    EXPECT_EQ(stack_->notices[CPullDownPanel::kExpanded], 1);
    EXPECT_EQ(panels_[1]->height(), 60);
    EXPECT_EQ(panels_[0]->y(), 6);
    EXPECT_EQ(panels_[2]->y(), 42 + 60 - 14);  // moved by the growth
    EXPECT_EQ(stack_->TotalHeight(), 108);
    EXPECT_FALSE(stack_->IsVerticalBarShown());

    panels_[0]->SetExpandedHeight(100, false);
    panels_[0]->Expand(true);
    PumpEvents();
    EXPECT_EQ(stack_->notices[CPullDownPanel::kExpanded], 2);
    EXPECT_EQ(panels_[1]->y(), 110);
    EXPECT_EQ(panels_[2]->y(), 174);
    EXPECT_EQ(stack_->TotalHeight(), 194);
    ASSERT_TRUE(stack_->IsVerticalBarShown());
    EXPECT_FALSE(stack_->IsHorizontalBarShown());
    // The bar takes its width from the panels.
    EXPECT_EQ(stack_->PanelWidth(), stack_->ClientSize().width() - 12);
    EXPECT_EQ(panels_[2]->width(), stack_->PanelWidth());

    // Scrolled to the end, the panels move up together.
    EXPECT_TRUE(stack_->OnScroll(0xFFu | plat::SB_BOTTOM << 8, 0));
    EXPECT_EQ(stack_->ScrollPosition().y(), 194 - 150);
    EXPECT_EQ(panels_[0]->y(), 6 - 44);
    EXPECT_EQ(panels_[2]->y(), 174 - 44);

    // Collapsing the first panel again: the stack fits, the bar goes.
    ClickHeader(panels_[0]);
    EXPECT_EQ(stack_->notices[CPullDownPanel::kCollapsed], 1);
    EXPECT_FALSE(stack_->IsVerticalBarShown());
    EXPECT_EQ(stack_->ScrollPosition().y(), 0);
    EXPECT_EQ(panels_[0]->y(), 6);
    EXPECT_EQ(panels_[1]->y(), 24);
    EXPECT_EQ(panels_[2]->y(), 88);
    EXPECT_EQ(panels_[0]->width(), 188);
}

TEST_F(PanelStackTest, ClientFollowsTheState) {
    auto* client = new QLabel("client", panels_[2]);
    panels_[2]->SetExpandedHeight(50, false);
    panels_[2]->SetClient(client);
    EXPECT_FALSE(client->isVisibleTo(panels_[2]));
    panels_[2]->Expand(true);
    EXPECT_TRUE(client->isVisibleTo(panels_[2]));
    EXPECT_EQ(client->geometry(), QRect(4, 16, 188 - 8, 50 - 3 - 16));
    EXPECT_EQ(panels_[2]->ClientRect(), client->geometry());
    panels_[2]->Expand(false);
    EXPECT_FALSE(client->isVisibleTo(panels_[2]));
}

TEST_F(PanelStackTest, DraggingTheBottomEdgeResizes) {
    CPullDownPanel* p = panels_[1];
    p->SetExpandedHeight(60, false);
    p->Expand(true);
    PumpEvents();
    // The grip is the bottom two pixel rows.
    MouseMove(p, QPoint(20, 57));
    EXPECT_FALSE(p->IsOnGrip());
    MouseMove(p, QPoint(20, 58));
    ASSERT_TRUE(p->IsOnGrip());
    EXPECT_EQ(p->cursor().shape(), Qt::SizeVerCursor);
    MousePress(p, QPoint(20, 58));
    EXPECT_TRUE(p->IsResizing());
    MouseMove(p, QPoint(20, 90), Qt::LeftButton);
    PumpEvents();
    EXPECT_EQ(p->ExpandedHeight(), 90);
    EXPECT_EQ(p->height(), 90);
    EXPECT_EQ(stack_->notices[CPullDownPanel::kResized], 1);
    EXPECT_EQ(panels_[2]->y(), 24 + 90 + 4);
    // Not down to twice the header or less.
    MouseMove(p, QPoint(20, 28), Qt::LeftButton);
    MouseMove(p, QPoint(20, 90), Qt::LeftButton);  // the same height: nothing
    PumpEvents();
    EXPECT_EQ(p->ExpandedHeight(), 90);
    EXPECT_EQ(stack_->notices[CPullDownPanel::kResized], 1);
    MouseRelease(p, QPoint(20, 90));
    EXPECT_FALSE(p->IsResizing());
    EXPECT_FALSE(p->IsOnGrip());
    EXPECT_NE(p->cursor().shape(), Qt::SizeVerCursor);

    // A press away from the grip makes the moves do nothing.
    MousePress(p, QPoint(20, 40));
    MouseMove(p, QPoint(20, 89), Qt::LeftButton);
    EXPECT_FALSE(p->IsOnGrip());
    MouseRelease(p, QPoint(20, 89));

    // A fixed panel has no grip.
    p->SetExpandedHeight(90, true);
    MouseMove(p, QPoint(20, 89));
    EXPECT_FALSE(p->IsOnGrip());
}

TEST_F(PanelStackTest, NarrowDialogKeepsPanelsWideAndNeverScrollsSideways) {
    stack_->resize(70, 150);
    PumpEvents();
    EXPECT_EQ(stack_->PanelWidth(), 80);
    EXPECT_EQ(panels_[0]->width(), 80);
    EXPECT_FALSE(stack_->IsHorizontalBarShown());
    EXPECT_EQ(stack_->TotalWidth(), 4);
}

TEST_F(PanelStackTest, RemovedPanelStaysAliveAndTheStackDeletesTheRest) {
    QPointer<CPullDownPanel> kept = panels_[1];
    QPointer<CPullDownPanel> first = panels_[0], last = panels_[2];
    stack_->RemovePanel(panels_[1]);
    EXPECT_EQ(stack_->PanelCount(), 2);
    EXPECT_EQ(panels_[2]->y(), 24);
    ASSERT_FALSE(kept.isNull());
    // The last panel's id is stale now; its notices still reach the stack.
    last->SetExpandedHeight(40, false);
    first->SetExpandedHeight(50, false);
    first->Expand(true);
    PumpEvents();
    EXPECT_EQ(last->y(), 6 + 50 + 4);

    kept->setParent(&host_);
    delete stack_;
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(last.isNull());
    EXPECT_FALSE(kept.isNull());
}

TEST_F(PanelStackTest, PanelsKeepTheirPlacesAfterRemovalsBeforeThem) {
    CPullDownPanel* more[2];
    for (CPullDownPanel*& p : more) {
        p = CPullDownPanel::CreatePanel(QRect(), stack_);
        stack_->AddPanel(p);
    }
    stack_->RemovePanel(panels_[0]);
    stack_->RemovePanel(panels_[1]);
    // The stack closes up from the top margin.
    EXPECT_EQ(panels_[2]->y(), 6);
    EXPECT_EQ(more[0]->y(), 24);
    EXPECT_EQ(more[1]->y(), 42);
    EXPECT_EQ(stack_->TotalHeight(), 62);
    // The first panel's id (2) is from before the removals; expanding it
    // still pushes every panel below it.
    panels_[2]->SetExpandedHeight(50, false);
    panels_[2]->Expand(true);
    PumpEvents();
    EXPECT_EQ(more[0]->y(), 6 + 50 + 4);
    EXPECT_EQ(more[1]->y(), 6 + 50 + 4 + 14 + 4);
    delete panels_[0];
    delete panels_[1];
}

TEST(PullDownPanel, NotifiesItsOwnerWithIdAndItself) {
    MessageRecorder owner;
    CPullDownPanel* panel = CPullDownPanel::CreatePanel(QRect(0, 0, 100, 20), &owner);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(CPullDownPanel::CreatePanel(QRect(), nullptr), nullptr);
    EXPECT_EQ(panel->ExpandedHeight(), 80);
    panel->SetPanelId(9);
    panel->Toggle();
    EXPECT_EQ(panel->size(), QSize(100, 80));
    panel->Expand(true);  // already: nothing
    panel->Toggle();
    EXPECT_EQ(panel->size(), QSize(100, 20));
    PumpEvents();
    const auto& m = owner.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].id, CPullDownPanel::kExpanded);
    EXPECT_EQ(m[1].id, CPullDownPanel::kCollapsed);
    for (const plat::Message& message : m) {
        EXPECT_EQ(message.wParam, 9u);
        EXPECT_EQ(message.lParam, reinterpret_cast<intptr_t>(panel));
    }
    // The header stands for the state.
    EXPECT_FALSE(panel->Header()->IsActive());
    EXPECT_FALSE(panel->Header()->IsFlat());
}

}  // namespace
