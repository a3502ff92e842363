#pragma once
// What the document needs of the project bar's pages: the pages made after a
// level is loaded and taken down when it closes, and the Objects tree kept in
// step with the level tree. Level objects point at their items' records
// (CLevelObj::treeItem); the window side does everything else. The project
// bar installs the hooks when it exists; unset hooks do nothing (a document
// without a frame, as in the document's own tests).

#include <cstdint>

class CLevelObj;
struct TreeItemRecord;

struct ProjectPageHookSet {
    // The pages of a loaded level ("Objects" first), and their removal.
    void (*createProjectPages)() = nullptr;
    void (*destroyProjectPages)() = nullptr;
    // Creates the Objects tree the first time or fills it anew.
    void (*createObjectTree)(int redraw) = nullptr;
    int (*isObjectsTreeShown)() = nullptr;
    void (*addObjectTreeItems)(CLevelObj* object) = nullptr;
    void (*removeObjectTreeItems)(CLevelObj* object) = nullptr;
    void (*updateObjectTreeMarks)(CLevelObj* object) = nullptr;
    // Operations on one item of any of the pages' trees.
    void (*selectTreeItem)(TreeItemRecord* item, int select) = nullptr;
    void (*setTreeItemBold)(TreeItemRecord* item, int bold, int makeVisible) = nullptr;
    void (*setTreeItemImage)(TreeItemRecord* item, int image) = nullptr;
    void (*restoreTreeItemImage)(TreeItemRecord* item) = nullptr;
    void (*setTreeItemText)(TreeItemRecord* item, const char* text) = nullptr;
    void (*expandTreeItem)(TreeItemRecord* item) = nullptr;
};

extern ProjectPageHookSet ProjectPageHooks;

// Expands the object's item in the Objects tree (the side file's object
// states); nothing without an item.
void ExpandObjectTreeItem(CLevelObj* object);
