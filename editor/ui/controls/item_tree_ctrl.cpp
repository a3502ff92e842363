/*
 * A tree widget that attaches an owned TreeItemRecord to each item and reports selection, right
 * clicks, double clicks and moves through each record's callback. It runs its own drag and drop: a
 * left-button move past the drag distance calls BeginDrag, and DragMove then picks and highlights
 * targets through DropTargetFor. Releasing the button moves the branch with PerformMove and
 * CopyItem, and EndDrag resets every drag field. The quiet_ counter suppresses the selection
 * callback while the tree inserts, deletes or moves items itself. Every deletion path frees the
 * branch's records and clears selected_, dropHighlight_ and the drag pointers when they point into
 * the removed branch.
 */
#include "editor/ui/controls/item_tree_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "editor/document/commands/key_dispatch.h"
#include "editor/ui/controls/shared_image_lists.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/key_router.h"

namespace {

// The record pointer, the shown image index and the cut flag live in column 0's data under these
// roles.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kCutRole = Qt::UserRole + 2;

// A right click counts while the mouse stayed within 4 pixels of the press.
constexpr int kClickSlack = 5;

// True when item is top or lies below it; a null item or top gives false.
bool IsInBranch(const QTreeWidgetItem* item, const QTreeWidgetItem* top) {
    if (!top) return false;
    for (const QTreeWidgetItem* i = item; i; i = i->parent())
        if (i == top) return true;
    return false;
}

// Case-insensitive ordering used to sort moved items into their new parent.
int CompareLabels(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Every item of the tree, parents before children.
std::vector<QTreeWidgetItem*> AllItems(const QTreeWidget& tree) {
    std::vector<QTreeWidgetItem*> items;
    std::vector<QTreeWidgetItem*> stack;
    // Pushed in reverse so the pops come out in order: tops A and B, with A holding A1, give A,
    // A1, B.
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i) stack.push_back(tree.topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        items.push_back(item);
        for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
    }
    return items;
}

}  // namespace

CItemTreeCtrl::CItemTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);  // the tree runs its own drag and drop
    setUniformRowHeights(true);
    setIconSize(QSize(kItemImageWidth, 16));
    // No context menu; right clicks are handled in the mouse press and release handlers instead.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // An empty selection is not reported, so selected_ keeps its last item.
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> chosen = selectedItems();
        if (!chosen.isEmpty()) OnCurrentChanged(chosen.first());
    });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this,
                     [this](QTreeWidgetItem* item) { OnCollapsed(item); });
    // Key messages reach PreTranslateKey before the tree handles them.
    plat::SetPreTranslateHandler(
        this, [this](const plat::KeyMessage& m) { return PreTranslateKey(m.message, m.wParam, m.lParam); });
}

CItemTreeCtrl::~CItemTreeCtrl() {
    // The drag ends first so the mouse grab and drag label go while the viewport still exists.
    EndDrag();
    plat::SetPreTranslateHandler(this, {});
    // With signals cut, clearing items during destruction cannot reach OnCurrentChanged or
    // OnCollapsed.
    QObject::disconnect(this, nullptr, this, nullptr);
    blockSignals(true);
    // Records are not owned by the items, so they are freed explicitly here.
    FreeItemRecords();
}

bool CItemTreeCtrl::Create(uint32_t style, const QRect& rect, QWidget* parent, int id) {
    if (parent != parentWidget()) setParent(parent);
    setGeometry(rect);
    plat::SetControlId(this, id);
    // Style bits map onto the frame, focus policy, root decoration and visibility.
    setFrameShape((style & plat::WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy((style & plat::WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    setRootIsDecorated((style & plat::TVS_LINESATROOT) != 0);
    setItemsExpandable(true);
    setVisible((style & plat::WS_VISIBLE) != 0);
    return true;
}

void CItemTreeCtrl::CreateImageList() {
    // Cuts the shared item-image strip into frames kItemImageWidth wide, with pixels of that mask
    // colour made transparent.
    images_.Create(MakeItemImagesBitmap(), kItemImageWidth, 0xFFFF00FF);
}

TreeItemRecord* CItemTreeCtrl::RecordOf(const QTreeWidgetItem* item) {
    // A null item or one without a record gives nullptr, since an empty role reads as 0.
    return item ? reinterpret_cast<TreeItemRecord*>(item->data(0, kRecordRole).value<quintptr>()) : nullptr;
}

int32_t CItemTreeCtrl::ShownImage(const QTreeWidgetItem* item) {
    // -1 only for a null item; an item with no stored image reads as 0.
    return item ? item->data(0, kImageRole).toInt() : -1;
}

bool CItemTreeCtrl::IsItemBold(const QTreeWidgetItem* item) {
    return item && item->font(0).bold();
}

bool CItemTreeCtrl::IsItemCut(const QTreeWidgetItem* item) {
    return item && item->data(0, kCutRole).toBool();
}

// The requested index is stored even when the list has no such image; the icon is then cleared.
void CItemTreeCtrl::ShowImage(QTreeWidgetItem* item, int32_t image) {
    item->setData(0, kImageRole, image);
    QImage picture = images_.Image(image);
    // The cut role must be set before this is called, as SetItemMarks does, for the faded look to
    // appear.
    if (!picture.isNull() && IsItemCut(item)) {
        // The cut state: the image drawn faded.
        QImage faded(picture.size(), QImage::Format_ARGB32);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(0.45);
        p.drawImage(0, 0, picture);
        picture = faded;
    }
    item->setIcon(0, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

QTreeWidgetItem* CItemTreeCtrl::InsertItemRecord(QTreeWidgetItem* parent, const char* text, bool group,
                                                 int32_t image, void* userData, TreeItemCallback callback,
                                                 int32_t key) {
    // An item belonging to another tree is refused as a parent.
    if (parent && parent->treeWidget() != this) return nullptr;
    // The tree owns the record; FreeBranchRecords, FreeItemRecords or the destructor deletes it.
    auto* record = new TreeItemRecord;
    record->parent = parent;
    record->group = group;
    record->key = key;
    record->userData = userData;
    record->callback = std::move(callback);
    record->baseImage = image;
    record->currentImage = image;

    auto* item = new QTreeWidgetItem();
    // A null label becomes empty.
    item->setText(0, plat::FromNameText(text ? text : ""));
    ShowImage(item, image);
    item->setData(0, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    record->item = item;
    // Adding an item can change the selection; quiet_ keeps that from calling the selection
    // callback.
    ++quiet_;
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    --quiet_;
    return item;
}

QTreeWidgetItem* CItemTreeCtrl::FindChildByKey(QTreeWidgetItem* parent, int32_t key) const {
    // A null parent means the first top-level item, not the invisible root. Only direct children
    // are searched, and the first matching key wins.
    if (!parent) parent = topLevelItem(0);
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (const TreeItemRecord* record = RecordOf(child); record && record->key == key) return child;
    }
    return nullptr;
}

bool CItemTreeCtrl::DeleteChildByKey(QTreeWidgetItem* parent, int32_t key) {
    QTreeWidgetItem* child = FindChildByKey(parent, key);
    if (!child) return false;
    DeleteItem(child);
    return true;
}

void CItemTreeCtrl::FreeBranchRecords(QTreeWidgetItem* item) {
    std::vector<QTreeWidgetItem*> stack{item};
    while (!stack.empty()) {
        QTreeWidgetItem* i = stack.back();
        stack.pop_back();
        // The role is cleared after each delete, so a later RecordOf on the item returns null and
        // the record cannot be deleted twice.
        delete RecordOf(i);
        i->setData(0, kRecordRole, QVariant());
        for (int c = 0; c < i->childCount(); ++c) stack.push_back(i->child(c));
    }
}

void CItemTreeCtrl::DeleteItem(QTreeWidgetItem* item) {
    if (!item || item->treeWidget() != this) return;
    // A drag whose items go ends; nothing keeps pointing into the branch.
    if (dragging_ &&
        (IsInBranch(dragItem_, item) || IsInBranch(target_, item) || IsInBranch(lastItem_, item)))
        EndDrag();
    if (IsInBranch(dropHighlight_, item)) dropHighlight_ = nullptr;
    if (IsInBranch(selected_, item)) selected_ = nullptr;
    // Records go before the item because deleting the item also destroys its children.
    FreeBranchRecords(item);
    ++quiet_;
    delete item;
    --quiet_;
}

void CItemTreeCtrl::DeleteAllItems() {
    // Ending the drag and freeing records first leave nothing pointing at the items clear()
    // destroys.
    EndDrag();
    FreeItemRecords();
    ++quiet_;
    clear();
    --quiet_;
    selected_ = nullptr;
    dropHighlight_ = nullptr;
}

void CItemTreeCtrl::FreeItemRecords() {
    for (QTreeWidgetItem* item : AllItems(*this)) {
        delete RecordOf(item);
        item->setData(0, kRecordRole, QVariant());
    }
}

void CItemTreeCtrl::ExpandAll() {
    for (QTreeWidgetItem* item : AllItems(*this)) item->setExpanded(true);
}

void CItemTreeCtrl::Collapse(QTreeWidgetItem* item) {
    // collapsing_ is saved and restored: setExpanded(false) emits itemCollapsed, and OnCollapsed
    // sees the flag and does not start another collapse.
    const bool nested = collapsing_;
    collapsing_ = true;
    std::vector<QTreeWidgetItem*> stack{item};
    while (!stack.empty()) {
        QTreeWidgetItem* i = stack.back();
        stack.pop_back();
        i->setExpanded(false);
        // The whole branch is collapsed, not only the item itself.
        for (int c = 0; c < i->childCount(); ++c) stack.push_back(i->child(c));
    }
    collapsing_ = nested;
}

void CItemTreeCtrl::CollapseBranch(QTreeWidgetItem* item) {
    if (item && item->treeWidget() == this) Collapse(item);
}

void CItemTreeCtrl::OnCollapsed(QTreeWidgetItem* item) {
    // Whatever lay open below a collapsed item closes with it.
    if (!collapsing_) Collapse(item);
}

void CItemTreeCtrl::ExpandItem(TreeItemRecord* record) {
    if (record && record->item) record->item->setExpanded(true);
}

void CItemTreeCtrl::SelectItem(TreeItemRecord* record, bool select) {
    if (!record || !record->item) return;
    if (select) {
        // Scrolls first, then makes the item current, which reports it through the selection
        // callback unless quiet_ is set.
        scrollToItem(record->item);
        setCurrentItem(record->item);
        record->item->setSelected(true);
    } else {
        record->item->setSelected(false);
    }
}

void CItemTreeCtrl::SetItemBold(TreeItemRecord* record, bool bold, bool makeVisible) {
    if (!record || !record->item) return;
    // Scrolls only when bolding with makeVisible set.
    if (bold && makeVisible) scrollToItem(record->item);
    QFont font = record->item->font(0);
    font.setBold(bold);
    record->item->setFont(0, font);
}

void CItemTreeCtrl::SetItemMarks(TreeItemRecord* record, bool highlighted, bool greyed) {
    if (!record || !record->item) return;
    record->highlighted = highlighted;
    record->greyed = greyed;
    QTreeWidgetItem* item = record->item;
    // Greyed items get the cut role, a faded image and the disabled text colour; the role is set
    // before ShowImage reads it.
    item->setData(0, kCutRole, greyed);
    item->setForeground(0, greyed ? palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
    // The record keeps the unshifted index, and the highlight adds g_highlightImageOffset only to
    // what is shown: image 3 shows as 3 + g_highlightImageOffset.
    ShowImage(item, record->currentImage + (highlighted ? g_highlightImageOffset : 0));
}

void CItemTreeCtrl::SetItemImage(TreeItemRecord* record, int32_t image) {
    if (!record || !record->item) return;
    record->currentImage = image;
    // A new image keeps the item's highlight offset.
    ShowImage(record->item, image + (record->highlighted ? g_highlightImageOffset : 0));
}

void CItemTreeCtrl::RestoreItemImage(TreeItemRecord* record) {
    // baseImage is the index given at insertion.
    if (record) SetItemImage(record, record->baseImage);
}

void CItemTreeCtrl::SetItemText(TreeItemRecord* record, const char* text) {
    if (!record || !record->item || !text) return;
    record->item->setText(0, plat::FromNameText(text));
}

void CItemTreeCtrl::EnableDragDrop(bool enable) {
    dragEnabled_ = enable;
    // Turning drag and drop off in the middle of a drag ends it.
    if (!enable) EndDrag();
}

void CItemTreeCtrl::Call(TreeItemRecord* record, int event, const TreeItemEventArg& arg) {
    if (record && record->callback) record->callback(event, record, arg);
}

QPoint CItemTreeCtrl::ScreenPoint(const QPoint& at) const {
    return viewport()->mapToGlobal(at);
}

void CItemTreeCtrl::OnCurrentChanged(QTreeWidgetItem* now) {
    // Repeats of the same item are ignored. selected_ follows the tree even while quiet_ is set,
    // so later right and double clicks report the right record.
    if (now == selected_) return;
    selected_ = now;
    if (quiet_ > 0) return;
    // The point is the last mouse position in screen coordinates, which a keyboard selection
    // leaves unchanged.
    Call(RecordOf(now), kTreeItemSelected, {ScreenPoint(mousePoint_), nullptr});
}

bool CItemTreeCtrl::PreTranslateKey(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Only key messages are considered. Escape during a drag ends it and is consumed; other keys
    // are consumed only when gKeyFilter returns 1.
    if (message < plat::WM_KEYDOWN || message > plat::WM_KEYLAST) return false;
    if (dragging_ && message == plat::WM_KEYDOWN && wParam == plat::VK_ESCAPE) {
        EndDrag();
        return true;
    }
    return gKeyFilter && gKeyFilter(nullptr, message, wParam, lParam) == 1;
}

QRect CItemTreeCtrl::ItemIconRect(const QTreeWidgetItem* item) const {
    if (!item || item->treeWidget() != this) return QRect();
    const QRect cell = visualItemRect(item);
    // With no icon the rectangle has zero width at the cell's left, so the label starts there.
    if (cell.isEmpty() || item->icon(0).isNull()) return QRect(cell.left(), cell.top(), 0, cell.height());
    // The gap is the style's focus-frame margin plus one pixel.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return QRect(cell.left() + margin, cell.top(), iconSize().width(), cell.height());
}

QRect CItemTreeCtrl::ItemLabelRect(const QTreeWidgetItem* item) const {
    if (!item || item->treeWidget() != this) return QRect();
    const QRect icon = ItemIconRect(item);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    QFont font = item->font(0);
    const int textWidth = QFontMetrics(font).horizontalAdvance(item->text(0));
    const int left = icon.width() > 0 ? icon.right() + 1 + margin : icon.left();
    // The label is the text width plus that margin on each side.
    return QRect(left, icon.top(), textWidth + 2 * margin, icon.height());
}

QTreeWidgetItem* CItemTreeCtrl::ItemOnPoint(const QPoint& at) const {
    QTreeWidgetItem* item = itemAt(at);
    if (!item) return nullptr;
    const QRect icon = ItemIconRect(item);
    const QRect label = ItemLabelRect(item);
    // The span runs from the icon's left to the label's right, so presses in the indentation or
    // past the label find no item.
    const QRect span(icon.left(), label.top(), label.right() - icon.left() + 1, label.height());
    return span.contains(at) ? item : nullptr;
}

void CItemTreeCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // Right clicks are the tree's own: the control never sees them.
        pressPoint_ = at;
        mousePoint_ = at;
        // A right press during a drag cancels it.
        if (dragging_) {
            rightPress_ = false;
            EndDrag();
        } else if (QTreeWidgetItem* item = ItemOnPoint(at)) {
            // Only a press on an icon or label arms the right click, and it also makes that item
            // current.
            setCurrentItem(item);
            rightPress_ = true;
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressPoint_ = at;
        mousePoint_ = at;
        // Cleared at each left press, so each press can start at most one drag.
        beginSent_ = false;
    }
    QTreeWidget::mousePressEvent(event);
}

void CItemTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    mousePoint_ = event->position().toPoint();
    if (dragging_) {
        DragMove();
        event->accept();
        return;
    }
    // Example: with a drag distance of 10, a press at (0,0) and a move to (6,5) give 11 and start
    // the drag.
    if ((event->buttons() & Qt::LeftButton) && !beginSent_ &&
        (mousePoint_ - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        beginSent_ = true;
        BeginDrag();
        // BeginDrag can decline; beginSent_ stays set, so nothing is retried until the next press.
        if (dragging_) {
            DragMove();
            event->accept();
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CItemTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        mousePoint_ = at;
        // Example: a press at (10,10) and a release at (14,13) count as a click; a release at
        // (15,10) does not.
        if (rightPress_ && std::abs(at.x() - pressPoint_.x()) < kClickSlack &&
            std::abs(at.y() - pressPoint_.y()) < kClickSlack)
            Call(RecordOf(selected_), kTreeItemRightClicked, {ScreenPoint(at), nullptr});
        rightPress_ = false;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && dragging_) {
        mousePoint_ = at;
        // The target is read before PerformMove and EndDrag clear target_. It survives the move
        // because PerformMove refuses targets inside the dragged branch.
        QTreeWidgetItem* target = target_;
        QTreeWidgetItem* moved = PerformMove();
        EndDrag();
        QTreeWidget::mouseReleaseEvent(event);
        // The callback comes after the drag has ended and the base has handled the release, and it
        // receives the moved record and the target's record.
        if (moved && target) Call(RecordOf(moved), kTreeItemMoved, {ScreenPoint(at), RecordOf(target)});
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CItemTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        QTreeWidgetItem* item = itemAt(at);
        // A double click on a label is consumed; elsewhere the base's expand and collapse still
        // applies.
        if (item && ItemLabelRect(item).contains(at)) {
            // On a label the page decides; the tree neither expands nor collapses.
            Call(RecordOf(selected_), kTreeItemDoubleClicked, {ScreenPoint(at), nullptr});
            event->accept();
            return;
        }
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CItemTreeCtrl::BeginDrag() {
    if (!dragEnabled_) return;
    // The item comes from the press point, not from where the drag threshold was crossed.
    dragItem_ = itemAt(pressPoint_);
    target_ = nullptr;
    lastItem_ = nullptr;
    // The press must have been on the item's icon or label.
    if (!dragItem_ || ItemOnPoint(pressPoint_) != dragItem_) return;
    setCurrentItem(dragItem_);
    dragging_ = true;

    // The drag image: the item's picture and label, its hot spot at the
    // top left corner.
    const QRect label = ItemLabelRect(dragItem_);
    const QRect icon = ItemIconRect(dragItem_);
    // At least 1 x 1 even for an empty label.
    QPixmap picture(std::max(label.right() - icon.left() + 1, 1), std::max(icon.height(), 1));
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setOpacity(0.7);
        // The icon is drawn at x 0 and the text is offset by the label's distance from the icon.
        dragItem_->icon(0).paint(&p, QRect(0, 0, icon.width(), icon.height()));
        p.setFont(dragItem_->font(0));
        p.drawText(QRect(label.left() - icon.left(), 0, label.width(), label.height()), Qt::AlignCenter,
                   dragItem_->text(0));
    }
    dragImage_ = new QLabel(viewport());
    // The label lets mouse events through to the viewport beneath it.
    dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragImage_->setPixmap(picture);
    dragImage_->resize(picture.size());
    dragImage_->move(pressPoint_);
    dragImage_->show();
    // The grab delivers moves and the release even outside the tree; EndDrag releases it.
    viewport()->grabMouse();
    SetDragCursor(false);
}

void CItemTreeCtrl::SetDragCursor(bool noDrop) {
    noDropCursor_ = noDrop;
    viewport()->setCursor(noDrop ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

void CItemTreeCtrl::SetDropHighlight(QTreeWidgetItem* item) {
    // Only one item is highlighted at a time; the previous one loses its background.
    if (dropHighlight_ == item) return;
    if (dropHighlight_) dropHighlight_->setBackground(0, QBrush());
    dropHighlight_ = item;
    if (item) {
        QColor colour = palette().color(QPalette::Highlight);
        // A translucent highlight colour so the label stays readable.
        colour.setAlpha(96);
        item->setBackground(0, colour);
    }
}

void CItemTreeCtrl::DragMove() {
    QTreeWidgetItem* under = itemAt(mousePoint_);
    if (dragImage_) dragImage_->hide();
    // The target is recomputed only when the item under the mouse changes.
    if (under != lastItem_) {
        lastItem_ = under;
        target_ = DropTargetFor(under);
        if (!target_) {
            SetDropHighlight(nullptr);
            SetDragCursor(true);
        } else {
            SetDragCursor(false);
            SetDropHighlight(target_);
        }
    }
    // Near the edges the tree scrolls by a row.
    if (lastItem_) {
        // When the row under the mouse is the topmost visible one, the row above it is brought
        // into view; the row below is kept in view on every move.
        if (lastItem_ == itemAt(QPoint(1, 1)))
            if (QTreeWidgetItem* above = itemAbove(lastItem_)) scrollToItem(above);
        if (QTreeWidgetItem* below = itemBelow(lastItem_)) scrollToItem(below);
        viewport()->update();
    }
    if (dragImage_) {
        dragImage_->move(mousePoint_);
        dragImage_->show();
        dragImage_->raise();
    }
}

void CItemTreeCtrl::EndDrag() {
    // The cursor is reset only if the drag set it.
    if (dragging_ || noDropCursor_) viewport()->unsetCursor();
    noDropCursor_ = false;
    delete dragImage_;
    dragImage_ = nullptr;
    // Releases the grab only when the viewport holds it.
    if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
    SetDropHighlight(nullptr);
    dragging_ = false;
    dragItem_ = nullptr;
    target_ = nullptr;
    lastItem_ = nullptr;
}

QTreeWidgetItem* CItemTreeCtrl::DropTargetFor(QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    const TreeItemRecord* record = RecordOf(item);
    // A group under the mouse takes the drop itself; any other item passes it to its parent. A
    // top-level non-group therefore gives null, and the cursor shows no drop.
    QTreeWidgetItem* target = record && record->group ? item : item->parent();
    QTreeWidgetItem* dragParent = dragItem_ ? dragItem_->parent() : nullptr;
    const TreeItemRecord* dragged = RecordOf(dragItem_);
    if (!dragged || !dragged->group) {
        // An item that has a branch of its own cannot go into it either.
        if (target && target != dragItem_ && IsInBranch(target, dragItem_)) return dragParent;
        return target;
    }
    // For a dragged group, a target at the drag's parent or one level below it is taken as it is.
    if (target == dragParent || (target && target->parent() == dragParent)) return target;
    if (IsInBranch(target, dragItem_)) return dragParent;  // nothing will move
    return target;
}

QTreeWidgetItem* CItemTreeCtrl::PerformMove() {
    QTreeWidgetItem* drag = dragItem_;
    QTreeWidgetItem* target = target_;
    // Refuses no target, the item itself, and its current parent.
    if (!drag || !target || target == drag || drag->parent() == target) return nullptr;
    // Never into its own branch: the copy would hold itself.
    if (IsInBranch(target, drag)) return nullptr;

    ++quiet_;
    // Noted before the copy, since the original branch is deleted below.
    const bool selectionMoves = IsInBranch(selected_, drag);
    // The whole branch is rebuilt under the target, and its records are handed over to the copies.
    QTreeWidgetItem* moved = CopyItem(drag, target, true);
    if (IsInBranch(dropHighlight_, drag)) dropHighlight_ = nullptr;
    // Pointers into the branch are cleared before it is deleted.
    if (IsInBranch(lastItem_, drag)) lastItem_ = nullptr;
    dragItem_ = nullptr;
    delete drag;  // its records went with the copies
    if (selectionMoves) {
        selected_ = moved;
        // selected_ is set first, so the selection change finds the same item; quiet_ is still
        // raised, so no callback fires.
        setCurrentItem(moved);
    }
    --quiet_;
    return moved;
}

QTreeWidgetItem* CItemTreeCtrl::CopyItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, bool sortIn) {
    // The whole label goes with the item, however long.
    auto* copy = new QTreeWidgetItem();
    copy->setText(0, item->text(0));
    ShowImage(copy, ShownImage(item));
    if (sortIn) {
        // The copy goes before the first child whose label sorts after it, so it follows equal
        // labels; e.g. "charlie" among "alpha", "Beta", "delta" lands at index 2.
        int at = newParent->childCount();
        for (int i = 0; i < newParent->childCount(); ++i) {
            if (CompareLabels(copy->text(0), newParent->child(i)->text(0)) < 0) {
                at = i;
                break;
            }
        }
        newParent->insertChild(at, copy);
    } else {
        newParent->addChild(copy);
    }
    // The record moves to the copy and the original's role is cleared, so deleting the original
    // does not leave two items sharing a record.
    if (TreeItemRecord* record = RecordOf(item)) {
        record->item = copy;
        record->parent = newParent;
        copy->setData(0, kRecordRole, item->data(0, kRecordRole));
        item->setData(0, kRecordRole, QVariant());
    }
    // The children land in alphabetical order, each sorted in after the
    // ones before it: a stable sort of them by label.
    std::vector<QTreeWidgetItem*> children;
    children.reserve(static_cast<size_t>(item->childCount()));
    for (int i = 0; i < item->childCount(); ++i) children.push_back(item->child(i));
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         return CompareLabels(a->text(0), b->text(0)) < 0;
                     });
    // The children are appended in sorted order without sortIn, and each of them sorts its own
    // children the same way.
    for (QTreeWidgetItem* child : children) CopyItem(child, copy, false);
    return copy;
}
