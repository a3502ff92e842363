/*
 * Reads an emitted surface back out of the level's geometry tables to give its corners, its
 * front-facing plane and a point just in front of its middle.
 */
#include "compiler/core/geometry/polygons/face_center.h"

#include "compiler/core/lvc/level_image.h"

namespace {

const SurfaceRecord& SurfaceAt(int32_t surface) {
    // at() makes a bad surface number throw std::out_of_range instead of reading past the table.
    return gLevel.geometry.surfaces.at(static_cast<size_t>(surface));
}

}  // namespace

HullPointList SurfaceCorners(int32_t surface) {
    const GeometryComponent& geometry = gLevel.geometry;
    const SurfaceRecord& record = SurfaceAt(surface);
    HullPointList corners;
    for (int32_t i = 0; i < record.numEdges; ++i) {
        const int32_t e = geometry.surfaceEdges.at(static_cast<size_t>(record.firstEdge + i));
        // The entry's sign gives the direction: e = -3 walks edge 3 backwards, so that edge's
        // second vertex is this corner.
        const EdgeRecord& edge = geometry.edges.at(static_cast<size_t>(e >= 0 ? e : -e));
        const VertexRecord& vertex =
            geometry.vertices.at(static_cast<size_t>(e >= 0 ? edge.v[0] : edge.v[1]));
        corners.push_back({vertex.point[0], vertex.point[1], vertex.point[2]});
    }
    return corners;
}

Plane SurfacePlane(int32_t surface) {
    const SurfaceRecord& record = SurfaceAt(surface);
    Plane plane = gLevel.geometry.planes.at(static_cast<size_t>(record.planeNum));
    if (record.side != 0) {
        for (float& n : plane.normal) n = -n;
        plane.dist = -plane.dist;
    }
    return plane;
}

void FaceCenter(int32_t surface, float out[3]) {
    const Plane plane = SurfacePlane(surface);
    HullPointList corners = SurfaceCorners(surface);
    ReduceToHull(plane, &corners);
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (const auto& corner : corners)
        for (int axis = 0; axis < 3; ++axis) sum[axis] += corner[axis];
    // A surface with no edges leaves the sum at zero; dividing by 1 then puts the result at the
    // plane's normal itself.
    const float count = corners.empty() ? 1.0f : static_cast<float>(corners.size());
    for (int axis = 0; axis < 3; ++axis) out[axis] = sum[axis] / count + plane.normal[axis];
}
