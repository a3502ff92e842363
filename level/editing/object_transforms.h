#pragma once
// The low-level transforms the tools, the property pages and the undo
// actions apply to one object of the tree, and the recomputations around a
// drag. They work on objects that have a parent group (never the root):
// each marks the parent changed and recomputes its bounds. No undo, no
// redraw.

#include "level/math/vec.h"

class CLevelObj;

// The world point into the parent's space, then SetObjectLocalPosition.
int MoveObjectTo(CLevelObj* object, const CVec3& worldPosition);
int SetObjectLocalPosition(CLevelObj* object, const CVec3& position);
// Radians (heading, pitch, roll).
int RotateObject(CLevelObj* object, const CVec3& rotation);
// Only a scale that differs on some axis and is at least 0.01 on every axis;
// 0 and nothing done otherwise.
int ScaleObject(CLevelObj* object, const CVec3& scale);
// The world point into the object's own space, given to the object's
// vertex, edge or face move; 1 when that changed the object.
int MoveObjectVertices(CLevelObj* object, int handleIndex, const CVec3& worldPoint);
int MoveObjectEdges(CLevelObj* object, int index, int secondIndex, const CVec3& worldPoint);
int MoveObjectFaces(CLevelObj* object, int handleIndex, const CVec3& worldPoint);
// A path's node operations on its picked node (the point, or none, is not
// needed by them); the object's result.
int InsertPathPoint(CLevelObj* object, const CVec3* worldPoint);
int DeletePathPoint(CLevelObj* object, const CVec3* worldPoint);

// 1 when the object accepts and begins the edit operation.
int BeginDragMode(CLevelObj* object, int operation);
int EndDragMode();

// Recompute-flag bits of one byte of a recompute word.
inline constexpr int kRecomputeRecenter = 0x02;
inline constexpr int kRecomputeNormalize = 0x0C;
inline constexpr int kRecomputeParentRecenter = 0x20;
inline constexpr int kRecomputeParentNormalize = 0xC0;

// Recentres and normalises the object and its parent as the byte asks, then
// updates what changed and rebuilds the object's edit handles. Returns how
// many recomputations ran.
int RefreshObjectAfterEdit(CLevelObj* object, int flagsByte);
// The recompute word of the edit operation (1 move, 2 rotate, 3 scale, with
// the group variants for groups; 4 to 7 the vertex word), kept to the
// object's bits (direction > 0) or the parent's (direction < 0), applied
// with byte 0 during a drag and byte 2 at its end.
int RefreshEditedObject(int duringDrag, CLevelObj* object, int operation, int direction);
// The recompute word of an operation for the object; 0 outside 1 to 7.
int RecomputeWord(const CLevelObj* object, int operation);
