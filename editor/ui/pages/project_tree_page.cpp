/*
 * Builds and maintains the project tree for the open level through hooks the document calls.
 * InstallProjectTreePage stores the host's bar, tab callbacks and command route in file globals
 * and fills the hook table. The tree is created on the first build and deleted by DestroyTree.
 * BuildTree makes a level root with one group per resource kind, places each resource and each of
 * the level's WADs under its kind's group, then adds a second root with the script actions;
 * AddEntryItem and RemoveEntryItem patch single items afterwards. Item callbacks set the
 * document's selection, open files, send the source command or show menus whose commands go to the
 * stored route.
 */
#include "editor/ui/pages/project_tree_page.h"

#include <QPointer>

#include "editor/document/project_tree.h"
#include "editor/document/resources/program_associations.h"
#include "editor/document/resources/resource_kinds.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/popup_menu.h"

namespace {

// QPointer becomes null by itself when its widget is deleted, so a bar or tree destroyed elsewhere
// reads as absent.
QPointer<QWidget> gBar;
std::function<void(QWidget*, const char*)> gAddPage;
std::function<void(QWidget*)> gRemovePage;
plat::CommandTarget* gRoute = nullptr;
QPointer<CItemTreeCtrl> gTree;

// The level's base name; "untitled" while it has no file.
std::string LevelText(CZIVDoc* doc) {
    fname_t name(doc && doc->levelPath ? doc->levelPath->GetFullPath() : kUntitledLevelName);
    const char* base = name.GetBaseName();
    return base ? base : "";
}

QTreeWidgetItem* GroupOf(const CResourceEntry* entry) {
    const ResourceKindRow* row = FindResourceKind(entry->kind);
    // Null when the kind has no row or its group record is not set.
    return row && row->groupItem ? row->groupItem->item : nullptr;
}

void InsertEntry(QTreeWidgetItem* group, CResourceEntry* entry, int32_t key) {
    gTree->InsertItemRecord(group, entry->GetFileName(), false, kProjectItemImage, entry,
                            &ResourceItemCallback, key);
}

// --- The hooks.

bool CreateTree() {
    // The tree is made once and reused by later builds. Without a bar there is nowhere to put it.
    if (gTree) return true;
    if (!gBar) return false;
    auto* tree = new CItemTreeCtrl(gBar);
    if (!tree->Create(plat::WS_CHILD | plat::WS_BORDER | plat::WS_TABSTOP | plat::TVS_HASLINES |
                          plat::TVS_LINESATROOT | plat::TVS_HASBUTTONS | plat::TVS_SHOWSELALWAYS,
                      QRect(), gBar, kProjectTreeId)) {
        // A failed Create leaves gTree unset.
        delete tree;
        return false;
    }
    tree->EnableDragDrop(false);
    tree->CreateImageList();
    gTree = tree;
    // The tab is added only when the tree is first made.
    if (gAddPage) gAddPage(tree, kProjectTreePageName);
    return true;
}

void BuildTree(int redraw) {
    if (!CreateTree()) return;
    CZIVDoc* doc = ZivDocument();
    // Each build starts from an empty tree. A group is made for every kind row even without a
    // document, and each row keeps its new group's record.
    gTree->DeleteAllItems();
    ClearResourceTreeItems();

    const std::string level = LevelText(doc);
    QTreeWidgetItem* root =
        gTree->InsertItemRecord(nullptr, level.c_str(), true, kProjectRootImage, nullptr, nullptr, 0);
    for (ResourceKindRow& row : ResourceKindTable()) {
        QTreeWidgetItem* group =
            gTree->InsertItemRecord(root, row.description, true, kProjectGroupImage, nullptr, nullptr, 0);
        row.groupItem = CItemTreeCtrl::RecordOf(group);
    }
    if (doc) {
        for (int i = 0; i < doc->resources.Count(); ++i) {
            CResourceEntry* entry = doc->resources.At(i);
            // Resources whose kind has no group are left out. Each resource is keyed by its id.
            if (QTreeWidgetItem* group = GroupOf(entry)) InsertEntry(group, entry, entry->id);
        }
        const ResourceKindRow* wadRow = FindResourceKind(kResourceWad);
        // The level's WADs follow the WAD group's resource entries and are keyed by their index in
        // doc->wads.
        if (wadRow && wadRow->groupItem)
            for (size_t i = 0; i < doc->wads.size(); ++i)
                InsertEntry(wadRow->groupItem->item, doc->wads[i].get(), static_cast<int32_t>(i));
    }
    gTree->CollapseBranch(root);

    QTreeWidgetItem* second =
        gTree->InsertItemRecord(nullptr, "Resources", true, kProjectRootImage, nullptr, nullptr, 0);
    // The Actions group is added only when there is at least one action, but the Resources root is
    // always added.
    if (doc && doc->scripts.ActionCount() > 0) {
        QTreeWidgetItem* actions =
            gTree->InsertItemRecord(second, "Actions", true, kProjectGroupImage, nullptr, nullptr, 0);
        for (int i = 0; i < doc->scripts.ActionCount(); ++i) {
            CScriptAction* action = doc->scripts.GetAction(i);
            gTree->InsertItemRecord(actions, action->GetName().c_str(), false, kProjectItemImage, action,
                                    &ActionItemCallback, i);
        }
    }
    gTree->CollapseBranch(second);
    // The repaint is immediate only when the caller asks for it.
    if (redraw) gTree->viewport()->repaint();
}

void AddEntryItem(CResourceEntry* entry) {
    if (!gTree) return;
    QTreeWidgetItem* group = GroupOf(entry);
    if (!group) return;
    // Keyed by the entry's id, as BuildTree keys resources.
    InsertEntry(group, entry, entry->id);
    gTree->viewport()->update();
}

void RemoveEntryItem(CResourceEntry* entry) {
    if (!gTree) return;
    QTreeWidgetItem* group = GroupOf(entry);
    if (!group) return;
    // The item that shows this entry: in the WAD group an entry's id may
    // equal the list index that keys one of the level's WADs.
    for (int i = 0; i < group->childCount(); ++i) {
        const TreeItemRecord* record = CItemTreeCtrl::RecordOf(group->child(i));
        if (record && record->userData == entry && record->key == entry->id) {
            gTree->DeleteItem(group->child(i));
            break;
        }
    }
    // Repaints even when no item matched.
    gTree->viewport()->update();
}

void DestroyTree() {
    // Runs even without a tree.
    ClearResourceTreeItems();
    if (!gTree) return;
    // The bar gets the tab back before the item records are freed and the widget is deleted.
    if (gRemovePage) gRemovePage(gTree);
    gTree->FreeItemRecords();
    delete gTree.data();
    gTree = nullptr;
    if (gBar) gBar->update();
}

// The menu's states are the page's own: nothing the command targets say
// changes them.
plat::MenuHooks KeepStates() {
    plat::MenuHooks hooks;
    hooks.initPopup = [](const plat::MenuPtr&) { return false; };
    return hooks;
}

void ShowMenu(const plat::MenuPtr& menu, const QPoint& point) {
    plat::TrackPopupMenu(menu, plat::TPM_RIGHTBUTTON, point.x(), point.y() + 1, gRoute, KeepStates());
}

}  // namespace

plat::MenuPtr MakeProjectFileMenu() {
    return plat::MenuModel::Create({plat::MenuItem::Command("Open", kCmdPrjFileOpen),
                                    plat::MenuItem::Command("Properties", kCmdPrjFileProperties)});
}

plat::MenuPtr MakeProjectActionMenu() {
    return plat::MenuModel::Create({plat::MenuItem::Command("View Source", kCmdPrjActionSource),
                                    plat::MenuItem::Command("Properties", kCmdPrjActionProperties)});
}

void ResourceContextMenu(const QPoint& point, TreeItemRecord* record) {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !record || !record->userData) return;
    auto* entry = static_cast<CResourceEntry*>(record->userData);
    // The entry becomes the selected resource before the menu shows, so its commands act on this
    // entry.
    doc->selectedResource = entry;
    plat::MenuPtr menu = MakeProjectFileMenu();
    // Open is enabled only when ProjectFileOnDisk reports the file. Properties keeps the state it
    // was made with.
    menu->EnableCommand(kCmdPrjFileOpen, ProjectFileOnDisk(entry, nullptr));
    ShowMenu(menu, point);
}

void ActionContextMenu(const QPoint& point, TreeItemRecord* record) {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !record || !record->userData) return;
    auto* action = static_cast<CScriptAction*>(record->userData);
    doc->selectedAction = action;
    plat::MenuPtr menu = MakeProjectActionMenu();
    long offset = 0, length = 0;
    // View Source is enabled only when the action returns source. Properties is always disabled
    // here.
    menu->EnableCommand(kCmdPrjActionSource, action->GetSource(&offset, &length) != nullptr);
    menu->EnableCommand(kCmdPrjActionProperties, false);
    ShowMenu(menu, point);
}

int ResourceItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg) {
    // Returns 0 without a document or item data. Any other event returns 1, even one neither
    // branch handles.
    if (!ZivDocument() || !record || !record->userData) return 0;
    if (event == kTreeItemDoubleClicked)
        OpenWithAssociatedProgram(static_cast<CResourceEntry*>(record->userData));
    else if (event == kTreeItemRightClicked)
        ResourceContextMenu(arg.point, record);
    return 1;
}

int ActionItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg) {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !record || !record->userData) return 0;
    if (event == kTreeItemDoubleClicked) {
        // The source shows as View Source shows it: through the document's
        // command, for this action.
        doc->selectedAction = static_cast<CScriptAction*>(record->userData);
        plat::SendCommand(gRoute, kCmdPrjActionSource);
    } else if (event == kTreeItemRightClicked) {
        ActionContextMenu(arg.point, record);
    }
    return 1;
}

CItemTreeCtrl* GetProjectTree() {
    return gTree;
}

void InstallProjectTreePage(const ProjectTreePageHost& host) {
    gBar = host.bar;
    gAddPage = host.addPage;
    gRemovePage = host.removePage;
    gRoute = host.route;
    // From here on the document builds, patches and destroys the tree through these four
    // functions.
    ProjectTreeHooks.buildProjectTree = &BuildTree;
    ProjectTreeHooks.addResourceTreeItem = &AddEntryItem;
    ProjectTreeHooks.removeResourceTreeItem = &RemoveEntryItem;
    ProjectTreeHooks.destroyProjectTree = &DestroyTree;
}

void RemoveProjectTreePage() {
    // DestroyTree runs while gRemovePage is still set, so the bar gets the tab back before the
    // globals are cleared.
    DestroyTree();
    ProjectTreeHooks = ProjectTreeHookSet();
    gBar = nullptr;
    gAddPage = nullptr;
    gRemovePage = nullptr;
    gRoute = nullptr;
}
