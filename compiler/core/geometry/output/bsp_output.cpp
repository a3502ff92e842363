#include "compiler/core/geometry/output/bsp_output.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/geometry/output/output_tables.h"

namespace {

// The first surface of the next model's tree.
int32_t gFirstSurface = 0;
// The first clip node of the last tree emitted as clip nodes.
int32_t gFirstClipNode = 0;

constexpr int32_t kPackLimit = 29000;
constexpr int32_t kPackStep = 1024;

// Truncated toward zero, kept within int32 so that a wild value cannot make
// the conversion undefined.
int32_t TruncateToInt32(float c) {
    if (std::isnan(c)) return 0;
    const float limit = 2147483520.0f;  // the largest float below 2^31
    if (c >= limit) return std::numeric_limits<int32_t>::max();
    if (c <= -limit) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(c);
}

void PackBox(const float mins[3], const float maxs[3], int16_t outMins[3], int16_t outMaxs[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        outMins[axis] = PackCoordinate(mins[axis]);
        outMaxs[axis] = PackCoordinate(maxs[axis]);
    }
}

int32_t EmitClipNode(BspNode* node) {
    if (node->IsLeaf()) return node->contents;
    std::vector<ClipNodeRecord>& clipNodes = gLevel.bsp.clipNodes;
    ClipNodeRecord record;
    record.planeNum = node->outputPlane;
    const int32_t index =
        AppendOutputRecord(&clipNodes, record, ClipNodeRecord::kSize, "E010: Map size - too many regions");
    const int32_t front = EmitClipNode(node->children[0]);
    const int32_t back = EmitClipNode(node->children[1]);
    clipNodes[static_cast<size_t>(index)].children[0] = front;
    clipNodes[static_cast<size_t>(index)].children[1] = back;
    return index;
}

}  // namespace

int16_t PackCoordinate(float c) {
    int64_t v = TruncateToInt32(c);
    if (v > kPackLimit)
        v = kPackLimit + (v - kPackLimit) / kPackStep;
    else if (v < -kPackLimit)
        v = -kPackLimit + (v + kPackLimit) / kPackStep;
    // Level coordinates stop far below where this matters (one million
    // packs to 29948); a wilder value is held at the end of the range rather
    // than wrapped round.
    if (v > INT16_MAX) v = INT16_MAX;
    if (v < INT16_MIN) v = INT16_MIN;
    return static_cast<int16_t>(v);
}

void ResetRegionLists() {
    gLevel.geometry.edges.assign(1, EdgeRecord{});
    RegionRecord solid;
    solid.contents = kContentsSolid;
    gLevel.bsp.regions.assign(1, solid);
    gFirstSurface = 0;
}

void BspNode::EmitTree(BspNode* root) {
    GeometryComponent& geometry = gLevel.geometry;
    BspComponent& bsp = gLevel.bsp;
    LevelRecord& level = geometry.level;

    level.headNode[0] = static_cast<int32_t>(bsp.nodes.size());
    const int32_t surfaces = static_cast<int32_t>(geometry.surfaces.size());
    level.firstSurface = gFirstSurface;
    level.numSurfaces = surfaces - gFirstSurface;
    gFirstSurface = surfaces;

    const size_t regionsBefore = bsp.regions.size();
    if (root->IsLeaf())
        EmitRegion(root);
    else
        EmitNode(root);
    level.numRegions = static_cast<int32_t>(bsp.regions.size() - regionsBefore);

    // The root's box is the block list's box widened by 24: the level's
    // bounds are that box shrunk by one unit.
    for (int axis = 0; axis < 3; ++axis) {
        level.mins[axis] = root->mins[axis] + 24.0f + 1.0f;
        level.maxs[axis] = root->maxs[axis] - 24.0f - 1.0f;
    }
}

int32_t BspNode::EmitNode(BspNode* node) {
    std::vector<NodeRecord>& nodes = gLevel.bsp.nodes;
    NodeRecord record;
    record.planeNum = node->outputPlane;
    PackBox(node->mins, node->maxs, record.mins, record.maxs);
    record.firstSurface = node->firstSurface;
    record.numSurfaces = node->numSurfaces;
    // The table may move while the subtrees are appended: keep the index.
    const int32_t index =
        AppendOutputRecord(&nodes, record, NodeRecord::kSize, "E014: Map size - too many regions");

    for (int side = 0; side < 2; ++side) {
        BspNode* child = node->children[side];
        int32_t value;
        if (!child->IsLeaf()) {
            value = EmitNode(child);
        } else if (IsSolidContents(child->contents)) {
            value = -1;
        } else {
            value = -(EmitRegion(child) + 1);
        }
        nodes[static_cast<size_t>(index)].children[side] = value;
    }
    return index;
}

int32_t BspNode::EmitRegion(BspNode* leaf) {
    BspComponent& bsp = gLevel.bsp;
    RegionRecord region;
    region.contents = leaf->contents;
    region.visOffset = -1;
    PackBox(leaf->mins, leaf->maxs, region.mins, region.maxs);
    region.firstMarkSurface = static_cast<int32_t>(bsp.markSurfaces.size());
    for (const Face* face : leaf->markFaces) {
        // A face cut into a chain by the T-junction fixing is drawn whole: its
        // fragments hang off its nodeCopy.
        for (const Face* part = face; part; part = part->nodeCopy)
            AppendOutputRecord(&bsp.markSurfaces, part->surfaceNum, 4, "E018: Map size - too many surfaces");
    }
    region.numMarkSurfaces = static_cast<int32_t>(bsp.markSurfaces.size()) - region.firstMarkSurface;
    return AppendOutputRecord(&bsp.regions, region, RegionRecord::kSize, "E017: Map size - too many regions");
}

void BspNode::EmitClipNodes(BspNode* root) {
    gFirstClipNode = static_cast<int32_t>(gLevel.bsp.clipNodes.size());
    EmitClipNode(root);
}

void EmitModelBounds(int32_t hull) {
    LevelRecord& level = gLevel.geometry.level;
    level.headNode[hull] = gFirstClipNode;
    const HullBox& box = HullBoxOfHull(hull);
    for (int axis = 0; axis < 3; ++axis) {
        level.hullMins[hull][axis] = TruncateToInt32(box.mins[axis]);
        level.hullMaxs[hull][axis] = TruncateToInt32(box.maxs[axis]);
    }
}

int32_t LastFirstClipNode() {
    return gFirstClipNode;
}
