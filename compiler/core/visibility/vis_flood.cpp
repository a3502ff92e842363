#include "compiler/core/visibility/vis_flood.h"

#include <algorithm>

#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/ordered_workers.h"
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

namespace {

// The flood through the portals that `marked` accepts, asked only for the
// portals that lead to a region not reached yet.
template <typename Marked>
int32_t Flood(VisPortal& p, int32_t r, Marked&& marked) {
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
            if (!TestVisBit(p.mightSee.data(), q.target) && marked(*it)) pending.push_back(q.target);
        }
    }
    return count;
}

// Whether portal j may be seen through portal i, worked out the first time
// the flood from i asks: most portals of a large level are never asked, and
// testing every pair made the flood quadratic. One per thread; a new portal
// forgets the answers by a new generation instead of clearing them.
class LazyMarks {
public:
    void Start(int32_t portal) {
        portal_ = portal;
        if (generation_.size() != gVis.portals.size()) {
            generation_.assign(gVis.portals.size(), 0);
            answer_.assign(gVis.portals.size(), 0);
            current_ = 0;
        }
        if (++current_ == 0) {
            std::fill(generation_.begin(), generation_.end(), 0u);
            current_ = 1;
        }
    }
    bool operator()(int32_t j) {
        const size_t k = static_cast<size_t>(j);
        if (generation_[k] != current_) {
            generation_[k] = current_;
            answer_[k] =
                j != portal_ && PortalMaySee(gVis.portals[static_cast<size_t>(portal_)], gVis.portals[k]);
        }
        return answer_[k] != 0;
    }

private:
    int32_t portal_ = 0;
    uint32_t current_ = 0;
    std::vector<uint32_t> generation_;
    std::vector<uint8_t> answer_;
};

}  // namespace

int32_t FloodPortalVis(VisPortal& p, int32_t r, const std::vector<uint8_t>& marks) {
    return Flood(p, r, [&marks](int32_t j) { return marks[static_cast<size_t>(j)] != 0; });
}

void BasePortalVis() {
    // Every portal's flood stands alone: they are spread over the workers.
    OrderedWork floods;
    floods.begin = [](int32_t) {
        if (++ProgressCount % 120 == 0) LogPrintf(".");
    };
    floods.work = [](int32_t i) {
        thread_local LazyMarks marks;
        VisPortal& p = gVis.portals[static_cast<size_t>(i)];
        p.mightSee.assign(gVis.rowWords, 0);
        marks.Start(i);
        p.mightSeeCount = Flood(p, p.target, marks);
    };
    RunOrderedWork(gOptions.threads, gVis.OneWayPortalCount(), 256 * std::max(gOptions.threads, 1), floods);
    LogPrintf(" ok");
}
