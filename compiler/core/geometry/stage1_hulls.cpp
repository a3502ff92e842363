#include "compiler/core/geometry/stage1_hulls.h"

#include <bit>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/geometry/bsp/bsp_build.h"
#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/output/bsp_output.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/geometry/brushes/csg.h"
#include "compiler/core/geometry/brushes/detail_faces.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/geometry/polygons/face_merge.h"
#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/output/output_tables.h"
#include "compiler/core/geometry/bsp/outside_fill.h"
#include "compiler/core/geometry/bsp/portals.h"
#include "compiler/core/geometry/stage1_tree.h"
#include "compiler/core/geometry/bsp/tjunctions.h"
#include "compiler/core/common/warning.h"

namespace {

// The most clip nodes the merged table may hold.
constexpr size_t kMaxMergedClipNodes = 268435454;

struct SavedClipNode {
    Plane plane;
    int32_t children[2] = {0, 0};
};

struct SavedHull {
    std::vector<int32_t> headNodes;
    std::vector<SavedClipNode> clipNodes;
};

// Head nodes emitted for each hull in the current BuildHull, and the hulls
// saved by StoreHullRegions.
std::vector<int32_t> gHullHeadNodes[kHullCount];
std::optional<SavedHull> gSavedHulls[kHullCount];

void AlwaysWarn(const char* code, const char* text) {
    Warning(WarningKind{.code = code, .show = WarningShow::kAlways, .counting = WarningCounting::kNotCounted},
            "%s", text);
}

bool AnyEntityHasBlocks() {
    for (int32_t row = 0; row < gEntityCount; ++row)
        if (gEntities[row].blocks) return true;
    return false;
}

void ProcessCollisionHull(int32_t row, int32_t hull, BlockList* brushes) {
    TreeOwner tree(BuildBspTree(CsgEntityBlocks(brushes, false), true, hull, brushes));
    if (tree.get()->IsLeaf())
        AlwaysWarn("W051", " \nWARNING W051: Node could not be created. Misplaced\n detail brushes ?\n");
    if (row == 0 && !gOptions.noFill) {
        PortalizeTree(tree.get(), hull, brushes);
        if (FillOutside(tree.get(), hull)) {
            BspNode::FreePortals(tree.get());
            PlaneFaceList* lists = BspNode::RecollectFaces(tree.Release());
            tree.Reset(BuildBspTree(lists, false, hull, brushes));
            LogPrintf(" ok");
        }
        BspNode::FreePortals(tree.get());
    }
    BspNode::RemapPlanes(tree.get());
    BspNode::EmitClipNodes(tree.get());
    EmitModelBounds(hull);
    gHullHeadNodes[hull].push_back(LastFirstClipNode());
}

void ProcessVisibleHull(int32_t row, BlockList* brushes) {
    const bool first = row == 0;
    BlockListOwner detail(SplitDetailBlocks(brushes));
    FaceArray detailFaces;
    if (detail.get()->brushes) detailFaces = GatherFaces(CollectEntityBlockFaces(detail.get(), false));
    PlaneFaceList* faces = CsgEntityBlocks(brushes, true);
    if (first) LogPrintf(" \nTesselating surfaces ...");
    TreeOwner tree(BuildBspTree(faces, first, 0, brushes));
    if (first && !gOptions.noFill) {
        PortalizeTree(tree.get(), 0, brushes);
        if (!FillOutside(tree.get(), 0) && gEntityCount > 2)
            AlwaysWarn("W092", " \nWARNING W092: Level leaking!\n");
        BspNode::FreePortals(tree.get());
        PlaneFaceList* lists = BspNode::RecollectFaces(tree.Release());
        MergePlaneFaces(lists);
        tree.Reset(BuildBspTree(lists, false, 0, brushes));
        PortalizeTree(tree.get(), 0, brushes);
        BspNode::WritePortalFile(tree.get());
        FixTJunctions(tree.get(), brushes);
        BspNode::FreePortals(tree.get());
    }
    EmitVisibleTree(tree.get(), &detailFaces);
    tree.Reset(nullptr);
    detail.Reset(nullptr);
    if (first) LogPrintf(" ok");
}

}  // namespace

void UpdateLevelSize(const BlockList& brushes) {
    float& size = gLevel.geometry.levelSize;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = brushes.maxs[axis] - brushes.mins[axis];
        if (extent > size) size = extent;
    }
}

BlockList* SplitDetailBlocks(BlockList* brushes) {
    BlockList* detail = new BlockList();
    Brush** keep = &brushes->brushes;
    Brush** moved = &detail->brushes;
    for (Brush* brush = brushes->brushes; brush;) {
        Brush* next = brush->next;
        brush->next = nullptr;
        if (brush->contents & kContentsDetail) {
            *moved = brush;
            moved = &brush->next;
            ++detail->count;
        } else {
            *keep = brush;
            keep = &brush->next;
        }
        brush = next;
    }
    *keep = nullptr;
    return detail;
}

void ProcessEntity(int32_t row, int32_t hull) {
    if (row != FindEntityOfType(0)) CriticalError("\nProcessEntity: Unexpected map entity.\n");
    BlockListOwner brushes(
        BuildEntityBlocks(gEntities[row].blocks, HullBoxKindOfHull(hull), HullBoxOfHull(hull)));
    if (!brushes.get()->brushes) {
        if (hull == 0) CriticalError("E003 - no visible blocks in map");
        return;
    }
    UpdateLevelSize(*brushes.get());
    if (hull != 0)
        ProcessCollisionHull(row, hull, brushes.get());
    else
        ProcessVisibleHull(row, brushes.get());
}

void BuildHull(int32_t hull) {
    gHullHeadNodes[hull].clear();
    for (int32_t row = 0; row < gEntityCount; ++row)
        if (gEntities[row].blocks) ProcessEntity(row, hull);
    if (hull != 0) StoreHullRegions(hull);
}

void BuildHulls() {
    if (!AnyEntityHasBlocks()) CriticalError("Level has no geometry !");
    if (gOptions.nh) {
        LogPrintf(" \nBuilding collision hull ...");
    } else {
        LogPrintf(" \nBuilding fat hull ...");
        BuildHull(2);
        LogPrintf(" \nBuilding narrow hull ...");
    }
    gLevel.bsp.clipNodes.clear();
    BuildHull(1);
    LogPrintf(" \nBuilding BSP tree ...");
    gLevel.bsp.clipNodes.clear();
    BuildHull(0);
}

void StoreHullRegions(int32_t hull) {
    SavedHull saved;
    saved.headNodes = gHullHeadNodes[hull];
    const std::vector<Plane>& planes = gLevel.geometry.planes;
    for (const ClipNodeRecord& node : gLevel.bsp.clipNodes) {
        SavedClipNode copy;
        copy.plane = planes.at(static_cast<size_t>(node.planeNum));
        copy.children[0] = node.children[0];
        copy.children[1] = node.children[1];
        saved.clipNodes.push_back(copy);
    }
    gSavedHulls[hull] = std::move(saved);
}

namespace {

// Output planes by their exact values, so that each clip node's plane is found
// without walking the whole table; the first of equal planes wins, as a walk
// from the start would find it. -0 and 0 compare equal, so they share a key.
class OutputPlaneIndexMap {
public:
    OutputPlaneIndexMap() {
        const std::vector<Plane>& planes = gLevel.geometry.planes;
        for (size_t i = 0; i < planes.size(); ++i) map_.emplace(Key(planes[i]), static_cast<int32_t>(i));
    }
    int32_t FindOrAdd(const Plane& plane) {
        auto found = map_.find(Key(plane));
        if (found != map_.end()) return found->second;
        // Not among the output planes: appended, as Plane::FindOrAddOutputPlane
        // would after its walk.
        const int32_t index = AppendOutputRecord(&gLevel.geometry.planes, plane, Plane::kSize,
                                                 "E011: Map size - too many surfaces!");
        map_.emplace(Key(plane), index);
        return index;
    }

private:
    struct PlaneKey {
        uint32_t bits[5];
        bool operator==(const PlaneKey& other) const {
            return std::memcmp(bits, other.bits, sizeof bits) == 0;
        }
    };
    struct PlaneKeyHash {
        size_t operator()(const PlaneKey& key) const {
            size_t h = 1469598103934665603ull;
            for (uint32_t b : key.bits) h = (h ^ b) * 1099511628211ull;
            return h;
        }
    };
    static uint32_t FloatBits(float f) { return f == 0.0f ? 0u : std::bit_cast<uint32_t>(f); }
    static PlaneKey Key(const Plane& plane) {
        return {{FloatBits(plane.normal[0]), FloatBits(plane.normal[1]), FloatBits(plane.normal[2]),
                 FloatBits(plane.dist), static_cast<uint32_t>(plane.type)}};
    }
    std::unordered_map<PlaneKey, int32_t, PlaneKeyHash> map_;
};

}  // namespace

void MergeHullRegions(int32_t hull) {
    if (hull < 0 || hull >= kHullCount || !gSavedHulls[hull])
        CriticalError("Could not retrieve clipping hull %d !", hull);
    SavedHull& saved = *gSavedHulls[hull];
    if (saved.headNodes.size() != 1) {
        AlwaysWarn("W021", " \nWARNING W021: No hull generated!\n");
        return;
    }
    std::vector<ClipNodeRecord>& clipNodes = gLevel.bsp.clipNodes;
    const int32_t offset = static_cast<int32_t>(clipNodes.size());
    gLevel.geometry.level.headNode[hull] = offset + saved.headNodes[0];

    OutputPlaneIndexMap planes;
    for (const SavedClipNode& node : saved.clipNodes) {
        Plane plane = node.plane;
        plane.type = PlaneTypeOf(plane);
        ClipNodeRecord record;
        record.planeNum = planes.FindOrAdd(plane);
        for (int side = 0; side < 2; ++side)
            record.children[side] =
                node.children[side] >= 0 ? node.children[side] + offset : node.children[side];
        if (clipNodes.size() + 1 > kMaxMergedClipNodes) CriticalError("E010: Map size - too many regions");
        AppendOutputRecord(&clipNodes, record, ClipNodeRecord::kSize, "E010: Map size - too many regions");
    }
    gSavedHulls[hull].reset();
}

void ClearSavedHulls() {
    for (std::vector<int32_t>& heads : gHullHeadNodes) heads.clear();
    for (std::optional<SavedHull>& saved : gSavedHulls) saved.reset();
}
