#include "compiler/core/common/thread_free_list.h"

#include <sys/mman.h>

#include <cstdlib>

void* AllocateSlab() {
    void* slab = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!slab) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the slab works the same.
    madvise(slab, kSlabBytes, MADV_HUGEPAGE);
#endif
    return slab;
}
