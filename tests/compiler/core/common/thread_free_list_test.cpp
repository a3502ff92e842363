// Recycled blocks: their memory goes back only when no block of any size is
// in use, and blocks a thread kept from before that are not handed out again.
#include "compiler/core/common/thread_free_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

TEST(ThreadFreeList, MemoryGoesBackOnlyWhenNoBlockIsInUse) {
#ifdef ZIV_THREAD_FREE_LIST_OFF
    GTEST_SKIP() << "this build takes every block from the general allocator";
#endif
    using Blocks = ThreadFreeList<48>;
    void* kept = nullptr;
    void* used = Blocks::Allocate();
    std::thread other([&] {
        kept = Blocks::Allocate();
        Blocks::Release(kept);  // kept by this thread, which goes on
    });
    other.join();
    EXPECT_FALSE(ReleaseRecycledMemory());
    Blocks::Release(used);
    EXPECT_TRUE(ReleaseRecycledMemory());

    // New blocks come from new memory; none is handed out twice.
    void* a = Blocks::Allocate();
    void* b = Blocks::Allocate();
    EXPECT_NE(a, b);
    std::memset(a, 1, 48);
    std::memset(b, 2, 48);
    Blocks::Release(a);
    Blocks::Release(b);
    EXPECT_TRUE(ReleaseRecycledMemory());
}

}  // namespace
