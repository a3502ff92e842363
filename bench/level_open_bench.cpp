// Opening a generated level in the running editor (the real application,
// main window of 1920x1720), to its first picture: from the Open of the
// file (the previous level closed beforehand, not timed) to the end of the
// first window update that shows the level's views (the median of five
// opens as a counter). Levels of about 4,000 and 16,000 blocks. Offscreen
// without a display; under an X server the update counts once the server
// has taken the pixels.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/editor_bench_app.h"
#include "editor/ui/app/ziv_app.h"

using namespace editor_bench;

namespace {

BenchApplication* gApp = nullptr;
EditorSession* gSession = nullptr;
std::map<int, std::string> gLevels;

// The seconds from the Open to the end of the first window update after it
// (the views draw their frames while the file opens, and show them in the
// next update).
double OpenToFirstPicture(const std::string& path) {
    const Clock::time_point start = Clock::now();
    if (!gSession->App().OpenDocumentFile(path.c_str())) return -1.0;
    const int updates = gApp->updates;
    QTimer tick;
    tick.start(1);
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    while (gApp->updates == updates && Clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::chrono::duration<double>(gApp->lastUpdateEnd - start).count();
}

void BM_OpenToFirstPicture(benchmark::State& state) {
    const int blocks = int(state.range(0));
    const std::string& path = gLevels[blocks];
    std::vector<double> samples;
    for (auto _ : state) {
        gSession->App().CloseActiveDocument();
        Settle();
        const double seconds = OpenToFirstPicture(path);
        if (seconds < 0) {
            state.SkipWithError("the level did not open");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        Settle();
    }
    state.counters["blocks"] = blocks;
    state.counters["median_ms"] = SpreadOf(samples).median;
}

BENCHMARK(BM_OpenToFirstPicture)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gApp = &app;
    {
        BenchFolder folder;
        for (int blocks : {4000, 16000})
            gLevels[blocks] = folder.WriteLevel("level" + std::to_string(blocks), blocks);
        EditorSession session(folder, gLevels[4000], 1920, 1720);
        if (!session.Started()) {
            std::fprintf(stderr, "the editor did not start\n");
            return 1;
        }
        gSession = &session;
        benchmark::RunSpecifiedBenchmarks();
        gSession = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
