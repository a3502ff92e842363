#pragma once
// Gives the level model and the editor core what the views provide: the
// redraw broadcasts, the active view's cursor and axis restriction
// (InstallViewTableServices), the open views for the side-file writer, the
// view kind for the tool modes and the active view for the key filter.
// Start-up calls this once, before the first document.
void InstallViewServices();
