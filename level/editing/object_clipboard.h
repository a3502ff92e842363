#pragma once
// The object clipboard: owned clones of copied objects (gTreeState.clipboard),
// kept across documents until the next copy or ClearObjectClipboard at
// shut-down, so that one copy can be pasted many times.

#include <vector>

#include "level/editing/level_tree_state.h"

void ClearObjectClipboard();
// The clipboard holds a clone of the object at the origin; 1 when a clone
// was made.
int CopyToClipboard(CLevelObj* object);
// Clones of the array's objects placed around their common centroid (null
// elements count in the divisor); 1 when the clipboard holds objects.
int CopySelectionToClipboard(const std::vector<CLevelObj*>* objects);
// Null: the clipboard's count. Otherwise the array is replaced by fresh
// clones of the clipboard objects (textures looked up again) and the count
// returned; the clipboard keeps its objects.
int PasteClipboard(std::vector<CLevelObj*>* out);
