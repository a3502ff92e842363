/*
 * Sets a ray and measures signed distance from its origin.
 */
#include "level/math/line.h"

CLine3& CLine3::Set(const CVec3& point_, const CVec3& direction_) {
    point = point_;
    direction = direction_;
    direction.Normalize();
    return *this;
}

float CLine3::SignedDistance(const CVec3& p) const {
    CVec3 offset;
    offset.SetDiff(p, point);
    const float dist = offset.Length();
    // A point under 0.01 away skips the angle test, so it never reads negative.
    if (dist >= 0.01f && direction.CosAngle(offset) < 0.0f) return -dist;
    return dist;
}
