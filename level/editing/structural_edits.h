#pragma once
// The tree operations under the document's structural edits: putting an
// object into a group, taking it out, replacing it, and moving it into
// another group. No undo, no redraw; the document's members (InsertObject,
// DetachObject, GroupSelection, ...) build on them.

class CLevelObj;

// Into the group's children (at index, or appended for -1 or an index past
// the end), updated under the group, which gets its bounds and changed
// mark; 0 for a missing argument.
int InsertIntoGroup(CLevelObj* object, CLevelObj* group, int index = -1);
// Out of the group (which gets its bounds and changed mark); the removed
// object or null.
CLevelObj* RemoveFromGroup(CLevelObj* object, CLevelObj* group);
// The new object takes the old one's place (placement copied when the old
// one was in the group) and is appended; returns the removed old object.
CLevelObj* ReplaceInGroup(CLevelObj* oldObject, CLevelObj* newObject, CLevelObj* group);
// Moves the object into another group keeping its world position (its local
// rotation and scale stay). 0 for the root, an object without a parent, a
// group that is its parent already or lies inside the object itself.
int MoveToGroup(CLevelObj* object, CLevelObj* group);
