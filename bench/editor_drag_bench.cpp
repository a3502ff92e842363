// A designer's hand on a generated level of about 4,000 blocks, through the
// real application (main window of 1920x1720, four views of about 850x800):
// - a Move drag of a room group in the top view, at the default zoom (the
//   views centred on the room) and with the whole level in every view, and
//   of the group of all walls (most of the level's blocks);
// - orbiting the 3-D view (Rotate Eye), from the default camera and from
//   one that has the whole level in sight.
// BM_DragStep moves one step at a time (24 pixels, 4 for the orbit): the
// figure of a step is the time from the mouse input to the last window
// update it caused being on the screen (median and 90th percentile as
// counters, and the window updates per step). The first step of a drag is
// not one of them: it is reported on its own (first_ms), and
// BM_DragFirstStep times it over a number of Move drags, each pressed,
// stepped once (when the press was handled and the loop idle, or at once),
// released and undone. BM_DragBurst moves the hand
// on regardless, 25 moves 4 ms apart (a mouse at 250 moves a second): the
// counters are the moves the views took, the pictures shown, and how long
// after the hand stopped the last one came (median over the bursts).
// Under an X server (run it under xvfb-run with a screen of at least
// 1920x1800) the input goes through the server; without a display it runs
// offscreen with mouse messages posted to the views.
#include <benchmark/benchmark.h>

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/editor_bench_app.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/undo_stack.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "level/services/view_state.h"

using namespace editor_bench;

namespace {

constexpr int kWindowWidth = 1920, kWindowHeight = 1720;
constexpr int kSteps = 60;

BenchApplication* gApp = nullptr;
EditorSession* gSession = nullptr;

// The middle of the object's box, in the world.
CVec3 BoxCentre(CLevelObj* object) {
    CVec3 lo, hi;
    object->GetWorldBox(lo, hi);
    return lo.Add(hi).Scale(0.5f);
}

// The room group nearest the middle of the level.
CLevelObj* MiddleRoom() {
    CGroupObj* root = gLevelState.root;
    CLevelObj* best = nullptr;
    float bestDistance = 0.0f;
    for (CLevelObj* child : root->children) {
        if (child->type != OBJ_GROUP || std::string(child->name).rfind("room", 0) != 0) continue;
        const CVec3 p = BoxCentre(child);
        const float d = std::hypot(p.x, p.y);
        if (!best || d < bestDistance) {
            best = child;
            bestDistance = d;
        }
    }
    return best;
}

QPoint Projected(CZIVViewWidget* view, const CVec3& point) {
    int x = 0, y = 0;
    if (view->renderer) view->renderer->Project(point, &x, &y);
    return QPoint(x, y);
}

// 0, 1, ..., 10, 9, ..., 1, 0, 1, ...: the hand goes to and fro.
int ToAndFro(int step) {
    const int k = step % 20;
    return k <= 10 ? k : 20 - k;
}

void ReportSpread(benchmark::State& state, const std::vector<double>& samples) {
    const Spread s = SpreadOf(samples);
    state.counters["median_ms"] = s.median;
    state.counters["p90_ms"] = s.p90;
}

// What a benchmark drags.
enum Drag { kRoomAtZoom1, kRoomWholeLevel, kWallsWholeLevel, kOrbitDefault, kOrbitWholeLevel };

bool IsOrbit(int drag) {
    return drag == kOrbitDefault || drag == kOrbitWholeLevel;
}

const char* Label(int drag) {
    switch (drag) {
        case kRoomAtZoom1:
            return "room group, default zoom";
        case kRoomWholeLevel:
            return "room group, whole level in view";
        case kWallsWholeLevel:
            return "walls group (most of the level), whole level in view";
        case kOrbitDefault:
            return "3-D view, default camera";
        default:
            return "3-D view, whole level in view";
    }
}

// The group of all walls, the largest of the level.
CLevelObj* Walls() {
    for (CLevelObj* child : gLevelState.root->children)
        if (child->type == OBJ_GROUP && std::string(child->name) == "walls") return child;
    return nullptr;
}

// The views as the figure asks for (the room in the middle of the 2-D
// views at zoom 1, or the whole level in every view), the group selected,
// the Move mode on, the button pressed on the group in the top view; null
// when that cannot be done. Unless settled, the press is sent and not yet
// handled (a hand that moves at once).
CZIVViewWidget* StartMoveDrag(int drag, Mouse& mouse, QPoint& press, bool settled = true) {
    CLevelObj* group = drag == kWallsWholeLevel ? Walls() : MiddleRoom();
    CZIVViewWidget* top = gSession->View(kViewTop);
    if (!group || !top || !ZivDocument()) return nullptr;
    // A room is picked by its floor, the walls by one of them.
    const CVec3 place = drag == kWallsWholeLevel ? BoxCentre(static_cast<CGroupObj*>(group)->children.front())
                                                 : BoxCentre(group);
    if (drag != kRoomAtZoom1) {
        gSession->FitLevel();
    } else {
        for (int kind : {kViewTop, kViewSide, kViewFront}) {
            CZIVViewWidget* view = gSession->View(kind);
            view->SetZoom(1.0f, 0);
            view->MoveTo(place, 1);
        }
        Settle();
    }
    ZivDocument()->Select(group);
    ExecuteCommand(kCommandMove);
    Settle();
    press = Projected(top, place);
    mouse.Press(top, press);
    if (!settled) return top;
    Settle();
    if (gLevelState.currentObject == group) return top;
    mouse.Release(top, press);
    Settle();
    return nullptr;
}

void EndMoveDrag(Mouse& mouse, CZIVViewWidget* top, QPoint at) {
    mouse.Release(top, at);
    Settle();
    Undo();
    Settle();
}

// The 3-D view from the default camera or one that has the whole level in
// sight, nothing selected, the Rotate Eye mode on, the button pressed in
// the view's middle.
CZIVViewWidget* StartOrbit(int drag, Mouse& mouse, QPoint& press) {
    CZIVViewWidget* view3D = gSession->View(kView3D);
    if (!view3D) return nullptr;
    if (drag == kOrbitWholeLevel) {
        gSession->FitLevel();
    } else {
        view3D->SetCamera(CVec3(0, 0, 0), CVec3(250, -250, 250), CVec3(0, 0, 1), 1);
        Settle();
    }
    if (ZivDocument()) ZivDocument()->ClearSelection();
    ExecuteCommand(kCommandRotateEye);
    Settle();
    press = QPoint(view3D->clientWidth / 2, view3D->clientHeight / 2);
    mouse.Press(view3D, press);
    Settle();
    return view3D;
}

CZIVViewWidget* StartDrag(int drag, Mouse& mouse, QPoint& press) {
    return IsOrbit(drag) ? StartOrbit(drag, mouse, press) : StartMoveDrag(drag, mouse, press);
}

void EndDrag(int drag, Mouse& mouse, CZIVViewWidget* view, QPoint at) {
    if (IsOrbit(drag)) {
        mouse.Release(view, at);
        Settle();
    } else {
        EndMoveDrag(mouse, view, at);
    }
}

// One step at a time: the figure is the step's time to the screen.
void BM_DragStep(benchmark::State& state) {
    const int drag = int(state.range(0));
    const bool orbit = IsOrbit(drag);
    Mouse mouse(*gApp);
    QPoint press;
    CZIVViewWidget* view = StartDrag(drag, mouse, press);
    if (!view || !mouse.Ready()) {
        state.SkipWithError("the drag cannot start");
        return;
    }
    const int stride = orbit ? 4 : 24;
    auto at = [&](int step) {
        return QPoint(press.x() + stride * ToAndFro(step) + 3, press.y() + (step % 2));
    };
    // The first step starts what the drag keeps (its undo step, the
    // pictures of what it does not move): it is timed on its own.
    int step = 1;
    const double first = TimedStep(*gApp, [&] { mouse.MoveTo(view, at(step)); });
    std::vector<double> samples;
    const int updates = gApp->updates;
    for (auto _ : state) {
        ++step;
        const double seconds = TimedStep(*gApp, [&] { mouse.MoveTo(view, at(step)); });
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    EndDrag(drag, mouse, view, at(step));
    ReportSpread(state, samples);
    state.counters["first_ms"] = 1000.0 * first;
    state.counters["pictures"] = double(gApp->updates - updates) / double(samples.size());
    state.SetLabel(Label(drag));
}

// The first step of a Move drag, over a number of drags: the spread of its
// time to the screen (median, 90th percentile, the shortest and longest),
// the step coming once the press was handled and the loop idle, or at once
// after the press (the figure then takes in the press).
void BM_DragFirstStep(benchmark::State& state) {
    const int drag = int(state.range(0));
    const bool atOnce = state.range(1) != 0;
    Mouse mouse(*gApp);
    std::vector<double> samples;
    for (auto _ : state) {
        QPoint press;
        CZIVViewWidget* view = mouse.Ready() ? StartMoveDrag(drag, mouse, press, !atOnce) : nullptr;
        if (!view) {
            state.SkipWithError("the drag cannot start");
            break;
        }
        const QPoint to(press.x() + 27, press.y() + 1);
        const double seconds = TimedStep(*gApp, [&] { mouse.MoveTo(view, to); });
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        EndDrag(drag, mouse, view, to);
    }
    if (samples.empty()) return;
    ReportSpread(state, samples);
    const auto [least, most] = std::minmax_element(samples.begin(), samples.end());
    state.counters["min_ms"] = 1000.0 * *least;
    state.counters["max_ms"] = 1000.0 * *most;
    state.SetLabel(std::string(Label(drag)) + (atOnce ? ", moved at once" : ""));
}

// The hand moving on at 250 moves a second for a tenth of a second: how
// many pictures follow it, and how far the last one lags behind the hand.
void BM_DragBurst(benchmark::State& state) {
    const int drag = int(state.range(0));
    const bool orbit = IsOrbit(drag);
    Mouse mouse(*gApp);
    QPoint press;
    CZIVViewWidget* view = StartDrag(drag, mouse, press);
    if (!view || !mouse.Ready()) {
        state.SkipWithError("the drag cannot start");
        return;
    }
    constexpr int kPoints = 25, kInterval = 4;
    const int stride = orbit ? 2 : 16;
    std::vector<double> lags;
    double moves = 0, updates = 0;
    int burst = 0;
    for (auto _ : state) {
        std::vector<QPoint> points;
        const int sign = burst++ % 2 ? -1 : 1;
        for (int i = 1; i <= kPoints; ++i)
            points.emplace_back(press.x() + sign * stride * i + 3 * sign, press.y() + (i % 2));
        const Burst b = TimedBurst(*gApp, mouse, view, points, kInterval);
        state.SetIterationTime(b.length);
        lags.push_back(b.lag);
        moves += b.moves;
        updates += b.updates;
    }
    EndDrag(drag, mouse, view, press);
    const Spread s = SpreadOf(lags);
    state.counters["lag_ms"] = s.median;
    state.counters["moves"] = moves / double(burst);
    state.counters["pictures"] = updates / double(burst);
    state.SetLabel(Label(drag));
}

BENCHMARK(BM_DragStep)
    ->DenseRange(kRoomAtZoom1, kOrbitWholeLevel)
    ->Iterations(kSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFirstStep)
    ->ArgsProduct({{kRoomAtZoom1, kRoomWholeLevel, kWallsWholeLevel}, {0, 1}})
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragBurst)
    ->DenseRange(kRoomAtZoom1, kOrbitWholeLevel)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gApp = &app;
    {
        BenchFolder folder;
        const std::string level = folder.WriteLevel("big", 4000);
        EditorSession session(folder, level, kWindowWidth, kWindowHeight);
        if (!session.Started() || !session.View(kViewTop)) {
            std::fprintf(stderr, "the editor did not start on %s\n", level.c_str());
            return 1;
        }
        gSession = &session;
        const CZIVViewWidget* top = session.View(kViewTop);
        std::fprintf(stderr, "%s, views of %dx%d\n", app.OnX() ? "X server" : "offscreen", top->clientWidth,
                     top->clientHeight);
        benchmark::RunSpecifiedBenchmarks();
        gSession = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
