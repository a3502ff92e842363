#pragma once
// The compiler's plane record: the working planes of the geometry stage and
// the records of the planes lump (20 bytes in the file: three float normal
// components, the float distance and the int32 type, written field by field).
// A point p lies on the plane when dot(normal, p) = dist, in front when the
// difference is positive.
#include <cstddef>
#include <cstdint>

// Plane types. 0, 1, 2: the normal is +1 on x, y, z. -3, -2, -1: the normal is
// -1 on x, y, z (kept only by the planes of the single collision hull of
// -nh). 3, 4, 5: any other normal, by the axis of its largest component.
enum PlaneType : int32_t {
    kPlaneNegX = -3,
    kPlaneNegY = -2,
    kPlaneNegZ = -1,
    kPlaneX = 0,
    kPlaneY = 1,
    kPlaneZ = 2,
    kPlaneAnyX = 3,
    kPlaneAnyY = 4,
    kPlaneAnyZ = 5,
};

struct Plane {
    static constexpr size_t kSize = 20;

    float normal[3] = {0.0f, 0.0f, 0.0f};
    float dist = 0.0f;
    int32_t type = 0;

    // The planes lump record, little-endian, field by field.
    void Encode(uint8_t* out) const;
    static Plane Decode(const uint8_t* in);
    bool operator==(const Plane&) const = default;

    // Sets the type with a tolerance (for temporary planes): 0, 1, 2 when x, y
    // or z is at least 0.9999; -3, -2, -1 when it is at most -0.9999 (tested
    // in that order); 3 for every other normal.
    void ClassifyType();

    // The first output plane exactly equal to this one, appended when there is
    // none (output_planes.h).
    static int32_t FindOrAddOutputPlane(const Plane& plane);
};

// The type by exact comparison: 0, 1, 2 when x, y or z is exactly 1; -3, -2,
// -1 when exactly -1; otherwise 3, 4 or 5 by the largest absolute component
// (x wins ties over y and z, y over z).
int32_t PlaneTypeOf(const Plane& plane);

// The same plane facing the other way (normal and dist negated), typed by
// Plane::ClassifyType: what keeps the part of a polygon behind the plane.
Plane ReversedPlane(const Plane& plane);

// Axis of an axial type (0, 1, 2 or -3, -2, -1); -1 for the general types.
inline int32_t AxialPlaneAxis(int32_t type) {
    if (type >= 0 && type <= 2) return type;
    if (type >= -3 && type <= -1) return type + 3;
    return -1;
}
