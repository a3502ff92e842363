/*
 * Removes every entry for the block from the multiple-selection list.
 */
#include "level/blocks/block_pages.h"

#include <algorithm>

void MultiBlockPageRef::RemoveBlock(const CBlockObj* block) {
    blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
}
