#pragma once
// CItemTreeCtrl: the tree control of the project bar's tree pages (the
// level's objects, the project's files, the saved views). Every item
// carries a TreeItemRecord owned by the tree; the record's callback hears of
// selection (514), double-clicks on a label (515), right-clicks (517) and
// completed drag-and-drop moves (1). Items are dragged onto others to get a
// new parent: the drop lands in the group under the mouse (or the group of
// the leaf under it), never in the dragged item's own branch, and the moved
// item keeps its record, its whole label and its images. Key messages go to
// the editor's key filter first.
#include <QPoint>
#include <QRect>
#include <QTreeWidget>
#include <cstdint>

#include "editor/ui/controls/image_list.h"
#include "editor/ui/controls/tree_item_record.h"

class QLabel;

class CItemTreeCtrl : public QTreeWidget {
public:
    explicit CItemTreeCtrl(QWidget* parent = nullptr);
    // Frees every record, then the items and the image list.
    ~CItemTreeCtrl() override;

    // Makes the tree a child of parent with the id, at the rectangle, with
    // the window and tree styles it knows (WS_BORDER, WS_TABSTOP,
    // TVS_HASBUTTONS, TVS_HASLINES, TVS_LINESATROOT, TVS_SHOWSELALWAYS).
    bool Create(uint32_t style, const QRect& rect, QWidget* parent, int id);

    // The tree's own image list from bitmap 132, used for the items.
    void CreateImageList();
    const ImageList& Images() const { return images_; }

    // Appends an item with a new record at the end of the parent's children
    // (null: a top-level item). Null when the item cannot be made.
    QTreeWidgetItem* InsertItemRecord(QTreeWidgetItem* parent, const char* text, bool group, int32_t image,
                                      void* userData, TreeItemCallback callback, int32_t key);

    // The first child of parent whose record has the key; with no parent the
    // children of the first top-level item are searched.
    QTreeWidgetItem* FindChildByKey(QTreeWidgetItem* parent, int32_t key) const;
    bool DeleteChildByKey(QTreeWidgetItem* parent, int32_t key);
    // Frees the records of the item's branch, then deletes it.
    void DeleteItem(QTreeWidgetItem* item);
    void DeleteAllItems();
    // Frees every record (the items stay, without records).
    void FreeItemRecords();

    void ExpandAll();
    // Collapses the item and every item below it.
    void CollapseBranch(QTreeWidgetItem* item);
    void ExpandItem(TreeItemRecord* record);

    // With select: makes the item visible and selects it (its callback hears
    // 514 when the selection changed); without: clears its selected state.
    void SelectItem(TreeItemRecord* record, bool select);
    void SetItemBold(TreeItemRecord* record, bool bold, bool makeVisible);
    // Stores both marks: a highlighted item shows its current image's
    // highlighted variant, a greyed one the cut state.
    void SetItemMarks(TreeItemRecord* record, bool highlighted, bool greyed);
    void SetItemImage(TreeItemRecord* record, int32_t image);
    void RestoreItemImage(TreeItemRecord* record);
    // Nothing for a missing text.
    void SetItemText(TreeItemRecord* record, const char* text);
    // Disabling also ends a drag in progress.
    void EnableDragDrop(bool enable);

    // The item's record (null when it has none).
    static TreeItemRecord* RecordOf(const QTreeWidgetItem* item);
    // What an item shows.
    static int32_t ShownImage(const QTreeWidgetItem* item);
    static bool IsItemBold(const QTreeWidgetItem* item);
    static bool IsItemCut(const QTreeWidgetItem* item);
    bool IsDropHighlighted(const QTreeWidgetItem* item) const { return item && item == dropHighlight_; }

    QTreeWidgetItem* SelectedItem() const { return selected_; }
    bool IsDragEnabled() const { return dragEnabled_; }
    bool IsDragging() const { return dragging_; }
    QTreeWidgetItem* DraggedItem() const { return dragItem_; }
    QTreeWidgetItem* DropTarget() const { return target_; }
    // True while the drag shows the no-drop cursor.
    bool ShowsNoDropCursor() const { return noDropCursor_; }
    QLabel* DragImage() const { return dragImage_; }

    // Where an item's image and label lie, in viewport coordinates.
    QRect ItemIconRect(const QTreeWidgetItem* item) const;
    QRect ItemLabelRect(const QTreeWidgetItem* item) const;
    // The item whose image or label holds the point, or null.
    QTreeWidgetItem* ItemOnPoint(const QPoint& at) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OnCurrentChanged(QTreeWidgetItem* now);
    void OnCollapsed(QTreeWidgetItem* item);
    bool PreTranslateKey(unsigned message, uintptr_t wParam, intptr_t lParam);
    void ShowImage(QTreeWidgetItem* item, int32_t image);
    void FreeBranchRecords(QTreeWidgetItem* item);
    void Collapse(QTreeWidgetItem* item);
    void Call(TreeItemRecord* record, int event, const TreeItemEventArg& arg);
    QPoint ScreenPoint(const QPoint& at) const;

    void BeginDrag();
    void DragMove();
    void EndDrag();
    QTreeWidgetItem* DropTargetFor(QTreeWidgetItem* item) const;
    QTreeWidgetItem* PerformMove();
    QTreeWidgetItem* CopyItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, bool sortIn);
    void SetDropHighlight(QTreeWidgetItem* item);
    void SetDragCursor(bool noDrop);

    ImageList images_;
    QTreeWidgetItem* selected_ = nullptr;
    QLabel* dragImage_ = nullptr;
    QPoint pressPoint_;
    bool rightPress_ = false;
    QPoint mousePoint_;
    bool dragEnabled_ = true;
    bool dragging_ = false;
    bool beginSent_ = false;  // the begin notice of the present press went out
    bool noDropCursor_ = false;
    QTreeWidgetItem* dragItem_ = nullptr;
    QTreeWidgetItem* target_ = nullptr;
    QTreeWidgetItem* lastItem_ = nullptr;
    QTreeWidgetItem* dropHighlight_ = nullptr;
    // Structural changes made here report no selection to the callbacks.
    int quiet_ = 0;
    bool collapsing_ = false;
};
