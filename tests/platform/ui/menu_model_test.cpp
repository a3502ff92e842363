/*
 * Tests MenuModel, a tree of items whose popups point to sub-models that may be shared, so one
 * sub-menu can hang in several places, even inside itself. SampleMenu puts the same shared model
 * under both Edit and View. The tests check that FindById and similar calls look only at one level
 * while FindCommand and the state setters descend through sub-menus. They also check that Clone
 * keeps the sharing and that searches stop on a cycle.
 */
#include "platform/ui/menu_model.h"

#include <gtest/gtest.h>

using plat::MenuItem;
using plat::MenuModel;

namespace {

// Builds File, Edit and View; shared sits at index 2 of Edit and index 1 of View.
plat::MenuPtr SampleMenu(plat::MenuPtr shared) {
    auto edit = MenuModel::Create({MenuItem::Command("&Undo\tCtrl+Z", 57643), MenuItem::Separator(),
                                   MenuItem::Popup("Add Primitive", shared)});
    auto view = MenuModel::Create({MenuItem::Command("Toolbar", 32950), MenuItem::Popup("Also", shared)});
    return MenuModel::Create({MenuItem::Popup("&File", MenuModel::Create({MenuItem::Command("&Open", 57601)})),
                              MenuItem::Popup("&Edit", edit), MenuItem::Popup("&View", view)});
}

TEST(MenuModel, FindsItemsByIdPopupAndText) {
    auto shared = MenuModel::Create({MenuItem::Command("empty", 32942)});
    auto menu = SampleMenu(shared);
    EXPECT_EQ(menu->Count(), 3);
    // The top level holds only popups, so 57601, which sits under File, gives -1 here.
    EXPECT_EQ(menu->FindById(57601), -1);  // only this menu's own items
    // FindCommand descends and returns the holding menu and the index there; a failed search tests
    // as false.
    plat::MenuItemRef undo = menu->FindCommand(57643);
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo.menu, menu->GetSubMenu(1).get());
    EXPECT_EQ(undo.index, 0);
    EXPECT_EQ(undo.item().text, "&Undo\tCtrl+Z");
    EXPECT_FALSE(menu->FindCommand(1));
    EXPECT_EQ(menu->GetSubMenu(1)->FindPopup(shared.get()), 2);
    EXPECT_TRUE(menu->Contains(shared.get()));
    // The match ignores case: "add pri" finds "Add Primitive".
    EXPECT_EQ(menu->GetSubMenu(1)->FindByTextPrefix("add pri"), 2);
    EXPECT_EQ(menu->FindByTextPrefix("Edit"), 1);  // "&" marks do not count
    EXPECT_EQ(menu->FindByTextPrefix("Tools"), -1);
    // An index out of range and an item that is not a popup both give null.
    EXPECT_EQ(menu->GetSubMenu(7), nullptr);
    EXPECT_EQ(menu->GetSubMenu(1)->GetSubMenu(0), nullptr);
}

TEST(MenuModel, InsertRemoveReplaceAndRevision) {
    MenuModel menu;
    const auto start = menu.Revision();
    // Insert takes -1 to append and 0 to Count to place; into a, b, the index 2 puts c last.
    EXPECT_TRUE(menu.Insert(-1, MenuItem::Command("b", 2)));
    EXPECT_TRUE(menu.Insert(0, MenuItem::Command("a", 1)));
    EXPECT_TRUE(menu.Insert(2, MenuItem::Command("c", 3)));
    // With three items, 5 and -2 are refused and the count stays 3.
    EXPECT_FALSE(menu.Insert(5, MenuItem::Command("x", 9)));
    EXPECT_FALSE(menu.Insert(-2, MenuItem::Command("x", 9)));
    ASSERT_EQ(menu.Count(), 3);
    EXPECT_EQ(menu.Item(0).id, 1u);
    EXPECT_EQ(menu.Item(2).id, 3u);
    // Each change raises the revision.
    EXPECT_GT(menu.Revision(), start);
    // Replacing b, id 2, with a separator leaves no item with id 2.
    EXPECT_TRUE(menu.Replace(1, MenuItem::Separator()));
    EXPECT_EQ(menu.FindById(2), -1);
    EXPECT_TRUE(menu.Remove(0));
    EXPECT_FALSE(menu.Remove(5));
    EXPECT_EQ(menu.Count(), 2);
    // RemoveCommand reports whether it removed anything; the second call finds nothing.
    EXPECT_TRUE(menu.RemoveCommand(3));
    EXPECT_FALSE(menu.RemoveCommand(3));
    menu.Clear();
    EXPECT_TRUE(menu.Empty());
}

TEST(MenuModel, StateOfCommandsDeepInside) {
    auto shared = MenuModel::Create({MenuItem::Command("empty", 32942)});
    auto menu = SampleMenu(shared);
    // These setters search like FindCommand and return false when no item has the id, as for 4.
    EXPECT_TRUE(menu->EnableCommand(32950, false));
    EXPECT_TRUE(menu->CheckCommand(57643, 1));
    EXPECT_TRUE(menu->SetCommandText(57601, "&Open...\tCtrl+O"));
    EXPECT_FALSE(menu->EnableCommand(4, true));
    EXPECT_FALSE(menu->FindCommand(32950).item().enabled);
    EXPECT_EQ(menu->FindCommand(57643).item().checked, 1);
    EXPECT_EQ(menu->FindCommand(57601).item().text, "&Open...\tCtrl+O");
    // Removing deep inside.
    EXPECT_TRUE(menu->RemoveCommand(32942));
    EXPECT_TRUE(shared->Empty());
}

// A copy is deep: changing it leaves the original alone, and a popup that
// hangs in two places is one popup in the copy as well.
TEST(MenuModel, CloneIsDeepAndKeepsSharing) {
    auto shared = MenuModel::Create({MenuItem::Command("empty", 32942)});
    auto menu = SampleMenu(shared);
    // Shared is copied once and both copied parents point at that copy; changes in the copy never
    // reach menu.
    auto copy = menu->Clone();
    ASSERT_EQ(copy->Count(), 3);
    plat::MenuPtr copiedShared = copy->GetSubMenu(1)->GetSubMenu(2);
    ASSERT_TRUE(copiedShared);
    EXPECT_NE(copiedShared, shared);
    EXPECT_EQ(copy->GetSubMenu(2)->GetSubMenu(1), copiedShared);
    copiedShared->Append(MenuItem::Command("cube", 0));
    copy->GetSubMenu(0)->Clear();
    EXPECT_EQ(shared->Count(), 1);
    EXPECT_EQ(menu->GetSubMenu(0)->Count(), 1);
    EXPECT_EQ(copy->GetSubMenu(2)->GetSubMenu(1)->Count(), 2);
}

// A popup hanging inside itself does not make searches run forever.
TEST(MenuModel, SearchesEndInCircularMenus) {
    auto menu = MenuModel::Create({MenuItem::Command("a", 1)});
    // menu now holds a popup pointing at itself.
    menu->Append(MenuItem::Popup("self", menu));
    EXPECT_FALSE(menu->FindCommand(5));
    EXPECT_FALSE(menu->RemoveCommand(5));
    EXPECT_TRUE(menu->FindCommand(1));
    menu->Clear();  // breaks the cycle so that the menu is freed
}

}  // namespace
