/*
 * Keeps the registry of size pools and the release epoch. ReleaseRecycledMemory, holding the
 * registry lock, frees every pool's slabs only when no pool reports a block in use.
 */
#include "compiler/core/common/thread_free_list.h"

namespace recycled_detail {

std::atomic<uint64_t> gEpoch{0};

namespace {

std::mutex& PoolsMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

std::vector<SizePool*>& Pools() {
    static std::vector<SizePool*>* pools = new std::vector<SizePool*>();
    return *pools;
}

}  // namespace

void RegisterSizePool(SizePool* pool) {
    std::lock_guard<std::mutex> lock(PoolsMutex());
    Pools().push_back(pool);
}

}  // namespace recycled_detail

bool ReleaseRecycledMemory() {
    using namespace recycled_detail;
    std::lock_guard<std::mutex> lock(PoolsMutex());
    for (SizePool* pool : Pools())
        if (pool->BlocksInUse() != 0) return false;
    // The epoch moves before the slabs are freed, so Mine and ~Local drop any lists that point
    // into them.
    gEpoch.fetch_add(1, std::memory_order_acq_rel);
    for (SizePool* pool : Pools()) pool->FreeSlabs();
    return true;
}
