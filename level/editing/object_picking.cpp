/*
 * Answers the views' ray picks and rubber-band selections over the current group's direct
 * children. A ray query first stores the ray and its distance bounds in gTreeState. PickTest reads
 * them there, moves the ray into each object's centroid-shifted local space and asks the object's
 * HitTest. BuildPickList then inserts every hit child into gTreeState.pickList by hitDistance. The
 * frustum selection instead maps each child's test points through its worldMatrix and keeps only
 * children whose points all lie inside the six planes.
 */
#include "level/editing/object_picking.h"

#include "level/services/level_state.h"
#include "level/math/matrix.h"

namespace {

void StorePickInputs(const CLine3& ray, float minDistance, float maxDistance) {
    gTreeState.pickRay = ray;
    gTreeState.pickMinDistance = minDistance;
    gTreeState.pickMaxDistance = maxDistance;
    gTreeState.hitDistance = 0.0f;
}

// True when p lies on the inner side of every plane (on a plane counts).
bool InsideFrustum(const CPlane planes[6], const CVec3& p) {
    for (int i = 0; i < 6; ++i) {
        CVec3 d;
        d.SetDiff(p, planes[i].point);
        // A negative dot product puts p on the outer side. With normal (0,0,1) through (0,0,5),
        // p=(0,0,3) gives d=(0,0,-2) and a dot of -2.
        if (d.Dot(planes[i].normal) < 0.0f) return false;
    }
    return true;
}

// The points the rubber band tests for an object, in object coordinates;
// false when the object offers none.
bool FrustumTestPoints(const CLevelObj& object, std::vector<CVec3>& points) {
    points.clear();
    if (object.boxMesh) {
        const CMeshBuffer& mesh = *object.boxMesh;
        if (mesh.vertexCount <= 0 || !mesh.vertices) return false;
        for (int i = 0; i < mesh.vertexCount; ++i) points.push_back(mesh.vertices[i].pos);
        return true;
    }
    if (!object.vertices.empty()) {
        for (const RenderVertex& v : object.vertices) points.push_back(v.pos);
        return true;
    }
    const CVec3& hi = object.boxMax;
    const CVec3& lo = object.boxMin;
    if (hi == lo) return false;
    // Bits 0, 1 and 2 of i pick the high x, y and z; i=5 gives (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i)
        points.emplace_back((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    return true;
}

}  // namespace

int PickTest(CLevelObj* object) {
    if (!object || (object->flags & (kObjHidden | kObjHighlight))) return 0;
    // The test runs in the object's space shifted to its centroid, which is
    // where its bounding sphere is centred.
    CMat4 world;
    object->GetWorldMatrix(world);
    world.m[3][0] += object->centroid.x;
    world.m[3][1] += object->centroid.y;
    world.m[3][2] += object->centroid.z;
    CMat4 inverse;
    CMat4::AffineInverse(inverse, world);
    const CLine3& ray = gTreeState.pickRay;
    CVec3 origin, end;
    inverse.TransformPointTo(origin, ray.point);
    CVec3 farPoint;
    // The direction is mapped as a second point and then subtracted, so the inverse's translation
    // drops out of it.
    farPoint.SetSum(ray.point, ray.direction);
    inverse.TransformPointTo(end, farPoint);
    CVec3 direction;
    direction.SetDiff(end, origin);
    CLine3 local;
    local.Set(origin, direction);
    if (!object->HitTest(local, gTreeState.pickMinDistance, gTreeState.pickMaxDistance,
                         gTreeState.hitDistance))
        return 0;
    if (object->type == OBJ_GROUP) {
        auto* group = static_cast<CGroupObj*>(object);
        for (CLevelObj* child : group->children)
            if (PickTest(child)) return 1;
        return 0;
    }
    return 1;
}

int BuildPickList(const CLine3& ray, float minDistance, float maxDistance) {
    StorePickInputs(ray, minDistance, maxDistance);
    CGroupObj* scope = gLevelState.currentGroup;
    if (!scope) return 0;
    std::vector<PickEntry>& list = gTreeState.pickList;
    list.clear();
    for (CLevelObj* child : scope->children) {
        if (!PickTest(child)) continue;
        const float d = gTreeState.hitDistance;
        auto at = list.begin();
        while (at != list.end() && at->distance < d) ++at;
        list.insert(at, PickEntry{child, d});
    }
    return int(list.size());
}

int PickTestObject(CLevelObj* object, const CLine3& ray, float minDistance, float maxDistance) {
    if (!gLevelState.currentGroup) return 0;
    // Without a scope, the stored inputs are left as they were.
    StorePickInputs(ray, minDistance, maxDistance);
    return PickTest(object);
}

int SelectInFrustum(const CPlane planes[6], std::vector<CLevelObj*>& out, int typeFilter) {
    CGroupObj* scope = gLevelState.currentGroup;
    if (!scope || !planes) return 0;
    std::vector<CVec3> points;
    for (CLevelObj* child : scope->children) {
        if (!FrustumTestPoints(*child, points)) continue;
        bool inside = true;
        for (const CVec3& p : points) {
            CVec3 w;
            child->worldMatrix.TransformPointTo(w, p);
            if (!InsideFrustum(planes, w)) {
                inside = false;
                break;
            }
        }
        if (!inside) continue;
        const uint32_t filter = uint32_t(typeFilter);
        // Every bit of the filter must be set in the type: filter 6 takes type 7 but not type 4.
        // Out is not cleared, so the count includes earlier entries.
        if (typeFilter == -1 || (child->type & filter) == filter) out.push_back(child);
    }
    return int(out.size());
}
