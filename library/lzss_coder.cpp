#include "library/lzss_coder.h"

#include <bit>
#include <cstring>

#include "library/file.h"

namespace {

constexpr int kRingMask = LzssCoder::kRingSize - 1;

uint64_t Load64(const unsigned char* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// How many of the first 18 bytes of a and b agree, knowing that the first one does; eight at a
// time, since this comparison is where packing spends its time.
int CommonLength(const unsigned char* a, const unsigned char* b) {
    static_assert(LzssCoder::kMaxMatch == 18);
    for (int i = 1; i < 17; i += 8) {
        const uint64_t diff = Load64(a + i) ^ Load64(b + i);
        if (diff != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return i + std::countr_zero(diff) / 8;
            else
                return i + std::countl_zero(diff) / 8;
        }
    }
    return a[17] == b[17] ? 18 : 17;
}

}  // namespace

void LzssCoder::Reset() {
    std::memset(ring, 0, sizeof ring);
    std::memset(left, 0, sizeof left);
    std::memset(right, 0, sizeof right);
    std::memset(parent, 0, sizeof parent);
    match_position = 0;
    match_length = 0;
}

void LzssCoder::InitTrees() {
    for (int i = kRingSize + 1; i <= kRingSize + 256; ++i) right[i] = kNil;
    for (int i = 0; i < kRingSize; ++i) parent[i] = kNil;
}

// Inserts the string at r into the tree of its first byte and records the longest match on the
// way; among equally long matches the first node met wins. A node holding the same 18 bytes is
// replaced by r, so that full-length matches refer to the newest position.
void LzssCoder::InsertNode(int r) {
    const unsigned char* key = &ring[r];
    int p = kRingSize + 1 + key[0];
    int cmp = 1;
    right[r] = left[r] = kNil;
    match_length = 0;
    for (;;) {
        if (cmp >= 0) {
            if (right[p] == kNil) {
                right[p] = r;
                parent[r] = p;
                return;
            }
            p = right[p];
        } else {
            if (left[p] == kNil) {
                left[p] = r;
                parent[r] = p;
                return;
            }
            p = left[p];
        }
        const int i = CommonLength(key, &ring[p]);
        cmp = i < kMaxMatch ? key[i] - ring[p + i] : 0;
        if (i > match_length) {
            match_position = p;
            match_length = i;
            if (match_length >= kMaxMatch) break;
        }
    }
    parent[r] = parent[p];
    left[r] = left[p];
    right[r] = right[p];
    parent[left[p]] = r;
    parent[right[p]] = r;
    if (right[parent[p]] == p) {
        right[parent[p]] = r;
    } else {
        left[parent[p]] = r;
    }
    parent[p] = kNil;
}

// Removes p from its tree; a node with two children is replaced by the rightmost node of its left
// subtree.
void LzssCoder::DeleteNode(int p) {
    if (parent[p] == kNil) return;
    int q;
    if (right[p] == kNil) {
        q = left[p];
    } else if (left[p] == kNil) {
        q = right[p];
    } else {
        q = left[p];
        if (right[q] != kNil) {
            do {
                q = right[q];
            } while (right[q] != kNil);
            right[parent[q]] = left[q];
            parent[left[q]] = parent[q];
            left[q] = left[p];
            parent[left[p]] = q;
        }
        right[q] = right[p];
        parent[right[p]] = q;
    }
    parent[q] = parent[p];
    if (right[parent[p]] == p) {
        right[parent[p]] = q;
    } else {
        left[parent[p]] = q;
    }
    parent[p] = kNil;
}

LzssCoder::EncodeResult LzssCoder::Encode(file_t& input, file_t& output) {
    EncodeResult result;
    InitTrees();
    // The same ring the decoder starts with (and the copy of its head behind it), so that the
    // packed bytes depend on the input alone, never on an entry packed before.
    std::memset(ring, ' ', kStart);
    std::memset(ring + kStart, 0, kMaxMatch);
    std::memset(ring + kRingSize, ' ', kMaxMatch - 1);

    bool input_ended = false;
    auto next_byte = [&]() -> int {
        if (input_ended) return -1;
        const int c = input.Getc();
        if (c < 0) input_ended = true;
        return c;
    };

    int len = 0;
    for (; len < kMaxMatch; ++len) {
        const int c = next_byte();
        if (c < 0) break;
        ring[kStart + len] = static_cast<unsigned char>(c);
    }
    if (len == 0) return result;
    uint64_t unpacked = static_cast<uint64_t>(len);
    uint64_t packed = 0;

    int s = 0;
    int r = kStart;
    for (int i = 1; i <= kMaxMatch; ++i) InsertNode(r - i);
    InsertNode(r);

    unsigned char group[1 + 8 * 2];
    int used = 1;
    unsigned mask = 1;
    group[0] = 0;
    auto write_group = [&]() {
        if (output.Write(group, 1, used) != used) result.ok = false;
        packed += static_cast<uint64_t>(used);
        group[0] = 0;
        used = 1;
        mask = 1;
    };

    do {
        if (match_length > len) match_length = len;
        if (match_length <= kThreshold) {
            match_length = 1;
            group[0] = static_cast<unsigned char>(group[0] | mask);
            group[used++] = ring[r];
        } else {
            group[used++] = static_cast<unsigned char>(match_position & 0xFF);
            group[used++] = static_cast<unsigned char>(((match_position >> 4) & 0xF0) |
                                                       (match_length - (kThreshold + 1)));
        }
        mask <<= 1;
        if (mask == 0x100) {
            write_group();
            if (!result.ok) return result;
        }
        const int last = match_length;
        int i = 0;
        for (; i < last; ++i) {
            const int c = next_byte();
            if (c < 0) break;
            DeleteNode(s);
            ring[s] = static_cast<unsigned char>(c);
            if (s < kMaxMatch - 1) ring[s + kRingSize] = static_cast<unsigned char>(c);
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            InsertNode(r);
        }
        unpacked += static_cast<uint64_t>(i);
        while (i++ < last) {
            DeleteNode(s);
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            if (--len) InsertNode(r);
        }
        // The entry header holds both counts in 32 bits.
        if (unpacked > UINT32_MAX || packed > UINT32_MAX - sizeof group) {
            result.ok = false;
            return result;
        }
    } while (len > 0);
    if (used > 1) write_group();
    result.packed = static_cast<uint32_t>(packed);
    result.unpacked = static_cast<uint32_t>(unpacked);
    return result;
}

LzssCoder::DecodeResult LzssCoder::Decode(file_t& input, uint64_t packed_length, unsigned char* out,
                                          uint64_t capacity) {
    DecodeResult result;
    std::memset(ring, ' ', kStart);
    std::memset(ring + kStart, 0, kMaxMatch);
    if (!out) capacity = 0;
    int r = kStart;
    unsigned flags = 0;

    // Every byte counts against the packed length; the one that would pass it ends decoding (it is
    // counted, not read). The end of the input ends it too.
    auto next_byte = [&](int& c) -> bool {
        if (result.counted >= packed_length) {
            ++result.counted;
            return false;
        }
        c = input.Getc();
        if (c < 0) {
            result.truncated = true;
            return false;
        }
        ++result.counted;
        return true;
    };
    auto put = [&](int c) {
        out[result.produced++] = static_cast<unsigned char>(c);
        ring[r] = static_cast<unsigned char>(c);
        r = (r + 1) & kRingMask;
    };

    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            int c;
            if (!next_byte(c)) break;
            flags = static_cast<unsigned>(c) | 0xFF00;
        }
        if (flags & 1) {
            int c;
            if (!next_byte(c)) break;
            if (result.produced >= capacity) {
                result.overflow = true;
                break;
            }
            put(c);
        } else {
            int b0;
            int b1;
            if (!next_byte(b0) || !next_byte(b1)) break;
            const int at = b0 | ((b1 & 0xF0) << 4);
            const int n = (b1 & 0x0F) + kThreshold + 1;
            if (result.produced + static_cast<uint64_t>(n) > capacity) {
                result.overflow = true;
                break;
            }
            // One byte at a time: a match may overlap the bytes it produces.
            for (int k = 0; k < n; ++k) put(ring[(at + k) & kRingMask]);
        }
    }
    return result;
}
