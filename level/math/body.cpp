/*
 * Computes the geometry core's derived data (centroid, bounds, radius, normals, edges), its
 * placement matrices, world-space queries, and a box mesh for drawing and picking. Rebuild zeroes
 * the derived data, computes the centroid before the bounds because the radius is measured from
 * it, and ends with the world matrix. The placement setters touch only the world matrix, built
 * against GetParentMatrix. BuildBoxMesh copies the current box into its corners and planes, so it
 * must run again after the box changes and before DrawBoxMesh or HitBoxMesh are meant to use the
 * box.
 */
#include "level/math/body.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "level/objects/view_renderer.h"

// The result is the plain mean of the vertex positions. With no vertices it is a
// default-constructed vector.
void CBody::ComputeCentroid() {
    CVec3 sum;
    if (vertices.empty()) {
        centroid = sum;
        return;
    }
    for (const RenderVertex& v : vertices) sum.Add(v.pos);
    centroid = sum.Scale(1.0f / float(vertices.size()));
}

void CBody::ComputeBounds() {
    // The radius uses the stored centroid, so ComputeCentroid must run first, as Rebuild ensures.
    radius = 0.0f;
    if (vertices.empty()) {
        boxMax = boxMin = CVec3();
        return;
    }
    // The box is seeded from the first vertex rather than from zero, so a body away from the
    // origin gets a tight box.
    boxMax = boxMin = vertices.front().pos;
    for (const RenderVertex& v : vertices) {
        v.pos.ExtendBounds(boxMin, boxMax);
        CVec3 offset;
        const float sq = offset.SetDiff(v.pos, centroid).LengthSq();
        // A zero or NaN square gives distance 0. For example, a vertex offset (3, 4, 0) from the
        // centroid gives 5.
        const float dist = sq > 0.0f ? std::sqrt(sq) : 0.0f;
        if (dist > radius) radius = dist;
    }
}

void CBody::ComputeNormals() {
    if (vertices.empty()) return;
    // The mean is recomputed here rather than read from centroid, so the normals do not depend on
    // ComputeCentroid having run.
    CVec3 mean;
    for (const RenderVertex& v : vertices) mean.Add(v.pos);
    mean.Scale(1.0f / float(vertices.size()));
    for (RenderVertex& v : vertices) v.normal.SetDiff(v.pos, mean).Normalize();
}

void CBody::ComputeEdges() {
    edges.clear();
    // Undirected edges seen so far, keyed by (smaller index, larger index).
    std::unordered_set<uint32_t> seen;
    auto add = [&](uint16_t a, uint16_t b) {
        // Two 16-bit indices pack into one key, smaller first. For example, (7, 3) and (3, 7) both
        // give 3 << 16 | 7.
        const uint32_t key = a < b ? (uint32_t(a) << 16 | b) : (uint32_t(b) << 16 | a);
        if (!seen.insert(key).second) return;
        MeshEdge e;
        e.v[0] = a;
        e.v[1] = b;
        edges.push_back(e);
    };
    for (const MeshTriangle& t : triangles) {
        add(t.v[0], t.v[1]);
        add(t.v[1], t.v[2]);
        add(t.v[2], t.v[0]);
    }
}

void CBody::UpdateLocalMatrix() {
    CMat4 step;
    localMatrix.Identity();
    // Each PreMultiply puts its factor in front, so scaling, applied last, ends up leftmost in the
    // product.
    localMatrix.PreMultiply(step.Translation(position.x, position.y, position.z));
    localMatrix.PreMultiply(step.RotationXYZ(rotation));
    localMatrix.PreMultiply(step.Scaling(scale.x, scale.y, scale.z));
}

int CBody::UpdateWorldMatrix(const CMat4& parentMatrix) {
    UpdateLocalMatrix();
    // The local matrix is rebuilt from the stored placement each time, so the setters only need to
    // store the value.
    worldMatrix.Multiply(localMatrix, parentMatrix);
    return 1;
}

int CBody::Rebuild(const CMat4& parentMatrix, int flags) {
    // The derived data is zeroed first, so an empty body ends with a zero box, centroid and
    // radius, while its edges and normals stay as they were.
    boxMax = boxMin = centroid = CVec3();
    radius = 0.0f;
    if (!vertices.empty()) {
        ComputeCentroid();
        ComputeBounds();
        // Each computation runs only when its bit is set; for example, flags 0x6 asks for both
        // normals and edges.
        if (flags & kRebuildNormals) ComputeNormals();
        if (flags & kRebuildEdges) ComputeEdges();
    }
    return UpdateWorldMatrix(parentMatrix);
}

int CBody::SetPosition(const CVec3& v, int rebuild) {
    position = v;
    // Without rebuild, the world matrix keeps the old placement until a later update.
    return rebuild ? UpdateWorldMatrix(GetParentMatrix()) : 0;
}

int CBody::SetRotation(const CVec3& v, int rebuild) {
    rotation = v;
    return rebuild ? UpdateWorldMatrix(GetParentMatrix()) : 0;
}

int CBody::SetScale(const CVec3& v, int rebuild) {
    scale = v;
    return rebuild ? UpdateWorldMatrix(GetParentMatrix()) : 0;
}

CVec3& CBody::GetWorldPosition(CVec3& out) const {
    return worldMatrix.TransformPointTo(out, CVec3());
}

CVec3& CBody::GetWorldRotation(CVec3& out) const {
    return worldMatrix.GetAngles(out);
}

CVec3& CBody::GetWorldScale(CVec3& out) const {
    CVec3 pos, rot;
    // Reuses the placement walk and keeps only the scale; for example, a scale of 2 under a parent
    // scaled by 3 gives 6.
    AccumulatePlacement(pos, rot, out);
    return out;
}

void CBody::AccumulatePlacement(CVec3& outPosition, CVec3& outRotation, CVec3& outScale) const {
    outPosition = outRotation = CVec3();
    outScale.Set(1.0f, 1.0f, 1.0f);
    // Walks from this body through parent links to the root, adding positions and rotations
    // component by component and multiplying the scales.
    for (const CBody* b = this; b; b = b->parent) {
        outPosition.Add(b->position);
        outRotation.Add(b->rotation);
        outScale.Set(outScale.x * b->scale.x, outScale.y * b->scale.y, outScale.z * b->scale.z);
    }
}

CVec3& CBody::GetWorldBoxMin(CVec3& out) const {
    return worldMatrix.TransformPointTo(out, boxMin);
}

CVec3& CBody::GetWorldBoxMax(CVec3& out) const {
    return worldMatrix.TransformPointTo(out, boxMax);
}

CVec3& CBody::GetWorldExtent(CVec3& out) const {
    CVec3 lo, hi;
    // Bits 0, 1 and 2 of i choose max or min for x, y and z. For example, i = 5 is (max x, min y,
    // max z).
    for (int i = 0; i < 8; ++i) {
        const CVec3 corner((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                           (i & 4) ? boxMax.z : boxMin.z);
        CVec3 w;
        worldMatrix.TransformPointTo(w, corner);
        // The first transformed corner seeds both bounds.
        if (i == 0)
            lo = hi = w;
        else
            w.ExtendBounds(lo, hi);
    }
    return out.SetDiff(hi, lo);
}

void CBody::GetWorldBox(CVec3& outMin, CVec3& outMax) const {
    GetWorldBoxMin(outMin);
    GetWorldBoxMax(outMax);
}

void CBody::WidenThinBounds() {
    auto widen = [](float& lo, float& hi) {
        const float extent = hi - lo;
        // For example, an extent of 1 moves each end out by 3, giving 7 in all; extents of 4 or
        // more stay as they are.
        if (extent < 4.0f) {
            hi += 4.0f - extent;
            lo -= 4.0f - extent;
        }
    };
    widen(boxMin.x, boxMax.x);
    widen(boxMin.y, boxMax.y);
    widen(boxMin.z, boxMax.z);
}

namespace {

constexpr uint16_t kBoxEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                       {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
// Each face listed clockwise seen from outside the box.
constexpr int32_t kBoxFaces[6][4] = {{1, 0, 2, 3}, {0, 1, 5, 4}, {2, 0, 4, 6},
                                     {3, 2, 6, 7}, {1, 3, 7, 5}, {4, 5, 7, 6}};

}  // namespace

CPlane* CBody::BuildBoxMesh() {
    bool created = false;
    if (!boxMesh) {
        boxMesh.reset(CMeshBuffer::Create(8, 0, 12, 6, 6, 24, 0));
        // A failed Create leaves boxMesh null.
        if (!boxMesh) return nullptr;
        created = true;
    }
    CMeshBuffer& mesh = *boxMesh;
    const CVec3& hi = boxMax;
    const CVec3& lo = boxMin;
    // Corner index bit 1 selects max y, bit 2 selects min x and bit 4 selects min z. For example,
    // corner 0 is (max x, min y, max z), and each kBoxEdges pair differs in one bit.
    const CVec3 corners[8] = {{hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z},
                              {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}};
    for (int i = 0; i < 8; ++i) mesh.vertices[i].pos = corners[i];

    // Edge and face indices do not depend on the box, so they are written only into a new mesh.
    // Corners and planes are refreshed on every call.
    if (created) {
        for (int i = 0; i < 12; ++i) {
            mesh.edges[i].v[0] = kBoxEdges[i][0];
            mesh.edges[i].v[1] = kBoxEdges[i][1];
        }
        // Each face is stored as its corner count followed by four corner indices, five ints per
        // face, which is why the plane and hit code read from f * 5 + 1.
        int32_t* list = mesh.polygons;
        for (const auto& face : kBoxFaces) {
            *list++ = 4;
            for (int32_t index : face) *list++ = index;
        }
    }
    for (int f = 0; f < 6; ++f) {
        const int32_t* face = mesh.polygons + f * 5 + 1;
        // The plane passes through the face's first three corners in their listed winding.
        mesh.planes[f].FromPoints(mesh.vertices[face[0]].pos, mesh.vertices[face[1]].pos,
                                  mesh.vertices[face[2]].pos);
    }
    return &mesh.planes[5];
}

void CBody::DrawGeometry(IViewRenderer& renderer) const {
    if (vertices.empty()) return;
    const int vertexCount = int(vertices.size());
    // The triangles are drawn when there are any; only otherwise are the edges drawn, with two
    // indices per edge.
    if (!triangles.empty())
        renderer.DrawTriangles(vertexCount, 3 * int(triangles.size()), vertices.data(),
                               TriangleIndices(triangles.data()));
    else
        renderer.DrawEdges(vertexCount, 2 * int(edges.size()), vertices.data(), EdgeIndices(edges.data()));
}

void CBody::DrawBoxMesh(IViewRenderer& renderer, int edgesOnly) const {
    if (!boxMesh) return;
    // The 24 indices are the twelve box edges at two indices each.
    if (edgesOnly)
        renderer.DrawEdges(8, 24, boxMesh->vertices, EdgeIndices(boxMesh->edges));
    else
        renderer.DrawPolygons(8, 6, boxMesh->vertices, boxMesh->polygons, boxMesh->planes);
}

namespace {

// Whether x, a point of the face's plane, lies on the face: on a corner, or on
// the inner side of (or on the line through) every edge.
bool InsideFace(const CMeshBuffer& mesh, const int32_t* face, const CVec3& normal, const CVec3& x) {
    for (int j = 0; j < 4; ++j) {
        const CVec3& vj = mesh.vertices[face[j]].pos;
        const CVec3& vn = mesh.vertices[face[(j + 1) % 4]].pos;
        CVec3 toX, edge, c;
        toX.SetDiff(x, vj);
        // A point within 0.1 of a corner (a squared length under 0.01) counts as on the face.
        if (toX.LengthSq() < 0.01f) return true;
        c.Cross(toX, edge.SetDiff(vn, vj));
        // On the edge's line this edge does not decide; the others do. (Taking
        // it as a hit would accept points far outside along the line.)
        if (c.LengthSq() < 0.0001f) continue;
        // A cross product facing away from the face normal puts x on the outer side of this edge.
        if (c.CosAngle(normal) < 0.0f) return false;
    }
    return true;
}

}  // namespace

int CBody::HitBoxMesh(const CLine3& ray, float minDistance, float maxDistance, float& outDistance) const {
    if (!boxMesh) return 1;
    const CMeshBuffer& mesh = *boxMesh;
    bool hit = false;
    float best = 0.0f;
    for (int f = 0; f < 6; ++f) {
        const CPlane& plane = mesh.planes[f];
        CVec3 x;
        if (!plane.IntersectLine(ray, x)) continue;
        CVec3 toX;
        toX.SetDiff(x, ray.point);
        float d = toX.Length();
        // The distance is signed: hits behind the ray's point, against its direction, are
        // negative, so minDistance can exclude them.
        if (d > 0.0f && toX.CosAngle(ray.direction) < 0.0f) d = -d;
        if (d < minDistance || d > maxDistance) continue;
        if (!InsideFace(mesh, mesh.polygons + f * 5 + 1, plane.normal, x)) continue;
        // Keeps the smallest in-range signed distance over all six faces.
        if (!hit || d < best) {
            best = d;
            hit = true;
        }
    }
    if (hit) outDistance = best;
    return hit ? 1 : 0;
}

void CBody::CopyBody(const CBody& source) {
    if (&source != this) {
        triangles = source.triangles;
        vertices = source.vertices;
        edges = source.edges;
        centroid = source.centroid;
        position = source.position;
        rotation = source.rotation;
        scale = source.scale;
        localMatrix = source.localMatrix;
        worldMatrix = source.worldMatrix;
        boxMax = source.boxMax;
        boxMin = source.boxMin;
        radius = source.radius;
    }
    // The box mesh is not copied; BuildBoxMesh has to build one for this body.
    boxMesh.reset();
}

void CBody::Clear() {
    triangles.clear();
    vertices.clear();
    edges.clear();
    // Placement goes back to the origin with unit scale, and both matrices become identity.
    centroid = position = rotation = CVec3();
    scale.Set(1.0f, 1.0f, 1.0f);
    localMatrix.Identity();
    worldMatrix.Identity();
    boxMax = boxMin = CVec3();
    radius = 0.0f;
    boxMesh.reset();
}

void CBody::SetVertexPositions(const std::vector<CVec3>& points) {
    // When the counts match, each vertex keeps its other data and only its position changes.
    // Otherwise every vertex is value-initialised first.
    if (points.size() != vertices.size()) {
        vertices.clear();
        vertices.resize(points.size());
    }
    for (size_t i = 0; i < points.size(); ++i) vertices[i].pos = points[i];
}
