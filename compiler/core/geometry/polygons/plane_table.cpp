/*
 * Keeps the process-wide table of canonical working planes and looks planes up in it.
 * FindOrAddPlane canonicalises a plane, searches the distance buckets for a matching entry, and
 * otherwise appends the plane to gPlanes and its index to gBuckets. SharedWorkingPlanes scopes
 * raise gSharers, and while any is alive an append stops the program. ClearWorkingPlanes empties
 * the table and the buckets together, so the indices kept in the buckets always refer to gPlanes.
 */
#include "compiler/core/geometry/polygons/plane_table.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/run/options.h"

namespace {

std::vector<Plane> gPlanes;
std::atomic<int32_t> gSharers{0};

// The search takes the first entry in table order whose distance is within
// 0.01; keeping the entries' numbers in buckets of 0.02 by distance lets it
// look at the neighbouring buckets only, which gives the same first entry.
constexpr double kBucketsPerUnit = 50.0;
// Clamping keeps the double-to-int64 cast in range. It also keeps bucket - 1 and bucket + 1 from
// overflowing and from ever reaching INT64_MIN, the bucket of non-finite distances.
constexpr double kBucketLimit = 4.0e18;
std::unordered_map<int64_t, std::vector<int32_t>> gBuckets;

int64_t BucketOf(float dist) {
    // Distances that are not finite never match anything; they share a
    // bucket that no search visits.
    if (!std::isfinite(dist)) return INT64_MIN;
    // dist 0.015 gives floor(0.75) = 0, and -0.005 gives floor(-0.25) = -1. A match differs by
    // less than 0.01, half a bucket width, so it is never more than one bucket away.
    double key = std::floor(static_cast<double>(dist) * kBucketsPerUnit);
    if (key > kBucketLimit) key = kBucketLimit;
    if (key < -kBucketLimit) key = -kBucketLimit;
    return static_cast<int64_t>(key);
}

bool Matches(const Plane& entry, const Plane& canonical) {
    return DotProduct(entry.normal, canonical.normal) > 0.99999f &&
           std::fabs(entry.dist - canonical.dist) < 0.01f;
}

void Negate(Plane* plane) {
    for (int i = 0; i < 3; ++i) plane->normal[i] = -plane->normal[i];
    plane->dist = -plane->dist;
}

}  // namespace

void CanonicalizePlane(Plane* plane, int32_t boxIndex) {
    bool keepNegative = gOptions.nh && boxIndex == gOptions.setHulls[1];
    float* n = plane->normal;
    if (!keepNegative) {
        for (int i = 0; i < 3; ++i) {
            if (n[i] == -1.0f) {
                n[i] = 1.0f;
                plane->dist = -plane->dist;
                break;
            }
        }
    }

    for (int i = 0; i < 3; ++i) {
        if (n[i] == 1.0f) {
            plane->type = kPlaneX + i;
            return;
        }
    }
    if (keepNegative) {
        for (int i = 0; i < 3; ++i) {
            if (n[i] == -1.0f) {
                plane->type = kPlaneNegX + i;
                return;
            }
        }
    }
    // Ties go to x, then y: (0.6, 0.6, 0.4) picks x. A negative major component negates the whole
    // plane, so (0.6, -0.8, 0) with dist d becomes (-0.6, 0.8, 0) with dist -d, type kPlaneAnyX +
    // 1.
    float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    int axis = (ax >= ay && ax >= az) ? 0 : ((ay >= ax && ay >= az) ? 1 : 2);
    plane->type = kPlaneAnyX + axis;
    if (n[axis] < 0.0f) Negate(plane);
}

int32_t FindOrAddPlane(const Plane& plane, int32_t* side, int32_t boxIndex) {
    float length = VecLength(plane.normal);
    if (length < 0.99999f || length > 1.00001f) CriticalError(" \nE701");

    Plane canonical = plane;
    CanonicalizePlane(&canonical, boxIndex);
    *side = DotProduct(canonical.normal, plane.normal) <= 0.0f ? 1 : 0;

    int32_t found = -1;
    if (std::isfinite(canonical.dist)) {
        int64_t bucket = BucketOf(canonical.dist);
        for (int64_t b = bucket - 1; b <= bucket + 1; ++b) {
            auto it = gBuckets.find(b);
            if (it == gBuckets.end()) continue;
            for (int32_t index : it->second) {
                // Indices enter a bucket in rising order and are only removed by a clear, so the
                // first match in a bucket is its lowest. Later entries cannot beat an earlier
                // find, and the three buckets together yield the lowest matching index overall.
                if (found != -1 && index >= found) break;
                if (Matches(gPlanes[static_cast<size_t>(index)], canonical)) {
                    found = index;
                    break;
                }
            }
        }
    }
    if (found != -1) return found;

    if (gSharers.load() > 0) {
        std::fputs("lvx2lvc: a working plane was added while the table was shared\n", stderr);
        std::abort();
    }
    int32_t index = static_cast<int32_t>(gPlanes.size());
    gPlanes.push_back(canonical);
    gBuckets[BucketOf(canonical.dist)].push_back(index);
    return index;
}

int32_t WorkingPlaneCount() {
    return static_cast<int32_t>(gPlanes.size());
}

// The returned reference points into the vector and is only valid until the next append or clear.
const Plane& WorkingPlane(int32_t planeNum) {
    if (planeNum < 0 || static_cast<size_t>(planeNum) >= gPlanes.size())
        CriticalError("Invalid plane number %d", planeNum);
    return gPlanes[static_cast<size_t>(planeNum)];
}

SharedWorkingPlanes::SharedWorkingPlanes() {
    ++gSharers;
}

SharedWorkingPlanes::~SharedWorkingPlanes() {
    --gSharers;
}

void ClearWorkingPlanes() {
    gPlanes.clear();
    gBuckets.clear();
}
