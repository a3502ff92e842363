#pragma once
// Showing and hiding the edit handles of the vertex, edge and face tools
// (gTreeState.handlesShown; the handle list is gLevelState.editHandles).

// Show (mode 4 vertices, 5 edges, 6 faces) builds the handles for the mode;
// 0 when there is no handle list (the handles are then hidden). Hide clears
// the shown flag. Every change redraws all views; returns 1 otherwise.
int ShowEditHandles(int show, int mode);
