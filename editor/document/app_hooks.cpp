/*
 * Forwards each application request to its pointer in AppHooks when that pointer is set. Without
 * one, the calls do nothing or answer null, and the reload answers false; a null or empty path
 * never reaches the recent-file hook.
 */
#include "editor/document/app_hooks.h"

AppHookSet AppHooks;

void AddToRecentFileList(const char* path) {
    if (AppHooks.addToRecentFileList && path && *path) AppHooks.addToRecentFileList(path);
}

CZIVDoc* GetActiveDocument() {
    return AppHooks.activeDocument ? AppHooks.activeDocument() : nullptr;
}

void NotifyDocumentChanged() {
    if (AppHooks.documentChanged) AppHooks.documentChanged();
}

plat::MenuPtr GetTemplateMenu(int kind) {
    return AppHooks.templateMenu ? AppHooks.templateMenu(kind) : nullptr;
}

bool RequestDocumentReload() {
    if (!AppHooks.reloadDocument) return false;
    AppHooks.reloadDocument();
    return true;
}
