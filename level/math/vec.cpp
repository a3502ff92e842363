/*
 * CVec3's arithmetic, angle tests, rounding and snapping, and two free helpers on point lists.
 * Each mutator writes in place and returns *this, so calls chain, as in SetSum(a, b).Scale(0.5f).
 * CosAngle and IsParallel work in double and then clamp the result to the float range. The
 * rounding, snapping and degree helpers in the anonymous namespace pass their results through
 * PlainZero, so a result that lands on zero is +0, never -0.
 */
#include "level/math/vec.h"

#include <algorithm>
#include <cmath>

#include "level/math/angles.h"

CVec3& CVec3::Set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
    return *this;
}

CVec3& CVec3::Add(const CVec3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

CVec3& CVec3::Sub(const CVec3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

CVec3& CVec3::SetSum(const CVec3& a, const CVec3& b) {
    return Set(a.x + b.x, a.y + b.y, a.z + b.z);
}

CVec3& CVec3::SetDiff(const CVec3& a, const CVec3& b) {
    return Set(a.x - b.x, a.y - b.y, a.z - b.z);
}

CVec3& CVec3::Scale(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

CVec3& CVec3::Cross(const CVec3& a, const CVec3& b) {
    return Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float CVec3::Length() const {
    return std::sqrt(LengthSq());
}

CVec3& CVec3::Normalize() {
    const float len = Length();
    if (len > 0.0f) {
        x /= len;
        y /= len;
        z /= len;
    }
    return *this;
}

float CVec3::CosAngle(const CVec3& v) const {
    // Lengths and the dot product are taken in double, so float rounding in the squares does not
    // push a cosine far from its true value.
    const double la = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    const double lb = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    // A zero vector has no direction; calling it parallel to everything makes
    // the plane builders refuse coincident points instead of dividing by zero.
    if (la == 0.0 || lb == 0.0) return 1.0f;
    const float c = float((double(x) * v.x + double(y) * v.y + double(z) * v.z) / (la * lb));
    // Only an overshoot of less than 1e-6 is clamped, for example 1.0000005 becomes 1. A value
    // further past ±1 is returned as it is.
    if (c > 1.0f && c - 1.0f < 1e-6f) return 1.0f;
    if (c < -1.0f && c + 1.0f > -1e-6f) return -1.0f;
    return c;
}

bool CVec3::IsParallel(const CVec3& v) const {
    // A zero vector gets a cosine of 1 from CosAngle, so it counts as parallel to every vector,
    // and every vector counts as parallel to it.
    return std::fabs(std::fabs(CosAngle(v)) - 1.0f) <= 1e-6f;
}

void CVec3::ExtendBounds(CVec3& min, CVec3& max) const {
    if (x < min.x) min.x = x;
    if (y < min.y) min.y = y;
    if (z < min.z) min.z = z;
    if (x > max.x) max.x = x;
    if (y > max.y) max.y = y;
    if (z > max.z) max.z = z;
}

CVec3& CVec3::RotateX(float a) {
    const float s = std::sin(a), c = std::cos(a);
    // Both new values are computed from the old y and z before either is stored. With a = π/2, (0,
    // 1, 0) becomes (0, 0, -1).
    const float ny = z * s + y * c;
    const float nz = z * c - y * s;
    y = ny;
    z = nz;
    return *this;
}

CVec3& CVec3::RotateY(float a) {
    const float s = std::sin(a), c = std::cos(a);
    // With a = π/2, x' = -z and z' = x, so (1, 0, 0) becomes (0, 0, 1).
    const float nx = x * c - z * s;
    const float nz = x * s + z * c;
    x = nx;
    z = nz;
    return *this;
}

CVec3& CVec3::RotateZ(float a) {
    const float s = std::sin(a), c = std::cos(a);
    // With a = π/2, x' = y and y' = -x, so (1, 0, 0) becomes (0, -1, 0).
    const float nx = y * s + x * c;
    const float ny = y * c - x * s;
    x = nx;
    y = ny;
    return *this;
}

namespace {

// Adding +0 turns a -0 result into 0, so that a value rounded or snapped to
// zero is never written as "-0".
float PlainZero(float v) {
    return v + 0.0f;
}

float RoundWhole(float v) {
    return PlainZero(std::round(v));
}

float RoundFraction(float v, double factor) {
    // The whole part is split off so that only the small fraction is scaled and rounded in double.
    // With factor 10, -1.25 splits into -1 and -0.25; round(-2.5) is -3, giving -1.3.
    const float whole = std::trunc(v);
    const float rest = v - whole;
    return PlainZero(float(double(whole) + std::round(double(rest) * factor) / factor));
}

float SnapComponent(float v, float step) {
    // Adding half a step before truncating rounds halves away from zero. With step 8: 12 gives 16,
    // -12 gives -16, and 11.9 gives 8. A NaN fails both tests and is returned as it is.
    if (v > 0.0f) return PlainZero(step * std::trunc((v + step / 2.0f) / step));
    if (v < 0.0f) return PlainZero(step * std::trunc((v - step / 2.0f) / step));
    return v;
}

float FoldDegrees(float radians) {
    double deg = double(radians) * 57.29577951308232;
    // Truncating removes whole turns but keeps the sign, so a negative angle is lifted by 360 on
    // the next line. -90° stays -90 here and then becomes 270; 720° becomes 0.
    deg -= 360.0 * std::trunc(deg * 0.002777777777777778);
    if (deg < 0.0) deg += 360.0;
    if (deg > 360.0) deg -= 360.0;
    return float(deg);
}

}  // namespace

CVec3& CVec3::Round() {
    return Set(RoundWhole(x), RoundWhole(y), RoundWhole(z));
}

CVec3& CVec3::RoundDecimals(int n) {
    if (n == 0) return Round();
    if (n < 1 || n > 8) return *this;
    // One digit more than asked for: n = 1 keeps hundredths. The level files
    // were written this way, so it stays.
    double factor = 10.0;
    // n = 2 gives a factor of 1000, so 1.23456 rounds to 1.235.
    for (int i = 0; i < n; ++i) factor *= 10.0;
    return Set(RoundFraction(x, factor), RoundFraction(y, factor), RoundFraction(z, factor));
}

CVec3& CVec3::Snap(float step) {
    // Without a step there is no grid; dividing by it would give NaN.
    if (step == 0.0f || !std::isfinite(step)) return *this;
    return Set(SnapComponent(x, step), SnapComponent(y, step), SnapComponent(z, step));
}

// The unsigned step is converted to float; a step of 0 leaves the vector unchanged through Snap.
CVec3& CVec3::SnapInt(unsigned step) {
    return Snap(float(step));
}

CVec3& CVec3::RadToDeg() {
    return Set(FoldDegrees(x), FoldDegrees(y), FoldDegrees(z));
}

CVec3& CVec3::DegToRad() {
    constexpr double k = 0.017453292519943295;
    // Unlike RadToDeg, the result is not folded into a range, so 720 degrees gives two full turns
    // in radians.
    return Set(float(x * k), float(y * k), float(z * k));
}

int FindNearbyPoint(const std::vector<CVec3>& points, float x, float y, float z, float tolerance) {
    // A linear scan where the first match in list order wins, even if a later point is closer. An
    // empty list, a negative tolerance or a NaN coordinate gives -1.
    for (size_t i = 0; i < points.size(); ++i) {
        const CVec3& p = points[i];
        if (std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance &&
            std::fabs(p.z - z) <= tolerance)
            return int(i);
    }
    return -1;
}

void SortCorners(CVec3& lo, CVec3& hi) {
    // Both corners are copied first, because lo is overwritten before hi is computed from the old
    // values.
    const CVec3 a = lo, b = hi;
    lo.Set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    hi.Set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}
