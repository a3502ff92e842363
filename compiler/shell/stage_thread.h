#pragma once
// Running a compile stage on a thread of its own. The thread runs the stage's
// body, keeps the stage record up to date and tells the dialog when the stage
// has finished or failed; it never touches a widget.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "compiler/shell/stage_table.h"

// A stage body returns when its stage is complete and stops through
// CriticalError on an error.
using StageBody = std::function<void()>;
// Indexed by stage kind - 1.
using StageBodies = std::array<StageBody, kStageCount>;

// The compiler's own stage bodies (compiler/core/stage_bodies.h).
StageBodies CompilerStageBodies();

// Receives a finished stage's record value (the dialog posts it to itself as
// message 0x8001). Called on the stage's thread.
using StageFinishedPoster = std::function<void(uint32_t record)>;

// What the stage threads share with the dialog. Each thread holds it while it
// runs, so the dialog may go away first.
struct StageRun {
    StageTable table;
    StageBodies bodies;
    StageFinishedPoster post;
    // The exit code of the thread of the stage that failed; 0 while none has.
    std::atomic<int> failedExitCode{0};
};

// Sets kStageFinished in the record and hands the record's value to post.
void PostStageFinished(StageRecord& record, const StageFinishedPoster& post);

// The body of a stage thread, for stage 1 to 4 of the run. A stage already
// running is left alone (returns 0). Otherwise the record becomes running, the
// stage's body runs, and the stage is posted as finished (returns 1). A
// critical error in the body marks the stage failed, keeps the error's exit
// code in the run, and posts the stage as finished; it returns that exit code.
// A record of an unknown kind returns 0 without running anything.
int StageThreadProc(StageRun& run, int stage);

// Starts StageThreadProc for the stage on a new thread, which runs detached;
// its id is stored in the stage table.
void StartStageThread(const std::shared_ptr<StageRun>& run, int stage);

// Stage threads of the process that have not ended yet. The program must not
// run its static destructors under one of them.
int LiveStageThreads();
