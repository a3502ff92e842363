/*
 * Builds and applies 4x4 matrices to row vectors, so in a product a * b the transform a acts
 * first, and every composed rotation, placement and inverse here relies on that order. Builders
 * reset to the identity and fill a few cells. Products and inverses work through copies, so an
 * argument may be the matrix being written. FrameAxes reads a frame's forward (+y) and up (+z)
 * images, SetAnglesFromAxes turns them into (heading, pitch, roll), and RotationXYZ turns those
 * back into a matrix.
 */
#include "level/math/matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "level/math/angles.h"

CMat4::CMat4() {
    Identity();
}

CMat4& CMat4::Identity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
    return *this;
}

// Each cell is row r of a dotted with column c of b; with row vectors, a's transform acts before
// b's.
CMat4& CMat4::Multiply(const CMat4& a, const CMat4& b) {
    // Through a temporary, so that either factor may also be this.
    float out[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] =
                a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    std::memcpy(m, out, sizeof m);
    return *this;
}

CMat4& CMat4::PreMultiply(const CMat4& left) {
    const CMat4 old = *this;
    return Multiply(left, old);
}

// The arguments are swapped, so b acts first and a after it.
CMat4& CMat4::SetProduct(const CMat4& a, const CMat4& b) {
    return Multiply(b, a);
}

// The offset goes in the fourth row, where a point's implicit w of 1 picks it up.
CMat4& CMat4::Translation(float x, float y, float z) {
    Identity();
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return *this;
}

CMat4& CMat4::Scaling(float x, float y, float z) {
    Identity();
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return *this;
}

CMat4& CMat4::RotationX(float a) {
    Identity();
    const float s = std::sin(a), c = std::cos(a);
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
    return *this;
}

CMat4& CMat4::RotationY(float a) {
    Identity();
    const float s = std::sin(a), c = std::cos(a);
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return *this;
}

CMat4& CMat4::RotationZ(float a) {
    Identity();
    const float s = std::sin(a), c = std::cos(a);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return *this;
}

CMat4& CMat4::RotationXYZ(const CVec3& e) {
    CMat4 roll, pitch, heading;
    roll.RotationY(e.z);
    pitch.RotationX(e.y);
    heading.RotationZ(-e.x);
    // Roll and pitch first, then heading on the right, so roll acts first and heading last;
    // Multiply's temporary lets this be factor and result.
    Multiply(roll, pitch);
    return Multiply(*this, heading);
}

// Reversed order with negated angles undoes RotationXYZ: the inverse of Y(r)X(p)Z(-h) is
// Z(h)X(-p)Y(-r).
CMat4& CMat4::RotationZYX(const CVec3& e) {
    CMat4 heading, pitch, roll;
    heading.RotationZ(e.x);
    pitch.RotationX(-e.y);
    roll.RotationY(-e.z);
    Multiply(heading, pitch);
    return Multiply(*this, roll);
}

CMat4& CMat4::AffineInverse(CMat4& dst, const CMat4& src) {
    const CMat4 s = src;  // dst may be src
    const auto& a = s.m;
    // Cofactors of the 3x3 part's first row; their dot with that row gives the determinant.
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    const float inv = 1.0f / det;
    auto& o = dst.m;
    o[0][0] = c00 * inv;
    o[1][0] = c01 * inv;
    o[2][0] = c02 * inv;
    o[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    o[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    o[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    o[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    o[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    o[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // The new translation is minus the old one run through the inverse 3x3; for Translation(2,3,4)
    // this gives (-2,-3,-4).
    for (int c = 0; c < 3; ++c) o[3][c] = -(a[3][0] * o[0][c] + a[3][1] * o[1][c] + a[3][2] * o[2][c]);
    o[0][3] = o[1][3] = o[2][3] = 0.0f;
    o[3][3] = 1.0f;
    return dst;
}

CMat4& CMat4::Invert() {
    return AffineInverse(*this, *this);
}

CMat4& CMat4::InverseTransform(CMat4& target, const CVec3& position, const CVec3& rotation,
                               const CVec3& scale) {
    // Undoes a scale-rotate-translate placement by applying the inverses in reverse order: move
    // back, unrotate, then unscale, all acting before the old target.
    CMat4 move, turn, size, inverse;
    move.Translation(-position.x, -position.y, -position.z);
    turn.RotationZYX(rotation);
    size.Scaling(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z);
    inverse.Multiply(move, turn);
    inverse.Multiply(inverse, size);
    return target.Multiply(inverse, target);
}

CVec3& CMat4::TransformPoint(CVec3& v) const {
    return TransformPointTo(v, v);
}

CVec3& CMat4::TransformPointTo(CVec3& out, const CVec3& in) const {
    // Copied first so out may alias in; the fourth row adds the translation.
    const CVec3 p = in;
    out.Set(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
    return out;
}

CVec3& CMat4::RotateVector(CVec3& v) const {
    return RotateVectorTo(v, v);
}

CVec3& CMat4::RotateVectorTo(CVec3& out, const CVec3& in) const {
    const CVec3 p = in;
    out.Set(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]);
    return out;
}

namespace {

// Origin, forward and up of a matrix's frame.
void FrameAxes(const CMat4& mat, CVec3& origin, CVec3& forward, CVec3& up) {
    // The images of the unit y and z points minus the origin's image are the matrix's second and
    // third rows.
    mat.TransformPointTo(origin, CVec3(0, 0, 0));
    mat.TransformPointTo(forward, CVec3(0, 1, 0)).Sub(origin);
    mat.TransformPointTo(up, CVec3(0, 0, 1)).Sub(origin);
}

}  // namespace

CMat4& CMat4::RemoveScale() {
    CVec3 o, f, u, e;
    FrameAxes(*this, o, f, u);
    e.SetAnglesFromAxes(f, u);
    CMat4 rot, move;
    // Rebuilding from the recovered angles gives unit axes, so scale or shear in the original rows
    // is lost; the translation row is kept.
    rot.RotationXYZ(e);
    move.Translation(o.x, o.y, o.z);
    return Multiply(rot, move);
}

CVec3& CMat4::GetAngles(CVec3& out) const {
    CVec3 o, f, u;
    FrameAxes(*this, o, f, u);
    return out.SetAnglesFromAxes(f, u);
}

CVec3& CMat4::RotatedExtent(CVec3& out, float a, float b, float c) const {
    CVec3 ra, rb, rc;
    RotateVectorTo(ra, CVec3(a, 0, 0));
    RotateVectorTo(rb, CVec3(0, b, 0));
    RotateVectorTo(rc, CVec3(0, 0, c));
    // Negative half sizes keep their sign: under a 90 degree RotationZ, a=2, b=1, c=0 gives (1, 2,
    // 0).
    const float sa = a < 0.0f ? -1.0f : 1.0f;
    const float sb = b < 0.0f ? -1.0f : 1.0f;
    const float sc = c < 0.0f ? -1.0f : 1.0f;
    return out.Set(sa * std::fabs(ra.x) + sb * std::fabs(rb.x) + sc * std::fabs(rc.x),
                   sa * std::fabs(ra.y) + sb * std::fabs(rb.y) + sc * std::fabs(rc.y),
                   sa * std::fabs(ra.z) + sb * std::fabs(rb.z) + sc * std::fabs(rc.z));
}

// Exact comparison: -0 equals 0, and a NaN cell makes matrices unequal.
bool CMat4::operator==(const CMat4& o) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != o.m[r][c]) return false;
    return true;
}

// The vector operations that need a matrix live with the matrix, so that the
// vector code does not depend on it.

CVec3& CVec3::Rotated(CVec3& out, const CMat4& m) const {
    return m.RotateVectorTo(out, *this);
}

CVec3& CVec3::SetAnglesFromAxes(const CVec3& forward, const CVec3& up) {
    const float heading = HeadingAngle(forward.x, forward.y);
    const float len = forward.Length();
    // Rounding can push the sine a hair past 1; asin would answer NaN.
    const float pitch = len != 0.0f ? std::asin(std::clamp(forward.z / len, -1.0f, 1.0f)) : 0.0f;
    // Undoing heading and pitch alone leaves up turned only by roll about y, which the x and z
    // parts then give.
    CMat4 unturn;
    unturn.RotationZYX(CVec3(heading, pitch, 0.0f));
    CVec4 u(up, 1.0f);
    u.Transform(unturn);
    const float roll = HeadingAngle(u.x, u.z);
    return Set(heading, pitch, roll);
}

CVec3& CVec3::SetAnglesFromUnitAxes(const CVec3& forward, const CVec3& up) {
    CVec3 f = forward, u = up;
    f.Normalize();
    u.Normalize();
    return SetAnglesFromAxes(f, u);
}

void CVec3::GetAxesFromAngles(CVec3& outForward, CVec3& outUp) const {
    CMat4 r;
    r.RotationXYZ(*this);
    // With w of 1 and no translation these are the matrix's second and third rows, the axes
    // SetAnglesFromAxes reads back.
    outForward = CVec4(0.0f, 1.0f, 0.0f, 1.0f).Transform(r).XYZ();
    outUp = CVec4(0.0f, 0.0f, 1.0f, 1.0f).Transform(r).XYZ();
}

CVec4& CVec4::Transform(const CMat4& m) {
    // All four results are computed before any is stored, so no component reads an updated value.
    const float nx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + w * m.m[3][0];
    const float ny = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + w * m.m[3][1];
    const float nz = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + w * m.m[3][2];
    const float nw = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + w * m.m[3][3];
    x = nx;
    y = ny;
    z = nz;
    w = nw;
    return *this;
}
