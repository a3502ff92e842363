// The flat icon button: what it draws in each state, hover tracking from
// mouse moves, icons and tooltips.
#include "editor/ui/controls/flat_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/ui/controls/icon_resources.h"
#include "tests/support/widget_input.h"

namespace {

using Look = CFlatButton::Look;
using testing_support::MouseDoubleClick;
using testing_support::MouseMove;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PumpEvents;

// Each test gets a 200 x 100 window holding one 60 x 24 button at (10, 10), so a point such as (5,
// 5) is on the button and (100, 100) or (65, 5) is off it.
class FlatButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(200, 100);
        button_ = new CFlatButton(&window_);
        button_->setGeometry(10, 10, 60, 24);
        // The hover fill is given a colour unlike the back colour, so the tests can tell from
        // CurrentLook which of the two fills was chosen.
        button_->SetHoverBackColor(QColor(1, 2, 3), 0);
        window_.show();
        // Showing and pumping first lets the button be laid out and visible before any test sends
        // it mouse input.
        PumpEvents();
    }

    QWidget window_;
    CFlatButton* button_ = nullptr;
};

// Each row sets the flags and the mouse, then checks the frame, the fill and the hot icon; the hot
// icon is expected exactly when the mouse is over the button or pressing it.
TEST_F(FlatButtonTest, LookByState) {
    const QColor hover(1, 2, 3), back = button_->BackColor();
    struct Case {
        bool flat, hoverFrame, hovering, pressed, active;
        Look::Frame frame;
        bool hoverFill;
    } cases[] = {
        {true, true, false, false, false, Look::kNoFrame, false},
        {true, true, true, false, false, Look::kRaised, true},
        {true, false, true, false, false, Look::kNoFrame, true},
        {true, true, true, true, false, Look::kSunken, true},
        {true, false, true, true, false, Look::kNoFrame, true},  // pressed: only the hover colours
        {false, false, false, false, false, Look::kRaised, false},
        {false, false, false, true, false, Look::kSunken, true},
        {true, true, false, false, true, Look::kNoFrame, true},  // active keeps the hover fill
    };
    // One button serves all rows, so each row releases its press at the end and no pressed state
    // carries into the next row.
    for (const Case& c : cases) {
        button_->SetFlat(c.flat);
        button_->SetHoverFrame(c.hoverFrame);
        button_->SetActive(c.active);
        MouseMove(button_, c.hovering ? QPoint(5, 5) : QPoint(100, 100));
        if (c.pressed) MousePress(button_, QPoint(5, 5));
        const Look look = button_->CurrentLook();
        EXPECT_EQ(look.frame, c.frame) << c.flat << c.hoverFrame << c.hovering << c.pressed << c.active;
        EXPECT_EQ(look.fill, c.hoverFill ? hover : back);
        EXPECT_EQ(look.hotIcon, c.hovering || c.pressed);
        // Releasing here leaves the button unpressed for the next row's hover and press settings.
        if (c.pressed) MouseRelease(button_, QPoint(5, 5));
    }
}

TEST_F(FlatButtonTest, HoverFollowsTheMouse) {
    MouseMove(button_, QPoint(5, 5));
    EXPECT_TRUE(button_->IsHovering());
    MouseMove(button_, QPoint(65, 5));  // outside
    EXPECT_FALSE(button_->IsHovering());
    // A drag that started elsewhere does not light it.
    MouseMove(button_, QPoint(5, 5), Qt::LeftButton);
    EXPECT_FALSE(button_->IsHovering());
    // The mouse is back over the button, so the Leave event alone is what clears the hover.
    MouseMove(button_, QPoint(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button_, &leave);
    EXPECT_FALSE(button_->IsHovering());
}

// The button is 60 x 24 and the icon 16 x 16, so the centred icon sits at ((60 - 16) / 2, (24 -
// 16) / 2) = (22, 4).
TEST_F(FlatButtonTest, IconsPlacedByCaption) {
    button_->LoadIcons(kIconChooseFile);
    ASSERT_TRUE(button_->HasHotIcon());
    EXPECT_EQ(button_->IconSize(), QSize(16, 16));
    // Without a caption the icon is centred.
    Look look = button_->CurrentLook();
    EXPECT_EQ(look.iconRect, QRect(22, 4, 16, 16));
    button_->setText("Go");
    look = button_->CurrentLook();
    // With a caption the icon moves to x = 3, and the caption starts right after it at 3 + 16 =
    // 19.
    EXPECT_EQ(look.iconRect, QRect(3, 4, 16, 16));
    EXPECT_EQ(look.captionRect.left(), 19);
    // Pressed, icon and caption move by one pixel.
    MousePress(button_, QPoint(5, 5));
    look = button_->CurrentLook();
    EXPECT_EQ(look.iconRect.topLeft(), QPoint(4, 5));
    EXPECT_EQ(look.captionRect.left(), 20);
    MouseRelease(button_, QPoint(5, 5));
    // An unknown icon id leaves no icon.
    button_->LoadIcons(9999);
    EXPECT_FALSE(button_->HasHotIcon());
    EXPECT_TRUE(button_->CurrentLook().iconRect.isEmpty());
}

// Hovering draws with the normal fill and no hover frame, so the only thing left that could differ
// between the two pictures is the icon.
TEST_F(FlatButtonTest, OneIconServesBothStates) {
    button_->LoadIcons(kIconNext, 0);
    const QImage drawnNormal = button_->grab().toImage();
    MouseMove(button_, QPoint(5, 5));
    // Giving the hover fill the back colour removes the fill difference between the hot and normal
    // drawings.
    button_->SetHoverBackColor(button_->BackColor(), 1);
    button_->SetHoverFrame(false);
    const QImage drawnHot = button_->grab().toImage();
    EXPECT_EQ(drawnNormal, drawnHot);
    // With a second icon the normal state shows that one.
    button_->LoadIcons(kIconNext, kIconPrevious);
    // The mouse is still over the button, so the hot picture is the same as before and only the
    // normal state uses the second icon.
    EXPECT_EQ(button_->grab().toImage(), drawnHot);
    MouseMove(button_, QPoint(100, 100));
    EXPECT_NE(button_->grab().toImage(), drawnNormal);
}

TEST_F(FlatButtonTest, TooltipsFromTextAndStringTable) {
    // An empty text leaves the widget with no tooltip even when asked to be active.
    button_->SetTooltip("", true);
    EXPECT_TRUE(button_->toolTip().isEmpty());
    button_->SetTooltip("Choose File", false);
    EXPECT_EQ(button_->TooltipText(), "Choose File");
    EXPECT_FALSE(button_->IsTooltipActive());
    // An inactive tooltip keeps its text but does not put it on the widget.
    EXPECT_TRUE(button_->toolTip().isEmpty());
    button_->SetTooltipById(kStrAppTitle, true);
    EXPECT_EQ(button_->TooltipText().toStdString(), FindStringText(kStrAppTitle));
    EXPECT_EQ(button_->toolTip(), button_->TooltipText());
    // An id without a text changes nothing.
    button_->SetTooltipById(1, false);
    EXPECT_TRUE(button_->IsTooltipActive());
    EXPECT_EQ(button_->toolTip().toStdString(), FindStringText(kStrAppTitle));
}

// A double click is expected to emit clicked once for each of its two clicks.
TEST_F(FlatButtonTest, DoubleClickIsTwoClicks) {
    int clicks = 0;
    QObject::connect(button_, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    MouseDoubleClick(button_, QPoint(5, 5));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
