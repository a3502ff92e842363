#include "compiler/core/geometry/stage1_hulls.h"

#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <unordered_map>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/geometry/brushes/csg.h"
#include "compiler/core/geometry/brushes/detail_faces.h"
#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/geometry/bsp/bsp_build.h"
#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/bsp/outside_fill.h"
#include "compiler/core/geometry/bsp/portal_file.h"
#include "compiler/core/geometry/bsp/portals.h"
#include "compiler/core/geometry/bsp/tjunctions.h"
#include "compiler/core/geometry/output/bsp_output.h"
#include "compiler/core/geometry/output/output_tables.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/face_merge.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/geometry/stage1_tree.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/ordered_tasks.h"
#include "compiler/core/run/task_pool.h"
#include "compiler/core/source/entity.h"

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

// The work on one hull of the level entity: its brushes, the tree built from
// them, and for the visible hull its detail brushes and faces.
struct HullWork {
    int32_t row = 0;
    int32_t hull = 0;
    BlockListOwner brushes{nullptr};
    BlockListOwner detail{nullptr};
    FaceArray detailFaces;
    TreeOwner tree{nullptr};
};

// The tree of a collision hull, outside filled (first row, without -nofill)
// and built again when the fill succeeds.
void BuildCollisionTree(HullWork* work) {
    const int32_t hull = work->hull;
    BlockList* brushes = work->brushes.get();
    TreeOwner& tree = work->tree;
    PlaneFaceList* faces = CsgEntityBlocks(brushes, false);
    // Only the brushes' bounds are asked for from here on.
    FreeBlockListBrushes(brushes);
    tree.Reset(BuildBspTree(faces, true, hull, brushes));
    if (tree.get()->IsLeaf())
        AlwaysWarn("W051", " \nWARNING W051: Node could not be created. Misplaced\n detail brushes ?\n");
    if (work->row == 0 && !gOptions.noFill) {
        PortalizeTree(tree.get(), hull, brushes, KeepNoWinding);
        if (FillOutside(tree.get(), hull)) {
            BspNode::FreePortals(tree.get());
            PlaneFaceList* lists = BspNode::RecollectFaces(tree.Release());
            tree.Reset(BuildBspTree(lists, false, hull, brushes));
            LogPrintf(" ok");
        }
        BspNode::FreePortals(tree.get());
    }
}

// Its clip nodes.
void EmitCollisionHull(HullWork* work) {
    BspNode::RemapPlanes(work->tree.get());
    BspNode::EmitClipNodes(work->tree.get());
    EmitModelBounds(work->hull);
    gHullHeadNodes[work->hull].push_back(LastFirstClipNode());
}

// The visible tree: the detail brushes split off and their faces gathered,
// the rest cut; for the first row (without -nofill) the outside filled, the
// faces merged, the tree built again, its portals written and its
// T-junctions fixed.
void BuildVisibleTree(HullWork* work) {
    const bool first = work->row == 0;
    BlockList* brushes = work->brushes.get();
    TreeOwner& tree = work->tree;
    work->detail.Reset(SplitDetailBlocks(brushes));
    if (work->detail.get()->brushes)
        work->detailFaces = GatherFaces(CollectEntityBlockFaces(work->detail.get(), false));
    PlaneFaceList* faces = CsgEntityBlocks(brushes, true);
    FreeBlockListBrushes(brushes);
    FreeBlockListBrushes(work->detail.get());
    if (first) LogPrintf(" \nTesselating surfaces ...");
    tree.Reset(BuildBspTree(faces, first, 0, brushes));
    if (first && !gOptions.noFill) {
        PortalizeTree(tree.get(), 0, brushes, KeepNoWinding);
        if (!FillOutside(tree.get(), 0) && gEntityCount > 2)
            AlwaysWarn("W092", " \nWARNING W092: Level leaking!\n");
        BspNode::FreePortals(tree.get());
        PlaneFaceList* lists = BspNode::RecollectFaces(tree.Release());
        MergePlaneFaces(lists);
        tree.Reset(BuildBspTree(lists, false, 0, brushes));
        PortalizeTree(tree.get(), 0, brushes, PortalFileWritesWinding);
        // The portal file only numbers the leaves and reads the portals; the
        // T-junction fixing only changes the faces: the two run at once.
        OrderedTasks steps;
        steps.Add([&tree] { BspNode::WritePortalFile(tree.get()); });
        steps.Add([&tree, brushes] { FixTJunctions(tree.get(), brushes); });
        steps.Finish(0);
        steps.Finish(1);
        BspNode::FreePortals(tree.get());
    }
}

// Its surfaces, nodes and regions.
void EmitVisibleHull(HullWork* work) {
    EmitVisibleTree(work->tree.get(), &work->detailFaces);
    work->tree.Reset(nullptr);
    work->detail.Reset(nullptr);
    if (work->row == 0) LogPrintf(" ok");
}

void BuildHullTree(HullWork* work) {
    if (work->hull != 0)
        BuildCollisionTree(work);
    else
        BuildVisibleTree(work);
}

void EmitHullTree(HullWork* work) {
    if (work->hull != 0)
        EmitCollisionHull(work);
    else
        EmitVisibleHull(work);
}

const char* HullHeading(int32_t hull) {
    if (hull == 0) return " \nBuilding BSP tree ...";
    if (gOptions.nh) return " \nBuilding collision hull ...";
    return hull == 2 ? " \nBuilding fat hull ..." : " \nBuilding narrow hull ...";
}

// The hulls built at once: the level entity's is the only row with blocks.
//
// Every plane of the hulls' brushes, and of the boxes their portals start
// from, goes into the working plane table first, hull by hull in the order
// of the serial build (fat, narrow, visible), so that the table is the same
// and no longer grows while the trees are built on the workers. Each hull's
// output then follows in that order, with the log of its brushes and of its
// tree given out before it.
void BuildHullsSpread(int32_t row) {
    std::vector<int32_t> hulls;
    if (!gOptions.nh) hulls.push_back(2);
    hulls.push_back(1);
    hulls.push_back(0);
    const size_t count = hulls.size();

    std::vector<HullWork> works(count);
    std::vector<DeferredLog> brushLogs(count);
    // Every hull's brushes are worked out at once; they are finished hull by
    // hull.
    std::vector<std::unique_ptr<EntityBrushes>> brushes;
    for (int32_t hull : hulls)
        brushes.push_back(std::make_unique<EntityBrushes>(gEntities[row].blocks, HullBoxKindOfHull(hull),
                                                          HullBoxOfHull(hull)));
    std::exception_ptr brushError;
    size_t built = 0;  // hulls whose brushes were built without an error
    for (; built < count; ++built) {
        HullWork& work = works[built];
        work.row = row;
        work.hull = hulls[built];
        DeferredLog::Recording recording(brushLogs[built]);
        try {
            work.brushes.Reset(brushes[built]->Finish());
            if (!work.brushes.get()->brushes) {
                work.brushes.Reset(nullptr);
                if (work.hull == 0) CriticalError("E003 - no visible blocks in map");
                continue;
            }
            UpdateLevelSize(*work.brushes.get());
            if (row == 0 && !gOptions.noFill) AddBoxPortalPlanes(work.hull, work.brushes.get());
        } catch (...) {
            brushError = std::current_exception();
            break;
        }
    }

    brushes.clear();

    SharedWorkingPlanes shared;
    OrderedTasks trees;
    std::vector<int32_t> pieceOf(count, -1);
    // The visible hull has the most to do after its cutting, one step after
    // another: the workers take up its work first.
    for (size_t k = built; k-- > 0;) {
        if (!works[k].brushes.get()) continue;
        pieceOf[k] = trees.Count();
        trees.Add([work = &works[k]] { BuildHullTree(work); }, works[k].hull == 0);
    }

    for (size_t k = 0; k < count; ++k) {
        const int32_t hull = hulls[k];
        LogPrintf("%s", HullHeading(hull));
        if (hull != 2) gLevel.bsp.clipNodes.clear();
        gHullHeadNodes[hull].clear();
        brushLogs[k].Replay();
        if (k == built) std::rethrow_exception(brushError);
        if (pieceOf[k] >= 0) {
            trees.Finish(pieceOf[k]);
            EmitHullTree(&works[k]);
        }
        if (hull != 0) StoreHullRegions(hull);
    }
}

int32_t OnlyRowWithBlocks() {
    int32_t only = -1;
    for (int32_t row = 0; row < gEntityCount; ++row) {
        if (!gEntities[row].blocks) continue;
        if (only >= 0) return -1;
        only = row;
    }
    return only;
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
    HullWork work;
    work.row = row;
    work.hull = hull;
    work.brushes.Reset(
        BuildEntityBlocks(gEntities[row].blocks, HullBoxKindOfHull(hull), HullBoxOfHull(hull)));
    if (!work.brushes.get()->brushes) {
        if (hull == 0) CriticalError("E003 - no visible blocks in map");
        return;
    }
    UpdateLevelSize(*work.brushes.get());
    BuildHullTree(&work);
    EmitHullTree(&work);
}

void BuildHull(int32_t hull) {
    gHullHeadNodes[hull].clear();
    for (int32_t row = 0; row < gEntityCount; ++row)
        if (gEntities[row].blocks) ProcessEntity(row, hull);
    if (hull != 0) StoreHullRegions(hull);
}

void BuildHulls() {
    if (!AnyEntityHasBlocks()) CriticalError("Level has no geometry !");
    const int32_t row = OnlyRowWithBlocks();
    if (TasksSpread() && row >= 0 && row == FindEntityOfType(0)) {
        BuildHullsSpread(row);
        return;
    }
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
