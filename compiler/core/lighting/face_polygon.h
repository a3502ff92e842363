#pragma once
// The polygon of an emitted surface as the lighting sees it: its corners
// (cleaned of doubled and collinear points), its plane as its front sees it,
// and, for smooth-shaded surfaces, the neighbouring smooth surfaces across
// each edge and around each corner, from which per-corner normals are
// averaged.
#include <cstdint>
#include <vector>

#include "compiler/core/geometry/polygons/convex_hull_2d.h"
#include "compiler/core/common/plane.h"

struct SurfaceRecord;

class FacePolygon {
public:
    // Builds the polygon of surface i: its plane (flipped for a back-side
    // surface), its corners from the surface edges, each edge's two vertices
    // in the edge's direction, reduced by ReduceToHull; with withNeighbours
    // also the neighbour lists (FindNeighbours). The surface must exist.
    // Always true.
    bool Build(int32_t surface, bool withNeighbours);

    // Whether p (on the plane) lies inside: every edge sees it on the same
    // side; a point on an edge line counts as inside. False with fewer than 3
    // corners.
    bool Contains(const float p[3]) const;
    // The edge through which the line from the corners' average towards p
    // leaves the polygon; -1 when none does.
    int32_t ExitEdge(const float p[3]) const;
    // The smooth surface across edge e (from corner e to the next), or -1
    // (also for an edge that does not exist or without neighbour lists).
    int32_t EdgeNeighbour(int32_t edge) const;
    // One unit normal per corner: the plane normal plus the normals of the
    // smooth surfaces listed for that corner, normalised. Done once.
    void ComputeVertexNormals();

    bool HasNeighbours() const { return !neighbours.empty(); }

    HullPointList vertices;
    HullPointList vertexNormals;
    // Per corner: entry 0 the smooth surface across the edge from this corner
    // to the next, or -1; then the other smooth surfaces touching the corner,
    // ascending, without repeats.
    std::vector<std::vector<int32_t>> neighbours;
    int32_t face = -1;
    Plane plane;
    const SurfaceRecord* surface = nullptr;

private:
    void FindNeighbours();
};

// The corners of surface i as FacePolygon keeps them (each edge's vertices in
// the edge's direction, reduced on the given plane).
HullPointList SurfacePolygonCorners(int32_t surface, const Plane& plane);

// Whether p lies inside surface i (a polygon without neighbours).
bool PointInFace(const float p[3], int32_t surface);

// p moved along the plane's normal onto the plane: p + normal x t with
// t = (dist - dot(normal, p)) / dot(normal, normal); p itself for a normal of
// zero length. out may be p.
void ProjectOntoPlane(const Plane& plane, const float p[3], float out[3]);

// The surfaces whose texinfo asks for smooth shading, in surface order: built
// at the first call of a run (EnsureSmoothSurfaces), emptied by
// FreeSmoothSurfaces.
const std::vector<int32_t>& EnsureSmoothSurfaces();
void FreeSmoothSurfaces();
