/*
 * Defines the detail-block count and the ordinary-detail list; membership is a linear scan of that
 * list.
 */
#include "compiler/core/source/detail_blocks.h"

#include <algorithm>

int32_t gDetailBlockCount = 0;
std::vector<int32_t> gOrdinaryDetailBlocks;

bool IsOrdinaryDetailBlock(int32_t blockNum) {
    return std::find(gOrdinaryDetailBlocks.begin(), gOrdinaryDetailBlocks.end(), blockNum) !=
           gOrdinaryDetailBlocks.end();
}
