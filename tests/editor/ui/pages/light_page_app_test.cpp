// The light's page in the editor with the sample level open: a range typed
// on the page is saved into the level source, Ctrl+Z gives the old range
// back, and a held arrow is one undo step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/ui/controls/rgb_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/pages/light_page.h"
#include "level/editing/undo_stack.h"
#include "level/entities/light_entity.h"
#include "level/objects/object_types.h"
#include "platform/ui/window_messages.h"
#include "tests/editor/ui/pages/page_app_fixture.h"

namespace {

using page_test::Pump;
using Ranges = std::vector<std::string>;

// Fixture that opens the light page of the sample level's first light and checks that this page is
// the tab shown.
class LightPageAppTest : public page_test::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        light_ = static_cast<CLightEntity*>(FindType(OBJ_LIGHT));
        ASSERT_NE(light_, nullptr);
        ShowPagesOf(light_);
        page_ = PageOf<CLightPage>(CLightPage::kTemplateId);
        ASSERT_NE(page_, nullptr);
        ASSERT_EQ(Window()->SelectedPage(), page_);
    }
    // The last field, the range, of every light record of the saved source.
    Ranges SavedLightRanges() {
        // Saves the level and reads its source back as text.
        const std::string text = SaveAndRead();
        Ranges ranges;
        // Each search restarts one past the last hit; for each light record, end is its closing
        // "\r\n}" and blank is the last space before it, so "... 384\r\n}" yields "384".
        for (size_t at = text.find("\nlight "); at != std::string::npos; at = text.find("\nlight ", at + 1)) {
            const size_t end = text.find("\r\n}", at);
            const size_t blank = text.rfind(' ', end);
            ranges.push_back(text.substr(blank + 1, end - blank - 1));
        }
        return ranges;
    }

    CLightEntity* light_ = nullptr;
    CLightPage* page_ = nullptr;
};

TEST_F(LightPageAppTest, ATypedRangeIsSavedAndCtrlZGivesItBack) {
    // The sample level has four lights, each saved with range 384, and opening it marks nothing
    // modified.
    EXPECT_EQ(page_->RangeSpin()->Value(), 384);
    ASSERT_EQ(SavedLightRanges(), Ranges(4, "384"));
    EXPECT_EQ(doc->IsModified(), 0);

    TypeIntoSpin(page_->RangeSpin(), "450");
    // Return applies the typed value.
    testing_support::KeyClick(page_->RangeSpin()->Field(), Qt::Key_Return);
    Pump(50);
    EXPECT_EQ(light_->range, 450.0f);
    EXPECT_EQ(doc->IsModified(), 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    const Ranges saved = SavedLightRanges();
    // Only the light shown changes: one 450, and the other three still read 384.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "450"), 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "384"), 3);
    // Saving clears the modified flag.
    EXPECT_EQ(doc->IsModified(), 0);

    // Ctrl+Z in the main window.
    QWidget* frame = app_->MainFrame();
    testing_support::FocusWidget(frame);
    // Ctrl+Z sent to the main frame undoes the edit made on the page.
    testing_support::KeyClick(frame, Qt::Key_Z, QString(), Qt::ControlModifier);
    Pump(50);
    EXPECT_EQ(light_->range, 384.0f);
    EXPECT_EQ(page_->RangeSpin()->Value(), 384) << "the page shows the range given back";
    // The undo after the save marks the document modified again, and the source saved now holds
    // 384 for all four lights.
    EXPECT_EQ(doc->IsModified(), 1);
    EXPECT_EQ(SavedLightRanges(), Ranges(4, "384"));
}

TEST_F(LightPageAppTest, AHeldArrowIsOneUndoStepAndTheColourIsAnother) {
    CSpinEdit* range = page_->RangeSpin();
    // An arrow press of ten steps, as the spin posts it.
    const uintptr_t code = CLightPage::kRangeCode;
    plat::PostToWindow(page_, kPageSpinNotify, code, CSpinEditBase::kBeginCode);
    for (int i = 0; i < 10; ++i) {
        range->Step(1);
        plat::PostToWindow(page_, kPageSpinNotify, code, range->ValueChangedCode());
    }
    plat::PostToWindow(page_, kPageSpinNotify, code, CSpinEditBase::kEndCode);
    Pump(50);
    EXPECT_EQ(light_->range, 434.0f);
    EXPECT_EQ(GetUndoStepCount(), 1);

    CRgbEdit* color = page_->ColorEdit();
    // The colour is set on the control and then posted with the colour code, which records a
    // second step.
    color->SetColor(0x00102030);
    plat::PostToWindow(page_, kPageSpinNotify, CLightPage::kColorCode, 0x00102030);
    Pump(50);
    EXPECT_EQ(light_->GetColor(), 0x00102030u);
    EXPECT_EQ(GetUndoStepCount(), 2);

    // The first undo takes back the colour, and the second takes back the range.
    ASSERT_EQ(Undo(), 1);
    EXPECT_NE(light_->GetColor(), 0x00102030u);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(light_->range, 384.0f);
}

TEST_F(LightPageAppTest, ARangeWithAFractionShowsWholeAndHiResIsBitZero) {
    // The range is set directly, bypassing the page, so Refresh must read it.
    light_->range = 300.7f;
    page_->Refresh();
    // The spin shows 300, dropping the fraction.
    EXPECT_EQ(page_->RangeSpin()->Value(), 300);
    // Leaving the page with the range untouched keeps the fraction.
    ClickTab(1);
    EXPECT_EQ(light_->range, 300.7f);
    EXPECT_EQ(GetUndoStepCount(), 0);
    ClickTab(0);

    // Bits 1 and 2 are set, and the HiRes box toggles bit 0 alone: 0x6 becomes 0x7, then 0x6
    // again.
    light_->lightFlags = 0x6;
    ASSERT_TRUE(plat::ClickDialogButton(page_, CLightPage::kHiResBox));
    EXPECT_EQ(light_->lightFlags, 0x7u);
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_TRUE(plat::ClickDialogButton(page_, CLightPage::kHiResBox));
    EXPECT_EQ(light_->lightFlags, 0x6u);
}

}  // namespace
