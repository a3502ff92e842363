#pragma once
// A drag or a keyboard nudge keeps plain pointers to the objects it moves
// from its press to its release. Whatever takes objects out of the tree
// (Delete, Cut, Undo, Hollow Block, CSG Subtract, closing the level) makes
// the drag let go of them first, so that no later step or release of the
// drag touches an object that is gone.

class CLevelObj;

// A running drag or nudge holds an object of the sub-tree (null: any).
bool DragHoldsObjectIn(const CLevelObj* subtree);

// When a drag or nudge holds an object of the sub-tree (null: any), it ends
// where it is: the nudge is over, the mode's drag handlers are idle until
// the next press, the cursor shows again, and the drag forgets its objects.
// The undo recording is left to the edit under way, which is what called.
void ReleaseDragHolding(const CLevelObj* subtree);
