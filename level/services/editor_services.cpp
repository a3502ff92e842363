/*
 * Forwards each editor service to the pointer the editor installed in EditorServices; while that
 * pointer is null the call does nothing and MessageBoxText answers 0.
 */
#include "level/services/editor_services.h"

#include "level/services/level_document.h"

EditorServiceSet EditorServices;

void RedrawAllViews() {
    if (EditorServices.RedrawAllViews) EditorServices.RedrawAllViews();
}

void Redraw3DViews() {
    if (EditorServices.Redraw3DViews) EditorServices.Redraw3DViews();
}

void RedrawDocumentViews() {
    // Unlike the other wrappers, this one tests for an open document, not for a pointer;
    // RedrawAllViews still does its own pointer check.
    if (theDocument) RedrawAllViews();
}

void UpdateAllCommands() {
    if (EditorServices.UpdateAllCommands) EditorServices.UpdateAllCommands();
}

void CenterViewsOnObject(CLevelObj* object, int redraw) {
    if (object && EditorServices.CenterViewsOnObject) EditorServices.CenterViewsOnObject(object, redraw);
}

int MessageBoxText(const char* text) {
    // A null text reaches the installed box as "", so the box never gets null.
    return EditorServices.MessageBoxText ? EditorServices.MessageBoxText(text ? text : "") : 0;
}

void ApplyObjectColors(CLevelObj* object) {
    if (!EditorServices.ApplyObjectColors) return;
    // A null object means the whole level, so that pass is skipped while no document is open.
    if (!object && !theDocument) return;
    EditorServices.ApplyObjectColors(object);
}
