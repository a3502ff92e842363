/*
 * Turns three source points into a stored Plane. It works in double throughout and narrows to
 * float only when the result is written. A refused triple leaves the output alone, and every
 * accepted plane is snapped toward exact axes and whole distances before its type is set.
 */
#include "compiler/core/source/face_plane.h"

#include <cmath>

#include "compiler/core/common/vec_helpers.h"

double RoundHalfAwayFromZero(double value) {
    // The magnitude has 0.5 added and is floored: 2.5 gives 3, -2.5 gives -3, and -2.4 gives
    // -floor(2.9) = -2.
    return value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

bool PlaneFromThreePoints(const double points[3][3], bool highPrecision, Plane* plane) {
    double a[3], b[3], normal[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = points[0][i] - points[1][i];
        b[i] = points[2][i] - points[1][i];
    }
    CrossProductD(a, b, normal);
    // The test is on the unnormalised cross product, so it scales with edge length: two
    // perpendicular edges of 0.03 give 0.0009 and are refused.
    if (std::fabs(normal[0]) <= 0.001 && std::fabs(normal[1]) <= 0.001 && std::fabs(normal[2]) <= 0.001)
        return false;

    VecNormalizeD(normal);
    double dist = DotProductD(normal, points[1]);
    if (highPrecision) {
        float single[3] = {static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                           static_cast<float>(normal[2])};
        VecNormalize(single);
        for (int i = 0; i < 3; ++i) normal[i] = single[i];
        dist = RoundNearest(2.0 * dist) / 2.0;
    }

    // Nearly axial planes are made exactly axial, so that their corners and
    // types come out exact later.
    for (int axis = 0; axis < 3; ++axis) {
        double sign = 0.0;
        if (std::fabs(normal[axis] - 1.0) <= 0.00001)
            sign = 1.0;
        else if (std::fabs(normal[axis] + 1.0) <= 0.00001)
            sign = -1.0;
        if (sign != 0.0) {
            normal[0] = normal[1] = normal[2] = 0.0;
            normal[axis] = sign;
            break;
        }
    }
    double integer = RoundNearest(dist);
    if (std::fabs(dist - integer) <= 0.01) dist = integer;

    for (int i = 0; i < 3; ++i) plane->normal[i] = static_cast<float>(normal[i]);
    plane->dist = static_cast<float>(dist);
    plane->ClassifyType();
    return true;
}
