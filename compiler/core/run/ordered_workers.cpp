/*
 * Works numbered items on worker threads but gives the calling thread everything that must happen
 * in item order: begin, the item's held-back log, its error and end. Workers take indices from a
 * shared counter, work each item into its own log and error slot, then set the item's ready flag.
 * The calling thread waits on each flag in index order, plays the item's turn, and advances the
 * turn counter that keeps workers from running too far ahead. WorkerThreads stops and joins the
 * workers however Turns ends, including when it leaves by a rethrown error.
 */
#include "compiler/core/run/ordered_workers.h"

#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "compiler/core/common/deferred_log.h"

namespace {

// The shared state of one run.
class OrderedRun {
public:
    // An ahead below 1 becomes 1, so the item whose turn it is can always be worked; with 0, a
    // worker holding i equal to turn would wait forever.
    OrderedRun(int32_t count, int32_t ahead, const OrderedWork& items)
        : count_(count),
          ahead_(ahead < 1 ? 1 : ahead),
          items_(items),
          logs_(static_cast<size_t>(count)),
          errors_(static_cast<size_t>(count)),
          ready_(static_cast<size_t>(count)) {}

    void Worker() {
        for (;;) {
            const int32_t i = next_.fetch_add(1);
            // Each index goes to exactly one worker. The wait below holds a worker while i >= turn
            // + ahead_: with ahead 4 and turn 2, items 2 to 5 may run and item 6 waits for turn 3.
            if (i >= count_) return;
            // Not too far ahead of the turns.
            for (int32_t turn = turn_.load(); i >= turn + ahead_; turn = turn_.load()) turn_.wait(turn);
            // Stop raises turn_ to release waiting workers, so this check keeps them from working
            // items whose turn will never come.
            if (stopped_.load()) return;
            {
                // The recording ends with this block, before the ready flag is set, so the log is
                // whole when it is replayed.
                DeferredLog::Recording recording(logs_[static_cast<size_t>(i)]);
                try {
                    if (items_.work) items_.work(i);
                } catch (...) {
                    // Raised again on the calling thread at the item's turn.
                    errors_[static_cast<size_t>(i)] = std::current_exception();
                }
            }
            // Stored after the item's log and error are written; Turns reads them only once it
            // sees the flag.
            ready_[static_cast<size_t>(i)].store(1);
            ready_[static_cast<size_t>(i)].notify_all();
        }
    }

    // The turns, on the calling thread.
    void Turns() {
        for (int32_t i = 0; i < count_; ++i) {
            std::atomic<uint8_t>& ready = ready_[static_cast<size_t>(i)];
            while (!ready.load()) ready.wait(0);
            if (items_.begin) items_.begin(i);
            logs_[static_cast<size_t>(i)].Replay();
            // Leaving here skips end(i) and every later item; the WorkerThreads destructor then
            // stops and joins the workers.
            if (errors_[static_cast<size_t>(i)]) std::rethrow_exception(errors_[static_cast<size_t>(i)]);
            if (items_.end) items_.end(i);
            // Advancing the turn wakes the workers held at the ahead bound.
            turn_.store(i + 1);
            turn_.notify_all();
        }
    }

    // Lets every worker run out without working further.
    void Stop() {
        // stopped_ is set before turn_ moves, so a worker woken by the new turn already sees it at
        // its stop check.
        stopped_.store(true);
        next_.store(count_);
        turn_.store(count_);
        turn_.notify_all();
    }

private:
    const int32_t count_;
    const int32_t ahead_;
    const OrderedWork& items_;
    std::vector<DeferredLog> logs_;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::atomic<uint8_t>> ready_;
    std::atomic<int32_t> next_{0};
    std::atomic<int32_t> turn_{0};
    std::atomic<bool> stopped_{false};
};

// Stops and joins the workers however the turns end.
class WorkerThreads {
public:
    explicit WorkerThreads(OrderedRun& run) : run_(run) {}
    // Runs on a normal return and when Turns throws, so no thread outlives the run it refers to.
    ~WorkerThreads() {
        run_.Stop();
        for (std::thread& thread : threads_) thread.join();
    }
    void Start(int32_t workers) {
        for (int32_t w = 0; w < workers; ++w) threads_.emplace_back([this] { run_.Worker(); });
    }

private:
    OrderedRun& run_;
    std::vector<std::thread> threads_;
};

}  // namespace

void RunOrderedWork(int32_t workers, int32_t count, int32_t ahead, const OrderedWork& items) {
    if (count <= 0) return;
    // One worker or fewer: everything runs inline in order, and an exception from work leaves at
    // once.
    if (workers <= 1) {
        for (int32_t i = 0; i < count; ++i) {
            if (items.begin) items.begin(i);
            if (items.work) items.work(i);
            if (items.end) items.end(i);
        }
        return;
    }
    // Declared before threads, so the threads are joined before the run state is destroyed.
    OrderedRun run(count, ahead, items);
    WorkerThreads threads(run);
    threads.Start(workers);
    run.Turns();
}
