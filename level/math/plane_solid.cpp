// The convex solid bounded by planes: corners where three planes meet
// inside all the others, edges where two planes share two corners, faces
// where a plane's edges close into a ring.

#include "level/math/plane_solid.h"

#include <algorithm>
#include <utility>

#include "level/math/line.h"

namespace {

// Corners closer than this in every coordinate are one vertex.
constexpr float kWeldDistance = 0.05f;
// A corner further than this in front of another plane lies outside the solid.
constexpr float kOutsideEpsilon = 0.001f;

using EdgePair = std::pair<int32_t, int32_t>;

// The edges of one face chained into a ring, starting at the first edge.
// false when the edges do not make one closed ring.
bool ChainEdges(std::vector<EdgePair> rest, CFacePoly& out) {
    const int32_t start = rest.front().first;
    int32_t end = start;
    while (!rest.empty()) {
        auto next =
            std::find_if(rest.begin(), rest.end(), [end](const EdgePair& e) { return e.first == end; });
        if (next == rest.end()) return false;
        out.AddEdge(next->first, next->second);
        end = next->second;
        *next = rest.back();
        rest.pop_back();
    }
    // An open chain is no face outline.
    return end == start;
}

}  // namespace

bool BuildPlaneSolid(const std::vector<CPlane>& planeSet, const std::vector<CSurface>& surfaceSet,
                     PlaneSolid& out) {
    const int n = int(planeSet.size());
    if (n < 4 || surfaceSet.size() != planeSet.size()) return false;

    // A plane repeating an earlier one takes no further part.
    std::vector<char> unused(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        if (unused[size_t(i)]) continue;
        for (int j = i + 1; j < n; ++j)
            if (!unused[size_t(j)] && planeSet[size_t(i)].IsSame(planeSet[size_t(j)])) unused[size_t(j)] = 1;
    }
    auto live = [&](int i) { return !unused[size_t(i)]; };

    std::vector<CVec3> vertexList;
    std::vector<CFacePoly> faceList;
    std::vector<CPlane> planeList;
    std::vector<CSurface> surfaceList;
    std::vector<int> sourceList;
    vertexList.reserve(12);
    faceList.reserve(12);
    planeList.reserve(12);
    surfaceList.reserve(12);

    for (int b = 0; b < n; ++b) {
        if (!live(b)) continue;
        const CPlane& pb = planeSet[size_t(b)];
        std::vector<EdgePair> edgeList;
        bool dropped = false;

        for (int c = 0; c < n && !dropped; ++c) {
            if (c == b || !live(c)) continue;
            const CPlane& pc = planeSet[size_t(c)];

            // The solid's corners on the line where b and c meet.
            std::vector<int32_t> corners;
            for (int k = 0; k < n; ++k) {
                if (k == b || k == c || !live(k)) continue;
                CVec3 p;
                if (!pb.Intersect3(pc, planeSet[size_t(k)], p)) continue;
                bool outside = false;
                for (int m = 0; m < n && !outside; ++m) {
                    if (m == b || m == c || m == k || !live(m)) continue;
                    outside = planeSet[size_t(m)].Side(p, kOutsideEpsilon) == 1;
                }
                if (outside) continue;
                int index = FindNearbyPoint(vertexList, p.x, p.y, p.z, kWeldDistance);
                if (index < 0) {
                    // Adding zero turns a -0 from the solver into 0, which
                    // level files and texts show as such.
                    vertexList.push_back(CVec3(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f));
                    index = int(vertexList.size()) - 1;
                }
                if (std::find(corners.begin(), corners.end(), index) == corners.end())
                    corners.push_back(index);
            }

            if (corners.size() < 2) continue;
            if (corners.size() > 2) {
                dropped = true;
                break;
            }
            // Along c x b the edge runs clockwise round b seen from outside.
            CLine3 line;
            if (!pc.IntersectPlane(pb, line)) continue;
            const float d0 = line.SignedDistance(vertexList[size_t(corners[0])]);
            const float d1 = line.SignedDistance(vertexList[size_t(corners[1])]);
            const EdgePair edge =
                d1 < d0 ? EdgePair(corners[1], corners[0]) : EdgePair(corners[0], corners[1]);
            if (std::find(edgeList.begin(), edgeList.end(), edge) == edgeList.end()) edgeList.push_back(edge);
        }

        if (dropped || edgeList.size() < 3) continue;
        CFacePoly polygon;
        if (!ChainEdges(edgeList, polygon)) return false;
        faceList.push_back(std::move(polygon));
        planeList.push_back(pb);
        surfaceList.push_back(surfaceSet[size_t(b)]);
        sourceList.push_back(b);
    }

    if (faceList.size() < 4) return false;
    out.vertices = std::move(vertexList);
    out.faces = std::move(faceList);
    out.planes = std::move(planeList);
    out.surfaces = std::move(surfaceList);
    out.sources = std::move(sourceList);
    return true;
}
