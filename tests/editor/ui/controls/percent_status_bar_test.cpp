// The main frame's status bar: panes known by id, sized in percent of the
// bar at every resize, and written by id only once the bar exists.
#include "editor/ui/controls/percent_status_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <vector>

#include "platform/ui/control_id.h"
#include "tests/editor/ui/controls/status_pane_text.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::PumpEvents;

// The main frame's panes: the message pane, the status texts, and the two
// panes the views write.
const int32_t kIds[] = {0, 61384, 32935, 32936};
const int32_t kPercents[] = {12, 16, 32, 32};

class PercentStatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar_ = new CPercentStatusBar();
        bar_->SetPanes(kIds, kPercents, 4);
        ASSERT_TRUE(bar_->CreateBar(&frame_));
        frame_.resize(1000, 300);
        frame_.show();
        PumpEvents();
    }

    void ResizeFrame(int width) {
        frame_.resize(width, 300);
        PumpEvents();
        ASSERT_EQ(bar_->width(), width);
    }

    bool Fits(int id) const {
        return status_bar_test::ShowsWholeText(bar_->findChild<QLabel*>(QStringLiteral("pane%1").arg(id)));
    }
    std::vector<QRect> Rects() const {
        std::vector<QRect> rects;
        for (int i = 0; i < bar_->PaneCount(); ++i) rects.push_back(bar_->PaneRect(i));
        return rects;
    }

    QMainWindow frame_;
    CPercentStatusBar* bar_ = nullptr;
};

TEST_F(PercentStatusBarTest, IsTheFramesStatusBarWithItsIdAndPanes) {
    EXPECT_EQ(frame_.statusBar(), bar_);
    EXPECT_EQ(plat::GetDlgItem(&frame_, CPercentStatusBar::kWindowId), bar_);
    ASSERT_EQ(bar_->PaneCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar_->PaneId(i), kIds[i]);
    EXPECT_TRUE(bar_->isVisible());
}

TEST_F(PercentStatusBarTest, PanesFollowTheBarsWidthInPercent) {
    // Widths are percent x (width x 0.01 in single precision), truncated.
    struct Case {
        int width;
        int panes[4];
    } const cases[] = {
        {1000, {120, 160, 320, 320}},
        {777, {93, 124, 248, 248}},
        {333, {39, 53, 106, 106}},
        {1000, {120, 160, 320, 320}},
    };
    for (const Case& c : cases) {
        ResizeFrame(c.width);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bar_->PaneWidth(i), c.panes[i]) << c.width << " pane " << i;
            EXPECT_EQ(bar_->PaneRect(i).width(), c.panes[i]) << c.width << " pane " << i;
        }
        // Left to right, none over the next; the rest of the width stays free.
        for (int i = 1; i < 4; ++i) EXPECT_GT(bar_->PaneRect(i).left(), bar_->PaneRect(i - 1).right());
        EXPECT_LT(bar_->PaneRect(3).right(), c.width);
    }
}

TEST_F(PercentStatusBarTest, ABarWithoutWidthHasPanesWithoutWidth) {
    bar_->resize(0, bar_->height());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar_->PaneWidth(i), 0) << i;
}

TEST_F(PercentStatusBarTest, TextsGoToTheirPaneAndUnknownIdsAreDropped) {
    bar_->SetPaneText(61384, "Object Move");
    bar_->SetPaneText(32935, "Top");
    bar_->SetPaneText(0, "Ready");
    bar_->SetPaneText(12345, "nowhere");
    EXPECT_EQ(bar_->PaneText(61384), "Object Move");
    EXPECT_EQ(bar_->PaneText(32935), "Top");
    EXPECT_EQ(bar_->PaneText(0), "Ready");
    EXPECT_EQ(bar_->PaneText(32936), "");
    EXPECT_EQ(bar_->PaneText(12345), "");
    bar_->SetPaneText(32935, nullptr);
    EXPECT_EQ(bar_->PaneText(32935), "");
}

TEST_F(PercentStatusBarTest, ALongTextTakesTheRoomOthersLeaveAndADragLaysOutRarely) {
    ResizeFrame(800);
    bar_->SetPaneText(0, "Ready");
    bar_->SetPaneText(61384, " ");
    bar_->SetPaneText(32935, "Top (XY)");
    EXPECT_EQ(bar_->PaneWidth(3), 256);  // short texts keep the percent widths
    bar_->SetPaneText(32936, "Selected: Group (room1) at pos:\t\t-1024.000000 -768.000000 512.000000");
    EXPECT_EQ(bar_->PaneText(32936),
              "Selected: Group (room1) at pos:\t\t-1024.000000 -768.000000 512.000000");
    for (int id : kIds) EXPECT_TRUE(Fits(id)) << id;
    EXPECT_GT(bar_->PaneWidth(3), 256);
    for (int i = 1; i < 4; ++i) EXPECT_GT(bar_->PaneRect(i).left(), bar_->PaneRect(i - 1).right());
    EXPECT_LT(bar_->PaneRect(3).right(), 800);

    // A drag of a block writes its position at every step, a digit longer
    // now and then: the bar is laid out again only now and then.
    bar_->SetPaneText(32936, "Selected: Block at pos:\t\t-48.000000 40.000000 16.000000");
    int layouts = 0;
    std::vector<QRect> before = Rects();
    for (int step = 0; step <= 60; ++step) {
        char text[128];
        const double d = step * 1.5;
        std::snprintf(text, sizeof text, "pos: %.6f %.6f %.6f\t\tdist: %.6f", d, -d, d * 0.5, d * 1.5);
        bar_->SetPaneText(32935, text);
        EXPECT_TRUE(Fits(32935)) << text;
        EXPECT_TRUE(Fits(32936)) << step;
        if (Rects() != before) ++layouts;
        before = Rects();
    }
    EXPECT_LE(layouts, 4);
    // The drag over, the pointer's short text gives back what the drag took.
    ASSERT_GT(bar_->PaneWidth(2), 256);
    bar_->SetPaneText(32935, "Top (XY):\t\t4.500 -58.000 0.000");
    EXPECT_LE(bar_->PaneWidth(2), 256);
    for (int id : kIds) EXPECT_TRUE(Fits(id)) << id;
    // The bar's next size starts from the percents again.
    ResizeFrame(1600);
    EXPECT_EQ(bar_->PaneWidth(0), 192);
    for (int id : kIds) EXPECT_TRUE(Fits(id)) << id;
}

TEST(PercentStatusBarCreation, TextsBeforeTheBarExistsAreDroppedAndAnEmptyTableMakesNoBar) {
    QMainWindow frame;
    CPercentStatusBar bar;
    EXPECT_FALSE(bar.CreateBar(&frame));  // no panes
    EXPECT_FALSE(bar.IsCreated());
    bar.SetPanes(kIds, kPercents, 4);
    bar.SetPaneText(61384, "early");  // no bar yet: nothing, no failure
    EXPECT_EQ(bar.PaneText(61384), "");
    EXPECT_EQ(bar.PaneWidth(0), 0);
}

TEST(PercentStatusBarCreation, AMessagePaneWithoutPercentTakesTheRest) {
    const int32_t ids[] = {0, 61384};
    const int32_t percents[] = {0, 25};
    QMainWindow frame;
    auto* bar = new CPercentStatusBar();
    bar->SetPanes(ids, percents, 2);
    ASSERT_TRUE(bar->CreateBar(&frame));
    frame.resize(400, 200);
    frame.show();
    PumpEvents();
    EXPECT_EQ(bar->PaneWidth(1), 100);
    EXPECT_GT(bar->PaneWidth(0), 250);
    EXPECT_LT(bar->PaneRect(1).right(), 400);
    EXPECT_GT(bar->PaneRect(1).left(), bar->PaneRect(0).right());
}

}  // namespace
