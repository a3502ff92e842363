#pragma once
// Shared pieces of the CSG and tree tests: blocks chained into an entity's
// block list, brushes and face lists held by smart pointers, hand-made faces,
// and polygon measures computed here, independently of the code under test.
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "compiler/core/geometry/brushes/brush_builder.h"
#include "compiler/core/geometry/bsp/bsp_node.h"
#include "compiler/core/geometry/polygons/face.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "tests/compiler/core/geometry_fixture.h"

using Corner = std::array<float, 3>;

struct PlaneFaceListsDeleter {
    void operator()(PlaneFaceList* lists) const { FreePlaneFaceLists(lists); }
};
using PlaneFaceListsPtr = std::unique_ptr<PlaneFaceList, PlaneFaceListsDeleter>;

struct FaceListDeleter {
    void operator()(Face* list) const { FreeFaceList(list); }
};
using FaceListPtr = std::unique_ptr<Face, FaceListDeleter>;

// Links the blocks into one entity block list, in the given order.
inline BlockPtr ChainBlocks(std::vector<BlockPtr> blocks) {
    SourceBlock* head = nullptr;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        SourceBlock* block = it->release();
        block->next = head;
        head = block;
    }
    return BlockPtr(head);
}

// A solid box block.
inline BlockPtr BoxBlock(int32_t blockNum, const float mins[3], const float maxs[3], int32_t texinfo = 1,
                         int32_t flags = 0) {
    return MakeBlock(blockNum, BoxPlanes(mins, maxs), texinfo, flags);
}

inline BlockListPtr BuildBrushes(const SourceBlock* head) {
    return BlockListPtr(BuildEntityBlocks(head, 0));
}

// The outward normal of a face (its plane's, turned for side 1).
inline void OutwardNormal(const Face& face, double out[3]) {
    const Plane& plane = WorkingPlane(face.planeNum);
    for (int a = 0; a < 3; ++a) out[a] = face.planeSide ? -plane.normal[a] : plane.normal[a];
}

// Area of a planar polygon of float corners.
inline double PolygonArea(const float (*points)[3], int count) {
    double sum[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const float* p = points[i];
        const float* q = points[(i + 1) % count];
        sum[0] += double(p[1]) * q[2] - double(p[2]) * q[1];
        sum[1] += double(p[2]) * q[0] - double(p[0]) * q[2];
        sum[2] += double(p[0]) * q[1] - double(p[1]) * q[0];
    }
    return 0.5 * std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
}

inline double FaceArea(const Face& face) {
    return face.numPoints > 2 ? PolygonArea(face.points, face.numPoints) : 0.0;
}

// A face on a working plane with the given corners (clockwise seen from the
// outward side).
inline Face* MakeFace(int32_t planeNum, int32_t planeSide, const std::vector<Corner>& corners,
                      int32_t texinfo = 1, int32_t front = -256, int32_t back = -128, int32_t blockNum = 1) {
    Face* face = AllocFace();
    face->planeNum = planeNum;
    face->planeSide = planeSide;
    face->texinfo = texinfo;
    face->contents[0] = front;
    face->contents[1] = back;
    face->blockNum = blockNum;
    face->numPoints = static_cast<int32_t>(corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
        for (int a = 0; a < 3; ++a) face->points[i][a] = corners[i][a];
    return face;
}

// The working plane number of an axial plane (normal +1 on the axis), added
// when new.
inline int32_t AxialPlane(int axis, float dist) {
    Plane plane;
    plane.normal[axis] = 1.0f;
    plane.dist = dist;
    plane.type = axis;
    int32_t side = 0;
    return FindOrAddPlane(plane, &side, 0);
}

// A square face on the plane z = height facing up (+z) or down, covering
// [x0, x1] x [y0, y1], clockwise seen from its outward side.
inline std::vector<Corner> SquareZ(float x0, float y0, float x1, float y1, float z, bool up) {
    if (up) return {Corner{x0, y0, z}, Corner{x0, y1, z}, Corner{x1, y1, z}, Corner{x1, y0, z}};
    return {Corner{x0, y0, z}, Corner{x1, y0, z}, Corner{x1, y1, z}, Corner{x0, y1, z}};
}

// A list on a plane holding the faces (in the given order), with its bounds.
inline PlaneFaceList* MakeList(int32_t planeNum, std::vector<Face*> faces) {
    PlaneFaceList* list = AllocPlaneFaceList();
    list->planeNum = planeNum;
    for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
        (*it)->next = list->faces;
        list->faces = *it;
    }
    list->blockNum = list->faces->blockNum;
    list->contents[0] = list->faces->contents[0];
    list->contents[1] = list->faces->contents[1];
    list->ComputeBounds();
    return list;
}

// Chains lists in the given order.
inline PlaneFaceList* ChainLists(std::vector<PlaneFaceList*> lists) {
    PlaneFaceList* head = nullptr;
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        (*it)->next = head;
        head = *it;
    }
    return head;
}

template <typename Fn>
void ForEachFace(const PlaneFaceList* lists, Fn&& fn) {
    for (; lists; lists = lists->next)
        for (const Face* face = lists->faces; face; face = face->next) fn(*lists, *face);
}

template <typename Fn>
void ForEachLeaf(const BspNode* node, Fn&& fn) {
    if (!node) return;
    if (node->IsLeaf()) {
        fn(*node);
        return;
    }
    ForEachLeaf(node->children[0], fn);
    ForEachLeaf(node->children[1], fn);
}

template <typename Fn>
void ForEachInnerNode(const BspNode* node, Fn&& fn) {
    if (!node || node->IsLeaf()) return;
    fn(*node);
    ForEachInnerNode(node->children[0], fn);
    ForEachInnerNode(node->children[1], fn);
}
