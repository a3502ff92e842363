#pragma once
// What the editor's commands need of parts that live elsewhere: the dialogs
// and windows of the user interface, the Add menus, the texture browser, the
// tool-mode records, the renderers' dialogs, the project bar's pages. Each
// part installs its pointers when it starts; an unset pointer makes the
// command do nothing (and a query that depends on it answer 0), as the
// commands do without a document.

#include <cstdint>
#include <string>

class CResourceEntry;
class CVec3;

struct CommandServiceSet {
    // --- Modal dialogs and windows (user interface).
    void (*mapPropertiesDialog)() = nullptr;
    void (*buildDialog)() = nullptr;
    void (*runLevelDialog)() = nullptr;
    void (*preferencesDialog)() = nullptr;
    void (*findObjectDialog)() = nullptr;
    void (*filePropertiesDialog)(CResourceEntry* entry) = nullptr;
    // The script text dialog with its two labels and the text.
    void (*scriptTextDialog)(const char* actionLabel, const char* definedInLabel, const char* text,
                             long length) = nullptr;

    // --- Adding objects at a world point (the Add menus). 1 when added.
    // size 0 small, 1 medium, 2 large; hollow 0 or 1.
    int (*addCube)(int size, int hollow, const CVec3& at) = nullptr;
    int (*addEntity)(uint32_t typeCode, const CVec3& at) = nullptr;
    // The primitive's two texts as the popup's handler paired them (its
    // second text first).
    int (*addPrimitive)(const char* first, const char* second, const CVec3& at) = nullptr;
    int (*addPrefab)(const char* file, const CVec3& at) = nullptr;
    int (*addEntityFile)(const char* file, const CVec3& at) = nullptr;
    // The chosen entry of an Add popup by its command id: the primitive's
    // two texts, or the file name in first. False when none was chosen.
    bool (*addMenuEntry)(unsigned commandId, std::string& first, std::string& second) = nullptr;
    // The Insert popup of the context menus at the mouse.
    void (*showInsertPopup)() = nullptr;

    // Saved views page: 0 add, 1 restore, 2 delete, 3 save.
    void (*viewListOperation)(int operation) = nullptr;
};

extern CommandServiceSet CommandServices;
