/*
 * Gives one tree's nodes their output plane numbers. RemapPlanes resets the cache to one -1 slot
 * per working plane, then walks the tree setting each inner node's outputPlane through
 * OutputPlaneIndex, which appends a plane the first time its working number comes up. The number
 * of nodes and leaves visited is kept for RemappedNodeCount. FindOrAddOutputPlane skips the cache
 * and reuses any output plane that matches exactly.
 */
#include "compiler/core/geometry/output/output_planes.h"

#include <vector>

#include "compiler/core/lvc/level_image.h"
#include "compiler/core/geometry/output/output_tables.h"
#include "compiler/core/geometry/polygons/plane_table.h"

namespace {

// Output plane number by working plane number; -1 when not emitted yet.
std::vector<int32_t> gPlaneCache;
int32_t gRemappedNodes = 0;

// Counts one per inner node plus its front subtree, then follows the back child, adding one for
// the final leaf: a root with two leaf children gives 1 + 1 + 1 = 3.
int32_t Remap(BspNode* node) {
    int32_t count = 0;
    while (!node->IsLeaf()) {
        ++count;
        node->outputPlane = OutputPlaneIndex(node->planeNum);
        count += Remap(node->children[0]);
        node = node->children[1];
    }
    return count + 1;
}

}  // namespace

int32_t OutputPlaneIndex(int32_t w) {
    const Plane& plane = WorkingPlane(w);  // refuses numbers outside the table
    if (static_cast<size_t>(w) >= gPlaneCache.size()) gPlaneCache.resize(static_cast<size_t>(w) + 1, -1);
    int32_t& entry = gPlaneCache[static_cast<size_t>(w)];
    // Later nodes on the same working plane get the stored number and append nothing.
    if (entry == -1)
        entry = AppendOutputRecord(&gLevel.geometry.planes, plane, Plane::kSize,
                                   "E013: Map size - too many surfaces");
    return entry;
}

void ClearOutputPlaneCache() {
    gPlaneCache.clear();
}

int32_t RemappedNodeCount() {
    return gRemappedNodes;
}

int32_t BspNode::RemapPlanes(BspNode* root) {
    gPlaneCache.assign(static_cast<size_t>(WorkingPlaneCount()), -1);
    gRemappedNodes = Remap(root);
    return gRemappedNodes;
}

// Linear scan, so this costs one comparison per output plane already stored.
int32_t Plane::FindOrAddOutputPlane(const Plane& plane) {
    const std::vector<Plane>& planes = gLevel.geometry.planes;
    for (size_t i = 0; i < planes.size(); ++i) {
        const Plane& p = planes[i];
        if (p.type == plane.type && p.dist == plane.dist && p.normal[0] == plane.normal[0] &&
            p.normal[1] == plane.normal[1] && p.normal[2] == plane.normal[2])
            return static_cast<int32_t>(i);
    }
    return AppendOutputRecord(&gLevel.geometry.planes, plane, Plane::kSize,
                              "E011: Map size - too many surfaces!");
}
