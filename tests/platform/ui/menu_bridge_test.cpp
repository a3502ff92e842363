/*
 * Tests that a menu model shown on a Qt main window's menu bar through MenuBarBinding stays in
 * step with its model and its command targets. Each test binds the fixture's window and Target,
 * sets the model, fetches a top QMenu and emits aboutToShow in place of the user opening it. The
 * binding then asks the target for each item's state and writes it into both the model and the
 * QActions, and triggered actions come back to the target's OnCmdMsg. Hooks given to the binding
 * can translate command ids, report hovered items and fill a popup before it is built.
 */
#include "platform/ui/menu_bridge.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <vector>

using plat::MenuItem;
using plat::MenuModel;

namespace {

// Handles 10 (update: checked, renamed) and 11 (execute only); 12 is
// handled by nobody.
struct Target : plat::CommandTarget {
    // Ids of commands run, in order; only calls without a CmdUI are runs.
    std::vector<unsigned> executed;
    // Counts real updates of id 10; probe calls are not counted.
    int updates = 0;
    // A null ui means the command is being run, and a non-null ui asks for the item's state.
    // Returning false, as for 12, leaves the item disabled in the tests below.
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override {
        if (id == 10) {
            if (!ui) {
                executed.push_back(id);
            } else if (!ui->IsProbe()) {
                ++updates;
                ui->SetCheck(1);
                ui->SetText("Grid\tG");
            }
            return true;
        }
        // 40 is what translateCommand turns 11 into in the second test, so the target sees 40 when
        // Open is chosen there.
        if (id == 11 || id == 40) {
            if (!ui) executed.push_back(id);
            return !ui || ui->IsProbe();
        }
        return false;
    }
};

// Compares the whole text, so an item renamed by an update must be looked up by its new text;
// returns null when no action matches.
QAction* FindAction(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The popup holds five items: Grid, Open, a separator, Nothing and a More sub-menu. The menu puts
// that popup on the bar under "&View".
struct Bar : testing::Test {
    QMainWindow window;
    Target target;
    // The same popup object hangs inside the menu, so tests that change it through this pointer
    // change what the bar shows.
    plat::MenuPtr popup = MenuModel::Create(
        {MenuItem::Command("Grid", 10), MenuItem::Command("Open", 11), MenuItem::Separator(),
         MenuItem::Command("Nothing", 12),
         MenuItem::Popup("More", MenuModel::Create({MenuItem::Command("Deep", 11)}))});
    plat::MenuPtr menu = MenuModel::Create({MenuItem::Popup("&View", popup)});

    // Returns the QMenu behind the index-th bar action, or null when the bar has fewer actions.
    QMenu* TopMenu(plat::MenuBarBinding& binding, int index) {
        QList<QAction*> actions = binding.bar()->actions();
        return index < actions.size() ? actions[index]->menu() : nullptr;
    }
    // What the menu bar does when the user opens the popup.
    static void Open(QMenu* m) { emit m->aboutToShow(); }
};

// One opening runs one update pass: Grid is checked and renamed by the target, Open stays enabled,
// and Nothing, which no target claims, is disabled.
TEST_F(Bar, OpeningAPopupUpdatesItsItemsThroughTheTargets) {
    plat::MenuBarBinding binding(window.menuBar(), &target);
    binding.SetMenu(menu);
    QMenu* view = TopMenu(binding, 0);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title(), "&View");
    Open(view);
    EXPECT_EQ(target.updates, 1);
    QAction* grid = FindAction(view, "Grid\tG");
    ASSERT_TRUE(grid) << "renamed by the update handler";
    EXPECT_TRUE(grid->isChecked());
    EXPECT_TRUE(FindAction(view, "Open")->isEnabled());
    EXPECT_FALSE(FindAction(view, "Nothing")->isEnabled()) << "no target handles 12";
    // The model carries the state, as a system menu kept it.
    EXPECT_FALSE(popup->Item(3).enabled);
    EXPECT_EQ(popup->Item(0).checked, 1);
    // Five actions: the separator is an action too, and More already has its QMenu.
    EXPECT_EQ(view->actions().size(), 5);
    EXPECT_TRUE(view->actions()[2]->isSeparator());
    QMenu* more = view->actions()[4]->menu();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->actions().size(), 1) << "a sub-menu has its items before it opens";
}

// Hovering Open reports its index in the popup and its own id, 11. Choosing it reaches the target
// as 40 through translateCommand, while MenuActionId on the action still gives 11.
TEST_F(Bar, ChosenItemsAreSentAndHoveredItemsReported) {
    std::vector<std::pair<int, unsigned>> hovered;
    plat::MenuHooks hooks;
    hooks.menuSelect = [&](const plat::MenuPtr& m, int index, unsigned id) {
        EXPECT_EQ(m, popup);
        hovered.emplace_back(index, id);
    };
    hooks.translateCommand = [](unsigned id) { return id == 11 ? 40u : id; };
    plat::MenuBarBinding binding(window.menuBar(), &target, hooks);
    binding.SetMenu(menu);
    QMenu* view = TopMenu(binding, 0);
    Open(view);
    QAction* open = FindAction(view, "Open");
    emit open->hovered();
    open->trigger();
    FindAction(view, "Grid\tG")->trigger();
    EXPECT_EQ(hovered, (std::vector<std::pair<int, unsigned>>{{1, 11}}));
    EXPECT_EQ(target.executed, (std::vector<unsigned>{40, 10}));
    EXPECT_EQ(plat::MenuActionId(open), 11);
}

// A popup changed between two openings shows its new items the second time.
TEST_F(Bar, APopupChangedBetweenOpeningsIsBuiltAgain) {
    plat::MenuBarBinding binding(window.menuBar(), &target);
    binding.SetMenu(menu);
    QMenu* view = TopMenu(binding, 0);
    Open(view);
    EXPECT_EQ(view->actions().size(), 5);
    popup->Clear();
    popup->Append(MenuItem::Command("Fresh", 11));
    // The second opening builds from the changed model instead of keeping the five earlier
    // actions.
    Open(view);
    ASSERT_EQ(view->actions().size(), 1);
    EXPECT_EQ(view->actions()[0]->text(), "Fresh");
}

// The owner may fill the popup as it opens and keep items without targets
// enabled (the Add menus).
TEST_F(Bar, TheOwnerCanFillAPopupAndKeepItsItemsEnabled) {
    plat::MenuHooks hooks;
    int inits = 0;
    // Returning false for the View popup after filling it keeps items 0 and 1 enabled although no
    // target handles their ids; any other popup returns true and gets the normal update.
    hooks.initPopup = [&](const plat::MenuPtr& p) {
        ++inits;
        if (p != popup) return true;
        p->Clear();
        p->Append(MenuItem::Command("a.lvx", 0));
        p->Append(MenuItem::Command("b.lvx", 1));
        return false;
    };
    plat::MenuBarBinding binding(window.menuBar(), &target, hooks);
    binding.SetMenu(menu);
    QMenu* view = TopMenu(binding, 0);
    Open(view);
    // Called once, for the one popup that was opened.
    EXPECT_EQ(inits, 1);
    ASSERT_EQ(view->actions().size(), 2);
    EXPECT_TRUE(view->actions()[0]->isEnabled());
    EXPECT_TRUE(view->actions()[1]->isEnabled());
}

// The bar is rebuilt only by Refresh or SetMenu. A new model replaces every action, a popup item
// with a null sub-menu still gets a bar entry, and a null model empties the bar.
TEST_F(Bar, TheBarFollowsItsModel) {
    plat::MenuBarBinding binding(window.menuBar(), &target);
    binding.SetMenu(menu);
    EXPECT_EQ(binding.bar()->actions().size(), 1);
    menu->Append(MenuItem::Popup("&Window", MenuModel::Create({MenuItem::Command("Cascade", 11)})));
    EXPECT_EQ(binding.bar()->actions().size(), 1) << "until the bar is drawn again";
    binding.Refresh();
    ASSERT_EQ(binding.bar()->actions().size(), 2);
    EXPECT_EQ(binding.bar()->actions()[1]->text(), "&Window");
    binding.SetMenu(MenuModel::Create({MenuItem::Popup("&File", nullptr)}));
    ASSERT_EQ(binding.bar()->actions().size(), 1);
    EXPECT_EQ(binding.bar()->actions()[0]->text(), "&File");
    binding.SetMenu(nullptr);
    EXPECT_TRUE(binding.bar()->actions().isEmpty());
}

}  // namespace
