#pragma once
// What the level model's edit operations need of the editor besides the
// document's hooks and the redraw and command services: the active view's
// cursor, the views' axis restriction, the cycling tool-bar button, the copy
// of a resource file into the work folder and the string table. The editor
// installs its implementations at start-up; every pointer starts null, and
// the free functions below then answer as a level without views would.

#include "level/services/level_messages.h"

class CVec3;

// The command-table entry of "Restrict XYZ".
inline constexpr int kRestrictXyzCommand = 28;

struct EditServiceSet {
    // The stored 3-D cursor of the active 2-D view (of the first 2-D view
    // when a 3-D view is active); 0 when there is none.
    int (*GetActiveViewCursor3D)(CVec3& out) = nullptr;
    // The active view's last mouse position in world coordinates: 1 and the
    // point when there is an active view that knows one, else 0 and the
    // point unchanged.
    int (*ActiveViewCursorToWorld)(CVec3& inOut) = nullptr;
    // Whether the active view's horizontal and vertical screen axes may
    // change; the view turns this into gAxisFreedom.
    void (*SetAxisRestriction)(int horizontal, int vertical) = nullptr;
    // Advances the cycling tool-bar button of a command-table entry and,
    // with post set, posts its new command once.
    void (*CycleToolbarButton)(int entry, int post) = nullptr;
    // Copies the file into the work folder unless one of that name is
    // there, keeping its time.
    void (*CopyResourceFile)(const char* fullPath) = nullptr;
    // The string-table text of an id, or null for none.
    const char* (*GetStringText)(int id) = nullptr;
};

extern EditServiceSet EditServices;

// The active view's 3-D cursor; zero without one.
CVec3& GetActiveViewCursor3D(CVec3& out);
// 0 (point unchanged) without an active view that knows the mouse.
int ActiveViewCursorToWorld(CVec3& inOut);
void SetAxisRestriction(int horizontal, int vertical);
void CycleToolbarButton(int entry, int post);
// Nothing for a null or empty path.
void CopyResourceFile(const char* fullPath);
// The string table's text; without one, the level model's own texts
// (level_messages.h) and "" for any other id.
const char* LoadMessageText(int id);
