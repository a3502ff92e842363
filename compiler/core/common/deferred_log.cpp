/*
 * Records log events per thread through a thread-local pointer to the innermost DeferredLog, which
 * Recording sets and restores. InOrder, Steps and FirstInRecording act at once when that pointer
 * is null and append to that log otherwise; Replay gives the events out.
 */
#include "compiler/core/common/deferred_log.h"

#include <algorithm>
#include <utility>

namespace {

thread_local DeferredLog* tRecording = nullptr;

}  // namespace

DeferredLog::Recording::Recording(DeferredLog& log) : previous_(tRecording) {
    tRecording = &log;
}

DeferredLog::Recording::~Recording() {
    tRecording = previous_;
}

void DeferredLog::Replay() {
    // The events are moved out before any of them runs, so events that record into this log during
    // the replay do not change the list being walked.
    std::vector<Event> events = std::move(events_);
    events_.clear();
    keys_.clear();
    if (tRecording && tRecording != this) {
        // Given out inside another piece of work: the events join its log.
        for (Event& event : events) {
            // Counter steps go back through Steps, so they merge with the receiving log's last
            // event when it counts the same function.
            if (event.steps)
                Steps(event.steps, event.count);
            else
                tRecording->events_.push_back(std::move(event));
        }
        return;
    }
    for (Event& event : events) {
        if (event.steps)
            event.steps(event.count);
        else
            event.event();
    }
}

bool DeferredLog::Active() {
    return tRecording != nullptr;
}

void DeferredLog::InOrder(std::function<void()> event) {
    if (tRecording)
        tRecording->events_.push_back(Event{std::move(event)});
    else
        event();
}

void DeferredLog::Steps(void (*steps)(int32_t), int32_t n) {
    if (!tRecording) {
        steps(n);
        return;
    }
    std::vector<Event>& events = tRecording->events_;
    // Consecutive steps of one counter merge: three Steps(f) calls in a row become one event that
    // calls f(3).
    if (!events.empty() && events.back().steps == steps)
        events.back().count += n;
    else
        events.push_back(Event{nullptr, steps, n});
}

bool DeferredLog::FirstInRecording(const void* key) {
    if (!tRecording) return true;
    std::vector<const void*>& keys = tRecording->keys_;
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
    keys.push_back(key);
    return true;
}
