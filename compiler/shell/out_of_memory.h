#pragma once
// A failed allocation is a critical error of the thread that asked for the
// memory: a stage that runs out of memory fails like a stage with any other
// error, and the program goes on.
#include <cstddef>

// Raises the critical error "\nOut of memory while allocating %d bytes !\n"
// with the requested size.
[[noreturn]] void OutOfMemoryHandler(size_t size);

// From now on a failed operator new raises OutOfMemoryHandler instead of
// throwing std::bad_alloc.
void InstallOutOfMemoryHandler();
bool OutOfMemoryHandlerInstalled();
