/*
 * Copies the level's BSP nodes into a flat pre-order tree of TraceNodes and walks line segments
 * and points through it for the lighting's visibility tests. BuildTraceTree must run first;
 * without nodes every segment is clear and no point is solid. A side ending in a region holds that
 * region's contents word, and for detail regions also a range of gTrace.blockers, whose surfaces
 * TestLineWithBlockers checks one by one. One tree serves all threads; only Walk's stack of
 * pending halves is per thread.
 */
#include "compiler/core/lighting/trace_tree.h"

#include <algorithm>
#include <cmath>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/lighting/face_polygon.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"

namespace {

// The contents word at which walks stop as blocked and PointInSolid reports solid.
constexpr int32_t kSolid = -128;
// Contents bit of regions that get a blocker range.
constexpr int32_t kDetailContents = 0x10;
constexpr int32_t kSkyTexinfo = 0x4;

struct TraceState {
    // In pre-order, so nodes[0] is the root and each front subtree directly follows its node.
    std::vector<TraceNode> nodes;
    // Surface indices; each detail side of a node owns the range [blockerFirst, blockerEnd).
    std::vector<int32_t> blockers;
    // Set by any detail region; only ResetTraceTree clears it, not a rebuild.
    bool hasBlockerRegions = false;
    // Pending far halves of TestLine, one stack per thread (the lighting
    // workers trace at the same time); each grows to the tree's depth once.
    struct Pending {
        float end[3];
        int32_t side;
        int32_t node;
    };
    // Levels of the deepest path (the root alone is 1); Walk reserves its stack from it.
    int32_t depth = 0;
};

TraceState gTrace;

[[noreturn]] void InvalidNodeStructure() {
    CriticalError("Invalid node structure ! Misplaced detail brush ?");
}

bool ValidIndex(int64_t index, size_t size) {
    return index >= 0 && static_cast<uint64_t>(index) < size;
}

// The texinfo flags of a surface; a surface or texinfo that does not exist
// means the tree is not the level's.
int32_t SurfaceFlags(int32_t surface) {
    const GeometryComponent& geometry = gLevel.geometry;
    if (!ValidIndex(surface, geometry.surfaces.size())) InvalidNodeStructure();
    const int32_t texinfo = geometry.surfaces[static_cast<size_t>(surface)].texinfo;
    if (!ValidIndex(texinfo, gLevel.textures.texinfos.size())) InvalidNodeStructure();
    return gLevel.textures.texinfos[static_cast<size_t>(texinfo)].flags;
}

// The contents word of the side of node record n that leads to region
// -c - 1, with that region's blockers appended.
int32_t LeafSide(const NodeRecord& record, int32_t c, TraceNode& node, int side) {
    const BspComponent& bsp = gLevel.bsp;
    // Child -1 is region 0, and child -5 is region 4.
    const int64_t region = -static_cast<int64_t>(c) - 1;
    if (!ValidIndex(region, bsp.regions.size())) InvalidNodeStructure();
    const RegionRecord& leaf = bsp.regions[static_cast<size_t>(region)];
    int32_t contents = leaf.contents;
    // A side holds a node number or a contents word, told apart by the sign:
    // a contents word that is not negative would send the walks to a node
    // (or past the table), and round and round on the nodes of their path.
    if (contents >= 0) InvalidNodeStructure();
    // Only mark surfaces whose texinfo has kTexinfoDetail enter the range; sides of other regions
    // leave the range fields untouched.
    if (contents & kDetailContents) {
        gTrace.hasBlockerRegions = true;
        const int64_t first = leaf.firstMarkSurface;
        const int64_t count = leaf.numMarkSurfaces;
        if (first < 0 || count < 0 || first + count > static_cast<int64_t>(bsp.markSurfaces.size()))
            InvalidNodeStructure();
        node.blockerFirst[side] = static_cast<int32_t>(gTrace.blockers.size());
        for (int64_t m = first; m < first + count; ++m) {
            const int32_t surface = bsp.markSurfaces[static_cast<size_t>(m)];
            if (SurfaceFlags(surface) & kTexinfoDetail) gTrace.blockers.push_back(surface);
        }
        node.blockerEnd[side] = static_cast<int32_t>(gTrace.blockers.size());
    }
    // With solidSky, a side leading to region 0 gets the low contents bit when any of the node's
    // own surfaces has the kSkyTexinfo flag.
    if (gOptions.solidSky && c == -1) {
        const int64_t first = record.firstSurface;
        const int64_t count = record.numSurfaces;
        if (first < 0 || count < 0 || first + count > static_cast<int64_t>(gLevel.geometry.surfaces.size()))
            InvalidNodeStructure();
        for (int64_t s = first; s < first + count; ++s) {
            if (SurfaceFlags(static_cast<int32_t>(s)) & kSkyTexinfo) {
                contents |= 1;
                break;
            }
        }
    }
    return contents;
}

// Signed distance of p from the plane; types 0-2 read one coordinate.
float NodeDistance(const TraceNode& node, const float p[3]) {
    switch (node.type) {
        case 0:
            return p[0] - node.dist;
        case 1:
            return p[1] - node.dist;
        case 2:
            return p[2] - node.dist;
        default:
            return DotProduct(p, node.normal) - node.dist;
    }
}

void Copy(const float from[3], float to[3]) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

bool Apart(const float a[3], const float b[3]) {
    return std::fabs(a[0] - b[0]) > 0.001f || std::fabs(a[1] - b[1]) > 0.001f ||
           std::fabs(a[2] - b[2]) > 0.001f;
}

// The walk of TestLine and TestLineWithBlockers.
bool Walk(const float from[3], const float to[3], float hit[3], bool blockers) {
    // Returns true when the segment reaches its end without entering a solid region (or, with
    // blockers, hitting a blocker surface); on a block, hit gets the point.
    if (gTrace.nodes.empty()) return true;
    const float eps = gOptions.eps;
    // One stack per thread, reserved to depth + 1; entries are ancestors of the current node, so
    // pushes stay within that capacity.
    thread_local std::vector<TraceState::Pending> stack;
    stack.clear();
    if (stack.capacity() < static_cast<size_t>(gTrace.depth) + 1)
        stack.reserve(static_cast<size_t>(gTrace.depth) + 1);

    float a[3], b[3];
    Copy(from, a);
    Copy(to, b);
    int32_t node = 0;
    int side = 0;
    for (;;) {
        const TraceNode& current = gTrace.nodes[static_cast<size_t>(node)];
        const float d1 = NodeDistance(current, a);
        const float d2 = NodeDistance(current, b);
        // Both ends within eps of the front go front, and both within eps of the back go back; a
        // segment lying on the plane goes front.
        if (d1 > -eps && d2 > -eps) {
            side = 0;
        } else if (d1 < eps && d2 < eps) {
            side = 1;
        } else {
            // The segment crosses: the half on a's side goes first, and the far half (crossing
            // point to b) waits on the stack. d1 = 3 and d2 = -1 give f = 0.75.
            side = d1 < 0.0f ? 1 : 0;
            TraceState::Pending pending;
            Copy(b, pending.end);
            pending.side = side;
            pending.node = node;
            stack.push_back(pending);
            const float f = d1 / (d1 - d2);
            for (int axis = 0; axis < 3; ++axis) b[axis] = a[axis] + (b[axis] - a[axis]) * f;
        }

        // Down the chosen side; at a passable region, on with the far half
        // of the last split (and of the split before it, and so on).
        for (;;) {
            const TraceNode& owner = gTrace.nodes[static_cast<size_t>(node)];
            const int32_t child = owner.child[side];
            if (child >= 0) {
                node = child;
                break;
            }
            // Tested against the whole from-to segment, not only the current piece.
            if (blockers && (child & kDetailContents) &&
                HitBlockerSurface(owner.blockerFirst[side], owner.blockerEnd[side], from, to, hit))
                return false;
            if (child == kSolid) {
                // a is the start of the piece inside the solid region, so it is where the segment
                // enters it.
                if (hit) Copy(a, hit);
                return false;
            }
            // With nothing pending the whole segment passed; otherwise the latest far half resumes
            // from this piece's end, down the other side of its node.
            if (stack.empty()) return true;
            const TraceState::Pending pending = stack.back();
            stack.pop_back();
            Copy(b, a);
            Copy(pending.end, b);
            node = pending.node;
            side = 1 - pending.side;
        }
    }
}

}  // namespace

// Rebuilds from record 0; bad indices or a record reached twice are the critical error.
void BuildTraceTree() {
    FreeTraceTree();
    const BspComponent& bsp = gLevel.bsp;
    const size_t count = bsp.nodes.size();
    if (count == 0) return;
    gTrace.nodes.reserve(count);

    // Pre-order with an explicit stack (a degenerate tree may be as deep as
    // it has nodes): a node, then its front side with the whole front
    // subtree, then its back side.
    struct Task {
        bool visit;     // visit node record `index`, else finish side `side` of trace node `slot`
        int32_t index;  // node record (visit)
        int32_t slot;   // trace node (side)
        int side;
        int32_t depth;
    };
    std::vector<Task> tasks;
    tasks.push_back({true, 0, 0, 0, 1});
    int32_t depth = 0;
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        if (task.visit) {
            // More visits than records means some record is reached twice, as in a cycle.
            if (!ValidIndex(task.index, count) || gTrace.nodes.size() >= count) InvalidNodeStructure();
            const NodeRecord& record = bsp.nodes[static_cast<size_t>(task.index)];
            if (!ValidIndex(record.planeNum, gLevel.geometry.planes.size())) InvalidNodeStructure();
            const Plane& plane = gLevel.geometry.planes[static_cast<size_t>(record.planeNum)];
            TraceNode node;
            node.type = plane.type;
            Copy(plane.normal, node.normal);
            node.dist = plane.dist;
            node.source = task.index;
            const int32_t slot = static_cast<int32_t>(gTrace.nodes.size());
            gTrace.nodes.push_back(node);
            depth = std::max(depth, task.depth);
            // Back is pushed before front, so the front side and its whole subtree are finished
            // first.
            tasks.push_back({false, task.index, slot, 1, task.depth});
            tasks.push_back({false, task.index, slot, 0, task.depth});
            continue;
        }
        const NodeRecord& record = bsp.nodes[static_cast<size_t>(task.index)];
        const int32_t c = record.children[task.side];
        TraceNode& node = gTrace.nodes[static_cast<size_t>(task.slot)];
        if (c >= 0) {
            // The child's visit is popped next, so it takes exactly this index.
            node.child[task.side] = static_cast<int32_t>(gTrace.nodes.size());
            tasks.push_back({true, c, 0, 0, task.depth + 1});
        } else {
            node.child[task.side] = LeafSide(record, c, node, task.side);
        }
    }
    gTrace.depth = depth;
}

void FreeTraceTree() {
    gTrace.blockers.clear();
    gTrace.blockers.shrink_to_fit();
    gTrace.nodes.clear();
    gTrace.nodes.shrink_to_fit();
    gTrace.depth = 0;
}

void ResetTraceTree() {
    FreeTraceTree();
    gTrace.hasBlockerRegions = false;
}

const std::vector<TraceNode>& TraceNodes() {
    return gTrace.nodes;
}

const std::vector<int32_t>& LightBlockerList() {
    return gTrace.blockers;
}

bool HasBlockerRegions() {
    return gTrace.hasBlockerRegions;
}

bool TestLine(const float from[3], const float to[3], float hit[3]) {
    return Walk(from, to, hit, false);
}

bool TestLineWithBlockers(const float from[3], const float to[3], float hit[3]) {
    return Walk(from, to, hit, true);
}

// Checks blocker surfaces [first, end) against the segment; a crossing strictly between the ends
// and inside the face counts. A crossing more than 0.001 from both ends returns at once. Crossings
// near an end are only remembered, and the last one is returned when nothing farther in is found.
bool HitBlockerSurface(int32_t first, int32_t end, const float from[3], const float to[3], float hit[3]) {
    const std::vector<int32_t>& blockers = gTrace.blockers;
    const GeometryComponent& geometry = gLevel.geometry;
    first = std::max(first, int32_t{0});
    end = std::min(end, static_cast<int32_t>(blockers.size()));
    const float dir[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    bool remembered = false;
    float last[3] = {0.0f, 0.0f, 0.0f};
    for (int32_t i = first; i < end; ++i) {
        const int32_t surface = blockers[static_cast<size_t>(i)];
        // Indices in the list passed SurfaceFlags when the tree was built.
        const SurfaceRecord& record = geometry.surfaces[static_cast<size_t>(surface)];
        if (!ValidIndex(record.planeNum, geometry.planes.size())) continue;
        const Plane& plane = geometry.planes[static_cast<size_t>(record.planeNum)];
        const float den = DotProduct(plane.normal, dir);
        if (den == 0.0f) continue;
        const float t = (plane.dist - DotProduct(plane.normal, from)) / den;
        if (!(t > 0.0f && t < 1.0f)) continue;
        float p[3];
        for (int axis = 0; axis < 3; ++axis) p[axis] = from[axis] + dir[axis] * t;
        if (!PointInFace(p, surface)) continue;
        if (Apart(p, from) && Apart(p, to)) {
            if (hit) Copy(p, hit);
            return true;
        }
        Copy(p, last);
        remembered = true;
    }
    if (remembered && hit) Copy(last, hit);
    return remembered;
}

// Gives the segment's length when light gets through and -1 when it is blocked; a block within
// 0.001 of `to` still counts as reached, so (0,0,0) to (3,4,0) gives 5. Blocker surfaces are
// tested only when the tree has detail regions and solidOnly is false.
float TraceLight(const float from[3], const float to[3], bool solidOnly) {
    float hit[3] = {0.0f, 0.0f, 0.0f};
    const bool clear = (solidOnly || !gTrace.hasBlockerRegions) ? TestLine(from, to, hit)
                                                                : TestLineWithBlockers(from, to, hit);
    if (!clear && Apart(hit, to)) return -1.0f;
    const float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    return VecLength(d);
}

bool PointInSolid(const float point[3]) {
    if (gTrace.nodes.empty()) return false;
    const float eps = gOptions.eps;
    int32_t node = 0;
    for (;;) {
        const TraceNode& current = gTrace.nodes[static_cast<size_t>(node)];
        // A point within eps of a plane counts as in front.
        const int32_t child = current.child[NodeDistance(current, point) > -eps ? 0 : 1];
        if (child >= 0) {
            node = child;
            continue;
        }
        return child == kSolid;
    }
}
