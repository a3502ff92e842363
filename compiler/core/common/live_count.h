#pragma once
// How many records of one kind (faces, face lists, portals, tree nodes) are
// allocated and not yet freed, and the most there were at once: the stage
// statistics report them and the tests check that nothing leaks. Allocation
// may happen on several threads.
#include <atomic>
#include <cstdint>

class LiveCount {
public:
    void Added() {
        const int32_t live = ++live_;
        int32_t peak = peak_.load();
        while (live > peak && !peak_.compare_exchange_weak(peak, live)) {
        }
    }
    void Removed() { --live_; }

    int32_t Live() const { return live_.load(); }
    int32_t Peak() const { return peak_.load(); }

private:
    std::atomic<int32_t> live_{0};
    std::atomic<int32_t> peak_{0};
};
