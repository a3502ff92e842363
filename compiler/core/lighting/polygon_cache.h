#pragma once
// The polygons of smooth surfaces with their neighbour lists are costly to
// build (every smooth surface is compared with every other), so the lighting
// keeps the last ones in a cache of 80 slots, found by surface index and
// shared while in use. Each thread (lighting worker) has a cache of its own.
#include <cstdint>

class FacePolygon;

inline constexpr int kPolygonCacheSlots = 80;

// The polygon of surface i with its neighbours, from the cache or built into
// a slot that is not in use (found by probing onward from the slot filled
// last). Every slot in use is the critical error
// "Couldn't create polygon information- complex geometry !". The polygon
// stays valid until the matching ReleasePolygon.
FacePolygon& AcquirePolygon(int32_t surface);
// Gives back one use of surface i's polygon; it stays cached.
void ReleasePolygon(int32_t surface);
// Frees every cached polygon and the smooth-surface list (the end of the
// lighting worker). The cursor stays, as it does for a run.
void FreePolygonCache();
// The cache as at program start (a new run; tests).
void ResetPolygonCache();

// Holds one use of a polygon for a scope.
class AcquiredPolygon {
public:
    explicit AcquiredPolygon(int32_t surface) : surface_(surface), polygon_(&AcquirePolygon(surface)) {}
    ~AcquiredPolygon() { ReleasePolygon(surface_); }
    AcquiredPolygon(const AcquiredPolygon&) = delete;
    AcquiredPolygon& operator=(const AcquiredPolygon&) = delete;

    FacePolygon& operator*() const { return *polygon_; }
    FacePolygon* operator->() const { return polygon_; }

private:
    int32_t surface_;
    FacePolygon* polygon_;
};
