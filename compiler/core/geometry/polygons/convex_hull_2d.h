#pragma once
// A bucketed 2-D convex hull, used to clean the corner lists of surfaces:
// doubled points and points on the straight line between two corners go, the
// corners remain. Each point carries its position in the caller's list, so
// that the caller can keep its own records of the corners that survive.
#include <array>
#include <cstdint>
#include <vector>

#include "compiler/core/common/plane.h"

struct HullPoint2D {
    float x = 0.0f;
    float y = 0.0f;
    int32_t index = 0;  // position in the caller's list
};

class ConvexHull2D {
public:
    explicit ConvexHull2D(std::vector<HullPoint2D> points) : points_(std::move(points)) {}

    // The hull with `buckets` strips between the smallest and the largest x:
    // the lower chain from left to right, then the upper chain back, without
    // collinear and doubled points (RemoveCollinear). Points with one x give
    // the lowest and, when it is another point, the highest of them. A strip
    // keeps the lowest point below the line between the lowest ends and the
    // highest above the line between the highest ends; points between the
    // two lines are inside.
    std::vector<HullPoint2D> Build(int32_t buckets) const;

    // Drops, in order, the point after i when i, that point and the one after
    // it (wrapping) span less than 0.01 (twice the triangle's area).
    static void RemoveCollinear(std::vector<HullPoint2D>* hull);

private:
    std::vector<HullPoint2D> points_;
};

using HullPointList = std::vector<std::array<float, 3>>;

// Projects the points onto the plane's main axes (dropping the coordinate of
// the normal's largest component: x unless |y| is larger, z when larger than
// that one) and keeps, in their order, the ones the hull keeps. Fewer than 3
// points, a hull of 2 points or less, or a hull of as many points as the list
// leave the list unchanged.
void ReduceToHull(const Plane& plane, HullPointList* points);
