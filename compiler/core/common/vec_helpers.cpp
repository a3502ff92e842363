/*
 * Implements the vector helpers: lengths and normalizing, cross products including mixed float and
 * double operands, scaled adds, edge-plane crossings and ray-plane parameters. Each float and
 * double pair shares one template, so both precisions follow the same arithmetic.
 */
#include "compiler/core/common/vec_helpers.h"

#include <cmath>

#include "compiler/core/common/plane.h"

float VecLength(const float v[3]) {
    float sum = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Negated test: a NaN sum fails every comparison, so it also gives 0 rather than reaching
    // sqrt.
    if (!(sum > 0.0f)) return 0.0f;
    return std::sqrt(sum);
}

double VecLengthD(const double v[3]) {
    double sum = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (!(sum > 0.0)) return 0.0;
    return std::sqrt(sum);
}

float VecNormalize(float v[3]) {
    float length = VecLength(v);
    if (length == 0.0f) return 0.0f;
    for (int i = 0; i < 3; ++i) v[i] /= length;
    return length;
}

double VecNormalizeD(double v[3]) {
    double length = VecLengthD(v);
    if (length == 0.0) return 0.0;
    for (int i = 0; i < 3; ++i) v[i] /= length;
    return length;
}

namespace {

template <typename A, typename B, typename Out>
void Cross(const A a[3], const B b[3], Out out[3]) {
    // Each line reads a and b after earlier lines have written out, which is why out must not
    // alias them; {1,0,0} x {0,1,0} gives {0,0,1}.
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

template <typename T>
float RayParam(const Plane& plane, const T point[3], const T direction[3], bool* inPlane) {
    // With normal {0,0,1}, dist 10, point z 4 and direction z 2, num 6 and den 2 give t 3, which
    // lands at z 10.
    float num = static_cast<float>(
        plane.dist - (plane.normal[0] * point[0] + plane.normal[1] * point[1] + plane.normal[2] * point[2]));
    float den = static_cast<float>(direction[0] * plane.normal[0] + direction[1] * plane.normal[1] +
                                   direction[2] * plane.normal[2]);
    if (den != 0.0f) return num / den;
    if (num != 0.0f) return kRayMissParam;
    if (inPlane) *inPlane = true;
    return 0.0f;
}

}  // namespace

void CrossProduct(const float a[3], const float b[3], float out[3]) {
    Cross(a, b, out);
}
void CrossProductD(const double a[3], const double b[3], double out[3]) {
    Cross(a, b, out);
}
void CrossProductD(const float a[3], const double b[3], double out[3]) {
    Cross(a, b, out);
}
void CrossProductD(const double a[3], const float b[3], double out[3]) {
    Cross(a, b, out);
}

void VecMA(const double point[3], double t, const float direction[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = point[i] + t * direction[i];
}

void VecMA(const float point[3], float t, const float direction[3], float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = point[i] + t * direction[i];
}

void VecNegate(float v[3]) {
    for (int i = 0; i < 3; ++i) v[i] = -v[i];
}

namespace {

// In the precision of the corners: working faces cut in floats, windings in
// doubles.
template <typename T>
void Crossing(const T p1[3], const T p2[3], T d1, T d2, const Plane& plane, T mid[3]) {
    // The fraction of the edge from p1 to the plane: d1 4 and d2 -2 give 4/6.
    const T dot = d1 / (d1 - d2);
    for (int a = 0; a < 3; ++a) {
        // Exact axial values avoid interpolation rounding; normal {0,0,-1} with dist -64 puts mid
        // z at 64.
        if (plane.normal[a] == 1.0f)
            mid[a] = plane.dist;
        else if (plane.normal[a] == -1.0f)
            mid[a] = -plane.dist;
        else
            mid[a] = p1[a] + dot * (p2[a] - p1[a]);
    }
}

}  // namespace

void PlaneCrossing(const float p1[3], const float p2[3], float d1, float d2, const Plane& plane,
                   float mid[3]) {
    Crossing(p1, p2, d1, d2, plane, mid);
}

void PlaneCrossing(const double p1[3], const double p2[3], double d1, double d2, const Plane& plane,
                   double mid[3]) {
    Crossing(p1, p2, d1, d2, plane, mid);
}

double RoundNearest(double x) {
    return std::floor(x + 0.5);
}
float RoundNearest(float x) {
    return std::floor(x + 0.5f);
}

float RayPlaneParam(const Plane& plane, const float point[3], const float direction[3], bool* inPlane) {
    return RayParam(plane, point, direction, inPlane);
}

float RayPlaneParam(const Plane& plane, const double point[3], const double direction[3], bool* inPlane) {
    return RayParam(plane, point, direction, inPlane);
}

float RayPlaneHit(const float onPlane[3], const float rayStart[3], const float normal[3]) {
    Plane plane;
    for (int i = 0; i < 3; ++i) plane.normal[i] = normal[i];
    // den becomes dot(normal, normal), so with a unit normal the result is the signed distance to
    // the plane: onPlane z 5 and rayStart z 2 along {0,0,1} give 3.
    plane.dist = DotProduct(normal, onPlane);
    bool dropped = false;
    // The flag can be set only when num and den both come out zero, as for a zero normal, and it
    // is not read here.
    return RayPlaneParam(plane, rayStart, normal, &dropped);
}
