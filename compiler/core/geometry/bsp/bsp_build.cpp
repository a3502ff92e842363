#include "compiler/core/geometry/bsp/bsp_build.h"

#include <utility>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/bsp/split_chooser.h"
#include "compiler/core/geometry/bsp/subdivide.h"
#include "compiler/core/geometry/polygons/contents.h"
#include "compiler/core/geometry/polygons/face_list.h"
#include "compiler/core/geometry/polygons/face_split.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/ordered_tasks.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/task_pool.h"
#include "compiler/core/textures/brush_texinfo.h"

namespace {

constexpr int32_t kTemporaryFace = -2;

struct PlaneFaceListDeleter {
    void operator()(PlaneFaceList* list) const { FreePlaneFaceLists(list); }
};
// One list (its next link is expected to be clear) with its faces.
using PlaneFaceListPtr = std::unique_ptr<PlaneFaceList, PlaneFaceListDeleter>;

// A list record like `from` (plane, block, bounds, flags, contents), with no
// faces and no link.
PlaneFaceList* CopyListRecord(const PlaneFaceList& from) {
    PlaneFaceList* copy = AllocPlaneFaceList();
    *copy = from;
    copy->next = nullptr;
    copy->faces = nullptr;
    return copy;
}

// When one side of a split got no list, that side still needs to know what
// fills it: a flipped copy of a face on the split plane carries the contents
// behind that face into the leaf.
void AddTemporaryFace(int32_t splitPlane, PlaneFaceListChain* emptySide, const PlaneFaceListChain& other) {
    for (const PlaneFaceList* list = other.head(); list; list = list->next) {
        if (list->planeNum != splitPlane) continue;
        if (!list->faces) return;
        PlaneFaceListPtr temp(CopyListRecord(*list));
        Face* face = AllocFace();
        *face = *list->faces;
        face->next = nullptr;
        face->planeSide ^= 1;
        std::swap(face->contents[0], face->contents[1]);
        face->blockNum = kTemporaryFace;
        temp->faces = face;
        emptySide->Push(temp.release());
        return;
    }
}

// A progress dot every 300 inner nodes of a tree, in the order of the serial
// walk (subtrees built on other workers hand their nodes on with their log).
int32_t gTreeNodes = 0;

void CountTreeNodes(int32_t nodes) {
    for (; nodes > 0; --nodes)
        if (++gTreeNodes % 300 == 0) LogPrintf(".");
}

void StartTreeCounts() {
    gTreeNodes = 0;
    ResetSubdivisionCount();
}

void ReportSubdivisions() {
    const int32_t cuts = SubdivisionCount();
    if (cuts > 10000 && !gOptions.quiet)
        Warning(
            WarningKind{
                .code = "W066", .show = WarningShow::kEveryTime, .counting = WarningCounting::kNotCounted},
            " \nWARNING W066 (%d): Surfaces too big for Shaded mode!\n", cuts);
}

// Subtrees of at least this many faces on both sides of a split are built
// as pieces of work of their own when the work is spread.
constexpr int32_t kFacesPerSubtree = 256;

bool HasFaces(const PlaneFaceList* lists, int32_t least) {
    int32_t faces = 0;
    for (; lists; lists = lists->next)
        for (const Face* face = lists->faces; face; face = face->next)
            if (++faces >= least) return true;
    return false;
}

}  // namespace

BspNode* BuildBspTree(PlaneFaceList* lists, bool midSplit, int32_t hull, const BlockList* blockList) {
    PlaneFaceListChain owned(lists);
    BspTreePtr root(AllocBspNode());
    for (int a = 0; a < 3; ++a) {
        root->mins[a] = blockList->mins[a] - 24.0f;
        root->maxs[a] = blockList->maxs[a] + 24.0f;
    }
    DeferredLog::InOrder(StartTreeCounts);
    SubdivisionPieceScope subdivisions;
    ProgressCount = 0;
    ProgressTotal = 2 * CountPlaneFaceLists(owned.head());

    PartitionSurfaces(owned.Release(), root.get(), hull, midSplit);

    DeferredLog::InOrder(ReportSubdivisions);
    return root.release();
}

void PartitionSurfaces(PlaneFaceList* listsIn, BspNode* node, int32_t hull, bool midSplit) {
    PlaneFaceListChain lists(listsIn);
    PlaneFaceList* split = SelectPartition(lists.head(), midSplit);
    if (!split) {
        LinkConvexFaces(lists.Release(), node);
        return;
    }
    ++ProgressCount;
    DeferredLog::Steps(&CountTreeNodes);

    const int32_t splitPlane = split->planeNum;
    const Plane plane = WorkingPlane(splitPlane);
    node->faces = LinkNodeFaces(split, hull);
    node->children[0] = AllocBspNode();
    node->children[1] = AllocBspNode();
    node->planeNum = splitPlane;
    DivideNodeBounds(node, plane);

    PlaneFaceListChain frontSet, backSet;
    while (PlaneFaceList* list = lists.Pop()) {
        PlaneFaceList *front = nullptr, *back = nullptr;
        DividePlane(list, plane, &front, &back);
        if (front) frontSet.Push(front);
        if (back) backSet.Push(back);
        if ((front && !front->faces) || (back && !back->faces)) CriticalError("E066");
    }

    if (frontSet.empty() && !backSet.empty())
        AddTemporaryFace(splitPlane, &frontSet, backSet);
    else if (backSet.empty() && !frontSet.empty())
        AddTemporaryFace(splitPlane, &backSet, frontSet);

    if (TasksSpread() && HasFaces(frontSet.head(), kFacesPerSubtree) &&
        HasFaces(backSet.head(), kFacesPerSubtree)) {
        // Both subtrees at once; their logs come out front first.
        OrderedTasks sides;
        for (int side = 0; side < 2; ++side) {
            PlaneFaceList* set = (side == 0 ? frontSet : backSet).Release();
            BspNode* child = node->children[side];
            sides.Add([set, child, hull, midSplit] {
                SubdivisionPieceScope subdivisions;
                PartitionSurfaces(set, child, hull, midSplit);
            });
        }
        sides.Finish(0);
        sides.Finish(1);
        return;
    }
    PartitionSurfaces(frontSet.Release(), node->children[0], hull, midSplit);
    PartitionSurfaces(backSet.Release(), node->children[1], hull, midSplit);
}

void DividePlane(PlaneFaceList* listIn, const Plane& split, PlaneFaceList** front, PlaneFaceList** back) {
    PlaneFaceListPtr list(listIn);
    *front = nullptr;
    *back = nullptr;
    const Plane inPlane = WorkingPlane(list->planeNum);

    if (VecEqualEps(inPlane.normal, split.normal, 0.001)) {
        if (inPlane.dist != split.dist) {
            (inPlane.dist > split.dist ? *front : *back) = list.release();
            return;
        }
        // On the node: the faces that face the back go with a copy.
        list->onNode = true;
        PlaneFaceListPtr copy(CopyListRecord(*list));
        FaceListOwner faces(std::exchange(list->faces, nullptr));
        FaceListOwner stay, turned;
        while (Face* face = faces.Pop()) (face->planeSide == 1 ? turned : stay).Push(face);
        list->faces = stay.Release();
        copy->faces = turned.Release();
        if (list->faces) *front = list.release();
        if (copy->faces) *back = copy.release();
        return;
    }

    FaceListOwner faces(std::exchange(list->faces, nullptr));
    FaceListOwner frontFaces, backFaces;
    while (Face* face = faces.Pop()) {
        Face *f = nullptr, *b = nullptr;
        SplitFace(face, split, &f, &b);
        if (f) frontFaces.Push(f);
        if (b) backFaces.Push(b);
    }
    if (frontFaces.empty()) {
        list->faces = backFaces.Release();
        *back = list.release();
        return;
    }
    if (backFaces.empty()) {
        list->faces = frontFaces.Release();
        *front = list.release();
        return;
    }
    PlaneFaceListPtr copy(CopyListRecord(*list));
    copy->faces = backFaces.Release();
    list->faces = frontFaces.Release();
    copy->ComputeBounds();
    list->ComputeBounds();
    *front = list.release();
    *back = copy.release();
}

void DivideNodeBounds(BspNode* node, const Plane& split) {
    for (int side = 0; side < 2; ++side) {
        for (int a = 0; a < 3; ++a) {
            node->children[side]->mins[a] = node->mins[a];
            node->children[side]->maxs[a] = node->maxs[a];
        }
    }
    const int axis = AxialPlaneAxis(split.type);
    if (axis < 0) return;
    // The plane's coordinate on its axis; the front child lies on the side
    // its normal points to (above it for +1, below it for the -1 normals
    // that only the single collision hull keeps).
    const float c = split.dist * split.normal[axis];
    if (split.normal[axis] > 0.0f) {
        node->children[0]->mins[axis] = c;
        node->children[1]->maxs[axis] = c;
    } else {
        node->children[0]->maxs[axis] = c;
        node->children[1]->mins[axis] = c;
    }
}

Face* LinkNodeFaces(PlaneFaceList* list, int32_t hull) {
    SubdivideFaceList(&list->faces, hull);
    FaceListOwner copies;
    for (Face* face = list->faces; face; face = face->next) {
        Face* copy = AllocFace();
        *copy = *face;
        copies.Push(copy);
        face->nodeCopy = copy;
    }
    return copies.Release();
}

void LinkConvexFaces(PlaneFaceList* lists, BspNode* leaf) {
    PlaneFaceListChain owned(lists);
    leaf->faces = nullptr;
    leaf->contents = 0;
    leaf->planeNum = -1;

    const Face* temporary = nullptr;
    int counted = 0;
    std::vector<Face*> marks;
    for (const PlaneFaceList* list = owned.head(); list; list = list->next) {
        for (const Face* face = list->faces; face; face = face->next) {
            if (face->blockNum == kTemporaryFace) {
                temporary = face;
            } else {
                ++counted;
                // A face that was never on a node (a list of detail faces no
                // node split on) has no copy to mark.
                if (face->nodeCopy) marks.push_back(face->nodeCopy);
            }
            if (TexinfoAt(face->texinfo).flags & kTexinfoDetail) continue;
            if (leaf->contents == 0) {
                leaf->contents = face->contents[0];
            } else if (face->contents[0] != leaf->contents) {
                leaf->contents = kContentsSolid;
                Warning("W064", " \nWARNING W064: Block with inconsistent surfaces\n");
            }
        }
    }
    if (leaf->contents == 0) leaf->contents = kContentsSolid;
    if (leaf->contents > 0) CriticalError("E065");
    if (temporary) {
        if (counted > 0) CriticalError("E065a: Invalid temporary face");
        return;
    }
    leaf->markFaces = std::move(marks);
}
