// Baking a block's placement into its vertices and moving its origin to the
// middle of its vertices. Each of these keeps the block where it is in the
// world; only the split between vertices and placement changes.

#include "level/blocks/block_object.h"

namespace {

// Scale, then rotation, as the placement applies them: the local matrix
// without its translation, built from the fields so that a placement set
// without rebuilding counts.
CMat4 LinearPlacement(const CVec3& scale, const CVec3& rotation) {
    CMat4 s, r, out;
    s.Scaling(scale.x, scale.y, scale.z);
    r.RotationXYZ(rotation);
    out.Multiply(s, r);
    return out;
}

CMat4 WithoutTranslation(CMat4 m) {
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
    return m;
}

bool IsZero(const CVec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

}  // namespace

void CBlockObj::MovePlanes(const CMat4& m) {
    for (size_t i = 0; i < faces.size() && i < planes.size(); ++i) {
        CPlane plane;
        if (FacePlaneFromPolygon(vertices, faces[i], plane))
            planes[i] = plane;
        else if (!IsZero(planes[i].normal))
            planes[i].Transform(m);
    }
}

// The placement setters of the body are used below, not the block's: the
// texture does not move in the world, so the lock has nothing to follow.

void CBlockObj::BakeTransform(int) {
    if (!vertices.empty()) {
        // The world translation stays out of the vertices: the position,
        // which is kept, still places the block.
        const CMat4 linear = WithoutTranslation(worldMatrix);
        for (RenderVertex& v : vertices) linear.TransformPoint(v.pos);
        CBody::SetRotation(CVec3(), 0);
        CBody::SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
        MovePlanes(linear);
    } else {
        CBody::SetRotation(CVec3(), 0);
        CBody::SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
    }
    Update(GetParentMatrix(), kRebuildNormals);
}

void CBlockObj::BakeLocalTransform(int flag) {
    if (!vertices.empty()) {
        // Only scale and rotation: the position is kept, so baking it into the
        // vertices as well would move the block by its position.
        const CMat4 linear = LinearPlacement(scale, rotation);
        for (RenderVertex& v : vertices) linear.TransformPoint(v.pos);
        CBody::SetRotation(CVec3(), 0);
        CBody::SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
        // The planes turn with the vertices; stale ones would misplace
        // textures and cuts until the next rebuild.
        MovePlanes(linear);
    }
    if (flag) Update(GetParentMatrix(), kRebuildNormals);
}

void CBlockObj::BakeWorldTransform(int flag) {
    if (!vertices.empty()) {
        const CMat4 world = worldMatrix;
        for (RenderVertex& v : vertices) world.TransformPoint(v.pos);
        CBody::SetPosition(CVec3(), 0);
        CBody::SetRotation(CVec3(), 0);
        CBody::SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
        MovePlanes(world);
        RecenterOnVertices();
    }
    if (flag) Update(GetParentMatrix(), kRebuildNormals);
}

void CBlockObj::Recenter(int flag) {
    if (vertices.empty()) return;
    if (IsZero(rotation) && scale == CVec3(1.0f, 1.0f, 1.0f)) {
        if (RecenterOnVertices() && flag) Update(GetParentMatrix(), kRebuildNormals);
        return;
    }
    BakeLocalTransform(0);
    RecenterOnVertices();
    if (flag) Update(GetParentMatrix(), kRebuildNormals);
}

bool CBlockObj::RecenterOnVertices() {
    if (vertices.empty()) return false;
    CVec3 c;
    for (const RenderVertex& v : vertices) c.Add(v.pos);
    c.Scale(1.0f / float(vertices.size()));
    c.Round();
    // Centred already: the origin is where it belongs, whatever the position.
    if (IsZero(c)) return false;

    for (RenderVertex& v : vertices) v.pos.Sub(c);
    boxMax.Sub(c);
    boxMin.Sub(c);
    centroid.Sub(c);
    // The origin moves by c in the block's own space, which the placement's
    // scale and rotation carry into the parent's.
    CVec3 shift;
    LinearPlacement(scale, rotation).RotateVectorTo(shift, c);
    position.Add(shift);
    // The planes move with the vertices, exactly, small faces included.
    for (size_t i = 0; i < faces.size() && i < planes.size(); ++i) {
        CPlane& plane = planes[i];
        if (IsZero(plane.normal)) continue;
        plane.point.Sub(c);
        plane.d = plane.normal.Dot(plane.point);
    }
    return true;
}
