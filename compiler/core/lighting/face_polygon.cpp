/*
 * Rebuilds a compiled surface as a polygon from the level image's edges and vertices, then answers
 * lighting questions about it. It tells whether a point lies inside, which edge a ray from its
 * centre leaves by, and which smooth surfaces meet each edge and corner. Neighbour searches share
 * one lazily built list of smooth surfaces, and vertex normals blend the normals of those
 * neighbours.
 */
#include "compiler/core/lighting/face_polygon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "compiler/core/geometry/polygons/face_center.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/common/vec_helpers.h"

namespace {

using Point = std::array<float, 3>;

// Neighbouring smooth faces must meet at less than about 78 degrees.
constexpr float kNeighbourMinDot = 0.2f;
// Corners closer than this on every axis are one corner.
constexpr float kSameCorner = 0.001f;

// Indices of the surfaces whose texinfo has the smooth flag, built on first use; the flag says
// whether the list is current.
std::vector<int32_t> gSmoothSurfaces;
bool gSmoothSurfacesBuilt = false;

Point Sub(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point Normalized(Point v) {
    VecNormalize(v.data());
    return v;
}

Point Cross(const Point& a, const Point& b) {
    Point out;
    CrossProduct(a.data(), b.data(), out.data());
    return out;
}

float Dot(const Point& a, const Point& b) {
    return DotProduct(a.data(), b.data());
}

Point Normal(const Plane& plane) {
    return {plane.normal[0], plane.normal[1], plane.normal[2]};
}

bool SameCorner(const Point& a, const Point& b) {
    return std::fabs(a[0] - b[0]) <= kSameCorner && std::fabs(a[1] - b[1]) <= kSameCorner &&
           std::fabs(a[2] - b[2]) <= kSameCorner;
}

bool IsSmooth(const SurfaceRecord& surface) {
    const std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    // A texinfo index outside the table counts as not smooth.
    if (surface.texinfo < 0 || static_cast<size_t>(surface.texinfo) >= texinfos.size()) return false;
    return (texinfos[static_cast<size_t>(surface.texinfo)].flags & kTexinfoSmooth) != 0;
}

}  // namespace

HullPointList SurfacePolygonCorners(int32_t surface, const Plane& plane) {
    const GeometryComponent& geometry = gLevel.geometry;
    const SurfaceRecord& record = geometry.surfaces.at(static_cast<size_t>(surface));
    HullPointList corners;
    // Each edge adds both of its ends, so there are up to two corners per edge; a negative edge
    // count reserves nothing.
    corners.reserve(static_cast<size_t>(std::max<int16_t>(record.numEdges, 0)) * 2);
    for (int32_t i = 0; i < record.numEdges; ++i) {
        const int32_t e = geometry.surfaceEdges.at(static_cast<size_t>(record.firstEdge + i));
        const EdgeRecord& edge =
            geometry.edges.at(static_cast<size_t>(e >= 0 ? e : -static_cast<int64_t>(e)));
        // A negative surface edge names edge -e walked backwards, so its two ends swap.
        const int32_t first = e >= 0 ? edge.v[0] : edge.v[1];
        const int32_t second = e >= 0 ? edge.v[1] : edge.v[0];
        for (int32_t v : {first, second}) {
            const VertexRecord& vertex = geometry.vertices.at(static_cast<size_t>(v));
            corners.push_back({vertex.point[0], vertex.point[1], vertex.point[2]});
        }
    }
    ReduceToHull(plane, &corners);
    return corners;
}

// Clears the cached normals and neighbours so that they match the new corners.
bool FacePolygon::Build(int32_t index, bool withNeighbours) {
    plane = SurfacePlane(index);
    face = index;
    surface = &gLevel.geometry.surfaces.at(static_cast<size_t>(index));
    vertices = SurfacePolygonCorners(index, plane);
    vertexNormals.clear();
    neighbours.clear();
    if (withNeighbours) FindNeighbours();
    return true;
}

void FacePolygon::FindNeighbours() {
    const size_t n = vertices.size();
    // Corner k gets a list whose slot 0 is the smooth surface across the edge from corner k to k+1
    // (-1 for none); its other entries are smooth surfaces that touch that corner.
    neighbours.assign(n, std::vector<int32_t>{-1});
    if (n == 0) return;
    const Point normal = Normal(plane);
    for (int32_t other : EnsureSmoothSurfaces()) {
        if (other == face) continue;
        const Plane otherPlane = SurfacePlane(other);
        // The test is negated so that a NaN dot product from a degenerate normal also skips the
        // surface.
        if (!(Dot(normal, Normal(otherPlane)) > kNeighbourMinDot)) continue;
        const HullPointList corners = SurfacePolygonCorners(other, otherPlane);
        int64_t pending = -1;
        for (size_t k = 0; k < n; ++k) {
            const bool matched = std::any_of(corners.begin(), corners.end(),
                                             [&](const Point& c) { return SameCorner(c, vertices[k]); });
            // A matched corner waits in pending for a second match; each unmatched corner after it
            // adds the surface to that corner's list again, and the duplicates are removed at the
            // end.
            if (!matched) {
                if (pending >= 0) neighbours[static_cast<size_t>(pending)].push_back(other);
                continue;
            }
            if (pending < 0) {
                pending = static_cast<int64_t>(k);
                continue;
            }
            const size_t m = static_cast<size_t>(pending);
            // With n = 4 and corners 1 and 2 matched, (1+1)%4 == 2 marks edge 1; with corners 0
            // and 3 matched, (3+1)%4 == 0 marks the closing edge 3. Matches that are not adjacent
            // mark no edge.
            if ((m + 1) % n == k) {
                neighbours[m][0] = other;
            } else if ((k + 1) % n == m) {
                neighbours[k][0] = other;
            }
            neighbours[m].push_back(other);
            neighbours[k].push_back(other);
            pending = -1;
        }
    }
    // Every copy of slot 0 becomes -1, so sorting and deduplicating leave a single -1 in front,
    // which slot 0 then overwrites; the across surface is listed once and the rest are distinct.
    for (std::vector<int32_t>& list : neighbours) {
        const int32_t across = list[0];
        for (int32_t& entry : list)
            if (entry == across) entry = -1;
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        list[0] = across;
    }
}

bool FacePolygon::Contains(const float p[3]) const {
    const size_t n = vertices.size();
    if (n < 3) return false;
    const Point normal = Normal(plane);
    const Point point = {p[0], p[1], p[2]};
    // Only a change of sign between edges rejects the point, so either winding of the corners
    // works.
    float previous = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Point& v = vertices[i];
        const Point e = Normalized(Sub(vertices[(i + 1) % n], v));
        const Point q = Cross(e, normal);
        float value = Dot(q, point) - Dot(q, v);
        // A point on an edge's line counts as inside.
        if (value == 0.0f) value = 1.0f;
        if (value * previous < 0.0f) return false;
        previous = value;
    }
    return true;
}

int32_t FacePolygon::ExitEdge(const float p[3]) const {
    const size_t n = vertices.size();
    if (n == 0) return -1;
    Point c = {0.0f, 0.0f, 0.0f};
    for (const Point& v : vertices)
        for (int axis = 0; axis < 3; ++axis) c[axis] += v[axis];
    for (float& x : c) x /= static_cast<float>(n);
    const Point s = Normalized(Sub({p[0], p[1], p[2]}, c));
    // The cut plane holds the face normal and s and passes through the centre. Of the edges it
    // crosses, the one on p's side is returned: for a square centred at the origin with p at +x,
    // that is the edge crossed at positive x.
    Plane cut;
    const Point w = Cross(Normal(plane), s);
    std::copy(w.begin(), w.end(), cut.normal);
    cut.dist = Dot(w, c);
    for (size_t i = 0; i < n; ++i) {
        const Point& v = vertices[i];
        const Point d = Sub(vertices[(i + 1) % n], v);
        const float t = RayPlaneParam(cut, v.data(), d.data(), nullptr);
        if (t < 0.0f || t > 1.0f) continue;
        const Point x = {v[0] + d[0] * t, v[1] + d[1] * t, v[2] + d[2] * t};
        if (Dot(s, Sub(x, c)) >= 0.0f) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FacePolygon::EdgeNeighbour(int32_t edge) const {
    if (edge < 0 || static_cast<size_t>(edge) >= neighbours.size()) return -1;
    const std::vector<int32_t>& list = neighbours[static_cast<size_t>(edge)];
    return list.empty() ? -1 : list[0];
}

void FacePolygon::ComputeVertexNormals() {
    // The normals are computed once per Build; later calls keep the cached ones.
    if (!vertexNormals.empty() || vertices.empty()) return;
    vertexNormals.reserve(vertices.size());
    for (size_t k = 0; k < vertices.size(); ++k) {
        Point n = Normal(plane);
        if (k < neighbours.size()) {
            // The face's own normal plus each neighbour's normal at this corner, with the across
            // surface counted once; the -1 entries add nothing.
            for (int32_t other : neighbours[k]) {
                if (other < 0) continue;
                const Plane otherPlane = SurfacePlane(other);
                for (int axis = 0; axis < 3; ++axis) n[axis] += otherPlane.normal[axis];
            }
        }
        vertexNormals.push_back(Normalized(n));
    }
}

bool PointInFace(const float p[3], int32_t surface) {
    FacePolygon polygon;
    polygon.Build(surface, false);
    return polygon.Contains(p);
}

void ProjectOntoPlane(const Plane& plane, const float p[3], float out[3]) {
    const float length2 = DotProduct(plane.normal, plane.normal);
    // A zero normal leaves the point where it is instead of dividing by zero.
    if (length2 == 0.0f) {
        for (int axis = 0; axis < 3; ++axis) out[axis] = p[axis];
        return;
    }
    // Dividing by the squared length allows a normal of any length. For normal (0,0,2), dist 4 and
    // a point at z=1, t = (4-2)/4 = 0.5, so z becomes 2.
    const float t = (plane.dist - DotProduct(plane.normal, p)) / length2;
    for (int axis = 0; axis < 3; ++axis) out[axis] = p[axis] + plane.normal[axis] * t;
}

const std::vector<int32_t>& EnsureSmoothSurfaces() {
    // The list is built once; surfaces added or retextured later are not seen until
    // FreeSmoothSurfaces resets the flag.
    if (!gSmoothSurfacesBuilt) {
        gSmoothSurfaces.clear();
        const std::vector<SurfaceRecord>& surfaces = gLevel.geometry.surfaces;
        for (size_t i = 0; i < surfaces.size(); ++i)
            if (IsSmooth(surfaces[i])) gSmoothSurfaces.push_back(static_cast<int32_t>(i));
        gSmoothSurfacesBuilt = true;
    }
    return gSmoothSurfaces;
}

void FreeSmoothSurfaces() {
    gSmoothSurfaces.clear();
    gSmoothSurfaces.shrink_to_fit();
    gSmoothSurfacesBuilt = false;
}
