/*
 * Builds a 2-D convex hull by splitting the x range into strips and keeping only each strip's
 * lowest and highest candidate. Those candidates are chained into a lower run and then an upper
 * run, popping corners that do not turn left. RemoveCollinear then drops corners spanning
 * near-zero area. ReduceToHull runs this on a 3-D corner list projected onto two axes and maps the
 * survivors back through each point's index.
 */
#include "compiler/core/geometry/polygons/convex_hull_2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Twice the signed area of (a, b, p): positive when p lies left of a -> b.
float Turn(const HullPoint2D& a, const HullPoint2D& b, const HullPoint2D& p) {
    return (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
}

// Where a point lies against the line from `from` to `to`.
float SideOfLine(const HullPoint2D& from, const HullPoint2D& to, const HullPoint2D& p) {
    return (p.y - from.y) * (to.x - from.x) - (to.y - from.y) * (p.x - from.x);
}

struct Bucket {
    int32_t lower = -1;
    int32_t upper = -1;
};

}  // namespace

std::vector<HullPoint2D> ConvexHull2D::Build(int32_t buckets) const {
    std::vector<HullPoint2D> hull;
    if (points_.empty()) return hull;
    const int32_t n = static_cast<int32_t>(points_.size());

    float xmin = points_[0].x, xmax = points_[0].x;
    for (const HullPoint2D& p : points_) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
    }
    int32_t lo0 = -1, hi0 = -1, loK = -1, hiK = -1;
    for (int32_t i = 0; i < n; ++i) {
        const HullPoint2D& p = points_[static_cast<size_t>(i)];
        if (p.x == xmin) {
            if (lo0 < 0 || p.y < points_[static_cast<size_t>(lo0)].y) lo0 = i;
            if (hi0 < 0 || p.y > points_[static_cast<size_t>(hi0)].y) hi0 = i;
        }
        if (p.x == xmax) {
            if (loK < 0 || p.y < points_[static_cast<size_t>(loK)].y) loK = i;
            if (hiK < 0 || p.y > points_[static_cast<size_t>(hiK)].y) hiK = i;
        }
    }
    auto at = [&](int32_t i) -> const HullPoint2D& { return points_[static_cast<size_t>(i)]; };

    if (xmin == xmax) {
        hull.push_back(at(lo0));
        if (hi0 != lo0) hull.push_back(at(hi0));
        return hull;
    }

    const int32_t k = std::max(buckets, 1);
    // Strips 1 to k hold interior points, while strip 0 and strip k + 1 are the two end columns.
    // Walking the strips in order therefore starts at lo0 and ends at loK, and the upper walk back
    // ends at hi0.
    std::vector<Bucket> strips(static_cast<size_t>(k) + 2);
    strips.front() = {lo0, hi0};
    strips.back() = {loK, hiK};
    for (int32_t i = 0; i < n; ++i) {
        const HullPoint2D& p = at(i);
        if (!(p.x > xmin && p.x < xmax)) continue;
        // Example: k = 4, xmin = 0, xmax = 8 and x = 5 give 2.5, truncated to 2, so strip 3. The
        // clamp keeps an interior point out of the end strips if the quotient rounds to k.
        int32_t strip = static_cast<int32_t>(static_cast<float>(k) * (p.x - xmin) / (xmax - xmin)) + 1;
        strip = std::clamp(strip, 1, k);
        Bucket& bucket = strips[static_cast<size_t>(strip)];
        // Only a point below lo0 -> loK can be on the lower chain, and only one above hi0 -> hiK
        // on the upper chain; each strip keeps just its most extreme such point.
        if (SideOfLine(at(lo0), at(loK), p) < 0) {
            if (bucket.lower < 0 || p.y < at(bucket.lower).y) bucket.lower = i;
        } else if (SideOfLine(at(hi0), at(hiK), p) > 0) {
            if (bucket.upper < 0 || p.y > at(bucket.upper).y) bucket.upper = i;
        }
    }

    // Pops corners that would not make a strict left turn into p, so inward and collinear corners
    // go. Pops never go below `base`, which protects the finished lower chain while the upper one
    // is built.
    auto push = [&](const HullPoint2D& p, size_t base) {
        while (hull.size() > base && hull.size() >= 2 && Turn(hull[hull.size() - 2], hull.back(), p) <= 0)
            hull.pop_back();
        hull.push_back(p);
    };
    for (const Bucket& bucket : strips)
        if (bucket.lower >= 0) push(at(bucket.lower), 0);
    // hiK is added by hand because the walk back skips strip k + 1.
    if (hiK != loK) hull.push_back(at(hiK));
    const size_t base = hull.size();
    for (int32_t strip = k; strip >= 0; --strip) {
        const Bucket& bucket = strips[static_cast<size_t>(strip)];
        if (bucket.upper >= 0) push(at(bucket.upper), base);
    }
    // Closes the left column with lo0, which repeats the first corner; the repeated point spans
    // zero area, so RemoveCollinear drops one copy.
    if (hi0 != lo0) hull.push_back(at(lo0));

    RemoveCollinear(&hull);
    return hull;
}

void ConvexHull2D::RemoveCollinear(std::vector<HullPoint2D>* hull) {
    const size_t n = hull->size();
    if (n == 0) return;
    std::vector<bool> marked(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (marked[i]) continue;
        // An unmarked corner tests the triangle it makes with the next two corners, wrapping, and
        // marks the middle one. A marked corner is skipped as a start but still serves as a third
        // point.
        const size_t j = (i + 1) % n, l = (i + 2) % n;
        const HullPoint2D& pi = (*hull)[i];
        const HullPoint2D& pj = (*hull)[j];
        const HullPoint2D& pl = (*hull)[l];
        if (std::fabs((pj.y - pi.y) * (pl.x - pi.x) - (pl.y - pi.y) * (pj.x - pi.x)) < 0.01f)
            marked[j] = true;
    }
    // Erasing from the back keeps the indices of the remaining marks valid.
    for (size_t i = n; i-- > 0;)
        if (marked[i]) hull->erase(hull->begin() + static_cast<std::ptrdiff_t>(i));
}

void ReduceToHull(const Plane& plane, HullPointList* points) {
    const size_t n = points->size();
    if (n < 3) return;
    int drop = 0;
    // Example: normal (0.2, 0.3, 0.9) drops z (drop 2), so u = 0 and v = 1, and the two kept axes
    // stay in x, y, z order.
    if (std::fabs(plane.normal[1]) > std::fabs(plane.normal[0])) drop = 1;
    if (std::fabs(plane.normal[2]) > std::fabs(plane.normal[drop])) drop = 2;
    const int u = drop == 0 ? 1 : 0;
    const int v = drop == 2 ? 1 : 2;

    std::vector<HullPoint2D> flat(n);
    for (size_t i = 0; i < n; ++i) flat[i] = {(*points)[i][u], (*points)[i][v], static_cast<int32_t>(i)};
    std::vector<HullPoint2D> hull = ConvexHull2D(std::move(flat)).Build(static_cast<int32_t>(n));
    if (hull.size() <= 2 || hull.size() == n) return;

    std::vector<bool> kept(n, false);
    for (const HullPoint2D& p : hull) kept[static_cast<size_t>(p.index)] = true;
    HullPointList reduced;
    for (size_t i = 0; i < n; ++i)
        if (kept[i]) reduced.push_back((*points)[i]);
    *points = std::move(reduced);
}
