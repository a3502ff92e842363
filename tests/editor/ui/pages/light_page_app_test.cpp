// The light's page in the editor with the sample level open: a range typed
// on the page is saved into the level source, Ctrl+Z gives the old range
// back, and a held arrow is one undo step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/ui/app/main_frame.h"
#include "editor/ui/controls/rgb_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/controls/spin_edit_field.h"
#include "editor/ui/pages/light_page.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/page_kinds.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"
#include "level/entities/light_entity.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "platform/ui/window_messages.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;
namespace fs = std::filesystem;

class LightPageAppTest : public app_test::AppTest {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        for (const char* file : {"sample.lvx", "sample.wad", "sample.raw"})
            fs::copy_file(app_test::SourceRoot() / "samples" / file, fs::path(level(file)));
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("sample.lvx")});
        ASSERT_TRUE(app.InitInstance());
        app.MainFrame()->resize(1000, 900);
        Pump(50);
        doc_ = ZivDocument();
        ASSERT_NE(doc_, nullptr);
        gLevelState.root->ForEach(
            [](CLevelObj* o, void* user) {
                if (o->type != OBJ_LIGHT) return 1;
                *static_cast<CLightEntity**>(user) = static_cast<CLightEntity*>(o);
                return 0;
            },
            &light_);
        ASSERT_NE(light_, nullptr);
        // The light lies in a group: that group becomes the scope first.
        doc_->SetScope(ParentGroup(light_), 0, 0);
        doc_->Select(light_);
        ASSERT_EQ(gSelection.propertiesObject, light_);
        doc_->ShowPropertiesWindow(1);
        Pump(50);
        page_ = dynamic_cast<CLightPage*>(FindObjPropPage(CLightPage::kTemplateId));
        ASSERT_NE(page_, nullptr);
        ASSERT_EQ(GetObjectPropertiesWnd()->SelectedPage(), page_);
    }
    void TearDown() override {
        if (app_) app_->ExitInstance();
        app_test::AppTest::TearDown();
    }
    // Saves the level (File > Save) and gives the last field, the range, of
    // every light record of the saved source.
    std::vector<std::string> SavedLightRanges() {
        FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
        Pump(100);
        const std::string text = testing_support::ReadText(level("sample.lvx"));
        std::vector<std::string> ranges;
        for (size_t at = text.find("\nlight "); at != std::string::npos; at = text.find("\nlight ", at + 1)) {
            const size_t end = text.find("\r\n}", at);
            const size_t blank = text.rfind(' ', end);
            ranges.push_back(text.substr(blank + 1, end - blank - 1));
        }
        return ranges;
    }
    void TypeIntoSpin(CSpinEditBase* spin, const QString& text) {
        testing_support::FocusWidget(static_cast<QWidget*>(spin->Field()));
        static_cast<QWidget*>(spin->Field())->setFocus();
        spin->Field()->selectAll();
        testing_support::TypeText(static_cast<QWidget*>(spin->Field()), text);
    }

    CZIVDoc* doc_ = nullptr;
    CLightEntity* light_ = nullptr;
    CLightPage* page_ = nullptr;
};

TEST_F(LightPageAppTest, ATypedRangeIsSavedAndCtrlZGivesItBack) {
    EXPECT_EQ(page_->RangeSpin()->Value(), 384);
    using Ranges = std::vector<std::string>;
    ASSERT_EQ(SavedLightRanges(), Ranges(4, "384"));
    EXPECT_EQ(doc_->IsModified(), 0);

    TypeIntoSpin(page_->RangeSpin(), "450");
    testing_support::KeyClick(static_cast<QWidget*>(page_->RangeSpin()->Field()), Qt::Key_Return);
    Pump(50);
    EXPECT_EQ(light_->range, 450.0f);
    EXPECT_EQ(doc_->IsModified(), 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    const Ranges saved = SavedLightRanges();
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "450"), 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "384"), 3);
    EXPECT_EQ(doc_->IsModified(), 0);

    // Ctrl+Z in the main window.
    QWidget* frame = app_->MainFrame();
    testing_support::FocusWidget(frame);
    testing_support::KeyClick(frame, Qt::Key_Z, QString(), Qt::ControlModifier);
    Pump(50);
    EXPECT_EQ(light_->range, 384.0f);
    EXPECT_EQ(page_->RangeSpin()->Value(), 384) << "the page shows the range given back";
    EXPECT_EQ(doc_->IsModified(), 1);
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
    color->SetColor(0x00102030);
    plat::PostToWindow(page_, kPageSpinNotify, CLightPage::kColorCode, 0x00102030);
    Pump(50);
    EXPECT_EQ(light_->GetColor(), 0x00102030u);
    EXPECT_EQ(GetUndoStepCount(), 2);

    ASSERT_EQ(Undo(), 1);
    EXPECT_NE(light_->GetColor(), 0x00102030u);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(light_->range, 384.0f);
}

}  // namespace
