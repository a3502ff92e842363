#pragma once
// Work items spread over the workers that -threads asks for, with a result
// that does not depend on their number: item i is worked out on whichever
// worker is free, but everything that must happen in item order (the log,
// warnings, critical errors, allocation in the level) happens on the calling
// thread, item after item. With one worker the items simply run in order on
// the calling thread.
#include <cstdint>
#include <functional>

struct OrderedWork {
    // Worked out on a worker. What it logs (text, warnings, a critical
    // error's messages) is held back until its turn; it must not touch state
    // that other items read or write.
    std::function<void(int32_t)> work;
    // On the calling thread, in order: before the item's held-back log, and
    // after it. A critical error raised by work(i) is raised again between the
    // two, once its log is out; the later items are then dropped.
    std::function<void(int32_t)> begin;
    std::function<void(int32_t)> end;
};

// Runs items 0 .. count-1 on `workers` workers (at least 1). At most `ahead`
// items are worked out beyond the one whose turn it is, which bounds the
// results kept waiting.
void RunOrderedWork(int32_t workers, int32_t count, int32_t ahead, const OrderedWork& items);
