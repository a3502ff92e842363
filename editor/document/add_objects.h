#pragma once
// The Add commands' link to the document's add-object operations
// (CZIVDoc::AddCube ... in add_objects.cpp) and to the Add popups.

// What the user interface does for the add-object operations.
struct AddObjectHookSet {
    // Shows the Insert popup at the mouse (one pixel lower) for the right
    // button; false when the mouse position is not known.
    bool (*trackInsertMenu)() = nullptr;
};
extern AddObjectHookSet AddObjectHooks;

// The command services of the Add commands and popups (command_services.h)
// point at the open document's operations; Remove takes them back.
void InstallAddObjectServices();
void RemoveAddObjectServices();
