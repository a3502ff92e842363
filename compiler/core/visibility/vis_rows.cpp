/*
 * Sizes, counts, compresses and expands the region bit rows. Working rows are arrays of 64-bit
 * words. Stored rows are read out of them a byte at a time by VisRowByte, which gives the same
 * byte order on any host, and CompressVis and DecompressVis work on those bytes.
 */
#include "compiler/core/visibility/vis_rows.h"

#include <bit>

size_t VisRowWords(int32_t regions) {
    if (regions <= 0) return 0;
    // Rounds up to whole words: 65 regions need (65 + 63) / 64 = 2 words.
    return (static_cast<size_t>(regions) + 63) / 64;
}

size_t VisRowBytes(int32_t regions) {
    if (regions <= 0) return 0;
    // 65 regions need 9 bytes; only these bytes are stored, even though the working row holds 16.
    return (static_cast<size_t>(regions) + 7) / 8;
}

int32_t CountVisBits(const VisWord* row, size_t words) {
    int32_t count = 0;
    for (size_t i = 0; i < words; ++i) count += std::popcount(row[i]);
    return count;
}

std::vector<uint8_t> CompressVis(const VisWord* row, int32_t regions) {
    const size_t bytes = VisRowBytes(regions);
    std::vector<uint8_t> out;
    out.reserve(bytes + 2);
    for (size_t j = 0; j < bytes; ++j) {
        const uint8_t value = VisRowByte(row, j);
        out.push_back(value);
        if (value != 0) continue;
        uint8_t run = 1;
        // A run is capped at 255, so 300 zero bytes become 00 255 00 45.
        while (j + 1 < bytes && run < 255 && VisRowByte(row, j + 1) == 0) {
            ++run;
            ++j;
        }
        out.push_back(run);
    }
    return out;
}

bool DecompressVis(const uint8_t* data, size_t size, size_t rowBytes, std::vector<uint8_t>* row,
                   size_t* used) {
    row->assign(rowBytes, 0);
    size_t in = 0;
    size_t out = 0;
    bool ok = true;
    while (out < rowBytes) {
        if (in >= size) {
            ok = false;
            break;
        }
        const uint8_t value = data[in++];
        if (value != 0) {
            (*row)[out++] = value;
            continue;
        }
        if (in >= size) {
            ok = false;
            break;
        }
        const uint8_t run = data[in++];
        // A run of zero cannot be produced by CompressVis, and a run that goes past rowBytes would
        // write beyond the row.
        if (run == 0 || out + run > rowBytes) {
            ok = false;
            break;
        }
        out += run;  // the row is zeroed already
    }
    // This is set on failure too, giving how far the reading got.
    if (used) *used = in;
    return ok;
}
