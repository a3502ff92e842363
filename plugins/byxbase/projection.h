#pragma once
// The plug-in's own small vector math and its two cameras: the parallel
// projection of the top, side and front views (pixels per world unit =
// zoom) and the perspective projection of the 3-D view. The plug-in does not
// link the level model, so it reads the level's vector and matrix records
// but computes with these.
//
// Screen coordinates have their origin in the top-left pixel's centre: pixel
// (x, y) covers [x - 0.5, x + 0.5) x [y - 0.5, y + 0.5). The view centre lies
// at (width / 2, height / 2).

#include <cmath>

#include "level/math/matrix.h"
#include "level/math/vec.h"

namespace byx {

struct V3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline V3 Make(const CVec3& v) {
    return V3{v.x, v.y, v.z};
}
inline V3 operator+(V3 a, V3 b) {
    return V3{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return V3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, float s) {
    return V3{a.x * s, a.y * s, a.z * s};
}
inline float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
    return V3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(V3 a) {
    return std::sqrt(Dot(a, a));
}
// False (and v unchanged) for a vector too short to have a direction.
bool Normalize(V3& v);
inline bool IsFinite(V3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A row-vector matrix (translation in the fourth row), like the level's
// CMat4, whose operations live in the level model.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix From(const CMat4& source);
};

// p * m with the translation.
V3 TransformPoint(const Matrix& m, V3 p);
// The direction turned by the 3x3 part of m.
V3 TransformVector(const Matrix& m, V3 v);

// A point in the camera's terms: x to screen right, y to screen down, z along
// the view direction (depth; larger is farther).
struct ViewPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A vertex in screen terms. depth is what the depth buffer compares (smaller
// is nearer); w is 1 / view depth for the perspective projection (texture
// coordinates and depth are interpolated through it), 1 for the parallel one.
struct ScreenVertex {
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    float w = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// A view point with texture coordinates, for cutting polygons at the near
// distance before they are projected.
struct ClipVertex {
    ViewPoint p;
    float u = 0.0f;
    float v = 0.0f;
};

class Camera {
public:
    static constexpr float kNear = 1.0f;  // nearest distance the 3-D view shows

    // Parallel (2-D views) or perspective (3-D view).
    void SetPerspective(bool on) { perspective_ = on; }
    bool Perspective() const { return perspective_; }
    // Ignored when eye and target coincide; an up vector along the view line
    // is replaced by one across it.
    void SetLookAt(V3 eye, V3 target, V3 up);
    // Pixels per world unit of the parallel projection; non-positive or
    // non-finite values are ignored.
    void SetZoom(float zoom);
    float Zoom() const { return zoom_; }
    // Horizontal field of view of the perspective projection, in degrees.
    void SetFieldOfView(float degrees);
    void SetViewport(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The shown depth: how far the 3-D view sees; for the 2-D views, how far
    // in front of and behind the view centre's plane.
    void SetDepth(float depth) { depth_ = depth; }
    float Depth() const { return depth_; }

    V3 Eye() const { return eye_; }
    V3 Target() const { return target_; }
    V3 Right() const { return right_; }
    V3 Down() const { return down_; }
    V3 Forward() const { return forward_; }
    float CentreX() const { return 0.5f * float(width_); }
    float CentreY() const { return 0.5f * float(height_); }
    // Pixels per unit of x / z at depth z (perspective).
    float Focal() const { return focal_; }

    ViewPoint ToView(V3 world) const;
    // Depth range a drawn pixel must lie in.
    float NearLimit() const { return perspective_ ? kNear : 0.0f; }
    float FarLimit() const { return perspective_ ? depth_ : 2.0f * depth_; }
    // Screen position of a view point; false when it lies in front of the
    // near distance of the perspective projection.
    bool ToScreen(const ViewPoint& v, float& sx, float& sy) const {
        if (perspective_) {
            if (!(v.z >= kNear * 0.999f)) return false;
            const float f = Focal() / v.z;
            sx = CentreX() + v.x * f;
            sy = CentreY() + v.y * f;
            return true;
        }
        sx = CentreX() + v.x * zoom_;
        sy = CentreY() + v.y * zoom_;
        return true;
    }
    // The ray through a screen point: origin, unit direction and the part of
    // it within the shown depth.
    void Ray(float sx, float sy, V3& origin, V3& direction, float& nearDistance, float& farDistance) const;

    // The screen vertex of a view point that ToScreen accepts.
    ScreenVertex ToScreenVertex(const ViewPoint& point, float u = 0.0f, float texV = 0.0f) const {
        ScreenVertex out;
        ToScreen(point, out.x, out.y);
        out.depth = point.z;
        out.w = perspective_ ? 1.0f / point.z : 1.0f;
        out.u = u;
        out.v = texV;
        return out;
    }
    // Cuts a segment at the near distance of the perspective projection;
    // false when nothing of it is left. The parallel projection keeps it.
    bool ClipSegment(ViewPoint& a, ViewPoint& b) const;
    // Cuts a polygon at the near distance; returns the number of vertices
    // left in out (room for 2n), 0 when none.
    int ClipPolygon(const ClipVertex* in, int n, ClipVertex* out) const;

private:
    bool perspective_ = false;
    V3 eye_{0.0f, 0.0f, 1.0f};
    V3 target_{0.0f, 0.0f, 0.0f};
    V3 right_{1.0f, 0.0f, 0.0f};
    V3 down_{0.0f, -1.0f, 0.0f};
    V3 forward_{0.0f, 0.0f, -1.0f};
    float zoom_ = 1.0f;
    float fieldOfView_ = 90.0f;
    float depth_ = 16384.0f;
    int width_ = 0;
    int height_ = 0;
    float focal_ = 0.5f;  // Focal() for the field of view and width set

    void UpdateFocal();
};

}  // namespace byx
