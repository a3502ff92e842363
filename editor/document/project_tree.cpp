#include "editor/document/project_tree.h"

#include "editor/document/ziv_doc.h"

ProjectTreeHookSet ProjectTreeHooks;

// --- The document's share: forwards to the page.

void CZIVDoc::BuildProjectTree(bool redraw) {
    if (ProjectTreeHooks.buildProjectTree) ProjectTreeHooks.buildProjectTree(redraw ? 1 : 0);
}

void CZIVDoc::AddResourceTreeItem(CResourceEntry* entry) {
    if (entry && ProjectTreeHooks.addResourceTreeItem) ProjectTreeHooks.addResourceTreeItem(entry);
}

void CZIVDoc::RemoveResourceTreeItem(CResourceEntry* entry) {
    if (!entry) return;
    // The entry is about to be deleted: a command of the page's menu must
    // not reach it afterwards.
    if (selectedResource == entry) selectedResource = nullptr;
    if (ProjectTreeHooks.removeResourceTreeItem) ProjectTreeHooks.removeResourceTreeItem(entry);
}

void CZIVDoc::DestroyProjectTree() {
    selectedResource = nullptr;
    selectedAction = nullptr;
    if (ProjectTreeHooks.destroyProjectTree) ProjectTreeHooks.destroyProjectTree();
}

void CZIVDoc::ResourceAdded(CResourceEntry* entry) {
    AddResourceTreeItem(entry);
}

void CZIVDoc::ResourceRemoved(CResourceEntry* entry) {
    RemoveResourceTreeItem(entry);
}
