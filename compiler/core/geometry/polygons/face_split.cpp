/*
 * Cuts a working face by a plane into a front and a back fragment, and drops corners that coincide
 * with their successor. SplitFace measures each corner's signed distance to the plane and routes
 * the corner to one or both copies of the face through AddCorner. Every edge that changes side
 * adds its crossing point to both copies. Each result then passes through KeepIfValid, which runs
 * RemoveDuplicatePoints and keeps only fragments with at least three corners.
 */
#include "compiler/core/geometry/polygons/face_split.h"

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/polygons/face_list.h"
#include "compiler/core/run/options.h"

namespace {

enum Side { kSideFront = 0, kSideBack = 1, kSideOn = 2 };

// The count is checked before writing so the corner index stays inside the fixed points array; the
// error reports blockNum - 1.
void AddCorner(Face* face, const float point[3], int32_t blockNum) {
    if (face->numPoints >= Face::kMaxPoints)
        CriticalError("\nE09F - Block %i has too many edges", blockNum - 1);
    for (int a = 0; a < 3; ++a) face->points[face->numPoints][a] = point[a];
    ++face->numPoints;
}

// Hands a fragment on when it still has 3 distinct corners, else frees it.
Face* KeepIfValid(FaceOwner* fragment) {
    if (!RemoveDuplicatePoints(fragment->get())) return nullptr;
    return fragment->Release();
}

}  // namespace

bool RemoveDuplicatePoints(Face* face) {
    int i = 0;
    while (face->numPoints > 2 && i < face->numPoints) {
        const int next = (i + 1) % face->numPoints;
        if (!VecEqualEps(face->points[i], face->points[next], 0.001)) {
            ++i;
            continue;
        }
        // Corner i is overwritten by its successor, and its edge entry by the successor's, so i is
        // not advanced and the new neighbour is compared next. For the last corner (next is 0)
        // this loop does not run and only the count drops.
        for (int k = i; k + 1 < face->numPoints; ++k) {
            for (int a = 0; a < 3; ++a) face->points[k][a] = face->points[k + 1][a];
            face->edges[k] = face->edges[k + 1];
        }
        --face->numPoints;
    }
    return face->numPoints > 2;
}

void SplitFace(Face* face, const Plane& plane, Face** front, Face** back) {
    FaceOwner in(face);
    *front = nullptr;
    *back = nullptr;
    if (in->numPoints < 0) CriticalError(" \nE703");

    const int n = in->numPoints < Face::kMaxPoints ? in->numPoints : Face::kMaxPoints;
    const float epsilon = gOptions.eps;
    // A face without corners repeats a defined first corner.
    float dists[Face::kMaxPoints + 1];
    int sides[Face::kMaxPoints + 1];
    dists[0] = 0.0f;
    sides[0] = 0;
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        float d = DotProduct(in->points[i], plane.normal) - plane.dist;
        dists[i] = d;
        // With eps 0.01, d = 0.005 counts as on the plane and d = -0.02 as back.
        sides[i] = d > epsilon ? kSideFront : (d < -epsilon ? kSideBack : kSideOn);
        ++counts[sides[i]];
    }
    dists[n] = dists[0];
    sides[n] = sides[0];

    if (counts[kSideFront] == 0) {
        *back = KeepIfValid(&in);
        return;
    }
    if (counts[kSideBack] == 0) {
        *front = KeepIfValid(&in);
        return;
    }

    FaceOwner f(CopyFace(*in.get()));
    FaceOwner b(CopyFace(*in.get()));
    const int32_t blockNum = in->blockNum;
    for (int i = 0; i < n; ++i) {
        const float* p1 = in->points[i];
        if (sides[i] == kSideOn) {
            AddCorner(f.get(), p1, blockNum);
            AddCorner(b.get(), p1, blockNum);
            continue;
        }
        AddCorner(sides[i] == kSideFront ? f.get() : b.get(), p1, blockNum);
        // No crossing is added when the next corner lies on the plane, since it is added itself,
        // or on the same side. The repeated entry at n makes the last corner compare with corner
        // 0.
        if (sides[i + 1] == kSideOn || sides[i + 1] == sides[i]) continue;

        float mid[3];
        PlaneCrossing(p1, in->points[(i + 1) % n], dists[i], dists[i + 1], plane, mid);
        AddCorner(f.get(), mid, blockNum);
        AddCorner(b.get(), mid, blockNum);
    }
    *front = KeepIfValid(&f);
    *back = KeepIfValid(&b);
}
