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
    std::vector<std::function<void()>> events = std::move(events_);
    events_.clear();
    keys_.clear();
    for (std::function<void()>& event : events) event();
}

bool DeferredLog::Active() {
    return tRecording != nullptr;
}

void DeferredLog::InOrder(std::function<void()> event) {
    if (tRecording)
        tRecording->events_.push_back(std::move(event));
    else
        event();
}

bool DeferredLog::FirstInRecording(const void* key) {
    if (!tRecording) return true;
    std::vector<const void*>& keys = tRecording->keys_;
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
    keys.push_back(key);
    return true;
}
