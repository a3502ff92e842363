#include "platform/ui/popup_menu.h"

#include <gtest/gtest.h>

#include <vector>

using plat::MenuItem;
using plat::MenuModel;

namespace {

struct Target : plat::CommandTarget {
    std::vector<unsigned> executed;
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override {
        if (id < 30000 && id != 5) return false;  // 5 stands for a handled Add item
        if (!ui) executed.push_back(id);
        return !ui || ui->IsProbe();
    }
};

struct Popup : testing::Test {
    Target target;
    plat::MenuPtr insert = MenuModel::Create({MenuItem::Command("empty", 32942)});
    plat::MenuPtr menu = MenuModel::Create({MenuItem::Command("Properties", 32806),
                                            MenuItem::Command("Unhandled", 100), MenuItem::Separator(),
                                            MenuItem::Popup("Insert", insert)});
};

TEST_F(Popup, TheAnswerersChoiceIsSentThroughTheRoute) {
    std::vector<int> seen;
    plat::ScopedPopupMenuAnswerer answer([&](const plat::PopupMenuRequest& r) {
        seen = {r.x(), r.y(), static_cast<int>(r.flags())};
        // The popup was updated as it opened: 100 has no handler.
        EXPECT_FALSE(r.menu()->Item(1).enabled);
        EXPECT_TRUE(r.menu()->Item(0).enabled);
        return 32806;
    });
    EXPECT_EQ(plat::TrackPopupMenu(menu, plat::TPM_RIGHTBUTTON, 40, 51, &target), 1);
    EXPECT_EQ(seen, (std::vector<int>{40, 51, static_cast<int>(plat::TPM_RIGHTBUTTON)}));
    EXPECT_EQ(target.executed, (std::vector<unsigned>{32806}));
}

TEST_F(Popup, ReturnCommandGivesTheIdAndSendsNothing) {
    plat::ScopedPopupMenuAnswerer answer([](const plat::PopupMenuRequest&) { return 32806; });
    EXPECT_EQ(plat::TrackPopupMenu(menu, plat::TPM_RETURNCMD, 0, 0, &target), 32806);
    EXPECT_TRUE(target.executed.empty());
}

// Dismissing, choosing a greyed item, or an id the popup does not hold
// all choose nothing.
TEST_F(Popup, NothingChosenGivesZero) {
    for (int choice : {-1, 100, 4711}) {
        plat::ScopedPopupMenuAnswerer answer([choice](const plat::PopupMenuRequest&) { return choice; });
        EXPECT_EQ(plat::TrackPopupMenu(menu, plat::TPM_RETURNCMD, 0, 0, &target), 0) << choice;
        EXPECT_EQ(plat::TrackPopupMenu(menu, 0, 0, 0, &target), 0) << choice;
    }
    EXPECT_TRUE(target.executed.empty());
    EXPECT_EQ(plat::TrackPopupMenu(nullptr, 0, 0, 0, &target), 0);
}

TEST_F(Popup, OffscreenWithoutAnAnswererThePopupIsDismissed) {
    EXPECT_EQ(plat::TrackPopupMenu(menu, plat::TPM_RETURNCMD, 0, 0, &target), 0);
    EXPECT_TRUE(target.executed.empty());
}

// An item of a sub-popup that the owner fills as it opens: the answerer
// opens the sub-popup, the owner sees the user move onto the item, and the
// command it stands for is sent.
TEST_F(Popup, SubPopupsOpenAsTheUserWouldReachThem) {
    std::vector<unsigned> selected;
    plat::MenuHooks hooks;
    hooks.initPopup = [&](const plat::MenuPtr& p) {
        if (p != insert) return true;
        p->Clear();
        for (unsigned i = 0; i < 6; ++i) p->Append(MenuItem::Command("file" + std::to_string(i), i));
        return false;
    };
    hooks.menuSelect = [&](const plat::MenuPtr& m, int, unsigned id) {
        if (m == insert) selected.push_back(id);
    };
    hooks.translateCommand = [](unsigned id) { return id < 6 ? 32830u : id; };
    {
        plat::ScopedPopupMenuAnswerer answer([&](const plat::PopupMenuRequest& r) {
            plat::MenuPtr sub = r.OpenSubMenu(r.menu(), 3);
            EXPECT_EQ(sub, insert);
            EXPECT_EQ(sub->Count(), 6);
            return 4;
        });
        EXPECT_EQ(plat::TrackPopupMenu(menu, 0, 0, 0, &target, hooks), 1);
    }
    EXPECT_EQ(selected, (std::vector<unsigned>{4}));
    EXPECT_EQ(target.executed, (std::vector<unsigned>{32830}));

    // Without opening it first, the way to the item is opened for the answer.
    insert->Clear();
    insert->Append(MenuItem::Command("empty", 32942));
    selected.clear();
    plat::ScopedPopupMenuAnswerer answer([](const plat::PopupMenuRequest&) { return 2; });
    EXPECT_EQ(plat::TrackPopupMenu(menu, plat::TPM_RETURNCMD, 0, 0, &target, hooks), 2);
    EXPECT_EQ(selected, (std::vector<unsigned>{2}));
}

}  // namespace
