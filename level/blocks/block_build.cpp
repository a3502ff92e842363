// Building a block: from a set of planes, from face lists, and the face
// planes from the face polygons.

#include "level/blocks/block_object.h"
#include "level/math/plane_solid.h"

namespace {

// A face whose longest edge is shorter than this gives no plane; nor does
// one whose longest edge ends this close to the face's centre.
constexpr float kMinPlaneEdge = 1.0f;
constexpr float kMinPlaneCornerDistance = 0.5f;

// The face's edges as their end points; false for a vertex index out of
// the list.
bool OutlineOf(const std::vector<RenderVertex>& vertexList, const CFacePoly& polygon,
               std::vector<CVec3>& from, std::vector<CVec3>& to) {
    const int count = polygon.GetCount();
    from.reserve(size_t(count));
    to.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const CFaceEdge* e = polygon.GetEdge(i);
        if (e->first < 0 || size_t(e->first) >= vertexList.size() || e->second < 0 ||
            size_t(e->second) >= vertexList.size())
            return false;
        from.push_back(vertexList[size_t(e->first)].pos);
        to.push_back(vertexList[size_t(e->second)].pos);
    }
    return true;
}

}  // namespace

bool CBlockObj::BuildFromPlanes(const std::vector<CPlane>& planeSet,
                                const std::vector<CSurface>& surfaceSet) {
    PlaneSolid solid;
    if (!BuildPlaneSolid(planeSet, surfaceSet, solid)) return false;
    return SetFromFaces(solid.vertices, solid.faces, solid.planes, solid.surfaces);
}

bool CBlockObj::SetFromFaces(const std::vector<CVec3>& vertexList, const std::vector<CFacePoly>& faceList,
                             const std::vector<CPlane>& planeList, const std::vector<CSurface>& surfaceList) {
    if (vertexList.size() < 4 || faceList.size() < 4) return false;
    if (planeList.size() != faceList.size() || surfaceList.size() != faceList.size()) return false;
    // The drawing buffer holds no more than this.
    if (faceList.size() > size_t(kMaxFaces)) return false;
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

bool CBlockObj::FacePlaneFromPolygon(const std::vector<RenderVertex>& vertexList, const CFacePoly& polygon,
                                     CPlane& outPlane) {
    std::vector<CVec3> from, to;
    return OutlineOf(vertexList, polygon, from, to) &&
           PlaneOfOutline(from, to, kMinPlaneEdge, kMinPlaneCornerDistance, outPlane);
}

bool CBlockObj::FacesReadBack() const {
    for (const CFacePoly& face : faces) {
        std::vector<CVec3> from, to;
        CPlane plane;
        if (!OutlineOf(vertices, face, from, to) || !PlaneOfSavedFace(from, to, plane)) return false;
    }
    return true;
}

void CBlockObj::RecomputePlanes() {
    for (size_t i = 0; i < faces.size() && i < planes.size(); ++i) {
        CPlane plane;
        if (FacePlaneFromPolygon(vertices, faces[i], plane)) planes[i] = plane;
    }
}
