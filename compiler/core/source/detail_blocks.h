#pragma once
// Detail blocks of a reading of the level source. The geometry stage's detail
// check fills the list of detail blocks that are to be read as ordinary
// blocks (block numbers as the reader gives them); the reader counts the
// detail blocks it keeps.
#include <cstdint>
#include <vector>

extern int32_t gDetailBlockCount;
extern std::vector<int32_t> gOrdinaryDetailBlocks;

// True when the block number is in gOrdinaryDetailBlocks.
bool IsOrdinaryDetailBlock(int32_t blockNum);
