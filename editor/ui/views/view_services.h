#pragma once
// Gives the level model and the editor core what the views provide: the
// redraw broadcasts, the active view's cursor and axis restriction
// (InstallViewTableServices), the open views for the side-file writer, the
// view kind, the active view's remembered mode, the context menu and the
// three-button question for the tool modes, the views forgetting their
// modes after a load, the active view and the key states for the key
// filter, and the fly-through navigator of the Walk-Thru mode.
// Start-up calls this once, before the first document.
void InstallViewServices();
