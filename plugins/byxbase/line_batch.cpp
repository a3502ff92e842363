/*
 * Turns gathered lines into mask bits and then writes or drops them. Add and its helpers set a bit
 * a pixel in mask_, mark each touched mask word in rows_ and widen top_..bottom_; Write and Drop
 * visit only those rows and words, zeroing each, so the mask is all zero again without a sweep of
 * the surface.
 */
#include "plugins/byxbase/line_batch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "plugins/byxbase/line_steps.h"

namespace byx {

namespace {

// The pixels of one row whose mask bits are set, in the word's width (the
// surface's rows need not be aligned for it).
template <typename Word>
void WriteRow(uint8_t* row, uint64_t* mask, uint64_t used, Word value) {
    // Each set bit of used names a mask word, lowest first; zeroing the word here leaves the mask
    // empty for the next batch.
    while (used) {
        const int word = std::countr_zero(used);
        used &= used - 1;
        uint64_t bits = mask[word];
        mask[word] = 0;
        uint8_t* at = row + size_t(word) * 64 * sizeof(Word);
        if (bits == ~uint64_t(0)) {
            for (int i = 0; i < 64; ++i) std::memcpy(at + i * sizeof(Word), &value, sizeof(Word));
            continue;
        }
        while (bits) {
            std::memcpy(at + std::countr_zero(bits) * sizeof(Word), &value, sizeof(Word));
            bits &= bits - 1;
        }
    }
}

}  // namespace

bool LineBatch::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxWidth) {
        width_ = height_ = 0;
        words_ = 0;
        mask_.clear();
        rows_.clear();
        top_ = 0;
        bottom_ = -1;
        return false;
    }
    if (width == width_ && height == height_) {
        Drop();
        return true;
    }
    width_ = width;
    height_ = height;
    // Example: width 100 gives (100 + 63) / 64 = 2 words a row.
    words_ = (size_t(width) + 63) / 64;
    mask_.assign(words_ * size_t(height), 0);
    rows_.assign(size_t(height), 0);
    top_ = 0;
    bottom_ = -1;
    return true;
}

void LineBatch::Span(int y, int left, int right) {
    uint64_t* row = mask_.data() + size_t(y) * words_;
    // Only called with left and right in different words, since in one word the two partial masks
    // would cover all of it. Example: 10..140 sets bits 10..63 of word 0, all of word 1 and bits
    // 0..12 of word 2.
    const int first = left >> 6, last = right >> 6;
    row[first] |= Bits(left & 63, 63);
    for (int word = first + 1; word < last; ++word) row[word] = ~uint64_t(0);
    row[last] |= Bits(0, right & 63);
    rows_[size_t(y)] |= Bits(first, last);
}

void LineBatch::Slanted(int x0, int y0, int x1, int y1) {
    // Mark does not widen the row range, so it is widened for the whole line first.
    Include(std::min(y0, y1), std::max(y0, y1));
    ForEachLinePixel(x0, y0, x1, y1, [this](int x, int y) { Mark(x, y); });
}

void LineBatch::Write(uint8_t* pixels, int pitch, int bits, uint32_t word) {
    for (int y = top_; y <= bottom_; ++y) {
        const uint64_t used = rows_[size_t(y)];
        if (!used) continue;
        rows_[size_t(y)] = 0;
        uint8_t* row = pixels + size_t(y) * size_t(pitch);
        uint64_t* mask = mask_.data() + size_t(y) * words_;
        if (bits == 32)
            WriteRow<uint32_t>(row, mask, used, word);
        else
            WriteRow<uint16_t>(row, mask, used, uint16_t(word));
    }
    top_ = 0;
    bottom_ = -1;
}

void LineBatch::Drop() {
    for (int y = top_; y <= bottom_; ++y) {
        uint64_t used = rows_[size_t(y)];
        rows_[size_t(y)] = 0;
        uint64_t* mask = mask_.data() + size_t(y) * words_;
        while (used) {
            mask[std::countr_zero(used)] = 0;
            used &= used - 1;
        }
    }
    top_ = 0;
    bottom_ = -1;
}

}  // namespace byx
