#include "plugins/byxbase/walk_trail.h"

#include <algorithm>

namespace byx {

namespace {

// Objects ahead: far enough for the memory to answer, near enough for the
// lines to be still in the cache when the object comes.
constexpr size_t kAhead = 2;
// Longer walks are followed only this far.
constexpr size_t kMaxSteps = size_t(1) << 18;
// An array is asked for up to this many bytes.
constexpr size_t kMaxArrayBytes = 1024;
// The bytes around a matrix that a level object's record spans.
constexpr std::ptrdiff_t kRecordBefore = 256, kRecordAfter = 320;

void Prefetch(const char* at, std::ptrdiff_t from, std::ptrdiff_t to) {
    for (std::ptrdiff_t offset = from; offset < to; offset += 64) __builtin_prefetch(at + offset);
}

}  // namespace

void WalkTrail::Begin() {
    last_.swap(current_);
    current_.clear();
}

void WalkTrail::Object(const void* matrix) {
    if (current_.size() >= kMaxSteps) return;
    Step step;
    step.matrix = static_cast<const char*>(matrix);
    current_.push_back(step);
    const size_t ahead = current_.size() - 1 + kAhead;
    if (ahead >= last_.size()) return;
    const Step& next = last_[ahead];
    Prefetch(next.matrix, -kRecordBefore, kRecordAfter);
    if (next.first) Prefetch(next.first, 0, next.firstBytes);
    if (next.second) Prefetch(next.second, 0, next.secondBytes);
}

void WalkTrail::Arrays(const void* first, size_t firstBytes, const void* second, size_t secondBytes) {
    if (current_.empty() || current_.size() >= kMaxSteps) return;
    Step& step = current_.back();
    step.first = static_cast<const char*>(first);
    step.firstBytes = uint32_t(std::min(firstBytes, kMaxArrayBytes));
    step.second = static_cast<const char*>(second);
    step.secondBytes = uint32_t(std::min(secondBytes, kMaxArrayBytes));
}

}  // namespace byx
