#pragma once
// Pieces of work that may run on any worker of the task pool while what they
// log (text, warnings, a critical error's messages) comes out as if they had
// run one after another: each piece's log and its exception are held back
// until the owner gives them out, piece by piece, in the order the pieces were
// added. A piece must not touch what another piece or the owner reads or
// writes meanwhile.
//
// Without a pool nothing runs ahead: a piece runs when the owner waits for
// it, so the work and what the owner does between the pieces interleave as
// in a plain loop.
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>

#include "compiler/core/common/deferred_log.h"
#include "compiler/core/run/task_pool.h"

class OrderedTasks {
public:
    // spread false: the pieces run one after another on the owner's thread
    // even when a pool is installed.
    explicit OrderedTasks(bool spread = true) : spread_(spread && TasksSpread()) {}
    // Waits for the pieces still running (their logs and errors are dropped).
    ~OrderedTasks() = default;
    OrderedTasks(const OrderedTasks&) = delete;
    OrderedTasks& operator=(const OrderedTasks&) = delete;

    // Adds piece number Count() - 1; an urgent piece (and the work it
    // spreads) is taken up before the others.
    void Add(std::function<void()> work, bool urgent = false);
    int32_t Count() const { return static_cast<int32_t>(pieces_.size()); }

    // Returns once piece i has run (running it now without a pool); its log
    // is held back still.
    void Wait(int32_t i);
    // Whether piece i (waited for) stopped with an exception.
    bool Failed(int32_t i) const;
    // Gives out piece i's log on the calling thread, then throws again the
    // exception it stopped with, if any.
    void GiveOut(int32_t i);
    // Wait, then GiveOut.
    void Finish(int32_t i);

private:
    struct Piece {
        std::function<void()> work;
        DeferredLog log;
        std::exception_ptr error;
        std::atomic<bool> done{false};
    };
    static void RunPiece(Piece* piece);

    const bool spread_;
    std::deque<Piece> pieces_;
    int32_t notRun_ = 0;  // without spreading: the first piece not run yet
    // Declared last: it goes first, waiting for the pieces that still run.
    TaskGroup group_;
};
