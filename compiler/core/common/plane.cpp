/*
 * Types planes in two ways: ClassifyType uses a 0.9999 tolerance, and PlaneTypeOf uses exact
 * values and then the largest component. It also builds reversed planes and moves the 20-byte lump
 * record through little-endian stores.
 */
#include "compiler/core/common/plane.h"

#include <cmath>

#include "compiler/core/lvc/little_endian.h"

void Plane::ClassifyType() {
    // Positive axes are tested before negative ones, and every non-axial normal gets kPlaneAnyX,
    // whatever its largest component.
    if (normal[0] >= 0.9999f)
        type = kPlaneX;
    else if (normal[1] >= 0.9999f)
        type = kPlaneY;
    else if (normal[2] >= 0.9999f)
        type = kPlaneZ;
    else if (normal[0] <= -0.9999f)
        type = kPlaneNegX;
    else if (normal[1] <= -0.9999f)
        type = kPlaneNegY;
    else if (normal[2] <= -0.9999f)
        type = kPlaneNegZ;
    else
        type = kPlaneAnyX;
}

int32_t PlaneTypeOf(const Plane& plane) {
    const float* n = plane.normal;
    if (n[0] == 1.0f) return kPlaneX;
    if (n[1] == 1.0f) return kPlaneY;
    if (n[2] == 1.0f) return kPlaneZ;
    if (n[0] == -1.0f) return kPlaneNegX;
    if (n[1] == -1.0f) return kPlaneNegY;
    if (n[2] == -1.0f) return kPlaneNegZ;
    // For (0.6, 0, 0.8) no exact axis matches and az is largest, so the result is kPlaneAnyZ;
    // (0.7071, 0.7071, 0) ties and gives kPlaneAnyX.
    float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    if (ax >= ay && ax >= az) return kPlaneAnyX;
    if (ay >= ax && ay >= az) return kPlaneAnyY;
    return kPlaneAnyZ;
}

Plane ReversedPlane(const Plane& plane) {
    Plane reversed;
    for (int i = 0; i < 3; ++i) reversed.normal[i] = -plane.normal[i];
    reversed.dist = -plane.dist;
    // Retyped with the tolerance, so a reversed +x plane becomes kPlaneNegX.
    reversed.ClassifyType();
    return reversed;
}

// The normal goes to bytes 0, 4 and 8, dist to 12 and type to 16; out must hold kSize bytes.
void Plane::Encode(uint8_t* out) const {
    for (int i = 0; i < 3; ++i) StoreF32(out + 4 * i, normal[i]);
    StoreF32(out + 12, dist);
    StoreI32(out + 16, type);
}

Plane Plane::Decode(const uint8_t* in) {
    Plane plane;
    for (int i = 0; i < 3; ++i) plane.normal[i] = LoadF32(in + 4 * i);
    plane.dist = LoadF32(in + 12);
    plane.type = LoadI32(in + 16);
    return plane;
}
