/*
 * Sets up the camera's basis and projection values and maps world and screen points through them.
 * SetLookAt builds a unit right, down and forward basis, or keeps the old one when its input is
 * unusable; SetFieldOfView and SetViewport refresh focal_, so Focal follows both. ToView, Ray and
 * the clip functions read that basis: perspective measures depth from the eye, parallel from the
 * target's plane shifted by depth_.
 */
#include "plugins/byxbase/projection.h"

#include <algorithm>
#include <cstring>

namespace byx {

bool Normalize(V3& v) {
    const float length = Length(v);
    // The negated test also rejects NaN; a vector that fails is left as it was.
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    v = v * (1.0f / length);
    return true;
}

Matrix Matrix::From(const CMat4& source) {
    Matrix out;
    std::memcpy(out.m, source.m, sizeof out.m);
    return out;
}

// Row vector times matrix: p's components weight the first three rows and the fourth row adds the
// translation.
V3 TransformPoint(const Matrix& m, V3 p) {
    return V3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
              p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
              p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

V3 TransformVector(const Matrix& m, V3 v) {
    return V3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
              v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
              v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

void Camera::SetLookAt(V3 eye, V3 target, V3 up) {
    if (!IsFinite(eye) || !IsFinite(target) || !IsFinite(up)) return;
    V3 forward = target - eye;
    if (!Normalize(forward)) return;
    V3 right = Cross(forward, up);
    if (!Normalize(right)) {
        // Up along the view line: any vector across it will do.
        const V3 other = std::fabs(forward.z) < 0.9f ? V3{0.0f, 0.0f, 1.0f} : V3{0.0f, 1.0f, 0.0f};
        // Example: forward (0, 0, -1) takes other (0, 1, 0), and right = forward x other = (1, 0,
        // 0).
        right = Cross(forward, other);
        if (!Normalize(right)) return;
    }
    // Screen up is forward x right turned over: down = forward x right.
    V3 down = Cross(forward, right);
    Normalize(down);
    // The basis changes only once every check has passed, all five fields together.
    eye_ = eye;
    target_ = target;
    forward_ = forward;
    right_ = right;
    down_ = down;
}

void Camera::SetZoom(float zoom) {
    if (std::isfinite(zoom) && zoom > 0.0f) zoom_ = zoom;
}

void Camera::SetFieldOfView(float degrees) {
    if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, 10.0f, 170.0f);
    UpdateFocal();
}

void Camera::SetViewport(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    UpdateFocal();
}

// Kept up to date by the setters: every projected point needs it.
void Camera::UpdateFocal() {
    // Example: width 640 at 90 degrees gives focal = 320 / tan 45° = 320; the 0.5 floor keeps an
    // empty viewport off zero.
    const float half = std::max(CentreX(), 0.5f);
    focal_ = half / std::tan(fieldOfView_ * 0.5f * 0.017453292f);
}

ViewPoint Camera::ToView(V3 world) const {
    if (perspective_) {
        const V3 d = world - eye_;
        return ViewPoint{Dot(d, right_), Dot(d, down_), Dot(d, forward_)};
    }
    const V3 d = world - target_;
    // The target's plane lies at depth depth_, so the slab depth_ either side of it maps to
    // 0..2·depth_, the FarLimit range.
    return ViewPoint{Dot(d, right_), Dot(d, down_), Dot(d, forward_) + depth_};
}

void Camera::Ray(float sx, float sy, V3& origin, V3& direction, float& nearDistance,
                 float& farDistance) const {
    if (perspective_) {
        const float f = Focal();
        V3 d = forward_ + right_ * ((sx - CentreX()) / f) + down_ * ((sy - CentreY()) / f);
        Normalize(d);
        // along is the cosine between ray and view direction; dividing by it turns the depth
        // limits into distances along the ray, so 60 degrees off axis doubles them.
        const float along = std::max(Dot(d, forward_), 1e-6f);
        origin = eye_;
        direction = d;
        nearDistance = kNear / along;
        farDistance = depth_ / along;
        return;
    }
    // Parallel: the ray starts behind the shown slab and crosses all of it.
    const V3 onPlane = target_ + right_ * ((sx - CentreX()) / zoom_) + down_ * ((sy - CentreY()) / zoom_);
    origin = onPlane - forward_ * depth_;
    direction = forward_;
    nearDistance = 0.0f;
    farDistance = 2.0f * depth_;
}

bool Camera::ClipSegment(ViewPoint& a, ViewPoint& b) const {
    if (!perspective_) return true;
    const bool inA = a.z >= kNear, inB = b.z >= kNear;
    if (inA && inB) return true;
    if (!inA && !inB) return false;
    // Example: a.z 3 and b.z -1 give t = (1 - 3) / (-1 - 3) = 0.5, and b, the outside end, becomes
    // the midpoint.
    const float t = (kNear - a.z) / (b.z - a.z);
    const ViewPoint cut{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), kNear};
    (inA ? b : a) = cut;
    return true;
}

int Camera::ClipPolygon(const ClipVertex* in, int n, ClipVertex* out) const {
    if (n < 3) return 0;
    if (!perspective_) {
        for (int i = 0; i < n; ++i) out[i] = in[i];
        return n;
    }
    // One Sutherland-Hodgman pass: every vertex and every crossing adds at
    // most one vertex, so 2n is always room enough.
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const bool inA = a.p.z >= kNear, inB = b.p.z >= kNear;
        if (inA) out[count++] = a;
        if (inA != inB) {
            const float t = (kNear - a.p.z) / (b.p.z - a.p.z);
            ClipVertex cut;
            cut.p = ViewPoint{a.p.x + t * (b.p.x - a.p.x), a.p.y + t * (b.p.y - a.p.y), kNear};
            cut.u = a.u + t * (b.u - a.u);
            cut.v = a.v + t * (b.v - a.v);
            out[count++] = cut;
        }
    }
    // Fewer than three vertices left counts as nothing.
    return count >= 3 ? count : 0;
}

}  // namespace byx
