// The scrolling dialog: bars only while the contents do not fit, scrolling
// by line, page, thumb and end, the children moving with it.
#include "editor/ui/controls/scroll_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>

#include "tests/support/widget_input.h"

namespace {

using testing_support::PumpEvents;

// Vertical puts the code in the second byte and 0xFF in the first; Horizontal does the reverse.
// The steps below show that a code in the second byte moves only the vertical position, and a code
// in the first byte moves only the horizontal one.
unsigned Vertical(int code) {
    return 0xFFu | unsigned(code) << 8;
}
unsigned Horizontal(int code) {
    return 0xFF00u | unsigned(code);
}

class ScrollDialogTest : public ::testing::Test {
protected:
    // The template is 100 x 100, but the dialog is resized to a 200 x 150 client. The label is a
    // child at (10, 10), so every scroll shows up as the label moving the opposite way.
    void SetUp() override {
        plat::DialogTemplate t;
        t.cx = 100;
        t.cy = 100;
        t.style = plat::WS_CHILD | plat::WS_VISIBLE;
        dialog_ = new CScrollDialog(t);
        dialog_->CreateChild(&host_);
        label_ = new QLabel("content", dialog_);
        label_->move(10, 10);
        dialog_->resize(200, 150);
        host_.resize(300, 300);
        host_.show();
        PumpEvents();
    }

    QWidget host_;
    CScrollDialog* dialog_ = nullptr;
    QLabel* label_ = nullptr;
};

TEST_F(ScrollDialogTest, BarsShowOnlyWhileTheContentsDoNotFit) {
    dialog_->SetScrollSizes(CScrollDialog::MM_TEXT, QSize(150, 100));
    EXPECT_FALSE(dialog_->IsHorizontalBarShown());
    EXPECT_FALSE(dialog_->IsVerticalBarShown());
    EXPECT_EQ(dialog_->ClientSize(), QSize(200, 150));

    // 400 is taller than 150, so the vertical bar appears, and its range ends at 400 - 150 = 250.
    // The width still fits, so the client height stays 150.
    dialog_->SetScrollSizes(CScrollDialog::MM_TEXT, QSize(150, 400));
    ASSERT_TRUE(dialog_->IsVerticalBarShown());
    const int bar = 200 - dialog_->ClientSize().width();
    EXPECT_GT(bar, 0);
    EXPECT_FALSE(dialog_->IsHorizontalBarShown());
    EXPECT_EQ(dialog_->VerticalBar()->maximum(), 400 - 150);

    // Width that fits only without the vertical bar needs the other bar too.
    dialog_->SetScrollSizes(CScrollDialog::MM_TEXT, QSize(200 - bar / 2, 400));
    EXPECT_TRUE(dialog_->IsHorizontalBarShown());
    EXPECT_EQ(dialog_->ClientSize(), QSize(200 - bar, 150 - bar));

    // The reported total becomes the client size itself, so nothing overflows and both bars go.
    dialog_->SetScaleToFitSize(QSize(1000, 1000));
    EXPECT_FALSE(dialog_->IsHorizontalBarShown());
    EXPECT_FALSE(dialog_->IsVerticalBarShown());
    EXPECT_EQ(dialog_->TotalPixels(), QSize(200, 150));
}

TEST_F(ScrollDialogTest, ScrollCodesMoveTheContents) {
    dialog_->SetScrollSizes(CScrollDialog::MM_TEXT, QSize(400, 300));
    ASSERT_TRUE(dialog_->IsVerticalBarShown());
    ASSERT_TRUE(dialog_->IsHorizontalBarShown());
    // For a 400 x 300 total the page is 40 x 30 and the line is 4 x 3.
    EXPECT_EQ(dialog_->PageSize(), QSize(40, 30));  // a tenth of the total
    EXPECT_EQ(dialog_->LineSize(), QSize(4, 3));    // a tenth of the page
    const QSize client = dialog_->ClientSize();
    // Traced: a line down moves to 3, and a page down adds 30 for 33. The track moves to the given
    // 50. The thumb release ignores its 80 and the end code does nothing, both reporting no move.
    // Later moves clamp at the bottom and at 0, where a further step reports false.
    struct Step {
        unsigned codes;
        int position;
        bool moved;
        QPoint at;
    } steps[] = {
        {Vertical(plat::SB_LINEDOWN), 0, true, QPoint(0, 3)},
        {Vertical(plat::SB_PAGEDOWN), 0, true, QPoint(0, 33)},
        {Vertical(plat::SB_THUMBTRACK), 50, true, QPoint(0, 50)},
        {Vertical(plat::SB_THUMBPOSITION), 80, false, QPoint(0, 50)},
        {Vertical(plat::SB_ENDSCROLL), 0, false, QPoint(0, 50)},
        {Horizontal(plat::SB_LINEDOWN), 0, true, QPoint(4, 50)},
        {Vertical(plat::SB_BOTTOM), 0, true, QPoint(4, 300 - client.height())},
        {Vertical(plat::SB_LINEDOWN), 0, false, QPoint(4, 300 - client.height())},
        {Horizontal(plat::SB_PAGEUP), 0, true, QPoint(0, 300 - client.height())},
        {Vertical(plat::SB_TOP), 0, true, QPoint(0, 0)},
        {Vertical(plat::SB_LINEUP), 0, false, QPoint(0, 0)},
    };
    // Each step checks the returned moved flag and the position. It also checks that the label
    // shifted by exactly that position and that the vertical bar's value was kept in step.
    for (const Step& s : steps) {
        EXPECT_EQ(dialog_->OnScroll(s.codes, s.position), s.moved) << std::hex << s.codes;
        EXPECT_EQ(dialog_->ScrollPosition(), s.at) << std::hex << s.codes;
        EXPECT_EQ(label_->pos(), QPoint(10, 10) - s.at);
        EXPECT_EQ(dialog_->VerticalBar()->value(), s.at.y());
    }
    // At the origin both negative steps clamp to nothing, so no move is reported. 5000 clamps x to
    // 400 minus the client width, while 7 is inside the range and is kept.
    EXPECT_FALSE(dialog_->OnScrollBy(QSize(-5, -5)));
    EXPECT_TRUE(dialog_->OnScrollBy(QSize(5000, 7)));
    EXPECT_EQ(dialog_->ScrollPosition(), QPoint(400 - client.width(), 7));
}

TEST_F(ScrollDialogTest, ThumbTracksLiveAndItsReleaseStaysPut) {
    dialog_->SetScrollSizes(CScrollDialog::MM_TEXT, QSize(100, 600));
    QScrollBar* bar = dialog_->VerticalBar();
    // While the slider is down, each slider position moves the contents at once. Releasing the
    // slider leaves the position where tracking left it.
    bar->setSliderDown(true);
    bar->setSliderPosition(120);
    EXPECT_EQ(dialog_->ScrollPosition(), QPoint(0, 120));
    EXPECT_EQ(label_->pos(), QPoint(10, -110));
    bar->setSliderPosition(200);
    EXPECT_EQ(dialog_->ScrollPosition(), QPoint(0, 200));
    bar->setSliderDown(false);
    PumpEvents();
    EXPECT_EQ(dialog_->ScrollPosition(), QPoint(0, 200));
    // The bar's own arrows step by a line.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog_->ScrollPosition(), QPoint(0, 206));
    EXPECT_EQ(bar->value(), 206);
    // Growing the dialog past the contents takes the bar and the scroll away.
    dialog_->resize(200, 700);
    PumpEvents();
    EXPECT_FALSE(dialog_->IsVerticalBarShown());
    EXPECT_EQ(dialog_->ScrollPosition(), QPoint(0, 0));
    EXPECT_EQ(label_->pos(), QPoint(10, 10));
}

TEST_F(ScrollDialogTest, MappingModesConvertToPixels) {
    // In this mode 100 logical units map to dpiX pixels, so a unit is a hundredth of an inch. The
    // -200 height becomes 2 * dpiY pixels without its sign, while TotalLogical keeps the value as
    // given.
    dialog_->SetScrollSizes(CScrollDialog::MM_LOENGLISH, QSize(100, -200));
    const int dpiX = dialog_->logicalDpiX(), dpiY = dialog_->logicalDpiY();
    EXPECT_EQ(dialog_->TotalPixels(), QSize(dpiX, 2 * dpiY));
    EXPECT_EQ(dialog_->TotalLogical(), QSize(100, -200));
    EXPECT_EQ(dialog_->MapMode(), CScrollDialog::MM_LOENGLISH);
    // Room for the bars the total needs.
    const QRect window = dialog_->CalcWindowRect(QRect(0, 0, 10, 10));
    EXPECT_GT(window.width(), 10);
    EXPECT_GT(window.height(), 10);
}

}  // namespace
