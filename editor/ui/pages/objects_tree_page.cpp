/*
 * Keeps the project bar's object tree in step with the level hierarchy and answers the tree's item
 * events. Each level object points at its tree record, and each record's user data points back at
 * the object; AddItem sets the first link, while ForgetItems and RemoveItems clear it. Items are
 * made parents first, because AddItem needs the parent's item before it can place a child.
 * InstallProjectPages fills the project-page hooks and one level file service with this file's
 * functions, so other code reaches the tree only through them, and RemoveProjectPages undoes that.
 */
#include "editor/ui/pages/objects_tree_page.h"

#include <QGuiApplication>
#include <QPointer>
#include <unordered_set>
#include <vector>

#include "editor/document/project_pages.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/pages/view_list.h"
#include "level/editing/level_tree_state.h"
#include "level/objects/group_object.h"
#include "level/objects/level_object.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/popup_menu.h"

namespace {

// Display flags shown greyed; any other bit shows highlighted.
constexpr uint32_t kGreyedFlags = 0x310000;

// QPointer makes gBar and gTree read null once their widgets are deleted, and the hooks check that
// before use.
QPointer<CProjectBar> gBar;
plat::CommandTarget* gRoute = nullptr;
QPointer<CItemTreeCtrl> gTree;

// Only groups and the root have children to walk; any other object gives null.
const CGroupObj* AsGroup(const CLevelObj* object) {
    return IsGroupOrRoot(object) ? static_cast<const CGroupObj*>(object) : nullptr;
}

QTreeWidgetItem* ItemOf(const CLevelObj* object) {
    // Null for a null object, for an object with no record, or for a record with no item.
    return object && object->treeItem ? object->treeItem->item : nullptr;
}

void ApplyMarks(CLevelObj* object) {
    // Highlighted and greyed both come from the same flags word, split by kGreyedFlags, so an
    // object can be both.
    if (gTree && object->treeItem)
        gTree->SetItemMarks(object->treeItem, ObjectTreeHighlighted(object->flags),
                            ObjectTreeGreyed(object->flags));
}

// Parents before children, from the object down.
template <typename Visit>
void WalkSubtree(CLevelObj* top, Visit visit) {
    std::vector<CLevelObj*> stack{top};
    while (!stack.empty()) {
        CLevelObj* object = stack.back();
        stack.pop_back();
        visit(object);
        // Children are pushed last to first, so the first child pops next and the order matches
        // sibling order; null children are skipped.
        if (const CGroupObj* group = AsGroup(object))
            for (int i = group->GetChildCount() - 1; i >= 0; --i)
                if (CLevelObj* child = group->GetChild(i)) stack.push_back(child);
    }
}

// One item under the parent's item; the walk goes on whether or not it
// could be made.
void AddItem(CLevelObj* object) {
    if (!gTree) return;
    const CGroupObj* parent = ParentGroup(object);
    QTreeWidgetItem* parentItem = ItemOf(parent);
    // The object gets no record rather than being placed at top level, and its children then find
    // no parent item and are skipped the same way.
    if (parent && !parentItem) {
        object->treeItem = nullptr;
        return;
    }
    bool container = false;
    const int32_t image = ObjectTreeImage(object->type, &container);
    // The name field may fill its whole array with no terminator; copying into an array one byte
    // longer, zero-filled, always leaves a terminated string.
    char name[sizeof object->name + 1] = {};
    for (size_t i = 0; i < sizeof object->name && object->name[i]; ++i) name[i] = object->name[i];
    // The object itself is the record's user data, which ObjectOf reads back in the callback.
    QTreeWidgetItem* item = gTree->InsertItemRecord(parentItem, name, container, image, object,
                                                    &ObjectTreeItemCallback, object->serial);
    object->treeItem = CItemTreeCtrl::RecordOf(item);
    // A refilled tree shows the marks the objects carry.
    if (object->flags) ApplyMarks(object);
}

void ForgetItems(CLevelObj* top) {
    WalkSubtree(top, [](CLevelObj* object) { object->treeItem = nullptr; });
}

// --- The hooks.

void CreateObjectTree(int redraw) {
    CZIVDoc* doc = ZivDocument();
    // The tree is made once and kept, and later calls only refill it; without a bar nothing
    // happens at all.
    if (!gTree) {
        if (!gBar) return;
        auto* tree = new CItemTreeCtrl(gBar);
        tree->Create(plat::WS_CHILD | plat::WS_BORDER | plat::WS_TABSTOP | plat::TVS_HASBUTTONS |
                         plat::TVS_HASLINES | plat::TVS_LINESATROOT | plat::TVS_SHOWSELALWAYS,
                     QRect(), gBar, kObjectsTreeId);
        tree->CreateImageList();
        gTree = tree;
        gBar->AddPage(tree, "Objects");
    }
    CGroupObj* root = gLevelState.root;
    if (root) {
        // Groups open before a refill stay open.
        std::unordered_set<int32_t> expanded;
        // Open groups are noted by serial before the items go, and a separate pass reopens them
        // once every item exists again.
        WalkSubtree(root, [&expanded](CLevelObj* object) {
            if (QTreeWidgetItem* item = ItemOf(object); item && item->isExpanded())
                expanded.insert(object->serial);
        });
        gTree->DeleteAllItems();
        // Every object's link is cleared after the items are deleted, so none points at a deleted
        // item while the refill runs.
        ForgetItems(root);
        WalkSubtree(root, AddItem);
        WalkSubtree(root, [&expanded](CLevelObj* object) {
            if (expanded.count(object->serial) && object->treeItem) gTree->ExpandItem(object->treeItem);
        });
    }
    // The scope is set again after the refill whenever a document and a current group exist.
    if (doc && gLevelState.currentGroup) doc->SetScope(gLevelState.currentGroup, 0, 0);
    // With redraw set, the root and the current group are opened as well, whether or not they were
    // open before.
    if (redraw) {
        gTree->repaint();
        if (root && root->treeItem) gTree->ExpandItem(root->treeItem);
        if (gLevelState.currentGroup && gLevelState.currentGroup->treeItem)
            gTree->ExpandItem(gLevelState.currentGroup->treeItem);
    }
}

// The tree is made first, then the view list, the texture browser and the project tree; the last
// two run only when there is a document.
void CreatePages() {
    CreateObjectTree(1);
    CViewList::Create();
    CZIVDoc* doc = ZivDocument();
    if (doc) doc->CreateTextureBrowser(1);
    if (doc) doc->BuildProjectTree(true);
}

void DestroyPages() {
    // The view list goes even when there is no tree.
    CViewList::Destroy();
    if (!gTree) return;
    if (gBar) gBar->RemovePage(gTree);
    // Item records are freed before the objects' links are cleared, and then the widget is deleted
    // through the QPointer.
    gTree->FreeItemRecords();
    if (gLevelState.root) ForgetItems(gLevelState.root);
    delete gTree.data();
    gTree = nullptr;
    if (gBar) gBar->update();
}

int IsShown() {
    return gTree ? 1 : 0;
}

void AddItems(CLevelObj* object) {
    // An object that already has a record is taken as shown along with its subtree, so adding it
    // twice makes nothing.
    if (!gTree || object->treeItem) return;
    WalkSubtree(object, AddItem);
}

void RemoveItems(CLevelObj* object) {
    // An object with no record is left alone, and so are any records its descendants hold.
    if (!object->treeItem) return;
    if (gTree && object->treeItem->item) gTree->DeleteItem(object->treeItem->item);
    object->treeItem = nullptr;
    // One delete goes to the top item; for a group, ForgetItems then clears the links of its whole
    // subtree.
    if (IsGroupOrRoot(object)) ForgetItems(object);
}

void UpdateMarks(CLevelObj* object) {
    if (!gTree) return;
    WalkSubtree(object, ApplyMarks);
}

CItemTreeCtrl* TreeOf(TreeItemRecord* record) {
    // The tree is found from the item itself, so these helpers act on whichever CItemTreeCtrl
    // holds it, and a record without an item does nothing.
    if (!record || !record->item) return nullptr;
    return dynamic_cast<CItemTreeCtrl*>(record->item->treeWidget());
}

void SelectItem(TreeItemRecord* record, int select) {
    if (CItemTreeCtrl* tree = TreeOf(record)) tree->SelectItem(record, select != 0);
}

void SetBold(TreeItemRecord* record, int bold, int makeVisible) {
    if (CItemTreeCtrl* tree = TreeOf(record)) tree->SetItemBold(record, bold != 0, makeVisible != 0);
}

void SetImage(TreeItemRecord* record, int image) {
    if (CItemTreeCtrl* tree = TreeOf(record)) tree->SetItemImage(record, image);
}

void RestoreImage(TreeItemRecord* record) {
    if (CItemTreeCtrl* tree = TreeOf(record)) tree->RestoreItemImage(record);
}

void SetText(TreeItemRecord* record, const char* text) {
    if (CItemTreeCtrl* tree = TreeOf(record)) tree->SetItemText(record, text);
}

void Expand(TreeItemRecord* record) {
    if (CItemTreeCtrl* tree = TreeOf(record)) tree->ExpandItem(record);
}

int IsExpanded(const CLevelObj* object) {
    const QTreeWidgetItem* item = ItemOf(object);
    return item && item->isExpanded() ? 1 : 0;
}

CLevelObj* ObjectOf(const TreeItemRecord* record) {
    // The user data is read as a level object, as AddItem stores it.
    return record ? static_cast<CLevelObj*>(record->userData) : nullptr;
}

}  // namespace

int32_t ObjectTreeImage(uint32_t type, bool* container) {
    // Only the class bits of the type are compared; unlisted classes get image 8 and are not
    // containers. Example: OBJ_PATH gives 9, while OBJ_GROUP gives 0 with container true.
    const uint32_t code = type & kObjClassMask;
    bool group = false;
    int32_t image = 8;
    switch (code) {
        case OBJ_ROOT:
            image = 1;
            group = true;
            break;
        case OBJ_GROUP:
            image = 0;
            group = true;
            break;
        case OBJ_BLOCK:
            image = 2;
            break;
        case OBJ_ENTITY:
            image = 3;
            break;
        case OBJ_START:
            image = 4;
            break;
        case OBJ_LIGHT:
            image = 5;
            break;
        case OBJ_MODEL:
            image = 6;
            break;
        case OBJ_SOUND:
            image = 7;
            break;
        case OBJ_PATH:
            image = 9;
            break;
        case OBJ_MESH:
            image = 10;
            break;
        default:
            break;
    }
    // container may be null when only the image is wanted.
    if (container) *container = group;
    return image;
}

bool ObjectTreeHighlighted(uint32_t flags) {
    // Example: flags holding only kGreyedFlags bits are greyed but not highlighted, and a zero
    // word is neither.
    return (flags & ~kGreyedFlags) != 0;
}

bool ObjectTreeGreyed(uint32_t flags) {
    return (flags & kGreyedFlags) != 0;
}

plat::MenuPtr MakeObjectContextMenu() {
    using plat::MenuItem;
    using plat::MenuModel;
    // Each call builds a new menu, with the render-style submenu nested under "Render Style".
    auto style = MenuModel::Create({
        MenuItem::Command("Solid", 32912),
        MenuItem::Command("Wire Frame", 32954),
        MenuItem::Command("Box", 32955),
        MenuItem::Command("Disabled", 32956),
        MenuItem::Command("Invisible", 32957),
        MenuItem::Separator(),
        MenuItem::Command("Restore Default", 32958),
    });
    return MenuModel::Create({
        MenuItem::Command("Scope To...", 32948),
        MenuItem::Command("Go To Object", 32915),
        MenuItem::Separator(),
        MenuItem::Command("New Group", 32804),
        MenuItem::Command("Ungroup", 32947),
        MenuItem::Separator(),
        MenuItem::Command("Cu&t", 32945),
        MenuItem::Command("Copy", 32946),
        MenuItem::Command("Delete", 32944),
        MenuItem::Separator(),
        MenuItem::Command("Save As", 32842),
        MenuItem::Popup("Render Style", style),
        MenuItem::Separator(),
        MenuItem::Command("Properties", 32806),
    });
}

int ObjectTreeItemCallback(int event, TreeItemRecord* record, const TreeItemEventArg& arg) {
    CZIVDoc* doc = ZivDocument();
    CLevelObj* object = ObjectOf(record);
    // Events for a missing document or an item without an object are ignored, and every path
    // returns 1.
    if (!doc || !object) return 1;
    switch (event) {
        case 514:
            doc->SetPropertiesObject(object);
            break;
        case 515:
            // For event 515, clicking the current object clears the selection and redraws every
            // view; with Ctrl held the object is toggled, otherwise it alone is selected.
            if (object == gLevelState.currentObject) {
                doc->ClearSelection();
                RedrawAllViews();
            } else if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
                doc->ToggleSelect(object);
            } else {
                doc->Select(object);
            }
            break;
        case 517:
            // The object becomes the properties object before the menu opens, and the menu is
            // placed one pixel below the point, with its commands sent to the route given at
            // install.
            doc->SetPropertiesObject(object);
            plat::TrackPopupMenu(MakeObjectContextMenu(), plat::TPM_RIGHTBUTTON, arg.point.x(),
                                 arg.point.y() + 1, gRoute);
            break;
        case 1: {
            // arg.target is the item the dragged one was dropped on; if that item has no object,
            // the tree is rebuilt as well.
            CLevelObj* group = ObjectOf(arg.target);
            // The tree has moved the item already: a move the level refuses
            // must not leave the tree showing it.
            if (!group || !doc->MoveIntoGroup(object, group, 1)) CreateObjectTree(1);
            break;
        }
        default:
            break;
    }
    return 1;
}

CItemTreeCtrl* GetObjectsTree() {
    return gTree;
}

void InstallProjectPages(CProjectBar* bar, plat::CommandTarget* route) {
    gBar = bar;
    gRoute = route;
    CViewList::Install(bar, route);
    // RemoveProjectPages resets all of these hooks at once by assigning a default hook set.
    ProjectPageHooks.createProjectPages = &CreatePages;
    ProjectPageHooks.destroyProjectPages = &DestroyPages;
    ProjectPageHooks.createObjectTree = &CreateObjectTree;
    ProjectPageHooks.isObjectsTreeShown = &IsShown;
    ProjectPageHooks.addObjectTreeItems = &AddItems;
    ProjectPageHooks.removeObjectTreeItems = &RemoveItems;
    ProjectPageHooks.updateObjectTreeMarks = &UpdateMarks;
    ProjectPageHooks.selectTreeItem = &SelectItem;
    ProjectPageHooks.setTreeItemBold = &SetBold;
    ProjectPageHooks.setTreeItemImage = &SetImage;
    ProjectPageHooks.restoreTreeItemImage = &RestoreImage;
    ProjectPageHooks.setTreeItemText = &SetText;
    ProjectPageHooks.expandTreeItem = &Expand;
    LevelFileServices.IsTreeItemExpanded = &IsExpanded;
}

void RemoveProjectPages() {
    DestroyPages();
    CViewList::Remove();
    ProjectPageHooks = ProjectPageHookSet();
    // The service is cleared only while it still points here, so a function installed later by
    // other code is left in place.
    if (LevelFileServices.IsTreeItemExpanded == &IsExpanded) LevelFileServices.IsTreeItemExpanded = nullptr;
    gBar = nullptr;
    gRoute = nullptr;
}
