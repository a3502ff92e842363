#include "plugins/byxbase/line_set.h"

#include <algorithm>

namespace byx {

void LineSet::Reset(int lines) {
    size_t size = 64;
    while (size < 2 * size_t(std::max(lines, 0))) size *= 2;
    if (++stamp_ == 0 || size > keys_.size()) {
        // A new table, or the stamps ran round: every slot free again.
        keys_.assign(std::max(size, keys_.size()), 0);
        stamps_.assign(keys_.size(), 0);
        stamp_ = 1;
    }
    mask_ = keys_.size() - 1;
}

bool LineSet::Insert(const int (&ends)[4]) {
    // End pixels lie on the surface; one that does not fit in 16 bits (a
    // surface that wide) is never taken for a line drawn before.
    for (int end : ends)
        if (end < 0 || end > 0xFFFF) return true;
    const uint64_t key = uint64_t(uint16_t(ends[0])) | uint64_t(uint16_t(ends[1])) << 16 |
                         uint64_t(uint16_t(ends[2])) << 32 | uint64_t(uint16_t(ends[3])) << 48;
    size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & mask_;
    while (stamps_[slot] == stamp_) {
        if (keys_[slot] == key) return false;
        slot = (slot + 1) & mask_;
    }
    stamps_[slot] = stamp_;
    keys_[slot] = key;
    return true;
}

}  // namespace byx
