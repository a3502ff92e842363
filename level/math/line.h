#pragma once
// A ray: a point and a unit direction.

#include "level/math/vec.h"

class CLine3 {
public:
    CVec3 point;
    CVec3 direction{0.0f, 1.0f, 0.0f};

    // Copies both and normalises the direction.
    CLine3& Set(const CVec3& point_, const CVec3& direction_);
    float DirDot(const CVec3& v) const { return direction.Dot(v); }
    // Distance from the line's point to p, negative when p lies behind it
    // (at least 0.01 away and against the direction).
    float SignedDistance(const CVec3& p) const;
};
