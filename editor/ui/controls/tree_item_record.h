#pragma once
// The record every item of an item tree carries: whose data it shows, the
// key it is found by, its images and marks, and the callback through which
// the tree tells the page that filled it about selection, double-clicks,
// right-clicks and drag-and-drop moves.
#include <QPoint>
#include <cstdint>
#include <functional>

class QTreeWidgetItem;
struct TreeItemRecord;

// Callback events; the numbers are those of the mouse messages behind them.
enum TreeItemEventCode : int {
    kTreeItemMoved = 1,            // a drag-and-drop move; target is the new parent's record
    kTreeItemSelected = 514,       // the selection changed to the item
    kTreeItemDoubleClicked = 515,  // a double-click on the label
    kTreeItemRightClicked = 517,   // a right-click on the item
};

// What comes with an event: the mouse point in screen coordinates for 514,
// 515 and 517, the new parent's record for a move.
struct TreeItemEventArg {
    QPoint point;
    TreeItemRecord* target = nullptr;
};

using TreeItemCallback = std::function<int(int event, TreeItemRecord* record, const TreeItemEventArg& arg)>;

struct TreeItemRecord {
    QTreeWidgetItem* parent = nullptr;  // null: a top-level item (the root marker)
    QTreeWidgetItem* item = nullptr;
    bool group = false;  // a container that takes children by dropping
    int32_t key = 0;     // the owner's key (FindChildByKey)
    void* userData = nullptr;
    TreeItemCallback callback;  // may be empty
    int32_t baseImage = 0;      // the image given at insertion
    int32_t currentImage = 0;   // the image the owner chose now
    bool greyed = false;        // drawn in the cut state
    bool highlighted = false;   // shows the highlighted variant of its image
};
