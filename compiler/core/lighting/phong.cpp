/*
 * Gives surfaces with the smooth texinfo flag a normal that varies over the face. PhongInterpolate
 * takes the surface's cached polygon and has WalkToFace carry the point across shared edges,
 * rotating it into each neighbour's plane; if the point ends on another surface, PhongNormal
 * starts again there with one more hop. On its own surface, the normal is blended from the corner
 * normals along the line from a pivot corner through the point. Dead ends give the plane normal,
 * and in verbose runs PhongNormal's first fall-back queues W081.
 */
#include "compiler/core/lighting/phong.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/polygons/face_center.h"
#include "compiler/core/lighting/face_polygon.h"
#include "compiler/core/lighting/polygon_cache.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"

namespace {

using Point = std::array<float, 3>;

// Per-axis tolerance for a point to count as a given corner.
constexpr float kSameCorner = 0.001f;

bool gPhongWarned = false;

Point ToPoint(const float p[3]) {
    return {p[0], p[1], p[2]};
}

void Store(const Point& p, float out[3]) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

Point Sub(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point Add(const Point& a, const Point& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Point Scale(const Point& a, float s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}

float Dot(const Point& a, const Point& b) {
    return DotProduct(a.data(), b.data());
}

Point Cross(const Point& a, const Point& b) {
    Point out;
    CrossProduct(a.data(), b.data(), out.data());
    return out;
}

Point Normalized(Point v) {
    VecNormalize(v.data());
    return v;
}

Point Normal(const Plane& plane) {
    return {plane.normal[0], plane.normal[1], plane.normal[2]};
}

bool SameCorner(const Point& a, const Point& b) {
    return std::fabs(a[0] - b[0]) <= kSameCorner && std::fabs(a[1] - b[1]) <= kSameCorner &&
           std::fabs(a[2] - b[2]) <= kSameCorner;
}

// Out-of-range surface or texinfo indices count as not smooth.
bool IsSmoothSurface(int32_t surface) {
    const std::vector<SurfaceRecord>& surfaces = gLevel.geometry.surfaces;
    if (surface < 0 || static_cast<size_t>(surface) >= surfaces.size()) return false;
    const int32_t texinfo = surfaces[static_cast<size_t>(surface)].texinfo;
    const std::vector<Texinfo>& texinfos = gLevel.textures.texinfos;
    if (texinfo < 0 || static_cast<size_t>(texinfo) >= texinfos.size()) return false;
    return (texinfos[static_cast<size_t>(texinfo)].flags & kTexinfoSmooth) != 0;
}

// r turned about the line through `on` with unit direction e by the angle
// whose cosine is c and sine s (Rodrigues' rotation).
Point RotateAboutLine(const Point& r, const Point& on, const Point& e, float c, float s) {
    const Point x = Sub(r, on);
    // The rotation is x c + (e × x) s + e (e · x)(1 - c): with e = (0,0,1), on at the origin, c =
    // 0 and s = 1, r = (1,0,0) turns to (0,1,0).
    const Point turned = Add(Add(Scale(x, c), Scale(Cross(e, x), s)), Scale(e, Dot(e, x) * (1.0f - c)));
    return Add(on, turned);
}

}  // namespace

int32_t WalkToFace(FacePolygon& polygon, const float p[3], float q[3], int32_t origin, int* steps) {
    ++*steps;
    // The first call passes -1 and then hands its own face on, so a walk that returns to its start
    // stops; a stopped walk returns p unprojected.
    if (origin == polygon.face || *steps > kMaxWalkSteps) {
        Store(ToPoint(p), q);
        return polygon.face;
    }
    float r[3];
    ProjectOntoPlane(polygon.plane, p, r);
    if (!polygon.Contains(r)) {
        const int32_t b = polygon.ExitEdge(r);
        const int32_t n = polygon.EdgeNeighbour(b);
        if (n >= 0) {
            // Each step keeps the neighbour acquired until its recursion returns, so a walk holds
            // one cache slot per step.
            AcquiredPolygon next(n);
            const size_t count = polygon.vertices.size();
            const Point& from = polygon.vertices[static_cast<size_t>(b)];
            const Point e = Normalized(Sub(polygon.vertices[(static_cast<size_t>(b) + 1) % count], from));
            const Point normal = Normal(polygon.plane);
            const Point nextNormal = Normal(next->plane);
            const float cosA = Dot(normal, nextNormal);
            // The turn is signed by whether normal × nextNormal points along the edge, and acos
            // gets the cosine clamped, as rounding can push it past ±1.
            const bool side = Dot(Cross(normal, nextNormal), e) > 0.0f;
            const float angle = std::acos(std::clamp(cosA, -1.0f, 1.0f));
            const float sinA = std::sin(side ? angle : -angle);
            const Point turned = RotateAboutLine(ToPoint(r), from, e, cosA, sinA);
            return WalkToFace(*next, turned.data(), q, origin == -1 ? polygon.face : origin, steps);
        }
    }
    Store(ToPoint(r), q);
    return polygon.face;
}

void PhongInterpolate(int32_t surface, const float p[3], float normal[3], float q[3], int pivot, int hops) {
    Store(ToPoint(p), q);
    AcquiredPolygon polygon(surface);
    const size_t count = polygon->vertices.size();
    // Fewer than 3 corners, no neighbours, or a pivot past the last corner (every corner tried)
    // give the plane normal.
    if (!polygon->HasNeighbours() || count <= 2 || pivot < 0 || static_cast<size_t>(pivot) >= count) {
        Store(Normal(polygon->plane), normal);
        return;
    }

    int steps = 0;
    float walked[3];
    const int32_t reached = WalkToFace(*polygon, p, walked, -1, &steps);
    // The point belongs to another surface, so its normal is taken there, which adds one more hop.
    if (reached != surface) {
        PhongNormal(reached, walked, normal, q, hops);
        return;
    }

    Store(ToPoint(walked), q);
    polygon->ComputeVertexNormals();
    const HullPointList& v = polygon->vertices;
    const HullPointList& n = polygon->vertexNormals;
    const Point w = ToPoint(walked);
    const Point& P = v[static_cast<size_t>(pivot)];
    Point h = Sub(w, P);
    const float eps = gOptions.eps;
    // There is no direction to cut along; a NaN length also lands here.
    if (!(VecLength(h.data()) > eps)) {
        Store(Normal(polygon->plane), normal);
        return;
    }

    // The line from the pivot through w crosses the polygon's far side at E.
    Plane cut;
    const Point c = Cross(Normal(polygon->plane), Normalized(h));
    std::copy(c.begin(), c.end(), cut.normal);
    cut.dist = Dot(c, w);
    size_t edge = count;
    float u = 0.0f;
    for (size_t j = 0; j < count; ++j) {
        const Point& a = v[j];
        const Point& b = v[(j + 1) % count];
        const Point d = Sub(b, a);
        bool inPlane = false;
        float t = RayPlaneParam(cut, a.data(), d.data(), &inPlane);
        // An edge lying in the cut counts only if w's projection onto it falls within it. Any
        // other edge must be crossed within eps of its ends and must not touch the pivot, whose
        // own edges meet the line at the pivot itself.
        if (inPlane) {
            t = Dot(Sub(w, a), d) / Dot(d, d);
            if (!(t >= 0.0f && t <= 1.0f)) continue;
        } else {
            if (!(t >= -eps && t <= 1.0f + eps)) continue;
            if (SameCorner(a, P) || SameCorner(b, P)) continue;
        }
        edge = j;
        u = t;
        break;
    }
    // No far edge was found from this pivot, so the next corner is tried.
    if (edge == count) {
        PhongInterpolate(surface, p, normal, q, pivot + 1, hops);
        return;
    }

    u = std::clamp(u, 0.0f, 1.0f);
    const Point& a = v[edge];
    const Point E = Add(a, Scale(Sub(v[(edge + 1) % count], a), u));
    // This is the normal at E: u = 0.25 gives 0.75 of n[edge] plus 0.25 of the next corner's
    // normal.
    const Point nE = Normalized(Add(Scale(n[(edge + 1) % count], u), Scale(n[edge], 1.0f - u)));
    const Point toE = Sub(E, P);
    const float length2 = Dot(toE, toE);
    // This is w's fraction of the way from the pivot to E: 0 at the pivot and 1 at E; 0.5 gives
    // the normalized mean of the pivot normal and nE.
    float along = length2 > 0.0f ? Dot(Sub(w, P), toE) / length2 : 0.0f;
    along = std::clamp(along, 0.0f, 1.0f);
    Store(Normalized(Add(Scale(nE, along), Scale(n[static_cast<size_t>(pivot)], 1.0f - along))), normal);
}

void PhongNormal(int32_t surface, const float p[3], float normal[3], float q[3], int hops) {
    Store(ToPoint(p), q);
    if (IsSmoothSurface(surface) && hops + 1 <= kMaxPhongHops) {
        PhongInterpolate(surface, p, normal, q, 0, hops + 1);
        return;
    }
    Store(Normal(SurfacePlane(surface)), normal);
    // The first of a run in surface order, also when surfaces are lit on
    // several workers.
    if (gOptions.verbose && DeferredLog::FirstInRecording(&gPhongWarned)) {
        DeferredLog::InOrder([] {
            // Several fall-backs may be queued before any runs; only the first queued one prints.
            if (gPhongWarned) return;
            gPhongWarned = true;
            Warning(WarningKind{.code = "W081", .show = WarningShow::kVerboseOnly},
                    "\n WARNING W081: Recursion in phong interpolation !\n");
        });
    }
}

void ResetPhongWarning() {
    gPhongWarned = false;
}
