// The colour edit: what the user does through the channels or the colour
// dialog reaches the parent as exactly one 0x00BBGGRR notification per
// change; what the program sets reaches it not at all.
#include "editor/ui/controls/rgb_edit.h"

#include <gtest/gtest.h>

#include "editor/ui/controls/color_swatch.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/controls/spin_edit_buttons.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/control_id.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::FocusWidget;
using testing_support::KeyClick;
using testing_support::MessageRecorder;
using testing_support::MouseClick;
using testing_support::PumpEvents;
using testing_support::TypeText;

// The message id the colour edit posts to its parent. Colours expects every recorded message to
// carry this id, with 12779 as wParam, so any other message fails the test.
constexpr unsigned kNotify = 12777;

class RgbEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(300, 60);
        edit_ = new CRgbEdit(&window_);
        edit_->setGeometry(5, 5, 250, 22);
        edit_->SetNotify(kNotify, 12779);
        window_.show();
        PumpEvents();
    }

    // Pumps events first so that posted notifications arrive, then empties the recorder and keeps
    // each lParam as a 0x00BBGGRR colour. A second call sees only what came after the first, and
    // an empty result means no change reached the parent.
    std::vector<intptr_t> Colours() {
        PumpEvents();
        std::vector<intptr_t> colours;
        for (const plat::Message& m : window_.Take()) {
            EXPECT_EQ(m.id, kNotify);
            EXPECT_EQ(m.wParam, 12779u);
            colours.push_back(m.lParam);
        }
        return colours;
    }

    MessageRecorder window_;
    CRgbEdit* edit_ = nullptr;
};

TEST_F(RgbEditTest, BuildsThreeChannelsAndASwatch) {
    for (int i = 0; i < 3; ++i) {
        CSpinEdit* channel = edit_->Channel(i);
        ASSERT_NE(channel, nullptr);
        // The channels sit at x 0, 63 and 126, each 54 wide with a 9-pixel gap; the swatch follows
        // at 192.
        EXPECT_EQ(channel->geometry(), QRect(63 * i, 0, 54, 20));
        EXPECT_EQ(channel->Value(), 0x80);
        EXPECT_EQ(channel->Maximum(), 255);
        EXPECT_EQ(channel->Reference(), 128);
        EXPECT_EQ(channel->NotifyMessage(), CRgbEdit::kChannelMessage);
        EXPECT_EQ(channel->NotifyParameter(), uintptr_t(i));
        EXPECT_TRUE(channel->HasClientEdge());
    }
    EXPECT_EQ(edit_->Swatch()->geometry(), QRect(192, 0, 54, 20));
    EXPECT_EQ(plat::ControlId(edit_->Swatch()), CRgbEdit::kSwatchId);
    EXPECT_EQ(edit_->Swatch()->Color(), 0x808080u);
    // The focus given to the colour edit goes to the red channel's field.
    FocusWidget(edit_);
    EXPECT_TRUE(edit_->Channel(0)->Field()->hasFocus());
}

// The green channel of 0x00102030 holds 0x20. Typing 300 goes past its maximum, so the channel
// takes 255 when Return commits. Replacing the GG byte with FF gives the single colour 0x0010FF30.
TEST_F(RgbEditTest, TypedChannelOutOfRangeGivesOneNotification) {
    edit_->SetColor(0x00102030);
    FocusWidget(edit_->Channel(1)->Field());
    edit_->Channel(1)->Field()->selectAll();
    TypeText(edit_->Channel(1)->Field(), "300");
    KeyClick(edit_->Channel(1)->Field(), Qt::Key_Return);
    EXPECT_EQ(edit_->Channel(1)->Value(), 255);
    EXPECT_EQ(edit_->Channel(1)->Field()->text(), "255");
    EXPECT_EQ(Colours(), std::vector<intptr_t>{0x0010FF30});
    EXPECT_EQ(edit_->Color(), 0x0010FF30u);
    EXPECT_EQ(edit_->Swatch()->Color(), 0x0010FF30u);
}

TEST_F(RgbEditTest, ProgramColoursPostNothing) {
    // The low byte goes to red: 0xEF to channel 0, 0xCD to channel 1 and 0xAB to channel 2.
    edit_->SetColor(0x00ABCDEF);
    EXPECT_EQ(edit_->Channel(0)->Value(), 0xEF);
    EXPECT_EQ(edit_->Channel(1)->Value(), 0xCD);
    EXPECT_EQ(edit_->Channel(2)->Value(), 0xAB);
    EXPECT_EQ(edit_->Swatch()->Color(), 0x00ABCDEFu);
    // Only the reference changes, so the channel keeps 0xAB and no colour is posted.
    edit_->SetChannelParam(7);
    EXPECT_EQ(edit_->Channel(2)->Reference(), 7);
    EXPECT_EQ(edit_->Channel(2)->Value(), 0xAB);
    EXPECT_TRUE(Colours().empty());
}

TEST_F(RgbEditTest, ArrowStepsReachTheParentOnlyAsColours) {
    edit_->SetColor(0x000000FE);
    CSpinEdit* red = edit_->Channel(0);
    MouseClick(red->Arrows(), QPoint(10, 4));  // 254 -> 255
    EXPECT_EQ(Colours(), std::vector<intptr_t>{0x000000FF});
    // Red is already at its maximum, so the step changes nothing and nothing is posted.
    MouseClick(red->Arrows(), QPoint(10, 4));  // stays 255: nothing changed
    EXPECT_TRUE(Colours().empty());
}

TEST_F(RgbEditTest, SwatchOpensTheColourDialog) {
    edit_->SetColor(0x00112233);
    uint32_t offered = 0;
    // The answerer stands in for the colour dialog. It records the colour the dialog is offered
    // and returns this optional; resetting it makes the dialog return nothing, which is the cancel
    // case.
    std::optional<uint32_t> answer = 0x00445566;
    plat::ScopedColorDialogAnswerer answerer([&](uint32_t initial) {
        offered = initial;
        return answer;
    });
    MouseClick(edit_->Swatch(), QPoint(5, 5));
    EXPECT_EQ(offered, 0x00112233u);
    EXPECT_EQ(Colours(), std::vector<intptr_t>{0x00445566});
    EXPECT_EQ(edit_->Channel(2)->Value(), 0x44);
    EXPECT_EQ(edit_->Swatch()->Color(), 0x00445566u);

    // The dialog returns 0x00445566 again, which equals the current colour, so nothing is posted.
    MouseClick(edit_->Swatch(), QPoint(5, 5));  // the same colour again
    answer.reset();
    MouseClick(edit_->Swatch(), QPoint(5, 5));  // cancelled
    EXPECT_TRUE(Colours().empty());
    EXPECT_EQ(edit_->Color(), 0x00445566u);
}

TEST_F(RgbEditTest, ApplyTextTakesTypedChannelsSilently) {
    edit_->SetColor(0);
    FocusWidget(edit_->Channel(2)->Field());
    edit_->Channel(2)->Field()->selectAll();
    // 18 decimal is 0x12. In the blue channel it gives 0x00120000.
    TypeText(edit_->Channel(2)->Field(), "18");
    edit_->ApplyText();
    EXPECT_EQ(edit_->Color(), 0x00120000u);
    EXPECT_EQ(edit_->Swatch()->Color(), 0x00120000u);
    // Take drops anything recorded before ApplyText. The pump then lets any queued post arrive, so
    // the empty check below covers late messages as well.
    window_.Take();
    PumpEvents();
    EXPECT_TRUE(window_.messages().empty());
}

}  // namespace
