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
// them. The slabs stay until ReleaseRecycledMemory finds no block in use.
//
// Builds with AddressSanitizer use the general allocator for every block, so
// that a block used after it was freed is still reported.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZIV_THREAD_FREE_LIST_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIV_THREAD_FREE_LIST_OFF 1
#endif
#endif

// When no block of any size is in use, gives every slab back and makes the
// threads forget the blocks they keep; returns whether it did. Only for a
// moment when no other thread makes or frees blocks (the end of a stage,
// once its workers have ended).
bool ReleaseRecycledMemory();

namespace recycled_detail {

// The slabs that blocks are cut from. (Asking the system for large pages
// behind them made it stop to compact memory on the first touch, which cost
// more than the page faults it saved.)
inline constexpr size_t kSlabBytes = size_t{2} << 20;

// Bumped by each release: blocks kept from before it are forgotten.
extern std::atomic<uint64_t> gEpoch;

// The blocks of one size, as ReleaseRecycledMemory sees them.
class SizePool {
public:
    virtual int64_t BlocksInUse() = 0;
    virtual void FreeSlabs() = 0;

protected:
    ~SizePool() = default;
};
void RegisterSizePool(SizePool* pool);

}  // namespace recycled_detail

template <size_t Size>
class ThreadFreeList {
    static_assert(Size >= sizeof(void*), "a free block holds the link to the next one");

public:
    static void* Allocate() {
#ifdef ZIV_THREAD_FREE_LIST_OFF
        return ::operator new(Size);
#else
        Local& local = Mine();
        local.inUse.store(local.inUse.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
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
        local.inUse.store(local.inUse.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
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

    // The blocks that threads passed on, the slabs runs are cut from, and
    // the threads' counts of blocks in use.
    class SharedList final : public recycled_detail::SizePool {
    public:
        SharedList() { recycled_detail::RegisterSizePool(this); }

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
                slabNext_ = static_cast<char*>(::operator new(recycled_detail::kSlabBytes));
                slabs_.push_back(slabNext_);
                slabLeft_ = recycled_detail::kSlabBytes;
            }
            const size_t fit = slabLeft_ / kStride;
            *blocks = fit < kBlocksPerRun ? fit : kBlocksPerRun;
            char* run = slabNext_;
            slabNext_ += *blocks * kStride;
            slabLeft_ -= *blocks * kStride;
            return run;
        }

        void Join(Local* local) {
            std::lock_guard<std::mutex> lock(mutex_);
            locals_.push_back(local);
        }
        // A thread that ends passes its blocks and its count on.
        void Leave(Local* local) {
            GiveBatch(local, local->count);
            std::lock_guard<std::mutex> lock(mutex_);
            left_ += local->inUse.load(std::memory_order_relaxed);
            for (Local*& l : locals_) {
                if (l != local) continue;
                l = locals_.back();
                locals_.pop_back();
                break;
            }
        }

        int64_t BlocksInUse() override {
            std::lock_guard<std::mutex> lock(mutex_);
            int64_t inUse = left_;
            for (const Local* local : locals_) inUse += local->inUse.load(std::memory_order_relaxed);
            return inUse;
        }
        void FreeSlabs() override {
            std::lock_guard<std::mutex> lock(mutex_);
            for (char* slab : slabs_) ::operator delete(slab);
            slabs_.clear();
            head_ = nullptr;
            slabNext_ = nullptr;
            slabLeft_ = 0;
        }

    private:
        std::mutex mutex_;
        Node* head_ = nullptr;
        char* slabNext_ = nullptr;
        size_t slabLeft_ = 0;
        std::vector<char*> slabs_;
        std::vector<Local*> locals_;
        int64_t left_ = 0;  // blocks in use counted by threads that ended
    };

    struct Local {
        Node* head = nullptr;
        size_t count = 0;
        char* next = nullptr;  // the rest of the thread's run
        size_t left = 0;
        // Blocks this thread allocated minus those it freed (only it writes).
        std::atomic<int64_t> inUse{0};
        uint64_t epoch = recycled_detail::gEpoch.load(std::memory_order_acquire);

        Local() { Shared().Join(this); }
        ~Local() {
            // Blocks kept from before a release are not passed on.
            if (epoch != recycled_detail::gEpoch.load(std::memory_order_acquire)) {
                head = nullptr;
                count = 0;
            }
            Shared().Leave(this);
        }

        void* Carve() {
            if (left == 0) next = Shared().TakeRun(&left);
            void* block = next;
            next += kStride;
            --left;
            return block;
        }
    };

    static SharedList& Shared() {
        // Never destroyed: threads may still hand blocks back while the
        // program ends.
        static SharedList* shared = new SharedList();
        return *shared;
    }
    static Local& Mine() {
        thread_local Local local;
        const uint64_t epoch = recycled_detail::gEpoch.load(std::memory_order_acquire);
        if (local.epoch != epoch) {
            // The slabs went back since: what the thread kept is gone.
            local.head = nullptr;
            local.count = 0;
            local.next = nullptr;
            local.left = 0;
            local.epoch = epoch;
        }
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
