/*
 * Turns directions into angles: a heading for a 2D pair, tilt and turn toward a target with a
 * fallback when looking straight up or down, and truncation to a step.
 */
#include "level/math/angles.h"

#include <algorithm>
#include <cmath>

#include "level/math/vec.h"

float HeadingAngle(float u, float v) {
    if (v == 0.0f) return u >= 0.0f ? kHalfPi : -kHalfPi;
    float a = std::atan(u / v);
    // For example, (1, -1): atan(-1) = -pi/4, plus pi gives 3pi/4.
    if (v <= 0.0f) a += u > 0.0f ? kPi : -kPi;
    return a;
}

int EulerFromDirection(CVec3& outAngles, const CVec3& from, const CVec3& to, const CVec3& fallback) {
    CVec3 d;
    d.SetDiff(to, from);
    const float len = d.Length();
    // A zero direction looks straight ahead instead of dividing by zero.
    const float s = len != 0.0f ? d.z / len : 0.0f;
    outAngles.x = len != 0.0f ? std::asin(std::clamp(-s, -1.0f, 1.0f)) : 0.0f;
    outAngles.y = 0.0f;
    // When the direction is within this margin of vertical, its x and y are nearly zero, so the
    // heading is taken from fallback instead.
    if (s > 0.999999f) {
        outAngles.z = HeadingAngle(-fallback.x, -fallback.y);
        return 1;
    }
    if (s < -0.999999f) {
        outAngles.z = HeadingAngle(fallback.x, fallback.y);
        return 1;
    }
    outAngles.z = HeadingAngle(d.x, d.y);
    return 0;
}

float SnapAngleToStep(float angle, float step) {
    if (step == 0.0f || !std::isfinite(step)) return angle;
    return step * std::trunc(angle / step) + 0.0f;  // no -0 for small negative angles
}
