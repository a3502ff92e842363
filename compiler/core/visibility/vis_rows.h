#pragma once
// Region bit rows of the visibility stage: one bit per region, bit k being
// bit k & 7 of byte k >> 3. Working rows are held as 64-bit words (the region
// count rounded up to a multiple of 64 bits), so that rows are combined a
// word at a time; stored rows cover (regions + 7) / 8 bytes and are
// compressed by runs of zero bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

using VisWord = uint64_t;

// Words of a working row for the region count.
size_t VisRowWords(int32_t regions);
// Bytes of a stored row before compression.
size_t VisRowBytes(int32_t regions);

inline bool TestVisBit(const VisWord* row, int32_t k) {
    return (row[k >> 6] >> (k & 63)) & 1u;
}
inline void SetVisBit(VisWord* row, int32_t k) {
    row[k >> 6] |= VisWord{1} << (k & 63);
}

// Byte j of the row as it is stored.
inline uint8_t VisRowByte(const VisWord* row, size_t j) {
    return static_cast<uint8_t>(row[j >> 3] >> ((j & 7) * 8));
}

// The number of regions set in the row.
int32_t CountVisBits(const VisWord* row, size_t words);

// The stored form of the row's first (regions + 7) / 8 bytes: every byte is
// copied, and a zero byte is followed by the length of the run of zero bytes
// it starts (itself included, at most 255). So 00 00 00 05 becomes 00 03 05.
std::vector<uint8_t> CompressVis(const VisWord* row, int32_t regions);

// Expands a stored row of rowBytes bytes from data (size bytes available).
// Returns false when the data end first or a run is empty or runs past the
// row's end; *used is the number of stored bytes read.
bool DecompressVis(const uint8_t* data, size_t size, size_t rowBytes, std::vector<uint8_t>* row,
                   size_t* used = nullptr);
