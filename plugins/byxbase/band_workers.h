#pragma once
// A few threads of the plug-in's own that share out numbered jobs (the row
// bands of a frame) with the thread that asks. Started on first use and
// stopped when the library is unloaded.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace byx {

class BandWorkers {
public:
    // The library's workers.
    static BandWorkers& Shared();

    BandWorkers();
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Threads that take jobs, the caller included.
    int Threads() const { return int(threads_.size()) + 1; }
    // Runs job(0) .. job(count - 1), each once, on the workers and the
    // calling thread; returns when all are done. Calls from several threads
    // take turns.
    void Run(int count, const std::function<void(int)>& job);

private:
    void Work();
    // Takes jobs of the round until none is left; false when the round is
    // over (or another began).
    void TakeJobs(uint32_t round, const std::function<void(int)>* job, int count);

    std::vector<std::thread> threads_;
    std::mutex runMutex_;  // one Run at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stopping_ = false;
    uint32_t round_ = 0;  // counts the Runs
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    int finished_ = 0;  // jobs of the round done
    // The round in the high half, the next job in the low half: a worker
    // late for its round cannot take a job of the next.
    std::atomic<uint64_t> next_{0};
};

}  // namespace byx
