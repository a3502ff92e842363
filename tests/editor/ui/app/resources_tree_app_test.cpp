// The editor with the sample level open: a WAD removed in the Texture
// Manager leaves no item of its own in the "Resources" tree, and the tree's
// items still answer a right-click.

#include <gtest/gtest.h>

#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "editor/ui/dialogs/wad_manager_dlg.h"
#include "editor/ui/pages/project_tree_page.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/popup_menu.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;

// The items under the "wad files" group, the group made visible.
std::vector<QTreeWidgetItem*> WadItems() {
    CItemTreeCtrl* tree = GetProjectTree();
    std::vector<QTreeWidgetItem*> items;
    if (!tree) return items;
    for (QTreeWidgetItem* group : tree->findItems("wad files", Qt::MatchExactly | Qt::MatchRecursive)) {
        for (QTreeWidgetItem* up = group; up; up = up->parent()) up->setExpanded(true);
        for (int i = 0; i < group->childCount(); ++i) items.push_back(group->child(i));
    }
    return items;
}

// Right-clicks the item; the number of menus it opened (dismissed).
int RightClick(QTreeWidgetItem* item) {
    CItemTreeCtrl* tree = GetProjectTree();
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    tree->scrollToItem(item);
    Pump(10);
    int menus = 0;
    plat::ScopedPopupMenuAnswerer dismiss([&](const plat::PopupMenuRequest&) {
        ++menus;
        return -1;
    });
    testing_support::MouseClick(tree->viewport(), tree->ItemLabelRect(item).center(), Qt::RightButton);
    Pump(10);
    return menus;
}

class ResourcesTreeAppTest : public app_test::AppTest {};

TEST_F(ResourcesTreeAppTest, ARemovedWadLeavesNoItemBehind) {
    WriteSettings(0);
    CopySampleLevel();
    CZIVApp& app = MakeApp({level("sample.lvx")});
    ASSERT_TRUE(app.InitInstance());
    Pump();
    CZIVDoc* doc = ZivDocument();
    ASSERT_NE(doc, nullptr);
    CPageTabCtrl* tabs = app.MainFrame()->ProjectBar()->Tabs();
    for (int i = 0; i < tabs->PageCount(); ++i)
        if (tabs->TabText(i) == "Resources") tabs->SetCurPage(i);
    ASSERT_EQ(WadItems().size(), 1u);
    EXPECT_EQ(WadItems()[0]->text(0).toStdString(), "sample.wad");
    EXPECT_EQ(RightClick(WadItems()[0]), 1);

    // Texture Manager: the archive chosen, Remove, Ok.
    plat::ScopedDialogAnswerer answer([](plat::DialogBase& dialog) {
        if (dialog.TemplateId() == kChoiceBoxDialogId) {
            plat::ClickDialogButton(&dialog, kChoiceBoxButton1);
            return plat::IDCANCEL;
        }
        if (auto* manager = dynamic_cast<CWadManagerDlg*>(&dialog)) {
            plat::ListBox_SetCurSel(manager->GetDlgItem(kWadManagerList), 0);
            manager->ControlCommand(kWadManagerList, plat::LBN_SELCHANGE);
            EXPECT_TRUE(plat::ClickDialogButton(manager, kWadManagerRemove));
        }
        return plat::IDOK;
    });
    doc->ShowWadManager();
    Pump();
    ASSERT_EQ(doc->FindWad("sample.wad"), nullptr) << "removed";
    EXPECT_TRUE(WadItems().empty());
    EXPECT_EQ(doc->selectedResource, nullptr) << "the menu's entry went with it";

    // Every file item left answers a right-click with its menu.
    CItemTreeCtrl* tree = GetProjectTree();
    ASSERT_NE(tree, nullptr);
    for (QTreeWidgetItem* item : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
        const TreeItemRecord* record = CItemTreeCtrl::RecordOf(item);
        if (record && record->userData) EXPECT_EQ(RightClick(item), 1) << item->text(0).toStdString();
    }

    app.MainFrame()->close();
    Pump(20);
    app.ExitInstance();
    app_.reset();
}

}  // namespace
