#include "compiler/shell/out_of_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "compiler/core/common/critical_error.h"

namespace {
std::atomic<bool> handler_installed{false};
}

void OutOfMemoryHandler(size_t size) {
    CriticalError("\nOut of memory while allocating %zu bytes !\n", size);
}

void InstallOutOfMemoryHandler() {
    handler_installed.store(true);
}

// The program's operator new: a std::new_handler is not told the size that
// was asked for, and the message names it. Memory comes from malloc and goes
// back to free, so every form of delete below matches.
#ifndef LVX_SANITIZER_ALLOCATOR
void* operator new(std::size_t size) {
    if (size == 0) size = 1;
    if (void* memory = std::malloc(size)) return memory;
    if (handler_installed.load()) OutOfMemoryHandler(size);
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

#endif
