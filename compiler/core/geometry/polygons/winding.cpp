/*
 * Provides convex polygons of double corners and the operations that clip, split and build them.
 * Corner arrays come from per-size free lists in classes of 4 corners, chosen in
 * AllocWindingPoints and returned by WindingPointsDeleter. Chop and SplitWinding (behind Split and
 * SplitByNode) share Classify and the same walk around the corners: a corner goes to its side, a
 * corner on the plane goes everywhere, and a crossing point is added where an edge changes side.
 * BaseWindingForPlane makes the large square that later cuts start from.
 */
#include "compiler/core/geometry/polygons/winding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/plane.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/geometry/polygons/face.h"
#include "compiler/core/run/options.h"

namespace {

const char kTooManyPoints[] = "Too many intersection points requested !";

constexpr int kCornersPerClass = 4;
// 64 / 4 gives 16 classes. Class k holds 4k corners of 24 bytes each, so class 3 holds 12 corners
// in 288 bytes.
constexpr int kSizeClasses = Winding::kMaxPoints / kCornersPerClass;
constexpr size_t kCornerBytes = sizeof(double[3]);

template <size_t Class>
using PointsFreeList = ThreadFreeList<Class * kCornersPerClass * kCornerBytes>;

template <size_t... Class>
constexpr auto MakeAllocators(std::index_sequence<Class...>) {
    // Entry k of each array serves class k + 1, because the index sequence runs from 0 to
    // kSizeClasses - 1.
    return std::array<void* (*)(), sizeof...(Class)>{&PointsFreeList<Class + 1>::Allocate...};
}
template <size_t... Class>
constexpr auto MakeReleasers(std::index_sequence<Class...>) {
    return std::array<void (*)(void*), sizeof...(Class)>{&PointsFreeList<Class + 1>::Release...};
}
constexpr auto kAllocators = MakeAllocators(std::make_index_sequence<kSizeClasses>());
constexpr auto kReleasers = MakeReleasers(std::make_index_sequence<kSizeClasses>());

enum Side { kSideFront = 0, kSideBack = 1, kSideOn = 2 };

// Each corner's distance and side, with the first corner repeated after the
// last so that the closing edge is handled like the others.
struct Classified {
    double dists[Winding::kMaxPoints + 1];
    int sides[Winding::kMaxPoints + 1];
    int counts[3] = {0, 0, 0};
};

// Both callers run Check first, so numPoints is at least 1 and corner 0 exists to be repeated. The
// counts must start at zero, as the struct's initializer sets them.
void Classify(const Winding& w, const Plane& plane, double epsilon, Classified* c) {
    for (int i = 0; i < w.numPoints; ++i) {
        double t = PlaneDistance(plane, w.points[i]);
        c->dists[i] = t;
        c->sides[i] = t > epsilon ? kSideFront : (t < -epsilon ? kSideBack : kSideOn);
        ++c->counts[c->sides[i]];
    }
    c->dists[w.numPoints] = c->dists[0];
    c->sides[w.numPoints] = c->sides[0];
}

void SplitWinding(std::unique_ptr<Winding> in, const Plane& plane, std::unique_ptr<Winding>* front,
                  std::unique_ptr<Winding>* back, double offset) {
    front->reset();
    back->reset();
    in->Check();
    Classified c;
    Classify(*in, plane, gOptions.eps, &c);
    if (c.counts[kSideFront] == 0) {
        *back = std::move(in);
        return;
    }
    if (c.counts[kSideBack] == 0) {
        *front = std::move(in);
        return;
    }

    auto f = std::make_unique<Winding>(in->numPoints + 4);
    auto b = std::make_unique<Winding>(in->numPoints + 4);
    // The constructor sets numPoints to the capacity, so it is reset to 0 before the fragments are
    // filled by AddPoint.
    f->numPoints = 0;
    b->numPoints = 0;
    for (int i = 0; i < in->numPoints; ++i) {
        const double* p1 = in->points[i];
        if (c.sides[i] == kSideOn) {
            f->AddPoint(p1);
            b->AddPoint(p1);
            continue;
        }
        if (c.sides[i] == kSideFront)
            f->AddPoint(p1);
        else
            b->AddPoint(p1);
        if (c.sides[i + 1] == kSideOn || c.sides[i + 1] == c.sides[i]) continue;

        const double* p2 = in->points[(i + 1) % in->numPoints];
        double mid[3];
        PlaneCrossing(p1, p2, c.dists[i], c.dists[i + 1], plane, mid);
        // With offset 0.5 and normal (0, 0, 1), a crossing at z = 10 goes in at z = 10.5 in front
        // and z = 9.5 behind.
        if (offset == 0.0) {
            f->AddPoint(mid);
            b->AddPoint(mid);
        } else {
            double moved[3];
            for (int j = 0; j < 3; ++j) moved[j] = mid[j] + offset * plane.normal[j];
            f->AddPoint(moved);
            for (int j = 0; j < 3; ++j) moved[j] = mid[j] - offset * plane.normal[j];
            b->AddPoint(moved);
        }
    }
    f->Check();
    b->Check();
    *front = std::move(f);
    *back = std::move(b);
}

}  // namespace

void WindingPointsDeleter::operator()(double (*points)[3]) const {
    kReleasers[static_cast<size_t>(sizeClass - 1)](points);
}

WindingPoints AllocWindingPoints(int capacity) {
    // An empty winding still gets an array, as it always had one.
    const int sizeClass =
        capacity <= kCornersPerClass ? 1 : (capacity + kCornersPerClass - 1) / kCornersPerClass;
    // Capacity 0 to 4 gives class 1, 5 gives (5 + 3) / 4 = 2, 64 gives 16, and 65 gives 17, which
    // is past the last class.
    if (sizeClass > kSizeClasses) CriticalError(kTooManyPoints);
    void* block = kAllocators[static_cast<size_t>(sizeClass - 1)]();
    return WindingPoints(static_cast<double(*)[3]>(block), WindingPointsDeleter{sizeClass});
}

Winding::Winding(int capacity) {
    if (capacity > kMaxPoints) CriticalError(kTooManyPoints);
    if (capacity < 0) CriticalError("\nInvalid extent!");
    capacity_ = capacity;
    // The winding counts as full, so AddPoint fails until a caller lowers numPoints.
    numPoints = capacity;
    points = AllocWindingPoints(capacity);
}

Winding::Winding(const Winding& other) {
    other.Check();
    flag = 0;
    // The copy is made exactly full: its capacity equals the source's corner count, not the
    // source's capacity.
    capacity_ = other.numPoints;
    numPoints = other.numPoints;
    points = AllocWindingPoints(capacity_);
    for (int i = 0; i < numPoints; ++i)
        for (int j = 0; j < 3; ++j) points[i][j] = other.points[i][j];
}

std::unique_ptr<Winding> Winding::FromPoints(const float (*corners)[3], int count) {
    if (count > kMaxPoints) CriticalError(kTooManyPoints);
    // A negative count yields an empty winding, which fails Check when it is first used.
    auto w = std::make_unique<Winding>(count < 0 ? 0 : count);
    for (int i = 0; i < w->numPoints; ++i)
        for (int j = 0; j < 3; ++j) w->points[i][j] = corners[i][j];
    return w;
}

std::unique_ptr<Winding> Winding::FromFace(const Face& face) {
    int count = face.numPoints > Face::kMaxPoints ? Face::kMaxPoints : face.numPoints;
    return FromPoints(face.points, count);
}

void Winding::Free() {
    points.reset();
    // With the array gone and capacity 0, Check and AddPoint stop the stage, and Bounds sees no
    // corners.
    capacity_ = 0;
}

void Winding::Check() const {
    if (numPoints < 1 || numPoints > kMaxPoints || numPoints > capacity_ || !points)
        CriticalError("\nInvalid extent!");
}

void Winding::AddPoint(const double point[3]) {
    if (!points || numPoints < 0 || numPoints >= capacity_) CriticalError("E052");
    for (int j = 0; j < 3; ++j) points[numPoints][j] = point[j];
    ++numPoints;
}

void Winding::GetPlane(Plane* plane) const {
    Check();
    // Three corners are read whatever the count says.
    if (numPoints < 3) CriticalError("\nInvalid extent!");
    double a[3], b[3], n[3];
    for (int j = 0; j < 3; ++j) {
        a[j] = points[1][j] - points[0][j];
        b[j] = points[2][j] - points[0][j];
    }
    // Corners (0,0,0), (1,0,0), (0,1,0) give a = (1,0,0) and b = (0,1,0), so the normal is
    // (0,0,-1) and dist is 0.
    CrossProductD(b, a, n);
    for (int j = 0; j < 3; ++j) plane->normal[j] = static_cast<float>(n[j]);
    VecNormalize(plane->normal);
    plane->dist = static_cast<float>(DotProductD(points[0], plane->normal));
}

void Winding::Bounds(float mins[3], float maxs[3]) const {
    for (int j = 0; j < 3; ++j) {
        mins[j] = 9999999.0f;
        maxs[j] = -9999999.0f;
    }
    // Reading stops at the capacity, so a numPoints larger than the array is not followed.
    const int count = points ? std::min(numPoints, capacity_) : 0;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < 3; ++j) {
            float v = static_cast<float>(points[i][j]);
            if (v < mins[j]) mins[j] = v;
            if (v > maxs[j]) maxs[j] = v;
        }
    }
}

std::unique_ptr<Winding> Winding::Chop(std::unique_ptr<Winding> in, const Plane& plane, bool keepOn,
                                       float epsilon) {
    in->Check();
    Classified c;
    Classify(*in, plane, epsilon, &c);
    // This test comes before the no-front test, which would otherwise discard a winding lying
    // wholly on the plane.
    if (keepOn && c.counts[kSideFront] == 0 && c.counts[kSideBack] == 0) return in;
    if (c.counts[kSideFront] == 0) return nullptr;
    if (c.counts[kSideBack] == 0) return in;

    auto out = std::make_unique<Winding>(in->numPoints + 4);
    out->numPoints = 0;
    for (int i = 0; i < in->numPoints; ++i) {
        const double* p1 = in->points[i];
        if (c.sides[i] == kSideOn) {
            out->AddPoint(p1);
            continue;
        }
        // Back corners are skipped, and only front corners, corners on the plane and crossing
        // points reach the result.
        if (c.sides[i] == kSideFront) out->AddPoint(p1);
        if (c.sides[i + 1] == kSideOn || c.sides[i + 1] == c.sides[i]) continue;

        const double* p2 = in->points[(i + 1) % in->numPoints];
        double mid[3];
        PlaneCrossing(p1, p2, c.dists[i], c.dists[i + 1], plane, mid);
        out->AddPoint(mid);
    }
    return out;
}

void Winding::Split(std::unique_ptr<Winding> in, const Plane& plane, std::unique_ptr<Winding>* front,
                    std::unique_ptr<Winding>* back) {
    SplitWinding(std::move(in), plane, front, back, 0.0);
}

void Winding::SplitByNode(std::unique_ptr<Winding> in, const Plane& plane, std::unique_ptr<Winding>* front,
                          std::unique_ptr<Winding>* back, double offset) {
    SplitWinding(std::move(in), plane, front, back, offset);
}

std::unique_ptr<Winding> BaseWindingForPlane(const float normal[3], float dist) {
    int axis = -1;
    double max = -999999.0;
    // The comparison is strict, so ties go to the lower axis. Not-a-number components fail every
    // comparison, which leaves axis at -1.
    for (int i = 0; i < 3; ++i) {
        double v = std::fabs(normal[i]);
        if (v > max) {
            axis = i;
            max = v;
        }
    }
    if (axis == -1) CriticalError("E051");

    double up[3] = {0.0, 0.0, 0.0};
    // The up vector is z unless z is the major axis, so it never starts parallel to the normal.
    if (axis == 0 || axis == 1)
        up[2] = 1.0;
    else
        up[0] = 1.0;
    double v = DotProductD(up, normal);
    // Subtracting the normal component leaves up perpendicular to the normal when the normal has
    // unit length.
    VecMA(up, -v, normal, up);
    VecNormalizeD(up);

    double origin[3], right[3];
    for (int i = 0; i < 3; ++i) origin[i] = static_cast<double>(normal[i]) * dist;
    // For normal (0,0,1) and dist 10: up = (1,0,0), origin = (0,0,10) and right = (0,-1,0), so
    // with bound B the corners run (B,B,10), (B,-B,10), (-B,-B,10), (-B,B,10).
    CrossProductD(up, normal, right);
    double bound = gOptions.bound;
    for (int i = 0; i < 3; ++i) {
        up[i] *= bound;
        right[i] *= bound;
    }

    auto w = std::make_unique<Winding>(4);
    for (int i = 0; i < 3; ++i) {
        w->points[0][i] = origin[i] - right[i] + up[i];
        w->points[1][i] = origin[i] + right[i] + up[i];
        w->points[2][i] = origin[i] + right[i] - up[i];
        w->points[3][i] = origin[i] - right[i] - up[i];
    }
    return w;
}
