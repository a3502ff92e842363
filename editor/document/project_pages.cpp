/*
 * Forwards the document's project-page and tree-item requests to a process-wide table of function
 * pointers that the project bar fills in. Each forwarder checks its hook, and where it takes one,
 * its object or item pointer; when either is null it does nothing. A document without a frame can
 * therefore make the same calls without effect. IsObjectsTreeShown reports 0 when its hook is
 * unset.
 */
#include "editor/document/project_pages.h"

#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/ziv_doc.h"
#include "level/objects/level_object.h"

ProjectPageHookSet ProjectPageHooks;

// Needs the object, its tree item and the hook; if any of them is missing the call does nothing.
void ExpandObjectTreeItem(CLevelObj* object) {
    if (object && object->treeItem && ProjectPageHooks.expandTreeItem)
        ProjectPageHooks.expandTreeItem(object->treeItem);
}

// --- The document's share: forwards to the pages.

void CZIVDoc::CreateProjectPages() {
    if (ProjectPageHooks.createProjectPages) ProjectPageHooks.createProjectPages();
}

void CZIVDoc::DestroyProjectPages() {
    // The texture browser is taken down first, through its own hook table, then the pages.
    if (TextureUiHooks.destroyTextureBrowser) TextureUiHooks.destroyTextureBrowser();
    if (ProjectPageHooks.destroyProjectPages) ProjectPageHooks.destroyProjectPages();
}

void CZIVDoc::CreateObjectTree(int redraw) {
    if (ProjectPageHooks.createObjectTree) ProjectPageHooks.createObjectTree(redraw);
}

int CZIVDoc::IsObjectsTreeShown() const {
    return ProjectPageHooks.isObjectsTreeShown ? ProjectPageHooks.isObjectsTreeShown() : 0;
}

// The second object argument is ignored; only the object itself reaches the hook.
void CZIVDoc::AddObjectTreeItems(CLevelObj* object, CLevelObj*) {
    if (object && ProjectPageHooks.addObjectTreeItems) ProjectPageHooks.addObjectTreeItems(object);
}

// As with adding, the second argument is ignored.
void CZIVDoc::RemoveObjectTreeItems(CLevelObj* object, CLevelObj*) {
    if (object && ProjectPageHooks.removeObjectTreeItems) ProjectPageHooks.removeObjectTreeItems(object);
}

void CZIVDoc::UpdateObjectTreeMarks(CLevelObj* object) {
    if (object && ProjectPageHooks.updateObjectTreeMarks) ProjectPageHooks.updateObjectTreeMarks(object);
}

// The item operations below pass their extra arguments through unchanged and do nothing for a null
// item.
void CZIVDoc::SelectTreeItem(TreeItemRecord* item, int select) {
    if (item && ProjectPageHooks.selectTreeItem) ProjectPageHooks.selectTreeItem(item, select);
}

void CZIVDoc::SetTreeItemBold(TreeItemRecord* item, int bold, int makeVisible) {
    if (item && ProjectPageHooks.setTreeItemBold) ProjectPageHooks.setTreeItemBold(item, bold, makeVisible);
}

void CZIVDoc::SetTreeItemImage(TreeItemRecord* item, int image) {
    if (item && ProjectPageHooks.setTreeItemImage) ProjectPageHooks.setTreeItemImage(item, image);
}

void CZIVDoc::RestoreTreeItemImage(TreeItemRecord* item) {
    if (item && ProjectPageHooks.restoreTreeItemImage) ProjectPageHooks.restoreTreeItemImage(item);
}

void CZIVDoc::SetTreeItemText(TreeItemRecord* item, const char* text) {
    if (item && ProjectPageHooks.setTreeItemText) ProjectPageHooks.setTreeItemText(item, text);
}
