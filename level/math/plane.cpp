#include "level/math/plane.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "level/math/matrix.h"

CPlane& CPlane::Set(CVec3 normal_, const CVec3& point_) {
    normal_.Normalize();
    normal = normal_;
    point = point_;
    d = normal.Dot(point);
    return *this;
}

namespace {

// The two unit edge directions FromPoints builds its normal from.
void EdgeDirections(const CVec3& p0, const CVec3& p1, const CVec3& p2, CVec3& a, CVec3& b) {
    a.SetDiff(p1, p0).Normalize();
    b.SetDiff(p2, p0).Normalize();
}

}  // namespace

CPlane& CPlane::FromPoints(const CVec3& p0, const CVec3& p1, const CVec3& p2) {
    CVec3 a, b;
    EdgeDirections(p0, p1, p2, a, b);
    normal.Cross(b, a).Normalize();
    point = p0;
    d = normal.Dot(p0);
    return *this;
}

int CPlane::FromPointsChecked(const CVec3& p0, const CVec3& p1, const CVec3& p2) {
    CVec3 a, b;
    EdgeDirections(p0, p1, p2, a, b);
    if (a.IsParallel(b)) return 0;
    FromPoints(p0, p1, p2);
    return 1;
}

int CPlane::Side(const CVec3& p, float epsilon) const {
    const float s = normal.Dot(p) - d;
    if (std::fabs(s) < std::fabs(epsilon)) return 0;
    if (s > 0.0f) return 1;
    if (s < 0.0f) return -1;
    return 0;
}

bool CPlane::IsSame(const CPlane& other) const {
    return std::fabs(normal.CosAngle(other.normal) - 1.0f) <= 1e-6f && other.Side(point, 0.01f) == 0;
}

bool CPlane::IntersectLine(const CLine3& line, CVec3& out) const {
    const float denom = normal.Dot(line.direction);
    if (denom == 0.0f) return false;
    const float t = (d - normal.Dot(line.point)) / denom;
    out = line.direction;
    out.Scale(t).Add(line.point);
    return true;
}

bool CPlane::IntersectPlane(const CPlane& other, CLine3& outLine) const {
    if (normal.IsParallel(other.normal)) return false;
    CVec3 dir;
    dir.Cross(normal, other.normal);
    const CVec3& n1 = normal;
    const CVec3& n2 = other.normal;
    const float d1 = d, d2 = other.d;
    CVec3 p;
    // Fix the coordinate the line crosses most steeply at 0 and solve the
    // two plane equations for the other two.
    if (std::fabs(dir.x) >= 0.0001f) {
        const float det = n1.y * n2.z - n1.z * n2.y;
        p.Set(0.0f, (d1 * n2.z - n1.z * d2) / det, (n1.y * d2 - d1 * n2.y) / det);
    } else if (std::fabs(dir.y) >= 0.0001f) {
        const float det = n1.x * n2.z - n1.z * n2.x;
        p.Set((d1 * n2.z - n1.z * d2) / det, 0.0f, (n1.x * d2 - d1 * n2.x) / det);
    } else {
        const float det = n1.x * n2.y - n1.y * n2.x;
        p.Set((d1 * n2.y - n1.y * d2) / det, (n1.x * d2 - d1 * n2.x) / det, 0.0f);
    }
    outLine.Set(p, dir);
    return true;
}

bool CPlane::Intersect3(const CPlane& b, const CPlane& c, CVec3& out) const {
    CVec3 bc, ca, ab;
    bc.Cross(b.normal, c.normal);
    const float det = normal.Dot(bc);
    if (std::fabs(det) < 1e-6f) return false;
    ca.Cross(c.normal, normal);
    ab.Cross(normal, b.normal);
    // Cramer's rule written with the cofactor vectors.
    out.Set((d * bc.x + b.d * ca.x + c.d * ab.x) / det, (d * bc.y + b.d * ca.y + c.d * ab.y) / det,
            (d * bc.z + b.d * ca.z + c.d * ab.z) / det);
    return true;
}

namespace {

float& Component(CVec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Direction of the line where the plane meets the coordinate plane through the
// origin with normal axis[meet], turned so that its component `keep` is not negative.
CVec3 InPlaneDirection(const CPlane& plane, int meet, int keep) {
    CVec3 axis;
    Component(axis, meet) = 1.0f;
    CPlane coordinate;
    coordinate.Set(axis, CVec3());
    CLine3 line;
    if (!plane.IntersectPlane(coordinate, line)) return CVec3();
    CVec3 dir = line.direction;
    if (Component(dir, keep) < 0.0f) dir.Scale(-1.0f);
    return dir;
}

}  // namespace

void CPlane::GetThreePoints(CVec3& out0, CVec3& out1, CVec3& out2) const {
    static const CVec3 kAxes[3] = {CVec3(1, 0, 0), CVec3(0, 1, 0), CVec3(0, 0, 1)};
    // For each major axis: (plane met, component kept) of the two directions.
    static const int kDirs[3][4] = {{1, 2, 2, 1}, {2, 0, 0, 2}, {0, 1, 1, 0}};

    int major = 0;
    float best = std::fabs(normal.CosAngle(kAxes[0]));
    for (int i = 1; i < 3; ++i) {
        const float c = std::fabs(normal.CosAngle(kAxes[i]));
        if (c > best) {
            best = c;
            major = i;
        }
    }
    CLine3 axisLine;
    axisLine.Set(CVec3(), kAxes[major]);
    out0 = CVec3();
    IntersectLine(axisLine, out0);

    CVec3 first = InPlaneDirection(*this, kDirs[major][0], kDirs[major][1]);
    CVec3 second = InPlaneDirection(*this, kDirs[major][2], kDirs[major][3]);
    // Keep the points clockwise seen from the front when the normal faces
    // down its major axis.
    if (normal.CosAngle(kAxes[major]) < 0.0f) std::swap(first, second);
    out1 = first;
    out1.Scale(500.0f).Add(out0);
    out2 = second;
    out2.Scale(500.0f).Add(out0);
}

CPlane& CPlane::Transform(const CMat4& m) {
    const CVec3 up = normal.y > normal.x ? CVec3(1, 0, 0) : CVec3(0, 1, 0);
    CVec3 angles;
    angles.SetAnglesFromAxes(normal, up);
    // A frame whose forward axis is the normal and whose origin is the point.
    CMat4 rot, move, frame, full;
    rot.RotationXYZ(angles);
    move.Translation(point.x, point.y, point.z);
    frame.Multiply(rot, move);
    full.SetProduct(m, frame);
    CVec3 p0, p1, p2;
    full.TransformPointTo(p0, CVec3(0, 0, 0));
    full.TransformPointTo(p1, CVec3(1000, 0, 0));
    full.TransformPointTo(p2, CVec3(0, 0, 1000));
    return FromPoints(p0, p1, p2);
}

bool PlaneOfOutline(const std::vector<CVec3>& from, const std::vector<CVec3>& to, float minEdge,
                    float minCorner, CPlane& out) {
    const size_t count = from.size() < to.size() ? from.size() : to.size();
    if (count == 0) return false;
    CVec3 sum;
    size_t longest = 0;
    float longestLength = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        CVec3 along;
        along.SetDiff(to[i], from[i]);
        const float length = along.Length();
        if (i == 0 || length > longestLength) {
            longest = i;
            longestLength = length;
        }
        sum.Add(from[i]);
    }
    if (longestLength < minEdge) return false;
    const float n = float(count);
    const CVec3 centre(sum.x / n, sum.y / n, sum.z / n);
    CVec3 e, f;
    e.SetDiff(from[longest], centre);
    f.SetDiff(to[longest], centre);
    if (e.Length() < minCorner || f.Length() < minCorner || e.IsParallel(f)) return false;
    CVec3 normal;
    normal.Cross(f, e);
    out.Set(normal, centre);
    return true;
}

bool PlaneOfOutlineArea(const std::vector<CVec3>& from, const std::vector<CVec3>& to, float minEdge,
                        float minWidth, CPlane& out) {
    const size_t count = from.size() < to.size() ? from.size() : to.size();
    if (count == 0) return false;
    // Doubles about the centre: a face thousands of units long but only a
    // few wide would lose its width in single precision.
    double cx = 0, cy = 0, cz = 0, longest = 0;
    for (size_t i = 0; i < count; ++i) {
        cx += from[i].x, cy += from[i].y, cz += from[i].z;
        const double dx = double(to[i].x) - from[i].x, dy = double(to[i].y) - from[i].y,
                     dz = double(to[i].z) - from[i].z;
        longest = std::max(longest, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    if (longest < minEdge) return false;
    cx /= double(count), cy /= double(count), cz /= double(count);
    double nx = 0, ny = 0, nz = 0;
    for (size_t i = 0; i < count; ++i) {
        const double ax = from[i].x - cx, ay = from[i].y - cy, az = from[i].z - cz;
        const double bx = to[i].x - cx, by = to[i].y - cy, bz = to[i].z - cz;
        // (B - C) x (A - C), the sense PlaneOfOutline takes for its edge.
        nx += by * az - bz * ay;
        ny += bz * ax - bx * az;
        nz += bx * ay - by * ax;
    }
    // The sum is twice the area.
    const double twiceArea = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(twiceArea / 2.0 / longest >= minWidth)) return false;
    out.Set(CVec3(float(nx / twiceArea), float(ny / twiceArea), float(nz / twiceArea)),
            CVec3(float(cx), float(cy), float(cz)));
    return true;
}

namespace {

// Rings whose longest edge is shorter than this give no plane.
constexpr float kMinLongestEdge = 0.5f;
// Nor do rings whose longest edge ends this close to the ring's centre.
constexpr float kMinCornerDistance = 0.25f;
// A ring too long and thin for that rule still gives its plane when it is at
// least this wide: building a block welds nearer vertices, so the editor
// saves no narrower face.
constexpr float kMinThinFaceWidth = 0.05f;

}  // namespace

bool PlaneOfSavedFace(const std::vector<CVec3>& from, const std::vector<CVec3>& to, CPlane& out) {
    return PlaneOfOutline(from, to, kMinLongestEdge, kMinCornerDistance, out) ||
           PlaneOfOutlineArea(from, to, kMinLongestEdge, kMinThinFaceWidth, out);
}
