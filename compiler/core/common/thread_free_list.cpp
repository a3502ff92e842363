#include "compiler/core/common/thread_free_list.h"

void* AllocateSlab() {
    return ::operator new(kSlabBytes);
}
