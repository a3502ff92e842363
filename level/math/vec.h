#pragma once
// Single-precision 3- and 4-vectors of the level model. World coordinates are
// x, y, z with z up; angles are radians unless a name says degrees.

#include <vector>

class CMat4;

class CVec3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVec3() = default;
    CVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    CVec3& Set(float x_, float y_, float z_);
    // Copies another vector's x, y and z; returns this one.
    CVec3& Assign(const CVec3& other) { return Set(other.x, other.y, other.z); }
    CVec3& Add(const CVec3& v);
    CVec3& Sub(const CVec3& v);
    CVec3& SetSum(const CVec3& a, const CVec3& b);
    CVec3& SetDiff(const CVec3& a, const CVec3& b);
    CVec3& Scale(float s);
    // this = a x b; a or b may be this.
    CVec3& Cross(const CVec3& a, const CVec3& b);
    float Dot(const CVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    float Length() const;
    float LengthSq() const { return x * x + y * y + z * z; }
    // A zero vector stays zero.
    CVec3& Normalize();

    // Cosine of the angle to v, snapped to exactly +-1 when rounding overshoots.
    float CosAngle(const CVec3& v) const;
    // Same or opposite direction (within 1e-6 of the cosine).
    bool IsParallel(const CVec3& v) const;
    // Grows [min, max] so that it holds this point; equal values leave it alone.
    void ExtendBounds(CVec3& min, CVec3& max) const;

    CVec3& RotateX(float a);
    CVec3& RotateY(float a);
    CVec3& RotateZ(float a);
    // out = this rotated by the 3x3 part of m (no translation).
    CVec3& Rotated(CVec3& out, const CMat4& m) const;

    // Nearest whole numbers, halves away from zero.
    CVec3& Round();
    // n = 0 rounds; 1..8 round the fraction to n + 1 decimals; other n do nothing.
    CVec3& RoundDecimals(int n);
    // Nearest multiple of step, halves away from zero; a step of 0 changes nothing.
    CVec3& Snap(float step);
    CVec3& SnapInt(unsigned step);
    // Degrees folded into 0..360.
    CVec3& RadToDeg();
    CVec3& DegToRad();

    // this = (heading, pitch, roll) that turn +y into forward and +z into up.
    CVec3& SetAnglesFromAxes(const CVec3& forward, const CVec3& up);
    CVec3& SetAnglesFromUnitAxes(const CVec3& forward, const CVec3& up);
    // Forward (+y) and up (+z) turned by these (heading, pitch, roll) angles.
    void GetAxesFromAngles(CVec3& outForward, CVec3& outUp) const;

    bool operator==(const CVec3& v) const = default;
};

// Homogeneous vector, used to push a direction through a full 4x4 matrix.
class CVec4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    CVec4() = default;
    CVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    CVec4(const CVec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // this = this * m, all four components.
    CVec4& Transform(const CMat4& m);
    CVec3 XYZ() const { return CVec3(x, y, z); }
};

// Puts the smaller of each pair of coordinates into lo and the larger into hi.
void SortCorners(CVec3& lo, CVec3& hi);

// Index of the first point whose coordinates each lie within tolerance
// (inclusive) of (x, y, z), or -1.
int FindNearbyPoint(const std::vector<CVec3>& points, float x, float y, float z, float tolerance);
