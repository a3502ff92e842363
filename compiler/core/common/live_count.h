#pragma once
// How many records of one kind (faces, face lists, portals, tree nodes) are
// allocated and not yet freed, and the most there were at once: the tests
// check that nothing leaks. Several threads allocate and free at once, at a
// rate at which one shared counter would be fought over: each thread counts
// on a counter of its own cache line (a record freed on another thread than
// the one that made it makes the two counters a sum), and Live() adds them.
#include <atomic>
#include <cstdint>

class LiveCount {
public:
    void Added() {
        Shard& shard = shards_[ShardOfThread()];
        shard.count.fetch_add(1, std::memory_order_relaxed);
        // The peak is looked at every so often.
        if (shard.sinceSample.fetch_add(1, std::memory_order_relaxed) + 1 >= kSampleEvery) {
            shard.sinceSample.store(0, std::memory_order_relaxed);
            const int32_t live = Live();
            int32_t peak = peak_.load();
            while (live > peak && !peak_.compare_exchange_weak(peak, live)) {
            }
        }
    }
    void Removed() { shards_[ShardOfThread()].count.fetch_sub(1, std::memory_order_relaxed); }

    // Exact when no other thread adds or removes meanwhile.
    int32_t Live() const {
        int64_t sum = 0;
        for (const Shard& shard : shards_) sum += shard.count.load(std::memory_order_relaxed);
        return static_cast<int32_t>(sum);
    }
    // The most seen at once, looked at every few thousand records.
    int32_t Peak() const {
        const int32_t live = Live();
        const int32_t peak = peak_.load();
        return live > peak ? live : peak;
    }

private:
    static constexpr int kShards = 32;
    static constexpr int32_t kSampleEvery = 4096;

    struct alignas(64) Shard {
        std::atomic<int64_t> count{0};
        std::atomic<int32_t> sinceSample{0};
    };

    static int ShardOfThread() {
        static std::atomic<int> next{0};
        thread_local const int shard = next.fetch_add(1) % kShards;
        return shard;
    }

    Shard shards_[kShards];
    std::atomic<int32_t> peak_{0};
};
