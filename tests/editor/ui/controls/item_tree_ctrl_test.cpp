// The item tree of the project bar's pages: items with records, images and
// marks, expansion, the callbacks of clicks, and drag-and-drop moves that
// keep records and whole labels and never go into the dragged branch.
#include "editor/ui/controls/item_tree_ctrl.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/commands/key_dispatch.h"
#include "editor/ui/controls/shared_image_lists.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/key_router.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::MouseClick;
using testing_support::MouseDoubleClick;
using testing_support::MouseMove;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PumpEvents;

// One callback call as the fixture logs it; the defaulted equality lets whole event lists be
// compared in one check.
struct Event {
    int code;
    int32_t key;
    QPoint point;
    int32_t target;  // the new parent's key for a move, else -1
    bool operator==(const Event&) const = default;
};

// Builds the tree Root(1) > Alpha(2) > lamp(3), crate(4); Root > Beta(5) > apple(6), zeta(7); Root
// > torch(8), all expanded, with the key in each record and one callback that logs every call.
class ItemTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared image lists are made before the tree and its image list are created.
        CreateSharedImageLists();
        tree_ = new CItemTreeCtrl(&host_);
        tree_->Create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP |
                          plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT |
                          plat::TVS_SHOWSELALWAYS,
                      QRect(0, 0, 300, 400), &host_, 1042);
        tree_->CreateImageList();
        root_ = Add(nullptr, "Root", true, kImageRoot, 1);
        alpha_ = Add(root_, "Alpha", true, kImageGroup, 2);
        lamp_ = Add(alpha_, "lamp", false, kImageLight, 3);
        crate_ = Add(alpha_, "crate", false, kImageBlock, 4);
        beta_ = Add(root_, "Beta", true, kImageGroup, 5);
        apple_ = Add(beta_, "apple", false, kImageEntity, 6);
        zeta_ = Add(beta_, "zeta", false, kImageEntity, 7);
        torch_ = Add(root_, "torch", false, kImageLight, 8);
        host_.resize(300, 400);
        host_.show();
        // Everything is expanded and pumped so that every item is shown and has a rect for the
        // point helpers below.
        tree_->ExpandAll();
        PumpEvents();
    }

    // KeysMeetTheKeyFilterFirst installs a global key filter; clearing it here keeps that filter
    // out of every later test.
    void TearDown() override { gKeyFilter = nullptr; }

    // Inserts an item whose record holds the group flag, the image, &token_ as its data and the
    // key, with a callback that logs each call and returns 1; a null result fails the check.
    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const char* name, bool group, int image, int32_t key) {
        QTreeWidgetItem* item = tree_->InsertItemRecord(
            parent, name, group, image, &token_,
            [this](int code, TreeItemRecord* record, const TreeItemEventArg& arg) {
                // Only moves carry a target, so any other call is logged with -1 for it.
                events_.push_back({code, record->key, arg.point, arg.target ? arg.target->key : -1});
                return 1;
            },
            key);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // The record attached to an item; after FreeItemRecords it is null.
    static TreeItemRecord* R(QTreeWidgetItem* item) { return CItemTreeCtrl::RecordOf(item); }
    QWidget* View() const { return tree_->viewport(); }
    // The centre of the icon starts drags; the centre of the label, from Label, aims clicks and
    // drops.
    QPoint Icon(QTreeWidgetItem* item) const { return tree_->ItemIconRect(item).center(); }
    QPoint Label(QTreeWidgetItem* item) const { return tree_->ItemLabelRect(item).center(); }
    // Callbacks report screen points, so expected points are mapped from the viewport to global
    // coordinates.
    QPoint Screen(const QPoint& at) const { return View()->mapToGlobal(at); }

    // Presses on the item, moves past the drag distance and onto the target
    // point, and lets go there unless asked not to.
    void Drag(QTreeWidgetItem* from, const QPoint& onto, bool release = true) {
        const QPoint start = Icon(from);
        MousePress(View(), start);
        // Moving 30 pixels along the same row passes the drag distance while still on the dragged
        // item.
        MouseMove(View(), start + QPoint(30, 0), Qt::LeftButton);
        MouseMove(View(), onto, Qt::LeftButton);
        // Holding the release back lets a test look at the tree in the middle of a drag.
        if (release) MouseRelease(View(), onto);
        PumpEvents();
    }

    std::vector<Event> EventsOf(int code) const {
        std::vector<Event> found;
        for (const Event& e : events_)
            if (e.code == code) found.push_back(e);
        return found;
    }

    // The labels of an item's direct children, in the order the tree holds them.
    std::vector<std::string> Children(QTreeWidgetItem* item) const {
        std::vector<std::string> names;
        for (int i = 0; i < item->childCount(); ++i) names.push_back(item->child(i)->text(0).toStdString());
        return names;
    }

    QWidget host_;
    CItemTreeCtrl* tree_ = nullptr;
    // Only its address is used, as the data stored in each record.
    int token_ = 0;
    std::vector<Event> events_;
    QTreeWidgetItem* root_ = nullptr;
    QTreeWidgetItem* alpha_ = nullptr;
    QTreeWidgetItem* lamp_ = nullptr;
    QTreeWidgetItem* crate_ = nullptr;
    QTreeWidgetItem* beta_ = nullptr;
    QTreeWidgetItem* apple_ = nullptr;
    QTreeWidgetItem* zeta_ = nullptr;
    QTreeWidgetItem* torch_ = nullptr;
};

TEST_F(ItemTreeTest, ItemsCarryTheirRecordsAndAreFoundByKeyBelowTheFirstTopItem) {
    EXPECT_EQ(plat::GetDlgItem(&host_, 1042), tree_);
    TreeItemRecord* lamp = R(lamp_);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->item, lamp_);
    EXPECT_EQ(lamp->parent, alpha_);
    EXPECT_FALSE(lamp->group);
    EXPECT_EQ(lamp->key, 3);
    EXPECT_EQ(lamp->userData, &token_);
    EXPECT_EQ(lamp->baseImage, kImageLight);
    EXPECT_EQ(lamp->currentImage, kImageLight);
    EXPECT_EQ(R(root_)->parent, nullptr);
    EXPECT_TRUE(R(alpha_)->group);
    EXPECT_EQ(CItemTreeCtrl::ShownImage(root_), kImageRoot);
    EXPECT_EQ(Children(alpha_), (std::vector<std::string>{"lamp", "crate"}));  // appended as given

    // With a null parent the search covers the children of the first top item (Root): Beta is
    // found, Root itself and the grandchild lamp are not.
    EXPECT_EQ(tree_->FindChildByKey(nullptr, 5), beta_);
    EXPECT_EQ(tree_->FindChildByKey(nullptr, 1), nullptr);  // the top items themselves are not searched
    EXPECT_EQ(tree_->FindChildByKey(nullptr, 3), nullptr);  // nor grandchildren
    EXPECT_EQ(tree_->FindChildByKey(alpha_, 4), crate_);
    EXPECT_TRUE(tree_->DeleteChildByKey(alpha_, 3));
    // Deleting a key that is already gone reports false and leaves the children as they are.
    EXPECT_FALSE(tree_->DeleteChildByKey(alpha_, 3));
    EXPECT_EQ(Children(alpha_), (std::vector<std::string>{"crate"}));

    // An item owned by another tree widget is refused as a parent, and the insert returns null.
    QTreeWidget other;
    EXPECT_EQ(tree_->InsertItemRecord(new QTreeWidgetItem(&other), "stranger", false, 0, nullptr, {}, 9),
              nullptr);
}

TEST_F(ItemTreeTest, MarksImagesBoldAndTexts) {
    TreeItemRecord* lamp = R(lamp_);
    tree_->SetItemMarks(lamp, true, false);
    // A highlighted item shows its image shifted by g_highlightImageOffset, and the shift stays
    // when the image is changed or restored.
    EXPECT_EQ(CItemTreeCtrl::ShownImage(lamp_), kImageLight + g_highlightImageOffset);
    EXPECT_FALSE(CItemTreeCtrl::IsItemCut(lamp_));
    tree_->SetItemImage(lamp, kImageFile);
    EXPECT_EQ(lamp->currentImage, kImageFile);
    EXPECT_EQ(CItemTreeCtrl::ShownImage(lamp_), kImageFile + g_highlightImageOffset);
    // Restoring goes back to baseImage, the image given at insertion.
    tree_->RestoreItemImage(lamp);
    EXPECT_EQ(CItemTreeCtrl::ShownImage(lamp_), kImageLight + g_highlightImageOffset);
    // Marking as cut drops the highlight, so the shown image is the plain base image again and the
    // item is greyed.
    tree_->SetItemMarks(lamp, false, true);
    EXPECT_EQ(CItemTreeCtrl::ShownImage(lamp_), kImageLight);
    EXPECT_TRUE(CItemTreeCtrl::IsItemCut(lamp_));
    EXPECT_TRUE(lamp->greyed);
    EXPECT_FALSE(lamp->highlighted);
    EXPECT_FALSE(lamp_->icon(0).isNull());

    tree_->SetItemBold(lamp, true, true);
    EXPECT_TRUE(CItemTreeCtrl::IsItemBold(lamp_));
    tree_->SetItemBold(lamp, false, false);
    EXPECT_FALSE(CItemTreeCtrl::IsItemBold(lamp_));
    // A null text leaves the label unchanged.
    tree_->SetItemText(lamp, nullptr);
    EXPECT_EQ(lamp_->text(0), "lamp");
    tree_->SetItemText(lamp, "lantern");
    EXPECT_EQ(lamp_->text(0), "lantern");
}

TEST_F(ItemTreeTest, ExpansionIsKeptAndACollapseClosesTheBranch) {
    // Collapsing the root's branch also closes Alpha, which lay open below it.
    tree_->CollapseBranch(root_);
    EXPECT_FALSE(root_->isExpanded());
    EXPECT_FALSE(alpha_->isExpanded());
    tree_->ExpandItem(R(root_));
    tree_->ExpandItem(R(alpha_));
    EXPECT_TRUE(alpha_->isExpanded());
    EXPECT_FALSE(beta_->isExpanded());
    tree_->ExpandItem(R(beta_));
    PumpEvents();

    // Items added, deleted or moved elsewhere leave the groups as they were.
    QTreeWidgetItem* extra = Add(alpha_, "extra", false, kImageBlock, 20);
    tree_->DeleteItem(torch_);
    Drag(apple_, Label(lamp_));
    EXPECT_EQ(extra->parent(), alpha_);
    EXPECT_EQ(Children(alpha_), (std::vector<std::string>{"apple", "lamp", "crate", "extra"}));
    EXPECT_TRUE(root_->isExpanded());
    EXPECT_TRUE(alpha_->isExpanded());
    EXPECT_TRUE(beta_->isExpanded());

    // The user closing the root closes what lay open below it.
    tree_->collapseItem(root_);
    EXPECT_FALSE(alpha_->isExpanded());
    tree_->expandItem(root_);
    EXPECT_TRUE(root_->isExpanded());
    EXPECT_FALSE(alpha_->isExpanded());
}

TEST_F(ItemTreeTest, AClickReportsTheSelectionWithTheScreenPoint) {
    const QPoint at = Label(crate_);
    MouseClick(View(), at);
    PumpEvents();
    EXPECT_EQ(tree_->SelectedItem(), crate_);
    EXPECT_EQ(events_, (std::vector<Event>{{kTreeItemSelected, 4, Screen(at), -1}}));

    // Selection by program reports too; clearing the state does not.
    events_.clear();
    // The true call selects zeta and reports it; the false call clears the selected state but zeta
    // stays the selected item, and no second event is sent.
    tree_->SelectItem(R(zeta_), true);
    tree_->SelectItem(R(zeta_), false);
    EXPECT_FALSE(zeta_->isSelected());
    EXPECT_EQ(tree_->SelectedItem(), zeta_);
    ASSERT_EQ(EventsOf(kTreeItemSelected).size(), 1u);
    EXPECT_EQ(EventsOf(kTreeItemSelected)[0].key, 7);
}

TEST_F(ItemTreeTest, ARightClickInPlaceGivesOneEventAndAMovedOneNone) {
    const QPoint at = Label(torch_);
    MousePress(View(), at, Qt::RightButton);
    // A release 4 pixels across and 4 up still counts as in place, and the event carries the
    // release point, not the press point.
    MouseRelease(View(), at + QPoint(4, -4), Qt::RightButton);
    PumpEvents();
    EXPECT_EQ(tree_->SelectedItem(), torch_);
    EXPECT_EQ(EventsOf(kTreeItemRightClicked),
              (std::vector<Event>{{kTreeItemRightClicked, 8, Screen(at + QPoint(4, -4)), -1}}));

    events_.clear();
    MousePress(View(), at, Qt::RightButton);
    // A release 5 pixels to the side counts as moved: no right-click event.
    MouseRelease(View(), at + QPoint(5, 0), Qt::RightButton);
    PumpEvents();
    EXPECT_TRUE(EventsOf(kTreeItemRightClicked).empty());

    // Right of a label is not on the item: nothing is chosen.
    const QPoint beside(tree_->ItemLabelRect(lamp_).right() + 40, at.y());
    MousePress(View(), beside, Qt::RightButton);
    MouseRelease(View(), beside, Qt::RightButton);
    PumpEvents();
    EXPECT_EQ(tree_->SelectedItem(), torch_);
    EXPECT_TRUE(EventsOf(kTreeItemRightClicked).empty());
}

TEST_F(ItemTreeTest, ADoubleClickOnALabelGoesToThePageNotToTheTree) {
    MouseDoubleClick(View(), Label(alpha_));
    PumpEvents();
    // Alpha stays open because the tree did not handle the double click itself; only the page was
    // told.
    EXPECT_TRUE(alpha_->isExpanded());
    ASSERT_EQ(EventsOf(kTreeItemDoubleClicked).size(), 1u);
    EXPECT_EQ(EventsOf(kTreeItemDoubleClicked)[0].key, 2);

    // Beside the label the tree handles it itself.
    events_.clear();
    MouseDoubleClick(View(), QPoint(tree_->ItemLabelRect(alpha_).right() + 40, Label(alpha_).y()));
    PumpEvents();
    EXPECT_TRUE(EventsOf(kTreeItemDoubleClicked).empty());
    // Beside the label the tree handles the double click itself, toggling Alpha closed, and the
    // page gets no event.
    EXPECT_FALSE(alpha_->isExpanded());
}

TEST_F(ItemTreeTest, ADragOntoALeafMovesTheItemIntoThatLeafsGroupInAlphabeticalPlace) {
    // Sixty 'c's sort between "apple" and "zeta", so the moved item lands between them in Beta.
    const std::string longName(60, 'c');  // a long label, kept whole
    tree_->SetItemText(R(crate_), longName.c_str());
    TreeItemRecord* crate = R(crate_);
    tree_->SetItemBold(crate, true, false);
    const QPoint onto = Label(zeta_);
    Drag(crate_, onto);

    EXPECT_EQ(Children(alpha_), (std::vector<std::string>{"lamp"}));
    // Crate's label was changed to the long name, so that is what must appear, whole, in Beta.
    EXPECT_EQ(Children(beta_), (std::vector<std::string>{"apple", longName, "zeta"}));
    QTreeWidgetItem* moved = tree_->FindChildByKey(beta_, 4);
    ASSERT_NE(moved, nullptr);
    // The same record object is found on the new item, with its item and parent pointing at the
    // new place.
    EXPECT_EQ(R(moved), crate);  // the record moved with it
    EXPECT_EQ(crate->item, moved);
    EXPECT_EQ(crate->parent, beta_);
    EXPECT_EQ(CItemTreeCtrl::ShownImage(moved), kImageBlock);
    // The item was bold before the drag, and after the move it is not bold.
    EXPECT_FALSE(CItemTreeCtrl::IsItemBold(moved));
    EXPECT_EQ(tree_->SelectedItem(), moved);
    // The move event names Beta, key 5, as the new parent, with the drop point in screen
    // coordinates.
    EXPECT_EQ(EventsOf(kTreeItemMoved), (std::vector<Event>{{kTreeItemMoved, 4, Screen(onto), 5}}));
    EXPECT_FALSE(tree_->IsDragging());
}

TEST_F(ItemTreeTest, AMovedGroupTakesItsBranchSortedAndCollapsed) {
    const QPoint onto = Label(apple_);
    Drag(alpha_, onto);
    QTreeWidgetItem* moved = tree_->FindChildByKey(beta_, 2);
    ASSERT_NE(moved, nullptr);
    // Alpha is dropped onto apple and joins Beta; "Alpha" sorts before "apple" and "zeta".
    EXPECT_EQ(Children(beta_), (std::vector<std::string>{"Alpha", "apple", "zeta"}));
    // Inside the moved group the children are re-sorted, crate before lamp, though they were added
    // the other way round.
    EXPECT_EQ(Children(moved), (std::vector<std::string>{"crate", "lamp"}));
    EXPECT_FALSE(moved->isExpanded());
    // Each child's record must point at the rebuilt child and at the moved group as its parent.
    for (int i = 0; i < moved->childCount(); ++i) {
        TreeItemRecord* child = R(moved->child(i));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->item, moved->child(i));
        EXPECT_EQ(child->parent, moved);
    }
    EXPECT_EQ(EventsOf(kTreeItemMoved), (std::vector<Event>{{kTreeItemMoved, 2, Screen(onto), 5}}));
}

TEST_F(ItemTreeTest, NothingMovesOntoItsOwnParentOrASiblingLeaf) {
    // Crate is a sibling leaf, so its group is Alpha, lamp's own parent; both drops are refused
    // and nothing moves.
    Drag(lamp_, Label(crate_));
    Drag(lamp_, Label(alpha_));
    EXPECT_EQ(Children(alpha_), (std::vector<std::string>{"lamp", "crate"}));
    EXPECT_EQ(R(lamp_)->item, lamp_);
    EXPECT_TRUE(EventsOf(kTreeItemMoved).empty());
}

TEST_F(ItemTreeTest, AGroupNeverGoesIntoItsOwnBranch) {
    QTreeWidgetItem* inner = Add(alpha_, "inner", true, kImageGroup, 30);
    QTreeWidgetItem* deep = Add(inner, "deep", false, kImageBlock, 31);
    tree_->ExpandAll();
    PumpEvents();
    // Alpha is dropped onto its grandchild, its child, a child leaf and itself; every drop is
    // refused and the branch stays as built.
    for (QTreeWidgetItem* onto : {deep, inner, lamp_, alpha_}) {
        Drag(alpha_, Label(onto));
        EXPECT_EQ(alpha_->parent(), root_);
        EXPECT_EQ(inner->parent(), alpha_);
        EXPECT_EQ(deep->parent(), inner);
    }
    EXPECT_TRUE(EventsOf(kTreeItemMoved).empty());
}

TEST_F(ItemTreeTest, AnItemWithABranchNeverGoesIntoItEither) {
    // A leaf (not a group) that holds items of its own, as a file holds its
    // actions: dropping it into its own branch is refused as for groups.
    QTreeWidgetItem* part = Add(torch_, "part", true, kImageGroup, 40);
    QTreeWidgetItem* bolt = Add(part, "bolt", false, kImageBlock, 41);
    tree_->ExpandAll();
    PumpEvents();
    for (QTreeWidgetItem* onto : {bolt, part}) {
        // The release is held back so the drop target can be checked while over the branch: it
        // must never be part.
        Drag(torch_, Label(onto), false);
        EXPECT_NE(tree_->DropTarget(), part);
        MouseRelease(View(), Label(onto));
        PumpEvents();
        EXPECT_EQ(torch_->parent(), root_);
        EXPECT_EQ(part->parent(), torch_);
        EXPECT_EQ(bolt->parent(), part);
        EXPECT_EQ(R(bolt)->item, bolt);
    }
    EXPECT_TRUE(EventsOf(kTreeItemMoved).empty());

    // Elsewhere it moves with its branch.
    Drag(torch_, Label(zeta_));
    QTreeWidgetItem* moved = tree_->FindChildByKey(beta_, 8);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Children(moved), (std::vector<std::string>{"part"}));
    EXPECT_EQ(Children(moved->child(0)), (std::vector<std::string>{"bolt"}));
}

TEST_F(ItemTreeTest, DuringADragTheTargetIsMarkedAndEscapeEndsIt) {
    // The key router is installed so SendKey reaches the tree; the test removes it at the end.
    plat::InstallKeyRouter();
    Drag(crate_, Label(zeta_), false);
    ASSERT_TRUE(tree_->IsDragging());
    EXPECT_EQ(tree_->DraggedItem(), crate_);
    // Over zeta, a leaf, the drop target is its group, Beta, and Beta is the item drawn
    // highlighted.
    EXPECT_EQ(tree_->DropTarget(), beta_);
    EXPECT_TRUE(tree_->IsDropHighlighted(beta_));
    EXPECT_FALSE(tree_->ShowsNoDropCursor());
    ASSERT_NE(tree_->DragImage(), nullptr);
    EXPECT_TRUE(tree_->DragImage()->isVisible());
    // The drag image sits at the point the mouse is on.
    EXPECT_EQ(tree_->DragImage()->pos(), Label(zeta_));

    // Below the items there is no target.
    const QPoint empty(20, View()->height() - 5);
    MouseMove(View(), empty, Qt::LeftButton);
    EXPECT_EQ(tree_->DropTarget(), nullptr);
    EXPECT_TRUE(tree_->ShowsNoDropCursor());
    EXPECT_FALSE(tree_->IsDropHighlighted(beta_));

    MouseMove(View(), Label(zeta_), Qt::LeftButton);
    // Escape ends the drag and removes its image, so the later release moves nothing.
    plat::SendKey(tree_, plat::VK_ESCAPE, true);
    EXPECT_FALSE(tree_->IsDragging());
    EXPECT_EQ(tree_->DragImage(), nullptr);
    EXPECT_FALSE(tree_->IsDropHighlighted(beta_));
    MouseRelease(View(), Label(zeta_));
    PumpEvents();
    EXPECT_EQ(crate_->parent(), alpha_);
    EXPECT_TRUE(EventsOf(kTreeItemMoved).empty());
    plat::RemoveKeyRouter();
}

TEST_F(ItemTreeTest, ARightPressOrDisablingEndsADrag) {
    Drag(crate_, Label(zeta_), false);
    ASSERT_TRUE(tree_->IsDragging());
    // A right press in the middle of a drag ends it, and its release is not taken as a
    // right-click.
    MousePress(View(), Label(zeta_), Qt::RightButton);
    EXPECT_FALSE(tree_->IsDragging());
    MouseRelease(View(), Label(zeta_), Qt::RightButton);
    MouseRelease(View(), Label(zeta_));
    PumpEvents();
    EXPECT_EQ(crate_->parent(), alpha_);
    EXPECT_TRUE(EventsOf(kTreeItemRightClicked).empty());

    Drag(crate_, Label(zeta_), false);
    ASSERT_TRUE(tree_->IsDragging());
    // Turning drag-and-drop off ends the drag under way, and later drags start no drag at all.
    tree_->EnableDragDrop(false);
    EXPECT_FALSE(tree_->IsDragging());
    MouseRelease(View(), Label(zeta_));
    Drag(crate_, Label(zeta_));  // disabled: no drag at all
    EXPECT_EQ(crate_->parent(), alpha_);
    EXPECT_TRUE(EventsOf(kTreeItemMoved).empty());
}

TEST_F(ItemTreeTest, ADragScrollsTheTreeAtItsBottomRow) {
    // Forty more items under Beta and a 150 pixel high tree make the list taller than the view, so
    // it can scroll.
    for (int i = 0; i < 40; ++i)
        Add(beta_, ("item " + std::to_string(100 + i)).c_str(), false, kImageBlock, 100 + i);
    tree_->resize(300, 150);
    tree_->ExpandAll();
    PumpEvents();
    ASSERT_EQ(tree_->verticalScrollBar()->value(), 0);
    // The item on the last visible row, 3 pixels above the viewport's bottom edge.
    QTreeWidgetItem* bottom = tree_->itemAt(QPoint(20, View()->height() - 3));
    ASSERT_NE(bottom, nullptr);
    Drag(lamp_, Label(bottom), false);
    EXPECT_GT(tree_->verticalScrollBar()->value(), 0);
    // Drag-and-drop is turned off before the release, so the drag ends without moving lamp.
    tree_->EnableDragDrop(false);
    MouseRelease(View(), QPoint(20, 20));
}

// Keys go to the editor's key filter first, without a view.
std::vector<std::pair<unsigned, uintptr_t>> gFiltered;
// Starts non-null, so a null value later can only come from the filter storing the view it was
// given.
CZIVView* gFilterView = reinterpret_cast<CZIVView*>(1);
// Logs each message and key and keeps the view it was given; it consumes only the down arrow, by
// returning 1.
int TakeDownArrow(CZIVView* view, unsigned message, uintptr_t wParam, intptr_t) {
    gFiltered.emplace_back(message, wParam);
    gFilterView = view;
    return wParam == plat::VK_DOWN ? 1 : 0;
}

TEST_F(ItemTreeTest, KeysMeetTheKeyFilterFirst) {
    plat::InstallKeyRouter();
    tree_->SelectItem(R(alpha_), true);
    events_.clear();
    gFiltered.clear();
    gKeyFilter = &TakeDownArrow;
    // Both the press and the release of the down arrow reach the filter and are consumed, so the
    // current item stays Alpha.
    plat::SendKey(tree_, plat::VK_DOWN, true);
    plat::SendKey(tree_, plat::VK_DOWN, false);
    EXPECT_EQ(tree_->currentItem(), alpha_);  // consumed: the tree never saw it
    EXPECT_EQ(gFilterView, nullptr);
    // The filter returns 0 for the up arrow, so the tree handles it and moves up to Root, sending
    // one selection event.
    plat::SendKey(tree_, plat::VK_UP, true);
    EXPECT_EQ(tree_->currentItem(), root_);
    EXPECT_EQ(gFiltered, (std::vector<std::pair<unsigned, uintptr_t>>{{plat::WM_KEYDOWN, plat::VK_DOWN},
                                                                      {plat::WM_KEYUP, plat::VK_DOWN},
                                                                      {plat::WM_KEYDOWN, plat::VK_UP}}));
    EXPECT_EQ(EventsOf(kTreeItemSelected).size(), 1u);

    // With no filter set, the down arrow reaches the tree and moves from Root to Alpha.
    gKeyFilter = nullptr;  // no document: keys are the tree's
    plat::SendKey(tree_, plat::VK_DOWN, true);
    EXPECT_EQ(tree_->currentItem(), alpha_);
    plat::RemoveKeyRouter();
}

TEST_F(ItemTreeTest, RecordsGoWithTheirItems) {
    auto token = std::make_shared<int>(0);
    // Each record keeps its own copy of this callback, so the shared count shows how many records
    // are still alive.
    auto callback = [token](int, TreeItemRecord*, const TreeItemEventArg&) { return 1; };
    const long held = token.use_count();
    QTreeWidgetItem* group = tree_->InsertItemRecord(root_, "g", true, 0, nullptr, callback, 50);
    tree_->InsertItemRecord(group, "a", false, 2, nullptr, callback, 51);
    tree_->InsertItemRecord(group, "b", false, 2, nullptr, callback, 52);
    // Three inserts, three more holders of the token.
    ASSERT_EQ(token.use_count(), held + 3);
    // Deleting the group frees its record and those of its two children, so the count falls back.
    tree_->DeleteItem(group);
    EXPECT_EQ(token.use_count(), held);

    // The records are freed but the items stay: the tree still has its one top item, and no item
    // has a record.
    tree_->FreeItemRecords();
    EXPECT_EQ(tree_->topLevelItemCount(), 1);
    EXPECT_EQ(R(root_), nullptr);
    EXPECT_EQ(R(zeta_), nullptr);
    // Items without records are found by no key and report nothing.
    EXPECT_EQ(tree_->FindChildByKey(nullptr, 5), nullptr);
    // A click on an item without a record is not reported.
    MouseClick(View(), Label(zeta_));
    PumpEvents();
    EXPECT_TRUE(events_.empty());
    tree_->DeleteAllItems();
    EXPECT_EQ(tree_->topLevelItemCount(), 0);
    EXPECT_EQ(tree_->SelectedItem(), nullptr);
}

}  // namespace
