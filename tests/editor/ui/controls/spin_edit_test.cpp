// Spin edits driven by scripted keys and mouse clicks; the parent records
// what they post: one value-changed code per committed change or arrow step,
// 1287 and 1396 around an arrow press.
#include "editor/ui/controls/spin_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/spin_edit_buttons.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_base.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::FocusWidget;
using testing_support::KeyClick;
using testing_support::MessageRecorder;
using testing_support::MouseClick;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PumpEvents;
using testing_support::PumpFor;
using testing_support::TypeText;

// Each edit posts kNotify with kParam as wParam and a code as lParam; Posted checks the first two
// on every message. The two points fall in the upper and lower halves of the 20-pixel-high arrow
// control.
constexpr unsigned kNotify = 0x807A;
constexpr uintptr_t kParam = 7;
const QPoint kUpArrow(10, 4);
const QPoint kDownArrow(10, 15);

// window_ records everything the edits post, and other_ is a second focusable control in the same
// window, which the tests use to take focus away from a field.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(300, 120);
        other_ = new QPushButton("other", &window_);
        other_->setGeometry(150, 10, 80, 24);
        window_.show();
        PumpEvents();
    }

    template <class Edit>
    Edit* Make() {
        // Each edit is a child of window_, so the window frees it at the end; a test that makes
        // many edits deletes each one itself, so the next starts with a clear field.
        auto* edit = new Edit(&window_);
        edit->setGeometry(10, 10, 80, 24);
        edit->SetNotify(kNotify, kParam);
        edit->show();
        return edit;
    }

    // Types into the field, all its text selected first, as a user who tabs in.
    void Type(CSpinEditBase* edit, const QString& text) {
        FocusWidget(edit->Field());
        // Selecting everything first makes the typed text replace the old value rather than add to
        // it.
        edit->Field()->selectAll();
        TypeText(edit->Field(), text);
    }

    void Enter(CSpinEditBase* edit) {
        KeyClick(edit->Field(), Qt::Key_Return);
        PumpEvents();
    }

    // The codes posted to the window, each checked for message and parameter.
    std::vector<intptr_t> Posted() {
        // Pumping first delivers whatever is still queued, and Take empties the recorder, so each
        // call returns only what was posted since the previous one.
        PumpEvents();
        std::vector<intptr_t> codes;
        for (const plat::Message& m : window_.Take()) {
            EXPECT_EQ(m.id, kNotify);
            EXPECT_EQ(m.wParam, kParam);
            codes.push_back(m.lParam);
        }
        return codes;
    }

    MessageRecorder window_;
    QPushButton* other_ = nullptr;
};

// The range is 0..360 with wrap-around and the start value is 40. "725" wraps to 5 and "-10" to
// 350; "360" is the maximum, which wraps to 0. Retyping 40, or leaving the field empty, changes
// nothing and posts nothing. "12-" reads as 12, which is inside the range, so its text stays as
// typed.
TEST_F(SpinEditTest, TypedTextCommitsThroughTheRange) {
    struct Case {
        const char* typed;
        int32_t value;
        const char* shown;
        bool posted;
    } cases[] = {
        {"725", 5, "5", true},    {"-10", 350, "350", true}, {"359", 359, "359", true},
        {"12-", 12, "12-", true}, {"40", 40, "40", false},   {"", 40, "40", false},
        {"360", 0, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* edit = Make<CSpinEdit>();
        edit->SetRange(0, 360, 0, 1, true);
        edit->SetValue(40);
        Type(edit, c.typed);
        // Typing the empty string types nothing and leaves the old text selected, so Backspace is
        // what empties the field.
        if (!*c.typed) KeyClick(edit->Field(), Qt::Key_Backspace);
        Enter(edit);
        EXPECT_EQ(edit->Value(), c.value);
        EXPECT_EQ(edit->Field()->text().toStdString(), c.shown);
        const std::vector<intptr_t> expected =
            c.posted ? std::vector<intptr_t>{edit->ValueChangedCode()} : std::vector<intptr_t>{};
        EXPECT_EQ(Posted(), expected);
        delete edit;
    }
}

// Without wrap-around, 300 is clamped to 255 and the text is rewritten. Tab moves focus away and
// clears the focus flag, while Escape and focus moving to other_ commit the typed value in the
// same way, each posting one code.
TEST_F(SpinEditTest, TabEscapeAndFocusLossCommitToo) {
    auto* edit = Make<CSpinEdit>();
    edit->SetRange(0, 255, 128, 1, false);
    Type(edit, "300");
    KeyClick(edit->Field(), Qt::Key_Tab);
    PumpEvents();
    EXPECT_EQ(edit->Value(), 255);
    EXPECT_EQ(edit->Field()->text(), "255");
    EXPECT_FALSE(edit->Field()->hasFocus());
    EXPECT_FALSE(edit->HasFocusFlag());
    EXPECT_EQ(Posted(), std::vector<intptr_t>{edit->ValueChangedCode()});

    Type(edit, "17");
    KeyClick(edit->Field(), Qt::Key_Escape);
    EXPECT_EQ(edit->Value(), 17);
    EXPECT_EQ(Posted().size(), 1u);

    Type(edit, "18");
    EXPECT_TRUE(edit->HasFocusFlag());
    other_->setFocus();
    PumpEvents();
    EXPECT_EQ(edit->Value(), 18);
    EXPECT_FALSE(edit->HasFocusFlag());
    EXPECT_EQ(Posted().size(), 1u);
}

TEST_F(SpinEditTest, KeysThatCannotMakeANumberAreDropped) {
    auto* real = Make<CFloatSpinEdit>();
    // The letter is dropped, and so are the second point and the comma, because a point is already
    // there.
    Type(real, "1a.2.3,4-");
    EXPECT_EQ(real->Field()->text(), "1.234-");  // one point only, "-" anywhere
    Enter(real);
    EXPECT_DOUBLE_EQ(real->Value(), 1.234);

    auto* integer = Make<CSpinEdit>();
    Type(integer, "5-5-x");
    EXPECT_EQ(integer->Field()->text(), "5-5-");
    Enter(integer);
    EXPECT_EQ(integer->Value(), 5);  // the parse stops at the second "-"
}

// Buffer holds what is parsed, with the comma read as a point, and HasPoint then refuses any
// further decimal mark; the field keeps showing the comma even after the commit.
TEST_F(SpinEditTest, CommaReadsAsPointButStaysShown) {
    auto* edit = Make<CFloatSpinEdit>();
    Type(edit, "1,25");
    EXPECT_EQ(edit->Field()->Buffer(), "1.25");
    EXPECT_TRUE(edit->Field()->HasPoint());
    TypeText(edit->Field(), ".");  // a second decimal mark is refused
    EXPECT_EQ(edit->Field()->text(), "1,25");
    Enter(edit);
    EXPECT_DOUBLE_EQ(edit->Value(), 1.25);
    EXPECT_EQ(edit->Field()->text(), "1,25");
    EXPECT_EQ(Posted().size(), 1u);
}

TEST_F(SpinEditTest, ProgramSetValuesPostNothingAndIgnoreTheRange) {
    auto* edit = Make<CFloatSpinEdit>();
    edit->SetRange(0, 100, 50, 1, false);
    edit->SetValue(250.12345f);
    EXPECT_DOUBLE_EQ(edit->Value(), 250.123);
    EXPECT_EQ(edit->Field()->text(), "250.123");
    edit->Setup(2.0f, -5, 5, 0);
    EXPECT_EQ(edit->Field()->text(), "2.0");
    EXPECT_DOUBLE_EQ(edit->Minimum(), -5);
    EXPECT_DOUBLE_EQ(edit->StepSize(), 1);  // the step stays
    FocusWidget(edit->Field());
    Enter(edit);  // unchanged
    EXPECT_TRUE(Posted().empty());

    // GetValue fills a tagged value whose kind tells which member holds it: doubleValue for the
    // real edit and intValue for the whole-number one.
    SpinEditValue value;
    edit->GetValue(&value);
    EXPECT_EQ(value.kind, SpinEditValue::kDouble);
    EXPECT_DOUBLE_EQ(value.doubleValue, 2.0);
    auto* integer = Make<CSpinEdit>();
    integer->SetValue(-3);
    integer->GetValue(&value);
    EXPECT_EQ(value.kind, SpinEditValue::kInteger);
    EXPECT_EQ(value.intValue, -3);
}

// No range has been set, so even -99999 passes through unchanged.
TEST_F(SpinEditTest, FreshControlAppliesNoLimits) {
    auto* edit = Make<CSpinEdit>();
    Type(edit, "-99999");
    Enter(edit);
    EXPECT_EQ(edit->Value(), -99999);
    EXPECT_EQ(edit->Field()->text(), "-99999");
}

TEST_F(SpinEditTest, ArrowPressIsBracketedByBeginAndEnd) {
    auto* edit = Make<CSpinEdit>();
    // The step is 5, so one up click takes 50 to 55 and posts the value-changed code between the
    // begin and end codes; the asserts check that the three codes are distinct.
    edit->SetRange(0, 100, 0, 5, false);
    edit->SetValue(50);
    MouseClick(edit->Arrows(), kUpArrow);
    EXPECT_EQ(edit->Value(), 55);
    EXPECT_EQ(edit->Field()->text(), "55");
    const intptr_t change = edit->ValueChangedCode();
    EXPECT_EQ(Posted(), (std::vector<intptr_t>{CSpinEditBase::kBeginCode, change, CSpinEditBase::kEndCode}));
    EXPECT_NE(change, CSpinEditBase::kBeginCode);
    EXPECT_NE(change, CSpinEditBase::kEndCode);

    // Two down clicks each post their own begin, change and end triple and take 55 to 45.
    MouseClick(edit->Arrows(), kDownArrow);
    MouseClick(edit->Arrows(), kDownArrow);
    EXPECT_EQ(edit->Value(), 45);
    EXPECT_EQ(Posted(), (std::vector<intptr_t>{CSpinEditBase::kBeginCode, change, CSpinEditBase::kEndCode,
                                               CSpinEditBase::kBeginCode, change, CSpinEditBase::kEndCode}));
    // Without a message nothing is posted.
    edit->SetNotify(0, 0);
    MouseClick(edit->Arrows(), kUpArrow);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(SpinEditTest, HeldArrowRepeatsOneNotificationPerStep) {
    auto* edit = Make<CSpinEdit>();
    // The edit starts at 0 with a step of 1, so the final value counts the steps taken. Only at
    // least 3 steps are required, so timer jitter does not matter, but every step must post
    // exactly one change code, with the begin and end codes around all of them.
    edit->SetRange(-1000, 1000, 0, 1, false);
    MousePress(edit->Arrows(), kUpArrow);
    PumpFor(CSpinEditButtons::kInitialDelayMs + 6 * CSpinEditButtons::kRepeatMs);
    MouseRelease(edit->Arrows(), kUpArrow);
    const std::vector<intptr_t> codes = Posted();
    const int steps = edit->Value();
    ASSERT_GE(steps, 3);
    ASSERT_EQ(codes.size(), size_t(steps) + 2);
    EXPECT_EQ(codes.front(), CSpinEditBase::kBeginCode);
    EXPECT_EQ(codes.back(), CSpinEditBase::kEndCode);
    for (size_t i = 1; i + 1 < codes.size(); ++i) EXPECT_EQ(codes[i], edit->ValueChangedCode());
    // After the release nothing more comes.
    PumpFor(3 * CSpinEditButtons::kRepeatMs);
    EXPECT_EQ(edit->Value(), steps);
    EXPECT_TRUE(Posted().empty());
}

// With wrap-around, 359 plus 1 reaches the maximum, 360, and is shown as 0. For the real edit,
// 357.5 plus 5 is 362.5, which wraps to 2.5, and 2.5 minus 5 is -2.5, which wraps back to 357.5.
TEST_F(SpinEditTest, ArrowsWrapAround) {
    auto* integer = Make<CSpinEdit>();
    integer->SetRange(0, 360, 0, 1, true);
    integer->SetValue(359);
    MouseClick(integer->Arrows(), kUpArrow);
    EXPECT_EQ(integer->Value(), 0);
    EXPECT_EQ(integer->Field()->text(), "0");

    auto* real = Make<CFloatSpinEdit>();
    real->SetRange(0, 360, 0, 5, true);
    real->SetValue(357.5f);
    MouseClick(real->Arrows(), kUpArrow);
    EXPECT_DOUBLE_EQ(real->Value(), 2.5);
    EXPECT_EQ(real->Field()->text(), "2.5");
    MouseClick(real->Arrows(), kDownArrow);
    EXPECT_DOUBLE_EQ(real->Value(), 357.5);
}

// ApplyText puts the typed 300 through the range, giving 255 and rewriting the text, but it posts
// nothing.
TEST_F(SpinEditTest, ApplyTextTakesTheTypedValueSilently) {
    auto* edit = Make<CSpinEdit>();
    edit->SetRange(0, 255, 128, 1, false);
    Type(edit, "300");
    edit->ApplyText();
    EXPECT_EQ(edit->Value(), 255);
    EXPECT_EQ(edit->Field()->text(), "255");
    EXPECT_TRUE(Posted().empty());
    // The owner still hears of the change when the field commits.
    Enter(edit);
    EXPECT_EQ(edit->Field()->text(), "255");
    EXPECT_EQ(Posted().size(), 1u);
}

// A value the program set is the owner's: focus passing through the field,
// Enter and ApplyText leave it as set, outside the range too; only typing or
// the arrows make it edited and put it through the range.
TEST_F(SpinEditTest, AFieldLeftAsSetKeepsItsValue) {
    // typedGives traces a case: a set 360 stays 360 until it is typed, when it wraps to 0; -15
    // typed becomes 345; a whole 150 typed is clamped to 100.
    struct Case {
        const char* what;
        bool real;
        double minimum, maximum;
        bool wrap;
        double set;
        double typedGives;  // the same text typed back, through the range
    } cases[] = {
        {"angle at the top of its wrapping range", true, 0, 360, true, 360, 0},
        {"negative angle", true, 0, 360, true, -15, 345},
        {"whole number above its range", false, 0, 100, false, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSpinEditBase* edit = nullptr;
        // The lambda captures edit by reference, so it reads whichever edit the branch below
        // creates, as a double in both cases.
        const auto value = [&] {
            if (auto* f = dynamic_cast<CFloatSpinEdit*>(edit)) return f->Value();
            return double(static_cast<CSpinEdit*>(edit)->Value());
        };
        if (c.real) {
            auto* f = Make<CFloatSpinEdit>();
            f->SetRange(float(c.minimum), float(c.maximum), 0, 5, c.wrap);
            f->SetValue(float(c.set));
            edit = f;
        } else {
            auto* i = Make<CSpinEdit>();
            i->SetRange(int32_t(c.minimum), int32_t(c.maximum), 0, 1, c.wrap);
            i->SetValue(int32_t(c.set));
            edit = i;
        }
        const QString shown = edit->Field()->text();
        // Focus goes in, out and back in, and then Enter and ApplyText are tried; none of these
        // counts as an edit, so the value, the text and the empty recorder must all survive.
        FocusWidget(edit->Field());
        other_->setFocus();
        PumpEvents();
        FocusWidget(edit->Field());
        Enter(edit);
        edit->ApplyText();
        EXPECT_DOUBLE_EQ(value(), c.set);
        EXPECT_EQ(edit->Field()->text(), shown);
        EXPECT_FALSE(edit->IsEdited());
        EXPECT_TRUE(Posted().empty());

        Type(edit, shown);
        EXPECT_TRUE(edit->IsEdited());
        edit->ApplyText();
        EXPECT_DOUBLE_EQ(value(), c.typedGives);
        delete edit;
        // Draining here keeps anything this case posted out of the next case's check.
        Posted();
    }
    // The arrows edit too; a value set again is as set.
    auto* edit = Make<CSpinEdit>();
    edit->SetRange(0, 100, 0, 1, false);
    edit->SetValue(150);
    // Going up from the set 150 is an edit, and setting the value again clears the edited state.
    MouseClick(edit->Arrows(), kUpArrow);
    EXPECT_TRUE(edit->IsEdited());
    edit->SetValue(150);
    EXPECT_FALSE(edit->IsEdited());
}

TEST_F(SpinEditTest, ClickIntoUnfocusedFieldSelectsAll) {
    auto* edit = Make<CSpinEdit>();
    edit->SetValue(12345);
    FocusWidget(other_);
    // A first click into the unfocused field selects the whole value; a second click, with the
    // field already focused, only places the cursor and clears the selection.
    MouseClick(edit->Field(), QPoint(5, 8));
    EXPECT_TRUE(edit->Field()->hasFocus());
    EXPECT_EQ(edit->Field()->selectedText(), "12345");
    MouseClick(edit->Field(), QPoint(5, 8));
    EXPECT_TRUE(edit->Field()->selectedText().isEmpty());
}

TEST_F(SpinEditTest, EnableWindowReachesFieldAndArrows) {
    auto* edit = Make<CSpinEdit>();
    edit->EnableWindow(false);
    EXPECT_FALSE(edit->Field()->isEnabled());
    EXPECT_FALSE(edit->Arrows()->isEnabled());
    edit->EnableWindow(true);
    EXPECT_TRUE(edit->Field()->isEnabled());
    EXPECT_TRUE(edit->Arrows()->isEnabled());
    EXPECT_EQ(plat::ControlId(edit->Field()), CSpinEditBase::kFieldId);
    EXPECT_EQ(plat::ControlId(edit->Arrows()), CSpinEditBase::kArrowsId);
    // Children from the size: the field to w - 22, the arrows from w - 21 to w - 1.
    EXPECT_EQ(edit->Field()->geometry(), QRect(0, 0, 58, 20));
    EXPECT_EQ(edit->Arrows()->geometry(), QRect(59, 0, 20, 20));
}

// A dialog that keeps what its controls post.
class RecordingDialog : public plat::DialogBase {
public:
    using plat::DialogBase::DialogBase;
    // The messages are kept in the order they arrive, so the test can count them and read their
    // parameters.
    std::vector<plat::Message> messages;

protected:
    void OnMessage(const plat::Message& message) override { messages.push_back(message); }
};

// The dialog has a default OK button, yet Enter commits 42 in the field and goes no further: the
// dialog stays open, not ended with IDOK, and records one message with the field's parameter 3.
// Escape commits 43, posting the second message, and also reaches the dialog, which ends with
// IDCANCEL.
TEST_F(SpinEditTest, EnterStaysInTheFieldAndEscapeReachesTheDialog) {
    plat::DialogTemplate t;
    t.cx = 120;
    t.cy = 60;
    t.style |= plat::WS_VISIBLE;
    t.controls.push_back({plat::kButtonClass, plat::IDOK, "OK", 60, 40, 50, 14,
                          plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_DEFPUSHBUTTON});
    RecordingDialog dialog(t);
    dialog.CreateModeless(&window_);
    auto* edit = new CSpinEdit(&dialog);
    edit->setGeometry(5, 5, 80, 24);
    edit->SetNotify(kNotify, 3);
    edit->show();
    Type(edit, "42");
    Enter(edit);
    EXPECT_FALSE(dialog.EndCode() == plat::IDOK);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialog.messages.size(), 1u);
    EXPECT_EQ(dialog.messages[0].wParam, 3u);
    EXPECT_EQ(edit->Value(), 42);

    Type(edit, "43");
    KeyClick(edit->Field(), Qt::Key_Escape);
    PumpEvents();
    EXPECT_EQ(edit->Value(), 43);
    EXPECT_EQ(dialog.EndCode(), plat::IDCANCEL);
    EXPECT_EQ(dialog.messages.size(), 2u);
}

}  // namespace
