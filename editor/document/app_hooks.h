#pragma once
// What the document core needs of the application: the recent-file list, the
// active document, the shared menus of the document templates, a word when a
// document came or went, and the reload of the level from its file. The application installs the pointers
// when it starts; until then (and in tests without one) they are null and the wrappers below do nothing and
// answer null.

#include "platform/ui/menu_model.h"

class CZIVDoc;

struct AppHookSet {
    // Puts the file at the top of the recent-file list.
    void (*addToRecentFileList)(const char* path) = nullptr;
    // The document of the main window's active frame, or null.
    CZIVDoc* (*activeDocument)() = nullptr;
    // A document was opened, renamed or closed: the main window shows its
    // title and menu anew.
    void (*documentChanged)() = nullptr;
    // The shared menu of the document template of a view kind (1, 2, 4, 8).
    plat::MenuPtr (*templateMenu)(int kind) = nullptr;
    // The active level is to be read again from its file, dropping what was
    // not saved; done once the current event has been handled (the reload
    // closes the document).
    void (*reloadDocument)() = nullptr;
};

extern AppHookSet AppHooks;

void AddToRecentFileList(const char* path);
// The document of the main window's active frame; null without a main
// window, an active frame or a document.
CZIVDoc* GetActiveDocument();
void NotifyDocumentChanged();
plat::MenuPtr GetTemplateMenu(int kind);
// False when no application takes the request.
bool RequestDocumentReload();
