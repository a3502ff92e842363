#pragma once
// Records the largest single heap allocation made while an instance is alive,
// through the address sanitizer's allocation hooks. Without the sanitizer
// nothing is recorded and Available() is false: tests still run, and check
// sizes only where they can.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZIV_TEST_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIV_TEST_ALLOCATION_HOOKS 1
#endif
#endif

#if defined(ZIV_TEST_ALLOCATION_HOOKS)
// The sanitizer runtime's own interface (its header is not installed with
// every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

class LargestAllocation {
public:
    LargestAllocation() {
        Available();
        Largest().store(0);
        Recording().store(true);
    }
    ~LargestAllocation() { Recording().store(false); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    static bool Available() {
#if defined(ZIV_TEST_ALLOCATION_HOOKS)
        // Hooks cannot be removed again; they stay installed and record only
        // while an instance is alive.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnFree) != 0;
        return installed;
#else
        return false;
#endif
    }

    size_t largest() const {
        return Largest().load();
    }

private:
    static std::atomic<size_t>& Largest() {
        static std::atomic<size_t> largest{0};
        return largest;
    }
    static std::atomic<bool>& Recording() {
        static std::atomic<bool> recording{false};
        return recording;
    }
    static void OnAllocate(const volatile void*, size_t size) {
        if (!Recording().load()) return;
        size_t seen = Largest().load();
        while (size > seen && !Largest().compare_exchange_weak(seen, size)) {
        }
    }
    static void OnFree(const volatile void*) {}
};
