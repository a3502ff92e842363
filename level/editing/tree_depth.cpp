/*
 * Measures how deep the level tree is and how tall a sub-tree is, so that an edit can be refused
 * when it would nest the tree past kMaxLevelDepth. FitsLevelDepth adds the destination's depth,
 * any new groups, and the object's height. ReportNestedTooDeep shows the refusal message.
 */
#include "level/editing/tree_depth.h"

#include <algorithm>
#include <vector>

#include "level/objects/group_object.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"

int DepthInTree(const CLevelObj* object) {
    int depth = 0;
    // The object itself is counted while walking its parent chain; a null object gives 0, which
    // the max turns into 1.
    for (const CBody* at = object; at; at = at->parent) ++depth;
    return std::max(depth, 1);
}

int SubtreeHeight(const CLevelObj* object) {
    if (!object) return 0;
    // Without recursion: a level read from a file is bounded, but a clone
    // or a prefab being checked need not be.
    int height = 0;
    // Each entry pairs an object with its level; children are one level below their group.
    std::vector<std::pair<const CLevelObj*, int>> open{{object, 1}};
    while (!open.empty()) {
        const auto [at, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        if (const auto* group = dynamic_cast<const CGroupObj*>(at))
            for (const CLevelObj* child : group->children) open.emplace_back(child, level + 1);
    }
    return height;
}

bool FitsLevelDepth(const CLevelObj* group, const CLevelObj* object, int extra) {
    // For example, a group of the root has depth 2, and a block of height 1 gives 2 + 0 + 1 = 3,
    // which is within 256.
    return DepthInTree(group) + extra + SubtreeHeight(object) <= kMaxLevelDepth;
}

void ReportNestedTooDeep() {
    MessageBoxText(LoadMessageText(kMsgNestedTooDeep));
}
