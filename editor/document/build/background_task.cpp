#include "editor/document/build/background_task.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct BackgroundTask {
    // Claimed by one compare-and-set, so two threads starting tasks at the
    // same moment never take the same slot; cleared by the task thread.
    std::atomic<bool> busy{false};
    // Written by the claiming thread before the task thread is made and read
    // by that thread when it starts (the thread's creation orders the two);
    // the next claim can come only after the task thread has copied them.
    BackgroundTaskFunction task = nullptr;
    BackgroundTaskCompletion completion = nullptr;
    void* userData = nullptr;
    std::atomic<int32_t> result{0};
};

BackgroundTask gSlots[kBackgroundTaskSlots];

// The task threads still alive. Never destroyed: a thread still finishing
// while the program ends must not meet a destroyed mutex.
struct LiveThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

LiveThreads& Live() {
    static LiveThreads* live = new LiveThreads;
    return *live;
}

void ThreadStarting() {
    std::lock_guard<std::mutex> lock(Live().mutex);
    ++Live().count;
}

void ThreadEnded() {
    LiveThreads& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (--live.count == 0) live.ended.notify_all();
}

void RunTask(BackgroundTask* slot) {
    // The slot may be claimed again as soon as it is free, before the
    // completion function runs: what that needs is taken now.
    const BackgroundTaskFunction task = slot->task;
    const BackgroundTaskCompletion completion = slot->completion;
    void* const userData = slot->userData;

    slot->result.store(task(userData));
    slot->busy.store(false, std::memory_order_release);
    if (completion) completion(userData);
    ThreadEnded();
}

}  // namespace

int StartBackgroundTask(BackgroundTaskFunction task, BackgroundTaskCompletion completion, void* userData) {
    if (!task) return -1;
    BackgroundTask* slot = nullptr;
    for (BackgroundTask& candidate : gSlots) {
        bool expected = false;
        if (candidate.busy.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
            slot = &candidate;
            break;
        }
    }
    if (!slot) return -1;

    slot->task = task;
    slot->completion = completion;
    slot->userData = userData;
    slot->result.store(0);
    ThreadStarting();
    try {
        std::thread(RunTask, slot).detach();
    } catch (const std::system_error&) {
        slot->busy.store(false, std::memory_order_release);
        ThreadEnded();
        return -1;
    }
    return 0;
}

int BusyBackgroundTaskCount() {
    int busy = 0;
    for (const BackgroundTask& slot : gSlots) busy += slot.busy.load(std::memory_order_acquire) ? 1 : 0;
    return busy;
}

int32_t BackgroundTaskResult(int slot) {
    if (slot < 0 || slot >= kBackgroundTaskSlots) return 0;
    return gSlots[slot].result.load();
}

bool WaitForBackgroundTasks(int timeoutMs) {
    LiveThreads& live = Live();
    std::unique_lock<std::mutex> lock(live.mutex);
    return live.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return live.count == 0; });
}
