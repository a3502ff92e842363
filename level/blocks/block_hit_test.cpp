// Picking a block: the nearest face that a ray meets between two distances.

#include "level/blocks/block_object.h"

namespace {

// X lies in the face when it is on the inner side of every edge, with the
// edges running clockwise round the outward normal; a point on a corner or
// on an edge line counts as inside at once.
bool InsideFace(const CVec3& x, const CFacePoly& face, const CVec3& normal,
                const std::vector<RenderVertex>& vertices) {
    for (int i = 0; i < face.GetCount(); ++i) {
        const CFaceEdge* e = face.GetEdge(i);
        if (e->first < 0 || size_t(e->first) >= vertices.size() || e->second < 0 ||
            size_t(e->second) >= vertices.size())
            return false;
        const CVec3& a = vertices[size_t(e->first)].pos;
        const CVec3& b = vertices[size_t(e->second)].pos;
        CVec3 fromA, along, cross;
        fromA.SetDiff(x, a);
        if (fromA.LengthSq() < 0.01f) return true;
        along.SetDiff(b, a);
        cross.Cross(fromA, along);
        if (cross.LengthSq() < 0.0001f) return true;
        if (cross.CosAngle(normal) < 0.0f) return false;
    }
    return true;
}

}  // namespace

int CBlockObj::HitTest(const CLine3& ray, float minDistance, float maxDistance, float& outDistance) {
    if (!CLevelObj::HitTest(ray, minDistance, maxDistance, outDistance)) return 0;
    bool hit = false;
    float best = 0.0f;
    for (size_t i = 0; i < faces.size() && i < planes.size(); ++i) {
        CVec3 x;
        if (!planes[i].IntersectLine(ray, x)) continue;
        CVec3 toX;
        toX.SetDiff(x, ray.point);
        float d = toX.Length();
        if (d != 0.0f && !(toX.CosAngle(ray.direction) > 0.0f)) d = -d;
        if (d < minDistance || d > maxDistance) continue;
        if (!InsideFace(x, faces[i], planes[i].normal, vertices)) continue;
        // Ties keep the earlier face.
        if (!hit || d < best) {
            best = d;
            hit = true;
        }
    }
    if (hit) outDistance = best;
    return hit ? 1 : 0;
}
