// The Objects page with the sample level open in the editor: the tree as the
// level has it, images and marks, clicks, and drag and drop in the tree
// re-parenting objects in one undo step.

#include "editor/ui/pages/objects_tree_page.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "editor/document/project_pages.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/object_transforms.h"
#include "level/editing/selection.h"
#include "level/editing/undo_actions.h"
#include "level/editing/undo_stack.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "platform/ui/control_id.h"
#include "platform/ui/popup_menu.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/editor/ui/pages/page_app_fixture.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::Pump;
using testing_support::MouseMove;
using testing_support::MousePress;
using testing_support::MouseRelease;
namespace fs = std::filesystem;

// Fixture over the app with the sample level open that caches the Objects tree control and the
// level root, and gives the tests helpers for finding objects, their items and where to click
// them.
class ObjectsTreePageTest : public page_test::PageAppTest {
protected:
    // The base SetUp asserts through gtest, which only returns from that function, so the
    // HasFatalFailure check stops this one before it reads a tree that may not exist.
    void SetUp() override {
        page_test::PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        tree_ = GetObjectsTree();
        ASSERT_NE(tree_, nullptr);
        root_ = gLevelState.root;
        ASSERT_NE(root_, nullptr);
    }

    // Gives the first object in pre-order whose name matches exactly, or null when none does; the
    // walk still visits the whole tree, but the found check keeps later matches from replacing the
    // first.
    CLevelObj* Named(const char* name) const {
        CLevelObj* found = nullptr;
        Walk(root_, [&](CLevelObj* o) {
            if (!found && std::string(o->name) == name) found = o;
        });
        return found;
    }
    template <typename F>
    static void Walk(CLevelObj* object, F visit) {
        // Pre-order: the object itself comes before its children, and only objects that
        // IsGroupOrRoot accepts are descended into. The callable is copied at each level, so tests
        // collect results through references the lambda captures.
        visit(object);
        if (IsGroupOrRoot(object))
            for (CLevelObj* child : static_cast<CGroupObj*>(object)->children) Walk(child, visit);
    }
    // Null both when the object has no tree record and when the record has no widget item.
    static QTreeWidgetItem* Item(const CLevelObj* o) { return o->treeItem ? o->treeItem->item : nullptr; }
    QPoint Label(const CLevelObj* o) const {
        // Scrolling first makes the item visible, so its label rect is a point on the viewport
        // that a mouse event can hit.
        tree_->scrollToItem(Item(o));
        return tree_->ItemLabelRect(Item(o)).center();
    }
    // Presses on the object's item, drags past the drag distance and lets go
    // on the other's label.
    void Drag(CLevelObj* from, CLevelObj* onto) {
        QWidget* view = tree_->viewport();
        const QPoint start = Label(from);
        const QPoint end = Label(onto);
        MousePress(view, start);
        // The first move goes 12 pixels straight down from the press, so the drag starts over the
        // source item before the cursor travels to the target.
        MouseMove(view, start + QPoint(0, 12), Qt::LeftButton);
        MouseMove(view, end, Qt::LeftButton);
        MouseRelease(view, end);
        // Lets the drop and the re-parenting it triggers finish before the test looks at the
        // level.
        testing_support::PumpEvents();
    }

    // Both pointers are set in SetUp and are not owned by the fixture.
    CItemTreeCtrl* tree_ = nullptr;
    CGroupObj* root_ = nullptr;
};

TEST_F(ObjectsTreePageTest, TheObjectsPageShowsTheLevelTree) {
    CProjectBar* bar = app_->MainFrame()->ProjectBar();
    CPageTabCtrl* tabs = bar->Tabs();
    ASSERT_EQ(tabs->TabCount(), 4);
    EXPECT_EQ(tabs->TabText(0), "Objects");
    EXPECT_EQ(tabs->TabText(1), "Views");
    EXPECT_EQ(tabs->TabText(2), "Textures");
    EXPECT_EQ(tabs->TabText(3), "Resources");
    // Tabs 1 to 3 are Views, Textures and Resources; the index is streamed so a failure names the
    // tab.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(tabs->Page(i)->isVisible()) << i;
    EXPECT_EQ(tabs->CurrentPage(), tree_);
    EXPECT_EQ(plat::ControlId(tree_), kObjectsTreeId);
    EXPECT_TRUE(tree_->isVisible());

    // One item per object, under its parent's item, with its name and the
    // image of its type.
    int objects = 0;
    Walk(root_, [&](CLevelObj* o) {
        ++objects;
        QTreeWidgetItem* item = Item(o);
        ASSERT_NE(item, nullptr) << o->name;
        EXPECT_EQ(item->treeWidget(), tree_);
        EXPECT_EQ(item->text(0).toStdString(), std::string(o->name));
        // The root has no parent group, so its item must be top-level with no parent item.
        EXPECT_EQ(item->parent(), ParentGroup(o) ? Item(ParentGroup(o)) : nullptr);
        bool container = false;
        // The group flag of the record must equal the container answer that ObjectTreeImage writes
        // for the object's type.
        EXPECT_EQ(o->treeItem->baseImage, ObjectTreeImage(o->type, &container)) << o->name;
        EXPECT_EQ(o->treeItem->group, container);
        EXPECT_EQ(o->treeItem->userData, o);
        EXPECT_EQ(o->treeItem->key, o->serial);
    });
    // Counts the root and every object under it in the sample level.
    EXPECT_EQ(objects, 61);
    EXPECT_EQ(tree_->topLevelItemCount(), 1);
    // The root is the scope: expanded, with the scope's image.
    EXPECT_TRUE(Item(root_)->isExpanded());
    EXPECT_EQ(CItemTreeCtrl::ShownImage(Item(root_)), 11);
    EXPECT_EQ(CItemTreeCtrl::ShownImage(Item(Named("room1"))), 0);
    // The services report expansion as 1 or 0, matching the widget state checked just above.
    EXPECT_EQ(LevelFileServices.IsTreeItemExpanded(root_), 1);
    EXPECT_EQ(LevelFileServices.IsTreeItemExpanded(Named("room1")), 0);
}

TEST_F(ObjectsTreePageTest, ImagesByTypeAndMarksByFlags) {
    const struct {
        uint32_t type;
        int32_t image;
        bool container;
    } images[] = {
        {OBJ_ROOT, 1, true},   {OBJ_GROUP, 0, true},      {OBJ_BLOCK, 2, false}, {OBJ_ENTITY, 3, false},
        {OBJ_START, 4, false}, {OBJ_LIGHT + 1, 5, false}, {OBJ_MODEL, 6, false}, {OBJ_SOUND, 7, false},
        {OBJ_PATH, 9, false},  {OBJ_MESH, 10, false},     {0x200000, 8, false},
    };
    for (const auto& c : images) {
        // The flag starts as the opposite of the expected answer, so the check fails if
        // ObjectTreeImage leaves it unwritten.
        bool container = !c.container;
        EXPECT_EQ(ObjectTreeImage(c.type, &container), c.image) << std::hex << c.type;
        EXPECT_EQ(container, c.container) << std::hex << c.type;
    }
    // Marks follow the flags; a refill keeps them.
    CLevelObj* room = Named("room2");
    // The cast relies on room2 being a group; its first child is the object whose marks are
    // checked.
    CLevelObj* block = static_cast<CGroupObj*>(room)->GetChild(0);
    const struct {
        uint32_t flags;
        bool highlighted, greyed;
    } marks[] = {{0x100000, false, true}, {0x1, true, false}, {0x10001, true, true}, {0, false, false}};
    // Each row sets the child's flags and asks the document to redo the marks under room2; the
    // last row, flags 0, expects neither highlight nor grey.
    for (const auto& m : marks) {
        block->flags = m.flags;
        ZivDocument()->UpdateObjectTreeMarks(room);
        EXPECT_EQ(block->treeItem->highlighted, m.highlighted) << m.flags;
        EXPECT_EQ(CItemTreeCtrl::IsItemCut(Item(block)), m.greyed) << m.flags;
    }
    block->flags = 0x200000;
    Item(room)->setExpanded(true);
    // A full rebuild of the tree; the greyed mark must come back from the flags, and room2 must
    // stay expanded.
    ZivDocument()->CreateObjectTree(1);
    EXPECT_TRUE(CItemTreeCtrl::IsItemCut(Item(block)));
    EXPECT_TRUE(Item(room)->isExpanded()) << "expansion survives a refill";
    block->flags = 0;
}

TEST_F(ObjectsTreePageTest, AddingAndRemovingItemsFollowsTheLevel) {
    CLevelObj* room = Named("room3");
    CLevelObj* block = static_cast<CGroupObj*>(room)->GetChild(1);
    // An object that has an item gets no second one.
    const int before = Item(room)->childCount();
    doc->AddObjectTreeItems(block, room);
    EXPECT_EQ(Item(room)->childCount(), before);
    // Removing a group forgets every member's record; adding it rebuilds them.
    doc->RemoveObjectTreeItems(room, root_);
    Walk(room, [](CLevelObj* o) { EXPECT_EQ(o->treeItem, nullptr) << o->name; });
    doc->AddObjectTreeItems(room, root_);
    Walk(room, [](CLevelObj* o) { EXPECT_NE(o->treeItem, nullptr) << o->name; });
    EXPECT_EQ(Item(room)->childCount(), before);
    // Deleting through the level takes the item away; undo brings it back.
    ASSERT_EQ(doc->DeleteObject(block), 1);
    EXPECT_EQ(Item(room)->childCount(), before - 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(Item(room)->childCount(), before);
}

TEST_F(ObjectsTreePageTest, ClicksSelectAndDoubleClickOnTheSelectedClears) {
    CLevelObj* room = Named("room1");
    CLevelObj* block = static_cast<CGroupObj*>(room)->GetChild(0);
    Item(room)->setExpanded(true);
    // The scope moves to room1, the parent of the block that is clicked, as ShowPagesOf does
    // before it selects an object.
    ZivDocument()->SetScope(room, 0, 0);
    testing_support::MouseDoubleClick(tree_->viewport(), Label(block));
    testing_support::PumpEvents();
    EXPECT_EQ(gLevelState.currentObject, block);
    // The current object's item is drawn bold.
    EXPECT_TRUE(CItemTreeCtrl::IsItemBold(Item(block)));
    testing_support::MouseDoubleClick(tree_->viewport(), Label(block));
    testing_support::PumpEvents();
    EXPECT_EQ(gLevelState.currentObject, nullptr);
}

TEST_F(ObjectsTreePageTest, ARightClickShowsTheObjectAndOpensItsMenuForTheFrame) {
    // The document's handlers answer the Group menu: its items show their
    // commands' keys, and Go To Object centres the views on the object.
    static CLevelObj* centred = nullptr;
    centred = nullptr;
    // The service table is copied here and put back after the pump, so later tests get the real
    // handlers.
    const EditorServiceSet saved = EditorServices;
    EditorServices.CenterViewsOnObject = [](CLevelObj* object, int) { centred = object; };
    CLevelObj* room = Named("room4");
    std::vector<std::string> texts;
    QPoint asked;
    // Records each menu item's text and the position asked for, then answers with a fixed command
    // so that the frame's handler runs.
    plat::ScopedPopupMenuAnswerer answer([&](const plat::PopupMenuRequest& request) {
        for (int i = 0; i < request.menu()->Count(); ++i) texts.push_back(request.menu()->Item(i).text);
        asked = QPoint(request.x(), request.y());
        return 32915;
    });
    const QPoint at = Label(room);
    MousePress(tree_->viewport(), at, Qt::RightButton);
    MouseRelease(tree_->viewport(), at, Qt::RightButton);
    testing_support::PumpEvents();
    EditorServices = saved;
    EXPECT_EQ(gSelection.propertiesObject, room);
    const std::vector<std::string> expected = {
        "Scope To...",  "Go To Object",   "", "New Group", "Ungroup\tAlt+G", "", "Cu&t",
        "Copy\tCtrl+C", "Delete\tDelete", "", "Save As",   "Render Style",   "", "Properties"};
    EXPECT_EQ(texts, expected);
    const QPoint screen = tree_->viewport()->mapToGlobal(at);
    // The menu opens one pixel below the click in screen coordinates: a click mapped to screen (x,
    // y) gives (x, y + 1).
    EXPECT_EQ(asked, QPoint(screen.x(), screen.y() + 1));
    EXPECT_EQ(centred, room);
}

TEST_F(ObjectsTreePageTest, ADragReparentsWithOneUndoStepAndADropIntoItsOwnBranchIsRefused) {
    CLevelObj* room1 = Named("room1");
    CLevelObj* room2 = Named("room2");
    CLevelObj* block = static_cast<CGroupObj*>(room1)->GetChild(0);
    Item(room1)->setExpanded(true);
    // Baseline for counting undo steps, so the checks do not depend on how many steps the sample
    // level's setup leaves.
    const int steps = GetUndoStepCount();
    Drag(block, room2);
    EXPECT_EQ(ParentGroup(block), room2);
    EXPECT_EQ(Item(block)->parent(), Item(room2));
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    EXPECT_EQ(ZivDocument()->IsModified(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(ParentGroup(block), room1);
    // Undo puts the block back at index 0 of room1, not merely somewhere inside room1.
    EXPECT_EQ(static_cast<CGroupObj*>(room1)->GetChild(0), block);
    ASSERT_NE(Item(block), nullptr);
    EXPECT_EQ(Item(block)->parent(), Item(room1));
    EXPECT_EQ(GetUndoStepCount(), steps);

    // A group dropped on an item of its own branch stays where it is.
    CLevelObj* child = static_cast<CGroupObj*>(room1)->GetChild(1);
    Item(room1)->setExpanded(true);
    // room1 dragged onto its own child must be refused: the parents stay as they were and no undo
    // step is recorded.
    Drag(room1, child);
    EXPECT_EQ(ParentGroup(room1), root_);
    EXPECT_EQ(Item(room1)->parent(), Item(root_));
    EXPECT_EQ(Item(child)->parent(), Item(room1));
    EXPECT_EQ(GetUndoStepCount(), steps);
    // And the whole tree still matches the level.
    Walk(root_, [](CLevelObj* o) {
        ASSERT_NE(Item(o), nullptr);
        EXPECT_EQ(Item(o)->parent(), ParentGroup(o) ? Item(ParentGroup(o)) : nullptr) << o->name;
    });
}

TEST_F(ObjectsTreePageTest, UndoingAGroupsTurnKeepsTheItemsOfWhatIsInside) {
    CLevelObj* room1 = Named("room1");
    std::vector<CLevelObj*> inside;
    // The pre-order list of room1's branch, taken before the rotation so it can be compared after
    // the undo.
    Walk(room1, [&](CLevelObj* o) { inside.push_back(o); });
    ASSERT_GT(inside.size(), 1u);
    // The undo record is taken before the rotation and committed after it, so the turn is a single
    // step that one Undo removes.
    ASSERT_EQ(RecordUndo(room1, nullptr, 1, kEditRotate), 1);
    RotateObject(room1, CVec3(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(CommitUndoStep(), 1);
    ASSERT_EQ(Undo(), 1);
    std::vector<CLevelObj*> after;
    Walk(room1, [&](CLevelObj* o) { after.push_back(o); });
    // The same objects, as the same pointers and in the same order, must be inside room1 after the
    // undo.
    EXPECT_EQ(after, inside);
    Walk(root_, [](CLevelObj* o) {
        ASSERT_NE(Item(o), nullptr) << o->name;
        EXPECT_EQ(Item(o)->parent(), ParentGroup(o) ? Item(ParentGroup(o)) : nullptr) << o->name;
    });
}

TEST_F(ObjectsTreePageTest, ClosingTheLevelTakesThePageDown) {
    CProjectBar* bar = app_->MainFrame()->ProjectBar();
    // Closing the only open level removes the Objects tree, every page tab, and the hook's shown
    // state.
    ASSERT_TRUE(app_->CloseActiveDocument());
    EXPECT_EQ(GetObjectsTree(), nullptr);
    EXPECT_EQ(bar->Tabs()->TabCount(), 0);
    EXPECT_EQ(ProjectPageHooks.isObjectsTreeShown(), 0);
}

}  // namespace
