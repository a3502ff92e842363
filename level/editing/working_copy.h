#pragma once
// The working copy that protects an object during vertex editing, and the
// deselect check that validates it when the user leaves it: the vertex,
// edge and face tools take a clone of the object when an edit begins, arm
// the check, and the copy puts the object back when its geometry turns out
// invalid. State in gTreeState.

#include "level/editing/level_tree_state.h"

// Drops the previous working copy (unless the deselect check holds it) and,
// for an object, takes a clone of it; the object counts as edited only when
// the clone was made.
void BeginObjectEdit(CLevelObj* object);
// For the edited object, its content back from the working copy
// (CommitObjectEdit); any other object is returned as it is.
CLevelObj* ResolveEditedObject(CLevelObj* object);
// Copies copy's content into object, rebuilds the object's edit handles and
// its parent's bounds, marks the parent changed; returns object, or null
// when either is missing.
CLevelObj* CommitObjectEdit(CLevelObj* object, CLevelObj* copy);

// --- Deselect check.
void ClearPendingDeselect();
// Arms the check for the object; with shareCopy and the edited object, the
// working copy restores it when the check fails. name is the arming tool's
// name (shown in the message; may be null) and must outlive the check.
void SetPendingDeselect(CLevelObj* object, int mode, int shareCopy, const char* name);
// 0 when no check is armed; otherwise runs it (mode 1 on the current
// object: a geometry check whose failure is reported and undone from the
// copy), disarms it and returns 1.
int CheckPendingDeselect();
