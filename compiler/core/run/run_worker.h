#pragma once
// The visibility and lighting stages hand their work to "workers", one per
// configured worker (-threads). The compiler runs no parallel workers: each
// worker function runs at once on the stage's own thread.
#include <functional>

// Runs worker(0) on the calling thread and returns 0.
int RunWorker(const std::function<void(int)>& worker);

// Waits for the workers started with RunWorker: they have all ended already.
void WaitForWorker();
