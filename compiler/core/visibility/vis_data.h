#pragma once
// What the visibility stage works on: the portals of the portal file, each
// seen from both sides, and per region the portals that lead out of it. The
// state is process-wide for the stage: the portal file reader fills it, the
// flood and the flow fill the portals' rows, and the region rows are built
// from them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/core/common/plane.h"
#include "compiler/core/visibility/vis_rows.h"
#include "compiler/core/geometry/polygons/winding.h"

// Portals of one portal file, counted once (each gives two one-way portals).
inline constexpr int32_t kMaxVisPortals = 65536;
// Portals leading out of one region.
inline constexpr int32_t kMaxRegionPortals = 256;

enum VisPortalStatus : int32_t {
    kPortalNotStarted = 0,
    kPortalWorking = 1,
    kPortalDone = 2,
};

// One direction of a portal: from the region whose list holds it into its
// target region. The plane's normal points into the target.
struct VisPortal {
    Plane plane;
    int32_t target = 0;
    const Winding* winding = nullptr;  // shared by both directions; owned by VisData
    int32_t status = kPortalNotStarted;
    std::vector<VisWord> visible;   // regions finally seen through the portal
    std::vector<VisWord> mightSee;  // regions that the flood reached
    int32_t mightSeeCount = 0;
};

struct VisData {
    int32_t regionCount = 0;
    int32_t portalCount = 0;  // as the file counts them: half the one-way portals
    size_t rowWords = 0;      // words of a working row

    std::vector<std::unique_ptr<Winding>> windings;
    std::vector<VisPortal> portals;                   // 2 x portalCount, the two directions side by side
    std::vector<std::vector<int32_t>> regionPortals;  // per region: indices into portals, in file order

    int32_t OneWayPortalCount() const { return static_cast<int32_t>(portals.size()); }
    // Frees everything.
    void Clear();
};

extern VisData gVis;
