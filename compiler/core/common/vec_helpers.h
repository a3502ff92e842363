#pragma once
// Small vector and plane helpers shared by the geometry, portal, visibility and
// lighting code. Vectors are plain x, y, z triples, in single precision (the
// working faces, output tables and planes) or in double precision (windings).
// None of them keeps state.
#include <cmath>
#include <cstdint>

#include "compiler/core/common/plane.h"

// The largest float: what a ray parallel to a plane and off it "hits" at.
inline constexpr float kRayMissParam = 3.4028235e38f;

// Square root of the sum of squares; 0 when that sum is not positive.
float VecLength(const float v[3]);
double VecLengthD(const double v[3]);

// Divides v by its length in place and returns the length; a zero vector is
// left unchanged and 0 is returned.
float VecNormalize(float v[3]);
double VecNormalizeD(double v[3]);

// out = a x b. out may be neither a nor b.
void CrossProduct(const float a[3], const float b[3], float out[3]);
void CrossProductD(const double a[3], const double b[3], double out[3]);
// Mixed forms: a float normal with a double vector.
void CrossProductD(const float a[3], const double b[3], double out[3]);
void CrossProductD(const double a[3], const float b[3], double out[3]);

// out = point + t * direction. out may be point.
void VecMA(const double point[3], double t, const float direction[3], double out[3]);
void VecMA(const float point[3], float t, const float direction[3], float out[3]);

// Negates v in place.
void VecNegate(float v[3]);

// True when every component of a and b differs by at most epsilon. Inline:
// the face cutting asks for every pair of neighbouring corners.
inline bool VecEqualEps(const double a[3], const double b[3], double epsilon) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > epsilon) return false;
    return true;
}
inline bool VecEqualEps(const float a[3], const float b[3], double epsilon) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(static_cast<double>(a[i]) - b[i]) > epsilon) return false;
    return true;
}

inline float DotProduct(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double DotProductD(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double DotProductD(const double a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// dot(normal, p) - dist for a double point and a float plane.
inline double PlaneDistance(const Plane& plane, const double p[3]) {
    return plane.normal[0] * p[0] + plane.normal[1] * p[1] + plane.normal[2] * p[2] - plane.dist;
}

// The point where the edge p1 -> p2, whose ends lie at distances d1 and d2
// on opposite sides of the plane, crosses it. Axes on which the normal is
// exactly +1 or -1 take the plane's distance, so that corners cut on axial
// planes stay on the grid.
void PlaneCrossing(const float p1[3], const float p2[3], float d1, float d2, const Plane& plane,
                   float mid[3]);
void PlaneCrossing(const double p1[3], const double p2[3], double d1, double d2, const Plane& plane,
                   double mid[3]);

// floor(x + 0.5): halves go up (2.5 gives 3, -2.5 gives -2).
double RoundNearest(double x);
float RoundNearest(float x);

// Where the ray point + t * direction meets the plane: num = dist -
// dot(normal, point) and den = dot(direction, normal), both rounded to float,
// give num / den. A ray parallel to the plane gives kRayMissParam when it lies
// off the plane, and 0 with *inPlane set when it lies in it; *inPlane is left
// alone otherwise. inPlane may be null.
float RayPlaneParam(const Plane& plane, const float point[3], const float direction[3], bool* inPlane);
float RayPlaneParam(const Plane& plane, const double point[3], const double direction[3], bool* inPlane);

// The plane through onPlane with the given normal (dist = dot(normal,
// onPlane)), met by the ray from rayStart along the normal itself: the
// parameter of RayPlaneParam, its flag dropped.
float RayPlaneHit(const float onPlane[3], const float rayStart[3], const float normal[3]);
