/*
 * Runs each piece on the pool when it is added, or on the owner's thread when it is waited for,
 * and keeps the piece's log and exception in its Piece until GiveOut replays the log and throws
 * the exception again.
 */
#include "compiler/core/run/ordered_tasks.h"

#include <utility>

void OrderedTasks::RunPiece(Piece* piece) {
    {
        // The recording scope ends before done is set, so a waiter never sees a finished piece
        // whose log is still being written.
        DeferredLog::Recording recording(piece->log);
        try {
            piece->work();
        } catch (...) {
            piece->error = std::current_exception();
        }
    }
    piece->work = nullptr;
    piece->done.store(true);
}

void OrderedTasks::Add(std::function<void()> work, bool urgent) {
    // A deque keeps earlier pieces at their addresses as more are added, which the pointer handed
    // to the pool relies on.
    Piece& piece = pieces_.emplace_back();
    piece.work = std::move(work);
    if (spread_) group_.Run([p = &piece] { RunPiece(p); }, urgent);
}

void OrderedTasks::Wait(int32_t i) {
    if (!spread_) {
        // Without spreading, waiting for piece i runs every earlier piece not run yet, in order.
        for (; notRun_ <= i; ++notRun_) RunPiece(&pieces_[static_cast<size_t>(notRun_)]);
        return;
    }
    const Piece& piece = pieces_[static_cast<size_t>(i)];
    group_.WaitUntil([&piece] { return piece.done.load(); });
}

bool OrderedTasks::Failed(int32_t i) const {
    return pieces_[static_cast<size_t>(i)].error != nullptr;
}

void OrderedTasks::GiveOut(int32_t i) {
    Piece& piece = pieces_[static_cast<size_t>(i)];
    piece.log.Replay();
    // exchange clears the error, so GiveOut throws only once and Failed then returns false.
    if (std::exception_ptr error = std::exchange(piece.error, nullptr)) std::rethrow_exception(error);
}

void OrderedTasks::Finish(int32_t i) {
    Wait(i);
    GiveOut(i);
}
