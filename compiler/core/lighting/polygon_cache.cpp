/*
 * Keeps each thread's built FacePolygon objects in a ring of kPolygonCacheSlots slots, each with a
 * surface key and a use count. AcquirePolygon reuses a slot holding the surface, or builds the
 * polygon into the next unused slot after the cursor, evicting what that slot held; ReleasePolygon
 * lowers the count, and FreePolygonCache empties every slot.
 */
#include "compiler/core/lighting/polygon_cache.h"

#include <array>
#include <memory>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lighting/face_polygon.h"

namespace {

struct Slot {
    int32_t count = 0;
    int32_t key = -1;
    std::unique_ptr<FacePolygon> polygon;
};

// One cache per thread: surfaces lit at the same time on several workers
// each keep their own polygons in use.
thread_local std::array<Slot, kPolygonCacheSlots> gSlots;
thread_local int gCursor = 0;

}  // namespace

FacePolygon& AcquirePolygon(int32_t surface) {
    for (Slot& slot : gSlots) {
        if (slot.key == surface && slot.polygon) {
            ++slot.count;
            return *slot.polygon;
        }
    }
    EnsureSmoothSurfaces();
    auto polygon = std::make_unique<FacePolygon>();
    polygon->Build(surface, true);
    int probe = gCursor;
    // kPolygonCacheSlots + 1 probes cover every slot, the one after the cursor twice.
    for (int tries = 0; tries <= kPolygonCacheSlots; ++tries) {
        probe = (probe + 1) % kPolygonCacheSlots;
        Slot& slot = gSlots[static_cast<size_t>(probe)];
        // A count of 0 marks a slot free even while it still holds a polygon.
        if (slot.count > 0) continue;
        slot.polygon = std::move(polygon);
        slot.count = 1;
        slot.key = surface;
        gCursor = probe;
        return *slot.polygon;
    }
    CriticalError("Couldn't create polygon information- complex geometry !");
}

void ReleasePolygon(int32_t surface) {
    for (Slot& slot : gSlots) {
        if (slot.key == surface) {
            --slot.count;
            return;
        }
    }
}

void FreePolygonCache() {
    for (Slot& slot : gSlots) {
        slot.polygon.reset();
        slot.count = 0;
        slot.key = -1;
    }
    FreeSmoothSurfaces();
}

void ResetPolygonCache() {
    FreePolygonCache();
    gCursor = 0;
}
