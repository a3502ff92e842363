/*
 * Runs worker 0 inline, so there is never a worker to wait for.
 */
#include "compiler/core/run/run_worker.h"

int RunWorker(const std::function<void(int)>& worker) {
    if (worker) worker(0);
    return 0;
}

void WaitForWorker() {}
