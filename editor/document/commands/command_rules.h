#pragma once
// The enable rules and helpers that many commands share: which object a
// command acts on, the move and vertex rules of the mode commands, the point
// where new objects go, and Auto Move Mode.

#include "level/math/vec.h"

struct EditorCommand;
class CLevelObj;
class CZIVDoc;

// Parameter value of the Group context menu: act on the properties object.
inline constexpr int kTargetPropertiesObject = 1;

// The editor's document, or null.
CZIVDoc* CommandDocument();

// Stores the answer in enabled and returns it.
int SetCommandEnabled(EditorCommand* command, bool enabled);

// "document": a document exists.
int QueryDocument(EditorCommand* command);

// The target: the properties object when the parameter is 1, else the
// current object (either may be null).
CLevelObj* CommandTarget(const EditorCommand* command);
// True while the command acts on the multiple selection: no target, the
// parameter is not 1 and a multiple selection with members is active.
bool ActsOnMultipleSelection(const EditorCommand* command);
// The target rule: a target that is neither the level root nor the current
// group, or (no target) the multiple selection.
int QueryTargetRule(EditorCommand* command);

// The move rule of edit kind n: a document, unless the current object
// refuses the edit kind, and unless a multiple selection is active and n is
// not 1, 2 or 3.
bool MoveRuleAllows(int kind);
// The vertex rule: a current object that accepts edit kind n & 0xFFFF (not 0).
bool VertexRuleAllows(int kind);

// The active view's 3-D cursor in world space, snapped to the grid.
CVec3 SnappedCursor3D();

// With Auto Move Mode set, Object Move (34) runs after an add.
void RunAutoMoveMode();
