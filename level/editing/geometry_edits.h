#pragma once
// The free halves of the document's geometry edits: the CSG subtraction of
// a block from the blocks of a group, and the snap of an object's box to
// the grid. The document's members (SubtractObject, RealignToGrid) record
// their undo steps.

#include <vector>

class CLevelObj;

// Cuts the cutter out of every other child of the group with exactly its
// type code. The pieces come back in the group's space (not yet in any
// group), the blocks that were cut in cutBlocks (still in the group).
// 1 when at least one block was cut.
int SubtractBlocks(CLevelObj* cutter, CLevelObj* group, std::vector<CLevelObj*>& pieces,
                   std::vector<CLevelObj*>& cutBlocks);
// SubtractBlocks in the group and in every sub-group that holds objects of
// the cutter's type, replacing the cut blocks by their pieces with undo
// actions (the first of them starting a new step while actionCount is 0).
// When the pieces of any of them would nest the level too deep, nothing is
// cut. Returns the number of pieces.
int SubtractInGroup(CLevelObj* cutter, CLevelObj* group, int& actionCount);
// Moves the object so that its box's maximum corner, in world coordinates,
// lies on the grid of the step; 1 when it moved.
int SnapObjectToGrid(CLevelObj* object, float step);
