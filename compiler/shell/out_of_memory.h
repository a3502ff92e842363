#pragma once
// A failed allocation is a critical error of the thread that asked for the
// memory: a stage that runs out of memory fails like a stage with any other
// error, and the program goes on.
#include <cstddef>

// Sanitizer builds keep the sanitizer's own operator new and delete, which
// check that every delete matches its new (and stop the program on an
// impossible allocation anyway); the program's operator new is left out.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LVX_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LVX_SANITIZER_ALLOCATOR 1
#endif
#endif

// Raises the critical error "\nOut of memory while allocating %d bytes !\n"
// with the requested size.
[[noreturn]] void OutOfMemoryHandler(size_t size);

// From now on a failed operator new raises OutOfMemoryHandler instead of
// throwing std::bad_alloc.
void InstallOutOfMemoryHandler();
