/*
 * Shares numbered jobs among up to three worker threads and the thread calling Run. Run, one at a
 * time under runMutex_, publishes a round (number, job, count) under mutex_ and wakes the workers.
 * Every thread then claims indices from next_, and the last one to finish wakes Run through done_.
 */
#include "plugins/byxbase/band_workers.h"

#include <algorithm>

namespace byx {

namespace {

// The views are drawn one after another on one thread: a few helpers are
// enough, and the machine is shared with the rest of the editor.
constexpr unsigned kMaxWorkers = 3;

}  // namespace

BandWorkers& BandWorkers::Shared() {
    static BandWorkers workers;
    return workers;
}

BandWorkers::BandWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    // One core is left to the caller: 4 cores give 3 workers and 2 give 1. One core, or 0 when the
    // count is unknown, gives none, and Run then does every job itself.
    const unsigned workers = std::min(kMaxWorkers, cores > 1 ? cores - 1 : 0u);
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void BandWorkers::TakeJobs(uint32_t round, const std::function<void(int)>* job, int count) {
    for (;;) {
        uint64_t claim = next_.load();
        do {
            // A claim is given up once the round has changed or the index has reached count; a
            // failed exchange reloads claim, and the checks run again.
            if (uint32_t(claim >> 32) != round || int(uint32_t(claim)) >= count) return;
        } while (!next_.compare_exchange_weak(claim, claim + 1));
        (*job)(int(uint32_t(claim)));
        std::lock_guard<std::mutex> lock(mutex_);
        if (++finished_ == count) done_.notify_all();
    }
}

void BandWorkers::Work() {
    uint32_t seen = 0;
    for (;;) {
        uint32_t round = 0;
        const std::function<void(int)>* job = nullptr;
        int count = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round = round_;
            job = job_;
            count = count_;
        }
        TakeJobs(round, job, count);
    }
}

void BandWorkers::Run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    std::lock_guard<std::mutex> turn(runMutex_);
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    uint32_t round = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        round = ++round_;
        job_ = &job;
        count_ = count;
        finished_ = 0;
        next_.store(uint64_t(round) << 32);
    }
    wake_.notify_all();
    TakeJobs(round, &job, count);
    std::unique_lock<std::mutex> lock(mutex_);
    // Workers may still be running jobs they claimed after TakeJobs returns, so Run waits for all
    // of them before job, which lives in the caller, goes out of scope.
    done_.wait(lock, [&] { return finished_ == count; });
}

}  // namespace byx
