#pragma once
// The editor's functions that the level model calls besides the document's
// own: the redraw broadcast, the command refresh, view centring, the message
// box and the object colour pass. The editor installs its implementations at
// start-up; every pointer starts null.
//
// The level model calls the free functions below, which do nothing (and
// answer 0) while a pointer is unset. The editor's implementations therefore
// live under other names.

class CLevelObj;

struct EditorServiceSet {
    // Draws and presents every registered view, unless redrawing is suppressed.
    void (*RedrawAllViews)() = nullptr;
    // The same for the 3-D views only.
    void (*Redraw3DViews)() = nullptr;
    // Re-queries every command's state and refreshes the tool bars.
    void (*UpdateAllCommands)() = nullptr;
    // Centres every view on the object's world position.
    void (*CenterViewsOnObject)(CLevelObj* object, int redraw) = nullptr;
    // A modal, topmost information box; the framework's answer.
    int (*MessageBoxText)(const char* text) = nullptr;
    // Colours the object's sub-tree from the editor colour table (the whole
    // level for null).
    void (*ApplyObjectColors)(CLevelObj* object) = nullptr;
};

extern EditorServiceSet EditorServices;

void RedrawAllViews();
void Redraw3DViews();
// RedrawAllViews while a document is open.
void RedrawDocumentViews();
void UpdateAllCommands();
// Nothing for a null object.
void CenterViewsOnObject(CLevelObj* object, int redraw);
// 0 without a message box.
int MessageBoxText(const char* text);
// The whole level (null) only while a document is open.
void ApplyObjectColors(CLevelObj* object);
