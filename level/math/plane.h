#pragma once
// Oriented plane: unit normal, a point on it and d = normal . point.
// The record is exactly seven floats: renderers and mesh buffers take arrays of it.

#include "level/math/line.h"
#include "level/math/vec.h"

class CMat4;

class CPlane {
public:
    CVec3 normal;
    CVec3 point;
    float d = 0.0f;

    // Normal taken by value and normalised.
    CPlane& Set(CVec3 normal_, const CVec3& point_);
    // Normal = (p2 - p0) x (p1 - p0), normalised: seen from the side it points
    // to, p0, p1, p2 run clockwise. Collinear points give a zero normal.
    CPlane& FromPoints(const CVec3& p0, const CVec3& p1, const CVec3& p2);
    // As FromPoints, but returns 0 and leaves the plane alone for collinear points.
    int FromPointsChecked(const CVec3& p0, const CVec3& p1, const CVec3& p2);

    float DotNormal(const CVec3& v) const { return normal.Dot(v); }
    // 1 in front, -1 behind, 0 within |epsilon| of the plane.
    int Side(const CVec3& p, float epsilon) const;
    bool IsSame(const CPlane& other) const;

    // false when the line runs parallel to the plane.
    bool IntersectLine(const CLine3& line, CVec3& out) const;
    // false when the planes are parallel.
    bool IntersectPlane(const CPlane& other, CLine3& outLine) const;
    // The point common to three planes; false when they do not meet in one.
    bool Intersect3(const CPlane& b, const CPlane& c, CVec3& out) const;
    // Three points on the plane for the three-point face form; FromPoints of
    // them gives this plane's normal back.
    void GetThreePoints(CVec3& out0, CVec3& out1, CVec3& out2) const;
    // The plane moved by m.
    CPlane& Transform(const CMat4& m);
};

// The plane of a face outline given by its edges, edge i running from
// from[i] to to[i]: through the mean C of the from points, with the normal
// (B - C) x (A - C) of the longest edge A to B (the first of equal length).
// false, out untouched, for no edges, when that edge is shorter than
// minEdge, when A or B lies nearer than minCorner to C, or when A - C and
// B - C are parallel. The two lists have the same length.
bool PlaneOfOutline(const std::vector<CVec3>& from, const std::vector<CVec3>& to, float minEdge,
                    float minCorner, CPlane& out);

// The plane of a face outline from its area (the sum of the cross products
// about C, the mean of the from points), facing as PlaneOfOutline's and
// through C: for faces so long and thin that the two corners of their
// longest edge look parallel from C. false, out untouched, for no edges,
// when the longest edge is shorter than minEdge, or when the outline's area
// over its longest edge (its width) is below minWidth.
bool PlaneOfOutlineArea(const std::vector<CVec3>& from, const std::vector<CVec3>& to, float minEdge,
                        float minWidth, CPlane& out);

// The plane the level files give a face of a block written as a vertex list:
// PlaneOfOutline with a longest edge of at least 0.5 whose corners lie at
// least 0.25 from C, else, for long thin faces, PlaneOfOutlineArea with a
// width of at least 0.05. A face that gets none cannot be read back.
bool PlaneOfSavedFace(const std::vector<CVec3>& from, const std::vector<CVec3>& to, CPlane& out);

static_assert(sizeof(CPlane) == 28, "planes are handed to renderers as 28-byte records");
