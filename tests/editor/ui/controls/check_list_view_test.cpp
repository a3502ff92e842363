// The check-list view: typed rows turned into text, check boxes toggled by
// clicks in single- or multi-check mode, and the owner told by 0x8079.
#include "editor/ui/controls/check_list_view.h"

#include <gtest/gtest.h>

#include <utility>

#include "editor/ui/controls/shared_image_lists.h"
#include "editor/ui/controls/subclass_control.h"
#include "platform/ui/dialog_base.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::MessageRecorder;
using testing_support::MouseClick;
using testing_support::PumpEvents;

// The cases expect at most six decimals: 1e-7 comes out as 0.0 while 123456.000001 keeps all six,
// -0.0000004 keeps its sign as -0.0, and whole numbers such as 3.0 and 100.0 keep one zero after
// the point.
TEST(FormatListReal, DropsTrailingZerosButKeepsOneAfterThePoint) {
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"},         {3.0, "3.0"},    {0.125, "0.125"}, {-1.75, "-1.75"},
        {100.0, "100.0"},     {0.0, "0.0"},    {1e-7, "0.0"},    {123456.000001, "123456.000001"},
        {-0.0000004, "-0.0"}, {10.10, "10.1"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatListReal(value), text) << value;
}

// Each test gets fresh shared image lists, created before any list, and a list made with the
// recording owner as its parent, so the owner's queue holds whatever the list tells it.
class CheckListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateSharedImageLists();
        owner_.resize(400, 300);
        list_ = new mListView(&owner_);
        list_->setGeometry(0, 0, 400, 300);
    }

    // The order matters: style flags before Init, columns before rows, then RefreshRows so the
    // cells and state images show, then show and pump so check box rectangles have a place to
    // click. It adds four unchecked rows, "row i" with size i.
    void Fill(uint32_t flags) {
        list_->SetStyleFlags(flags);
        list_->Init(&owner_);
        list_->InsertColumn("Name", 120, -1);
        list_->InsertColumn("Size", 60, 1);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(list_->AddRow(
                false, {ListCellValue::Text("row " + std::to_string(i)), ListCellValue::Int(i)}));
        list_->RefreshRows();
        owner_.show();
        PumpEvents();
    }

    // Clicks the centre of the row's check box in viewport coordinates; a row without a box fails
    // the test instead of clicking nowhere.
    void ClickBox(int row) {
        const QRect box = list_->CheckBoxRect(row);
        ASSERT_FALSE(box.isEmpty()) << row;
        MouseClick(list_->viewport(), box.center());
        PumpEvents();
    }

    // Besides the checks, it asserts that each row's shown state image matches: 2 when checked, 1
    // when not.
    std::vector<bool> Checks() const {
        std::vector<bool> checks;
        for (int r = 0; r < list_->RowCount(); ++r) {
            checks.push_back(list_->IsRowChecked(r));
            EXPECT_EQ(list_->ShownStateImage(r), list_->IsRowChecked(r) ? 2 : 1) << r;
        }
        return checks;
    }

    // Take empties the recorder, so each call sees only notices since the last one; each pair is
    // the row and its new state, as {3, 1} for row 3 turned on.
    std::vector<std::pair<uintptr_t, intptr_t>> Notices() {
        std::vector<std::pair<uintptr_t, intptr_t>> notices;
        for (const plat::Message& m : owner_.Take()) {
            EXPECT_EQ(m.id, mListView::kCheckChanged);
            notices.emplace_back(m.wParam, m.lParam);
        }
        return notices;
    }

    MessageRecorder owner_;
    mListView* list_ = nullptr;
};

// Before RefreshRows a row, even one added checked, shows only its first cell and state image 1;
// the refresh fills "-7" and "2.5" and switches the image to 2.
TEST_F(CheckListViewTest, RowsShowTheirFirstCellAndAnEmptyBoxUntilRefreshed) {
    list_->Init(&owner_);
    list_->InsertColumn("Plug-in", 100, -1);
    list_->InsertColumn("Version", 50, 0);
    list_->InsertColumn("Scale", 50, 1);
    ASSERT_TRUE(list_->AddRow(
        true, {ListCellValue::Text("BYXBase.DLL"), ListCellValue::Int(-7), ListCellValue::Real(2.5)}));
    EXPECT_EQ(list_->LastCheckedRow(), 0);
    EXPECT_EQ(list_->ShownText(0, 0), "BYXBase.DLL");
    EXPECT_EQ(list_->ShownText(0, 1), "");
    EXPECT_EQ(list_->ShownStateImage(0), 1);
    EXPECT_EQ(list_->ShownImage(0), 0);

    list_->RefreshRows();
    EXPECT_EQ(list_->ShownText(0, 1), "-7");
    EXPECT_EQ(list_->ShownText(0, 2), "2.5");
    EXPECT_EQ(list_->ShownStateImage(0), 2);
    EXPECT_EQ(owner_.messages().size(), 0u);  // only clicks notify
}

// Values past the column count are dropped and missing ones become empty text; an unknown type
// rejects the whole row, so the count stays 2 and LastCheckedRow stays -1 although that row was
// asked to be checked.
TEST_F(CheckListViewTest, ExtraValuesAreDroppedAndUnknownTypesDiscardTheRow) {
    list_->Init(&owner_);
    list_->InsertColumn("A", 50, 0);
    list_->InsertColumn("B", 50, 0);
    ASSERT_TRUE(list_->AddRow(false, {ListCellValue::Int(1), ListCellValue::Int(2), ListCellValue::Int(3)}));
    EXPECT_EQ(list_->RowCells(0), (std::vector<std::string>{"1", "2"}));
    ASSERT_TRUE(list_->AddRow(false, {ListCellValue::Text("only")}));
    EXPECT_EQ(list_->RowCells(1), (std::vector<std::string>{"only", ""}));

    ListCellValue bad = ListCellValue::Int(4);
    bad.type = 4;
    EXPECT_FALSE(list_->AddRow(true, {ListCellValue::Int(1), bad}));
    EXPECT_EQ(list_->RowCount(), 2);
    EXPECT_EQ(list_->topLevelItemCount(), 2);
    EXPECT_EQ(list_->LastCheckedRow(), -1);
}

// Here each click flips only its own row; LastCheckedRow is 3, the row still checked, not row 1
// which was clicked last.
TEST_F(CheckListViewTest, DefaultFlagsCheckAndUncheckRowsIndependently) {
    Fill(mListView::kMultiCheck | mListView::kUncheckAllowed);
    ClickBox(1);
    ClickBox(3);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false, true}));
    ClickBox(1);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(list_->LastCheckedRow(), 3);
    EXPECT_EQ(Notices(), (std::vector<std::pair<uintptr_t, intptr_t>>{{1, 1}, {3, 1}, {1, 0}}));
}

// Without kMultiCheck, checking row 2 clears row 0, yet the notices only report rows turned on;
// without kUncheckAllowed a click on the checked row is ignored.
TEST_F(CheckListViewTest, SingleCheckWithoutUncheckKeepsExactlyOneRowChecked) {
    // As the renderer chooser sets it: its own images, one row, never none.
    Fill(mListView::kOwnImages);
    EXPECT_EQ(list_->ShownImage(0), -1);
    ClickBox(0);
    ClickBox(2);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true, false}));
    ClickBox(2);  // the checked row stays checked and nobody is told
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(list_->LastCheckedRow(), 2);
    EXPECT_EQ(Notices(), (std::vector<std::pair<uintptr_t, intptr_t>>{{0, 1}, {2, 1}}));
}

// The click lands 40 pixels right of the box, on the row but outside its box.
TEST_F(CheckListViewTest, AClickBesideTheBoxSelectsTheRowWithoutToggling) {
    Fill(mListView::kMultiCheck | mListView::kUncheckAllowed);
    const QRect box = list_->CheckBoxRect(2);
    MouseClick(list_->viewport(), QPoint(box.right() + 40, box.center().y()));
    PumpEvents();
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(list_->currentItem(), list_->topLevelItem(2));
    EXPECT_TRUE(Notices().empty());
}

// With kNoCheckBoxes the box rectangle is empty, the state image is 0, and a click near the row's
// corner does not check it.
TEST_F(CheckListViewTest, WithoutCheckBoxesOrOwnerNothingToggles) {
    Fill(mListView::kNoCheckBoxes | mListView::kMultiCheck);
    EXPECT_TRUE(list_->CheckBoxRect(0).isEmpty());
    EXPECT_EQ(list_->ShownStateImage(0), 0);
    MouseClick(list_->viewport(), list_->visualItemRect(list_->topLevelItem(0)).topLeft() + QPoint(2, 2));
    PumpEvents();
    EXPECT_FALSE(list_->IsRowChecked(0));

    // A list without owner toggles and tells nobody.
    mListView lonely(&owner_);
    lonely.InsertColumn("A", 50, 0);
    lonely.AddRow(false, {ListCellValue::Int(1)});
    lonely.ToggleRow(0);
    lonely.ToggleRow(7);  // outside the rows: nothing
    EXPECT_TRUE(lonely.IsRowChecked(0));
    PumpEvents();
    EXPECT_TRUE(owner_.messages().empty());
}

// A dialog template names the class, or a standard list view of a template
// is bound to it by id.
TEST(CheckListViewClass, TemplatesMakeTheListByNameOrById) {
    RegisterListViewClass();
    plat::DialogTemplate t;
    t.id = 153;
    t.cx = 200;
    t.cy = 150;
    t.style = plat::WS_CHILD | plat::WS_VISIBLE;
    const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT;
    // Control 1290 names this class and is built as an mListView; 1291 is a standard list view
    // that SubclassDlgItem replaces in place, keeping its geometry and its reported class name; a
    // second call returns the same control and an unknown id gives null.
    t.controls = {{mListView::kClassName, 1290, "", 7, 17, 88, 104, style},
                  {plat::kListViewClass, 1291, "", 101, 17, 88, 104, style}};
    QWidget host;
    plat::DialogBase dialog(t);
    dialog.CreateChild(&host);
    auto* named = dynamic_cast<mListView*>(dialog.GetDlgItem(1290));
    ASSERT_NE(named, nullptr);
    const QRect place = dialog.GetDlgItem(1291)->geometry();
    mListView* bound = SubclassDlgItem<mListView>(&dialog, 1291);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(dialog.GetDlgItem(1291), bound);
    EXPECT_EQ(bound->geometry(), place);
    EXPECT_EQ(plat::ControlClassName(bound), plat::kListViewClass);
    EXPECT_EQ(SubclassDlgItem<mListView>(&dialog, 1291), bound);  // bound once
    EXPECT_EQ(SubclassDlgItem<mListView>(&dialog, 999), nullptr);
}

}  // namespace
