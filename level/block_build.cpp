// Building a block: from a set of planes, from face lists, and the face
// planes from the face polygons.

#include "level/block_object.h"
#include "level/plane_solid.h"

// Fails if BuildPlaneSolid finds no solid or if SetFromFaces rejects what it built; in either case
// the block is not changed.
bool CBlockObj::BuildFromPlanes(const std::vector<CPlane>& planeSet,
                                const std::vector<CSurface>& surfaceSet) {
    PlaneSolid solid;
    if (!BuildPlaneSolid(planeSet, surfaceSet, solid)) return false;
    return SetFromFaces(solid.vertices, solid.faces, solid.planes, solid.surfaces);
}

bool CBlockObj::SetFromFaces(const std::vector<CVec3>& vertexList, const std::vector<CFacePoly>& faceList,
                             const std::vector<CPlane>& planeList, const std::vector<CSurface>& surfaceList) {
    // A closed solid needs at least four vertices and four faces. The plane and surface lists must
    // match the faces one for one.
    if (vertexList.size() < 4 || faceList.size() < 4) return false;
    if (planeList.size() != faceList.size() || surfaceList.size() != faceList.size()) return false;
    // The drawing buffer holds no more than this.
    if (faceList.size() > size_t(kMaxFaces)) return false;
    // Every face and index is checked before any member is changed, so a false return leaves the
    // block as it was.
    for (const CFacePoly& face : faceList) {
        if (face.GetCount() < 3 || face.GetCount() > kMaxFaceVertices) return false;
        for (int i = 0; i < face.GetCount(); ++i) {
            const CFaceEdge* e = face.GetEdge(i);
            if (e->first < 0 || size_t(e->first) >= vertexList.size() || e->second < 0 ||
                size_t(e->second) >= vertexList.size())
                return false;
        }
    }

    SetVertexPositions(vertexList);
    faces = faceList;
    planes = planeList;
    surfaces = surfaceList;
    // The old edges may name vertices that are gone.
    ComputeEdges();
    FinishGeometry();
    return true;
}

// Works out a plane through the centroid of the edges' start points. The normal comes from the
// vectors running from the centroid to the two ends of the longest edge.
bool CBlockObj::FacePlaneFromPolygon(const std::vector<RenderVertex>& vertexList, const CFacePoly& polygon,
                                     CPlane& outPlane) {
    const int count = polygon.GetCount();
    if (count == 0) return false;
    CVec3 sum;
    const CFaceEdge* longest = nullptr;
    float longestLength = 0.0f;
    for (int i = 0; i < count; ++i) {
        const CFaceEdge* e = polygon.GetEdge(i);
        if (e->first < 0 || size_t(e->first) >= vertexList.size() || e->second < 0 ||
            size_t(e->second) >= vertexList.size())
            return false;
        CVec3 along;
        along.SetDiff(vertexList[size_t(e->second)].pos, vertexList[size_t(e->first)].pos);
        const float length = along.Length();
        // Ties keep the first edge found, so the result depends on the edge order.
        if (!longest || length > longestLength) {
            longest = e;
            longestLength = length;
        }
        sum.Add(vertexList[size_t(e->first)].pos);
    }
    // A face whose edges are all shorter than one unit is too small to give a reliable direction.
    if (longestLength < 1.0f) return false;
    const CVec3 centroid(sum.x / float(count), sum.y / float(count), sum.z / float(count));

    CVec3 e, f;
    e.SetDiff(vertexList[size_t(longest->first)].pos, centroid);
    f.SetDiff(vertexList[size_t(longest->second)].pos, centroid);
    // Ends too close to the centroid, or vectors in one line, give a normal of about zero length.
    if (e.Length() < 0.5f || f.Length() < 0.5f || e.IsParallel(f)) return false;
    CVec3 normal;
    // Taking f × e rather than e × f sets which side of the plane faces out; swapping the two
    // would turn every face the other way.
    normal.Cross(f, e);
    outPlane.Set(normal, centroid);
    return true;
}

// A face that gives no plane keeps its old one. The loop stops at the shorter of the two lists.
void CBlockObj::RecomputePlanes() {
    for (size_t i = 0; i < faces.size() && i < planes.size(); ++i) {
        CPlane plane;
        if (FacePlaneFromPolygon(vertices, faces[i], plane)) planes[i] = plane;
    }
}
