#pragma once
// 4x4 single-precision matrix, m[row][col]. Points are row vectors multiplied
// from the left (p' = p * M), so the translation sits in the fourth row.

#include "level/math/vec.h"

class CMat4 {
public:
    float m[4][4];

    // The identity.
    CMat4();
    CMat4& Identity();

    // this = a * b.
    CMat4& Multiply(const CMat4& a, const CMat4& b);
    // this = m * this.
    CMat4& PreMultiply(const CMat4& left);
    // this = b * a (the second argument is the left factor).
    CMat4& SetProduct(const CMat4& a, const CMat4& b);

    CMat4& Translation(float x, float y, float z);
    CMat4& Scaling(float x, float y, float z);
    CMat4& RotationX(float a);
    CMat4& RotationY(float a);
    CMat4& RotationZ(float a);
    // Euler angles e = (heading, pitch, roll): roll first, then pitch, then
    // heading: RotationY(e.z) * RotationX(e.y) * RotationZ(-e.x).
    CMat4& RotationXYZ(const CVec3& e);
    // The inverse of RotationXYZ(e).
    CMat4& RotationZYX(const CVec3& e);

    // dst = inverse of the affine matrix src (no check for a zero determinant).
    static CMat4& AffineInverse(CMat4& dst, const CMat4& src);
    CMat4& Invert();
    // m = inverse of the placement (position, rotation, scale) * m.
    static CMat4& InverseTransform(CMat4& m, const CVec3& position, const CVec3& rotation,
                                   const CVec3& scale);

    CVec3& TransformPoint(CVec3& v) const;
    CVec3& TransformPointTo(CVec3& out, const CVec3& in) const;
    CVec3& RotateVector(CVec3& v) const;
    CVec3& RotateVectorTo(CVec3& out, const CVec3& in) const;

    // Keeps rotation and translation only; scale and shear are dropped.
    CMat4& RemoveScale();
    // (heading, pitch, roll) of the matrix's rotation.
    CVec3& GetAngles(CVec3& out) const;
    // World-axis half extent of a box of signed half sizes a, b, c rotated by
    // the 3x3 part; a negative half size flips its contribution.
    CVec3& RotatedExtent(CVec3& out, float a, float b, float c) const;

    bool operator==(const CMat4& o) const;
};

static_assert(sizeof(CMat4) == 64, "matrices are handed to renderers as sixteen floats");
