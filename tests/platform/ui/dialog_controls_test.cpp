// List boxes of a template: rows found and selected by their beginning, and
// the selection change told to the owner once the owner can read the row,
// whether a click or a key made it; a selection by program tells nothing.
#include "platform/ui/dialog_controls.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <vector>

#include "platform/ui/dialog_base.h"
#include "tests/support/widget_input.h"

namespace {

class ListOwner : public plat::DialogBase {
public:
    explicit ListOwner(uint32_t style)
        : plat::DialogBase(plat::DialogTemplate{
              1,
              "",
              0,
              0,
              100,
              80,
              plat::WS_POPUP,
              "",
              0,
              {{plat::kListBoxClass, 7, "", 0, 0, 100, 80, plat::WS_CHILD | plat::WS_VISIBLE | style}}}) {}

    // The selected row as the owner read it at each LBN_SELCHANGE.
    std::vector<int> changes;

protected:
    bool OnCommand(int id, int code) override {
        if (id == 7 && code == plat::LBN_SELCHANGE) changes.push_back(plat::ListBox_GetCurSel(GetDlgItem(7)));
        return true;
    }
};

TEST(ListBoxes, SelectionChangesAreToldWithTheRowSelected) {
    ListOwner owner(plat::LBS_NOTIFY | plat::LBS_SORT);
    owner.CreateModeless(nullptr);
    owner.show();
    auto* list = static_cast<QListWidget*>(owner.GetDlgItem(7));
    for (const char* row : {"walk", "Apple", "zap", "Walker"}) plat::ListBox_AddString(list, row);
    EXPECT_EQ(plat::ListBox_GetText(list, 0), "Apple");

    // By program: found by its beginning, without case, after the start row.
    EXPECT_EQ(plat::ListBox_SelectString(list, -1, "WAL"), 1);
    EXPECT_EQ(plat::ListBox_SelectString(list, 1, "wal"), 2);
    EXPECT_EQ(plat::ListBox_SelectString(list, 2, "wal"), 1) << "the search wraps around";
    EXPECT_EQ(plat::ListBox_SelectString(list, -1, "x"), -1);
    EXPECT_EQ(plat::ListBox_GetCurSel(list), 1) << "a failed search leaves the selection";
    EXPECT_TRUE(owner.changes.empty());

    testing_support::PumpEvents();
    testing_support::MouseClick(list->viewport(), list->visualItemRect(list->item(3)).center());
    testing_support::KeyClick(list, Qt::Key_Up);
    EXPECT_EQ(owner.changes, (std::vector<int>{3, 2}));
}

}  // namespace
