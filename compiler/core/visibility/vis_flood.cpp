#include "compiler/core/visibility/vis_flood.h"

#include <algorithm>

#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/visibility/vis_data.h"

namespace {

float FloatDistance(const Plane& plane, const double point[3]) {
    return static_cast<float>(point[0]) * plane.normal[0] + static_cast<float>(point[1]) * plane.normal[1] +
           static_cast<float>(point[2]) * plane.normal[2] - plane.dist;
}

bool AnyCornerInFront(const Winding& w, const Plane& plane, float epsilon) {
    for (int i = 0; i < w.numPoints; ++i)
        if (FloatDistance(plane, w.points[i]) > epsilon) return true;
    return false;
}

bool AnyCornerBehind(const Winding& w, const Plane& plane, float epsilon) {
    for (int i = 0; i < w.numPoints; ++i)
        if (FloatDistance(plane, w.points[i]) < -epsilon) return true;
    return false;
}

}  // namespace

bool PortalMaySee(const VisPortal& p, const VisPortal& q) {
    const float epsilon = gOptions.eps;
    return AnyCornerInFront(*q.winding, p.plane, epsilon) && AnyCornerBehind(*p.winding, q.plane, epsilon);
}

int32_t FloodPortalVis(VisPortal& p, int32_t r, const std::vector<uint8_t>& marks) {
    // A stack of its own: a level of many regions in a row would otherwise
    // recurse as deep as the row is long.
    int32_t count = 0;
    std::vector<int32_t> pending{r};
    while (!pending.empty()) {
        const int32_t region = pending.back();
        pending.pop_back();
        if (TestVisBit(p.mightSee.data(), region)) continue;
        SetVisBit(p.mightSee.data(), region);
        ++count;
        const std::vector<int32_t>& list = gVis.regionPortals[static_cast<size_t>(region)];
        // Pushed last first, so that regions are entered in list order.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const VisPortal& q = gVis.portals[static_cast<size_t>(*it)];
            if (marks[static_cast<size_t>(*it)] && !TestVisBit(p.mightSee.data(), q.target))
                pending.push_back(q.target);
        }
    }
    return count;
}

void BasePortalVis() {
    std::vector<uint8_t> marks(gVis.portals.size(), 0);
    for (size_t i = 0; i < gVis.portals.size(); ++i) {
        VisPortal& p = gVis.portals[i];
        if (++ProgressCount % 120 == 0) LogPrintf(".");
        p.mightSee.assign(gVis.rowWords, 0);
        std::fill(marks.begin(), marks.end(), uint8_t{0});
        for (size_t j = 0; j < gVis.portals.size(); ++j)
            if (j != i && PortalMaySee(p, gVis.portals[j])) marks[j] = 1;
        p.mightSeeCount = FloodPortalVis(p, p.target, marks);
    }
    LogPrintf(" ok");
}
