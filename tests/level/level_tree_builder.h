#pragma once
// Turns what a level reader hands out into a level tree, the way the
// editor's level loader does, so that the reader tests can check a file by
// writing the tree again. It reads items from 0 on through their child
// lists, makes blocks from the faces and vertices, and entities from the
// body lines of their records (the plain form of the level source or the
// braced form of the compiler export); the level record, the sun record
// and the editor section are left to the test's document.
//
// Unlike the loader, an item with neither block, entity nor children
// becomes an empty group (empty groups and meshes both write such records),
// and an item already built in this tree is not built again (a child list
// that names an ancestor would otherwise never end).

#include <string>
#include <vector>

class CGroupObj;
class CLevelObj;
class CLevelReader;

namespace reader_test {

struct TreeBuildLog {
    // Items whose ReadItem failed, in the order tried.
    std::vector<int> failedItems;
};

// The object of item index and everything below it; null when the item
// cannot be read or gives nothing.
CLevelObj* BuildObjectTree(CLevelReader& reader, int index, TreeBuildLog* log = nullptr);
// The whole level from item 0: a root group named "Root" (a non-group top
// item is wrapped); never null.
CGroupObj* BuildLevelTree(CLevelReader& reader, TreeBuildLog* log = nullptr);

// The three percentages of a light or colour line as bytes: ceil of the
// value x 2.55 rounded to hundredths.
int PercentToByte(float percent);

}  // namespace reader_test
