#pragma once
// How deep the level's tree may grow. The level reader refuses deeper
// nesting (it bounds the reader's recursion over a file that may be hostile),
// so the edits that deepen the tree refuse to go past it too: what the
// editor saves, it opens again whole.

class CLevelObj;

// Objects on the way from the level's root to its deepest object, both
// counted: the root alone is 1, a block in a group of the root 3.
inline constexpr int kMaxLevelDepth = 256;

// The object's place on that way: 1 for the root (or an object in no tree).
int DepthInTree(const CLevelObj* object);
// The levels of the object's sub-tree: 1 for an object without children.
int SubtreeHeight(const CLevelObj* object);
// Whether the object's sub-tree fits into the group with extra new groups
// between them (a group being made around it).
bool FitsLevelDepth(const CLevelObj* group, const CLevelObj* object, int extra = 0);
// Tells the designer that an edit was refused because it would nest the
// level deeper than it can be read again (kMsgNestedTooDeep).
void ReportNestedTooDeep();
