#include "compiler/core/visibility/vis_flow.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/ordered_workers.h"
#include "compiler/core/run/progress.h"

namespace {

// NextPortal's starting minimum: a portal with a count this large is never
// picked.
constexpr int32_t kNeverPicked = 9999999;

// The order of the flows when they are spread over workers: a flow reads the
// visible rows of the portals flowed before it (in the fixed order) and the
// mightSee rows of the others, as one worker flowing them in turn would, and
// waits for an earlier flow still under way.
struct FlowOrder {
    std::vector<int32_t> rank;  // per portal; kUnranked for portals never flowed
    std::vector<std::atomic<uint8_t>> finished;
    static constexpr int32_t kUnranked = INT32_MAX;
};

// One step of a chain of portals. The first entry stands for the portal
// being flowed; every further one for a region entered, holding what the
// portal it is leaving by (the current one of its list) leaves of the view.
struct FlowEntry {
    int32_t region = -1;
    const VisWord* mightSee = nullptr;  // what may still be seen past this step
    std::vector<VisWord> mightRow;      // storage of mightSee for entered regions
    Plane portalPlane;                  // plane of the portal left by
    const Winding* source = nullptr;    // what is left of the source portal
    const Winding* pass = nullptr;      // what is left of the portal left by
    std::unique_ptr<Winding> ownedSource, ownedPass;
    size_t nextPortal = 0;

    void DropWindings() {
        source = pass = nullptr;
        ownedSource.reset();
        ownedPass.reset();
    }
};

// The chain of one flow, kept on the heap rather than on the call stack: a
// chain may pass through as many regions as the level has. Entries are kept
// for the next flow, so their rows are allocated once.
class FlowStack {
public:
    FlowEntry& operator[](size_t i) { return *entries_[i]; }
    size_t depth() const { return depth_; }

    FlowEntry& Push() {
        if (depth_ == entries_.size()) entries_.push_back(std::make_unique<FlowEntry>());
        FlowEntry& entry = *entries_[depth_++];
        entry.region = -1;
        entry.mightSee = nullptr;
        entry.DropWindings();
        entry.nextPortal = 0;
        return entry;
    }
    void Pop() { entries_[--depth_]->DropWindings(); }
    void Reset() {
        while (depth_ > 0) Pop();
    }

private:
    std::vector<std::unique_ptr<FlowEntry>> entries_;
    size_t depth_ = 0;
};

// Whether region r is entered already in the chain (the first entry stands
// for no region).
bool CheckRegionStack(FlowStack& stack, int32_t r) {
    for (size_t i = 1; i < stack.depth(); ++i) {
        if (stack[i].region == r) {
            Warning("W030", " \nWARNING W030: Region recursion!\n");
            return true;
        }
    }
    return false;
}

// Enters region r at the end of the chain: it is seen.
void EnterRegion(FlowStack& stack, int32_t r, VisWord* visible) {
    if (CheckRegionStack(stack, r)) return;
    SetVisBit(visible, r);
    FlowEntry& entry = stack.Push();
    entry.region = r;
    entry.mightRow.assign(gVis.rowWords, 0);
    entry.mightSee = entry.mightRow.data();
}

// Applies the separating planes that -level asks for; false when nothing is
// left of the source or the target.
bool ClipBySeparators(const Winding& prevPass, std::unique_ptr<Winding>* source,
                      std::unique_ptr<Winding>* target) {
    const int32_t level = gOptions.level;
    if (level >= 1) {
        *target = ClipToSeparators(**source, prevPass, std::move(*target), false);
        if (!*target) return false;
    }
    if (level >= 2) {
        *target = ClipToSeparators(prevPass, **source, std::move(*target), true);
        if (!*target) return false;
    }
    if (level >= 3) {
        *source = ClipToSeparators(**target, prevPass, std::move(*source), false);
        if (!*source) return false;
    }
    if (level >= 4) {
        *source = ClipToSeparators(prevPass, **target, std::move(*source), true);
        if (!*source) return false;
    }
    return true;
}

// Tries to flow on from the region of `entry` through portal q; enters q's
// target when something can be seen through it.
void StepThrough(FlowStack& stack, size_t depth, int32_t qIndex, VisWord* visible, const FlowOrder* order,
                 int32_t rank) {
    const VisPortal& q = gVis.portals[static_cast<size_t>(qIndex)];
    FlowEntry& entry = stack[depth];
    FlowEntry& prev = stack[depth - 1];
    const FlowEntry& first = stack[0];
    if (!TestVisBit(prev.mightSee, q.target)) return;

    // Only worth it when q may show a region not seen yet.
    bool done;
    if (order) {
        done = order->rank[static_cast<size_t>(qIndex)] < rank;
        if (done) {
            const std::atomic<uint8_t>& finished = order->finished[static_cast<size_t>(qIndex)];
            while (!finished.load()) finished.wait(0);
        }
    } else {
        done = q.status == kPortalDone;
    }
    const VisWord* test = done ? q.visible.data() : q.mightSee.data();
    VisWord more = 0;
    for (size_t j = 0; j < gVis.rowWords; ++j) {
        entry.mightRow[j] = prev.mightSee[j] & test[j];
        more |= entry.mightRow[j] & ~visible[j];
    }
    if (!more) return;

    entry.portalPlane = q.plane;
    const Plane back = ReversedPlane(q.plane);
    // A portal in the plane of the one we came through leads back.
    if (VecEqualEps(prev.portalPlane.normal, back.normal, 0.001)) return;

    const float epsilon = gOptions.eps;
    std::unique_ptr<Winding> target =
        Winding::Chop(Winding::Copy(*q.winding), first.portalPlane, false, epsilon);
    if (!target) return;

    if (!prev.pass) {
        // Through the first portal's target nothing but the portal's own
        // plane can block the view.
        entry.source = prev.source;
        entry.ownedPass = std::move(target);
        entry.pass = entry.ownedPass.get();
        EnterRegion(stack, q.target, visible);
        return;
    }

    target = Winding::Chop(std::move(target), prev.portalPlane, false, epsilon);
    if (!target) return;
    std::unique_ptr<Winding> source = Winding::Chop(Winding::Copy(*prev.source), back, false, epsilon);
    if (!source) return;
    if (!ClipBySeparators(*prev.pass, &source, &target)) return;

    entry.ownedSource = std::move(source);
    entry.ownedPass = std::move(target);
    entry.source = entry.ownedSource.get();
    entry.pass = entry.ownedPass.get();
    EnterRegion(stack, q.target, visible);
}

// The chains of one portal: each entered region tries its portals in list
// order, depth first.
void RecursiveRegionFlow(FlowStack& stack, int32_t r, VisWord* visible, const FlowOrder* order,
                         int32_t rank) {
    EnterRegion(stack, r, visible);
    while (stack.depth() > 1) {
        const size_t depth = stack.depth() - 1;
        FlowEntry& entry = stack[depth];
        // What the previous portal of this region left is no longer needed.
        entry.DropWindings();
        const std::vector<int32_t>& list = gVis.regionPortals[static_cast<size_t>(entry.region)];
        if (entry.nextPortal >= list.size()) {
            stack.Pop();
            continue;
        }
        StepThrough(stack, depth, list[entry.nextPortal++], visible, order, rank);
    }
}

void FlowPortal(VisPortal& p, FlowStack& stack, const FlowOrder* order = nullptr, int32_t rank = 0) {
    if (p.status != kPortalWorking) CriticalError("E122");
    p.visible.assign(gVis.rowWords, 0);

    stack.Reset();
    FlowEntry& first = stack.Push();
    first.mightSee = p.mightSee.data();
    first.portalPlane = p.plane;
    first.source = p.winding;
    RecursiveRegionFlow(stack, p.target, p.visible.data(), order, rank);
    stack.Reset();
    p.status = kPortalDone;
}

}  // namespace

std::unique_ptr<Winding> ClipToSeparators(const Winding& source, const Winding& pass,
                                          std::unique_ptr<Winding> target, bool flipClip) {
    const float epsilon = gOptions.eps;
    for (int i = 0; i < source.numPoints; ++i) {
        const int l = (i + 1) % source.numPoints;
        double v1[3];
        for (int a = 0; a < 3; ++a) v1[a] = source.points[l][a] - source.points[i][a];

        for (int j = 0; j < pass.numPoints; ++j) {
            double v2[3], cross[3];
            for (int a = 0; a < 3; ++a) v2[a] = pass.points[j][a] - source.points[i][a];
            CrossProductD(v1, v2, cross);
            Plane plane;
            for (int a = 0; a < 3; ++a) plane.normal[a] = static_cast<float>(cross[a]);
            if (VecLength(plane.normal) < epsilon) continue;
            VecNormalize(plane.normal);
            plane.dist = static_cast<float>(DotProductD(pass.points[j], plane.normal));
            plane.ClassifyType();

            // The side of the source: the first corner off the plane decides.
            bool decided = false, flip = false;
            for (int k = 0; k < source.numPoints; ++k) {
                if (k == i || k == l) continue;
                const double d = PlaneDistance(plane, source.points[k]);
                if (d < -epsilon) {
                    decided = true;
                    flip = false;
                    break;
                }
                if (d > epsilon) {
                    decided = true;
                    flip = true;
                    break;
                }
            }
            if (!decided) continue;  // the plane holds the source
            if (flip) plane = ReversedPlane(plane);

            // A separator has all of pass on the other side, not all in it.
            bool separates = true;
            int ahead = 0;
            for (int k = 0; k < pass.numPoints; ++k) {
                if (k == j) continue;
                const double d = PlaneDistance(plane, pass.points[k]);
                if (d < -epsilon) {
                    separates = false;
                    break;
                }
                if (d > epsilon) ++ahead;
            }
            if (!separates || ahead == 0) continue;

            if (flipClip) plane = ReversedPlane(plane);
            target = Winding::Chop(std::move(target), plane, false, epsilon);
            if (!target) return nullptr;
        }
    }
    return target;
}

VisPortal* NextPortal() {
    VisPortal* best = nullptr;
    int32_t min = kNeverPicked;
    for (VisPortal& p : gVis.portals) {
        if (p.status == kPortalNotStarted && p.mightSeeCount < min) {
            min = p.mightSeeCount;
            best = &p;
        }
    }
    if (best) best->status = kPortalWorking;
    return best;
}

void PortalFlow(VisPortal& p) {
    FlowStack stack;
    FlowPortal(p, stack);
}

void PortalWorker(int /*worker*/) {
    // One chain for all the worker's flows, so that its rows are made once.
    FlowStack stack;
    while (VisPortal* p = NextPortal()) {
        if (++ProgressCount % 60 == 0) LogPrintf(".");
        FlowPortal(*p, stack);
    }
}

void RunPortalFlow() {
    if (gOptions.fast) {
        for (VisPortal& p : gVis.portals) {
            p.visible = p.mightSee;
            p.status = kPortalDone;
        }
        return;
    }
    LogPrintf(" \nCalculating visibility ...");
    ProgressTotal = gVis.OneWayPortalCount();
    ProgressCount = 0;
    // Without a worker (a count below 1 set other than by the command line)
    // nothing is flowed, and the stage then finds the rows missing.
    if (gOptions.threads < 1) {
        LogPrintf(" ok");
        return;
    }
    // The order NextPortal gives, sorted once: rising mightSeeCount, the
    // first of equal ones first; portals it would never pick are left out.
    const size_t count = gVis.portals.size();
    std::vector<int32_t> sorted;
    for (size_t i = 0; i < count; ++i) {
        const VisPortal& p = gVis.portals[i];
        if (p.status == kPortalNotStarted && p.mightSeeCount < kNeverPicked)
            sorted.push_back(static_cast<int32_t>(i));
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](int32_t a, int32_t b) {
        return gVis.portals[static_cast<size_t>(a)].mightSeeCount <
               gVis.portals[static_cast<size_t>(b)].mightSeeCount;
    });
    FlowOrder order;
    order.rank.assign(count, FlowOrder::kUnranked);
    order.finished = std::vector<std::atomic<uint8_t>>(count);
    for (size_t k = 0; k < sorted.size(); ++k)
        order.rank[static_cast<size_t>(sorted[k])] = static_cast<int32_t>(k);
    for (VisPortal& p : gVis.portals)
        if (order.rank[static_cast<size_t>(&p - gVis.portals.data())] != FlowOrder::kUnranked)
            p.status = kPortalWorking;

    OrderedWork flows;
    flows.begin = [](int32_t) {
        if (++ProgressCount % 60 == 0) LogPrintf(".");
    };
    flows.work = [&order, &sorted](int32_t k) {
        // One chain per worker, so that its rows are made once.
        thread_local FlowStack stack;
        const int32_t index = sorted[static_cast<size_t>(k)];
        std::atomic<uint8_t>& finished = order.finished[static_cast<size_t>(index)];
        // Later flows waiting for this one go on even when it fails: the
        // failure is raised at its turn, before theirs.
        struct Finish {
            std::atomic<uint8_t>& flag;
            ~Finish() {
                flag.store(1);
                flag.notify_all();
            }
        } finish{finished};
        FlowPortal(gVis.portals[static_cast<size_t>(index)], stack, &order, k);
    };
    RunOrderedWork(gOptions.threads, static_cast<int32_t>(sorted.size()), 64 * gOptions.threads, flows);
    LogPrintf(" ok");
}
