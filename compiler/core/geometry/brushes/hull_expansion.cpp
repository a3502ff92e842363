/*
 * Grows one brush's face records by a hull box and adds bevel planes. Per-thread scratch tables
 * hold the brush's corner points (each with its 8 box corners) and edges. ExpandBrush clears the
 * tables and fills the points, pushes every record's plane out, and adds the axial bevels. It then
 * walks the face edges through AddHullEdge, which proposes edge bevels and keeps only those
 * TestAddPlane accepts against all stored corners.
 */
#include "compiler/core/geometry/brushes/hull_expansion.h"

#include <cmath>
#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/run/options.h"
#include "compiler/core/textures/brush_texinfo.h"

namespace {

// points, corners and edges are valid only below numPoints and numEdges; edges hold pairs of point
// indices.
struct HullTables {
    int numPoints = 0;
    float points[kMaxHullPoints][3];
    float corners[kMaxHullPoints][8][3];
    int numEdges = 0;
    int edges[kMaxHullEdges][2];
};

// One per thread: brushes of several blocks are grown at once.
thread_local HullTables gHull;

// Flips the normal and the distance, so the same plane faces the other way; type is not
// reclassified here.
void NegatePlane(Plane* plane) {
    for (int i = 0; i < 3; ++i) plane->normal[i] = -plane->normal[i];
    plane->dist = -plane->dist;
}

}  // namespace

// Only the counts are reset; older entries stay but lie beyond the counts.
void ClearHullTables() {
    gHull.numPoints = 0;
    gHull.numEdges = 0;
}

int HullPointCount() {
    return gHull.numPoints;
}
int HullEdgeCount() {
    return gHull.numEdges;
}
// point must be below HullPointCount() and corner within 0..7.
const float* HullCorner(int point, int corner) {
    return gHull.corners[point][corner];
}

bool PlaneInBrush(const Plane& plane, const std::vector<BlockFace>& records) {
    // A plane with the opposite normal and negated distance is the same surface: normal (0,0,1)
    // dist 64 matches (0,0,-1) dist -64.
    float negated[3] = {-plane.normal[0], -plane.normal[1], -plane.normal[2]};
    for (const BlockFace& record : records) {
        if (VecEqualEps(record.plane.normal, plane.normal, 0.001) &&
            std::fabs(plane.dist - record.plane.dist) < gOptions.eps)
            return true;
        if (VecEqualEps(record.plane.normal, negated, 0.001) &&
            std::fabs(plane.dist + record.plane.dist) < gOptions.eps)
            return true;
    }
    return false;
}

bool AddBrushPlane(const Plane& plane, std::vector<BlockFace>* records) {
    float length = VecLength(plane.normal);
    if (length < 0.999f || length > 1.001f) CriticalError(" \nE702");
    if (PlaneInBrush(plane, *records)) return false;

    BlockFace record;
    record.plane = plane;
    // An empty record list gives texinfo 0.
    record.texinfo = records->empty() ? 0 : records->front().texinfo;
    // A grown visible hull shows its bevels: they get a texture mapping of
    // their own.
    if (gOptions.setHulls[0] != 0) record.texinfo = BevelTexinfo(plane);
    records->push_back(std::move(record));
    return true;
}

bool TestAddPlane(const Plane& plane, std::vector<BlockFace>* records) {
    if (PlaneInBrush(plane, *records)) return false;

    // Corners within eps of the plane count on neither side; the first corner on the side opposite
    // an earlier one rejects the plane, since it would cut into the swept box.
    int front = 0, back = 0;
    const float eps = gOptions.eps;
    for (int i = 0; i < gHull.numPoints; ++i) {
        for (int c = 0; c < 8; ++c) {
            float d = DotProduct(gHull.corners[i][c], plane.normal) - plane.dist;
            if (d < -eps) {
                if (front) return false;
                ++back;
            } else if (d > eps) {
                if (back) return false;
                ++front;
            }
        }
    }

    // The plane separates: turn it so that the box lies behind it.
    Plane bevel = plane;
    // With no corner behind, the corners lie in front or on the plane, so it is flipped and its
    // type recomputed from the new normal.
    if (back == 0) {
        NegatePlane(&bevel);
        bevel.ClassifyType();
    }
    return AddBrushPlane(bevel, records);
}

int AddHullPoint(const float p[3], const HullBox& box) {
    for (int i = 0; i < gHull.numPoints; ++i)
        if (VecEqualEps(gHull.points[i], p, 0.001)) return i;
    if (gHull.numPoints >= kMaxHullPoints) CriticalError(" \nBlock with too many vertices");

    int index = gHull.numPoints;
    for (int j = 0; j < 3; ++j) gHull.points[index][j] = p[j];
    int c = 0;
    // Corner index c equals x*4 + y*2 + z.
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            for (int z = 0; z < 2; ++z, ++c) {
                gHull.corners[index][c][0] = p[0] + (x ? box.maxs[0] : box.mins[0]);
                gHull.corners[index][c][1] = p[1] + (y ? box.maxs[1] : box.mins[1]);
                gHull.corners[index][c][2] = p[2] + (z ? box.maxs[2] : box.mins[2]);
            }
        }
    }
    ++gHull.numPoints;
    return index;
}

bool AddHullEdge(const float p1[3], const float p2[3], const HullBox& box, std::vector<BlockFace>* records) {
    int i1 = AddHullPoint(p1, box);
    int i2 = AddHullPoint(p2, box);
    for (int e = 0; e < gHull.numEdges; ++e) {
        const int* edge = gHull.edges[e];
        // An edge shared by two faces is tested only once.
        if ((edge[0] == i1 && edge[1] == i2) || (edge[0] == i2 && edge[1] == i1)) return false;
    }
    if (gHull.numEdges >= kMaxHullEdges) CriticalError("E012a: Map size - too many edges");
    gHull.edges[gHull.numEdges][0] = i1;
    gHull.edges[gHull.numEdges][1] = i2;
    ++gHull.numEdges;

    float dir[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    VecNormalize(dir);
    bool added = false;
    for (int a = 0; a < 3; ++a) {
        int b1 = (a + 1) % 3, b2 = (a + 2) % 3;
        float axis[3] = {0.0f, 0.0f, 0.0f};
        axis[a] = 1.0f;
        float normal[3];
        // Since dir is unit length, the cross product has length 1 only when dir is square to the
        // axis. An edge along x with axis z gives (0,1,0) and is kept; a diagonal xz edge gives
        // length 0.707 and is skipped.
        CrossProduct(axis, dir, normal);
        // Only edges square to the axis give a bevel along it.
        float length = VecLength(normal);
        if (length < 0.99999f || length > 1.00001f) continue;
        // The normal has no component on axis a, so only the two other axes need box offsets; this
        // gives four candidate origins.
        const float d[2] = {box.mins[b1], box.maxs[b1]};
        const float e[2] = {box.mins[b2], box.maxs[b2]};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                float origin[3] = {p1[0], p1[1], p1[2]};
                origin[b1] += d[i];
                origin[b2] += e[j];
                Plane plane;
                for (int k = 0; k < 3; ++k) plane.normal[k] = normal[k];
                plane.dist = DotProduct(origin, normal);
                plane.ClassifyType();
                if (TestAddPlane(plane, records)) added = true;
            }
        }
    }
    return added;
}

bool ExpandBrush(const HullBox& box, std::vector<BlockFace>* records, const Face* faces,
                 const BrushBounds& bounds) {
    ClearHullTables();
    for (const Face* f = faces; f; f = f->next)
        for (int i = 0; i < f->numPoints; ++i) AddHullPoint(f->points[i], box);

    bool changed = false;
    for (BlockFace& record : *records) {
        float corner[3];
        for (int a = 0; a < 3; ++a) {
            float n = record.plane.normal[a];
            // Picks the box corner reaching furthest along the normal. Normal (0.6,0,0.8) with box
            // x ±16 and z -32..24 gives corner (16,0,24), which adds 9.6 + 19.2 = 28.8.
            corner[a] = n > 0.0f ? box.maxs[a] : (n < 0.0f ? box.mins[a] : 0.0f);
        }
        record.plane.dist += DotProduct(corner, record.plane.normal);
        // Any brush with at least one record therefore reports a change.
        changed = true;
    }

    for (int axis = 0; axis < 3; ++axis) {
        for (int s = -1; s <= 1; s += 2) {
            Plane bevel;
            bevel.normal[axis] = static_cast<float>(s);
            if (s < 0) {
                // Bounds min z 0 with box min z -32 gives dist 32 on normal -z, which is the plane
                // z = -32.
                bevel.dist = -bounds.mins[axis] - box.mins[axis];
                bevel.type = axis - 3;
            } else {
                bevel.dist = bounds.maxs[axis] + box.maxs[axis];
                bevel.type = axis;
            }
            // AddBrushPlane skips a bevel that a grown face record already matches.
            if (AddBrushPlane(bevel, records)) changed = true;
        }
    }

    for (const Face* f = faces; f; f = f->next) {
        for (int k = 0; k < f->numPoints; ++k) {
            // The modulo closes each polygon with its last-to-first edge.
            const float* next = f->points[(k + 1) % f->numPoints];
            if (AddHullEdge(f->points[k], next, box, records)) changed = true;
        }
    }
    return changed;
}
