#pragma once
// Log output held back. The stages that spread their work over several
// workers (-threads) do each piece of work on whichever worker is free, but
// the log must read as if the pieces had run one after another: every log
// line, warning (with its first-occurrence and counting rules) and critical
// error message that a piece produces is recorded while the piece runs, and
// given out later, on the stage's own thread, in the order of the pieces.
#include <cstdint>
#include <functional>
#include <vector>

class DeferredLog {
public:
    DeferredLog() = default;
    DeferredLog(DeferredLog&&) = default;
    DeferredLog& operator=(DeferredLog&&) = default;

    // While alive, what the calling thread logs (LogPrintf, LogText,
    // Warning, and the critical error's requests to the dialog) goes into
    // the log instead of out. Recordings nest; the innermost one records.
    class Recording {
    public:
        explicit Recording(DeferredLog& log);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        DeferredLog* previous_;
    };

    // Gives out what was recorded, in order, on the calling thread, and
    // forgets it. A thread that records itself takes the events into its own
    // log instead.
    void Replay();
    bool empty() const { return events_.empty(); }

    // Whether the calling thread records.
    static bool Active();
    // Keeps the event for the replay when the calling thread records; runs
    // it at once otherwise.
    static void InOrder(std::function<void()> event);
    // The same for steps of a counter that only acts on some of them (a
    // progress dot every so many steps, a limit): steps(n) is called with the
    // steps in a row, which are kept as one event.
    static void Steps(void (*steps)(int32_t), int32_t n = 1);
    // False when the key was met before in the current recording (true when
    // the thread does not record): an event that only its first occurrence
    // can act on need be kept once per piece of work.
    static bool FirstInRecording(const void* key);

private:
    struct Event {
        std::function<void()> event;
        void (*steps)(int32_t) = nullptr;  // set for counter steps
        int32_t count = 0;
    };
    std::vector<Event> events_;
    std::vector<const void*> keys_;
};
