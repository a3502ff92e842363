#pragma once
// Blocks of one size for the records that the geometry stage makes and frees
// by the million, several threads at once (faces, windings, portals, tree
// nodes). The general allocator spent a good share of the stage on them:
// splitting and joining its chunks, and, with several threads, growing its
// heaps a little at a time under the process's memory lock.
//
// Here each thread takes new blocks a run at a time from a shared slab and
// keeps the blocks it frees on a list of its own, whoever allocated them; a
// thread with too many passes a batch to a shared list, where the others find
// them. Slabs are never given back: the memory of these records stays with
// the process at its largest use, ready for the next stage or compile.
//
// Builds with AddressSanitizer use the general allocator for every block, so
// that a block used after it was freed is still reported.
#include <cstddef>
#include <mutex>
#include <new>

// The slabs that blocks are cut from. Slabs are never given back. (Asking
// the system for large pages behind them made it stop to compact memory on
// the first touch, which cost more than the page faults it saved.)
inline constexpr size_t kSlabBytes = size_t{2} << 20;
void* AllocateSlab();

#if defined(__SANITIZE_ADDRESS__)
#define ZIV_THREAD_FREE_LIST_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIV_THREAD_FREE_LIST_OFF 1
#endif
#endif

template <size_t Size>
class ThreadFreeList {
    static_assert(Size >= sizeof(void*), "a free block holds the link to the next one");

public:
    static void* Allocate() {
#ifdef ZIV_THREAD_FREE_LIST_OFF
        return ::operator new(Size);
#else
        Local& local = Mine();
        if (!local.head) Shared().TakeBatch(&local);
        if (Node* node = local.head) {
            local.head = node->next;
            --local.count;
            return node;
        }
        return local.Carve();
#endif
    }

    static void Release(void* block) {
        if (!block) return;
#ifdef ZIV_THREAD_FREE_LIST_OFF
        ::operator delete(block);
#else
        Local& local = Mine();
        Node* node = static_cast<Node*>(block);
        node->next = local.head;
        local.head = node;
        if (++local.count >= kKeep) Shared().GiveBatch(&local, kBatch);
#endif
    }

private:
    static constexpr size_t kStride = (Size + 15) / 16 * 16;
    // Threads take new blocks from the shared slab a run at a time.
    static constexpr size_t kRunBytes = size_t{64} << 10;
    static constexpr size_t kBlocksPerRun = kRunBytes / kStride > 0 ? kRunBytes / kStride : 1;
    static constexpr size_t kBatch = 256;
    static constexpr size_t kKeep = 2 * kBatch;

    struct Node {
        Node* next;
    };

    struct Local;

    // The blocks that threads passed on, and the slab runs are cut from.
    class SharedList {
    public:
        void TakeBatch(Local* local) {
            std::lock_guard<std::mutex> lock(mutex_);
            for (size_t n = 0; n < kBatch && head_; ++n) {
                Node* node = head_;
                head_ = node->next;
                node->next = local->head;
                local->head = node;
                ++local->count;
            }
        }
        void GiveBatch(Local* local, size_t count) {
            std::lock_guard<std::mutex> lock(mutex_);
            for (size_t n = 0; n < count && local->head; ++n) {
                Node* node = local->head;
                local->head = node->next;
                --local->count;
                node->next = head_;
                head_ = node;
            }
        }
        // A run of new blocks for a thread.
        char* TakeRun(size_t* blocks) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (slabLeft_ < kStride) {
                slabNext_ = static_cast<char*>(AllocateSlab());
                slabLeft_ = kSlabBytes;
            }
            const size_t fit = slabLeft_ / kStride;
            *blocks = fit < kBlocksPerRun ? fit : kBlocksPerRun;
            char* run = slabNext_;
            slabNext_ += *blocks * kStride;
            slabLeft_ -= *blocks * kStride;
            return run;
        }

    private:
        std::mutex mutex_;
        Node* head_ = nullptr;
        char* slabNext_ = nullptr;
        size_t slabLeft_ = 0;
    };

    struct Local {
        Node* head = nullptr;
        size_t count = 0;
        char* next = nullptr;  // the rest of the thread's run
        size_t left = 0;

        void* Carve() {
            if (left == 0) next = Shared().TakeRun(&left);
            void* block = next;
            next += kStride;
            --left;
            return block;
        }
        // A thread that ends passes its blocks on.
        ~Local() { Shared().GiveBatch(this, count); }
    };

    static SharedList& Shared() {
        // Never destroyed: threads may still hand blocks back while the
        // program ends.
        static SharedList* shared = new SharedList();
        return *shared;
    }
    static Local& Mine() {
        thread_local Local local;
        return local;
    }
};

// Gives a class its blocks from the free list of its size.
#define ZIV_RECYCLED_ALLOCATION(Class)                                                                   \
    static void* operator new(size_t size) {                                                             \
        return size == sizeof(Class) ? ThreadFreeList<sizeof(Class)>::Allocate() : ::operator new(size); \
    }                                                                                                    \
    static void operator delete(void* block, size_t size) {                                              \
        if (size == sizeof(Class))                                                                       \
            ThreadFreeList<sizeof(Class)>::Release(block);                                               \
        else                                                                                             \
            ::operator delete(block);                                                                    \
    }
