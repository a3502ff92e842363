#include "compiler/shell/stage_thread.h"

#include <exception>
#include <thread>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/run/stage_bodies.h"

namespace {

std::atomic<int> live_stage_threads{0};

void RunStageBody(const StageBody& body, int kind) {
    if (!body) CriticalError(" \nStage %d has no code in this program.\n", kind);
    // A standard exception (a failed allocation in the library, a length
    // error) would end the whole program from a thread; it ends the stage the
    // way every other error does.
    try {
        body();
    } catch (const std::exception& error) {
        CriticalError("\n%s\n", error.what());
    }
}

}  // namespace

StageBodies CompilerStageBodies() {
    return {RunGeometryStage, RunVisibilityStage, RunLightingStage, RunColorTableStage};
}

void PostStageFinished(StageRecord& record, const StageFinishedPoster& post) {
    uint32_t value = record.fetch_or(kStageFinished) | kStageFinished;
    if (post) post(value);
}

int StageThreadProc(StageRun& run, int stage) {
    StageRecord& record = run.table.Record(stage);
    uint32_t value = record.load();
    if (value & kStageRunning) return 0;
    record.store((value & ~kStageStateMask) | kStageRunning);

    const uint32_t kind = value & kStageKindMask;
    if (kind < 1 || kind > static_cast<uint32_t>(kStageCount)) return 0;

    int exit_code =
        RunCatchingCriticalError([&] { RunStageBody(run.bodies[kind - 1], static_cast<int>(kind)); });
    if (exit_code != 0) {
        record.store((record.load() & ~kStageStateMask) | kStageFailed);
        run.failedExitCode.store(exit_code);
        PostStageFinished(record, run.post);
        return exit_code;
    }
    PostStageFinished(record, run.post);
    return 1;
}

void StartStageThread(const std::shared_ptr<StageRun>& run, int stage) {
    live_stage_threads.fetch_add(1);
    std::thread thread([held = run, stage]() mutable {
        StageThreadProc(*held, stage);
        // Whatever the run holds goes before the thread counts as ended.
        held.reset();
        live_stage_threads.fetch_sub(1);
    });
    run->table.SetThreadId(stage, thread.get_id());
    thread.detach();
}

int LiveStageThreads() {
    return live_stage_threads.load();
}
