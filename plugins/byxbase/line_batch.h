#pragma once
// Lines of one colour, drawn without depth, gathered as a mask of the pixels
// they light before the pixels are written. A level's lines are short and
// land all over the surface, so writing each pixel where it falls costs a
// memory line per pixel of every upright line; the mask (one bit a pixel)
// stays in the cache, lines drawn twice cost nothing more, and the pixels
// are written once, row by row. Lines of one colour without depth leave the
// same pixels in whatever order they are drawn, so the picture is the same.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace byx {

class LineBatch {
public:
    // Surfaces wider than this draw their lines at once.
    static constexpr int kMaxWidth = 4096;

    // Sized for a surface; any lines gathered are dropped. False (nothing can
    // be gathered) for a size the batch does not take.
    bool Resize(int width, int height);
    bool Usable() const { return width_ > 0; }
    bool Empty() const { return top_ > bottom_; }
    uint32_t Rgb() const { return rgb_; }

    // Starts gathering lines of the colour; the batch must be empty.
    void Start(uint32_t rgb) { rgb_ = rgb; }
    // The Bresenham line between two pixels of the surface, both ends
    // included (the pixels Raster::PlainLine writes).
    void Add(int x0, int y0, int x1, int y1) {
        if (y0 == y1) {
            Include(y0, y0);
            const int left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
            if ((left >> 6) != (right >> 6)) {
                Span(y0, left, right);
                return;
            }
            const size_t word = size_t(left) >> 6;
            mask_[size_t(y0) * words_ + word] |= Bits(left & 63, right & 63);
            rows_[size_t(y0)] |= uint64_t(1) << word;
            return;
        }
        if (x0 == x1) {
            Upright(x0, y0 < y1 ? y0 : y1, y0 < y1 ? y1 : y0);
            return;
        }
        Slanted(x0, y0, x1, y1);
    }
    // Writes the colour to every pixel gathered (rows pitch bytes apart, 32
    // or 16 bits a pixel, the colour in the surface's format) and empties
    // the batch.
    void Write(uint8_t* pixels, int pitch, int bits, uint32_t word);
    // Empties the batch without writing.
    void Drop();

private:
    void Mark(int x, int y) {
        const size_t word = size_t(x) >> 6;
        mask_[size_t(y) * words_ + word] |= uint64_t(1) << (x & 63);
        rows_[size_t(y)] |= uint64_t(1) << word;
    }
    // Bits first .. last (0..63) of a word.
    static uint64_t Bits(int first, int last) {
        return (~uint64_t(0) >> (63 - last)) & (~uint64_t(0) << first);
    }
    // Pixels left..right of a row, across words.
    void Span(int y, int left, int right);
    // Pixels top..bottom of a column.
    void Upright(int x, int top, int bottom) {
        Include(top, bottom);
        const size_t word = size_t(x) >> 6;
        const uint64_t bit = uint64_t(1) << (x & 63), rowBit = uint64_t(1) << word;
        uint64_t* mask = mask_.data() + size_t(top) * words_ + word;
        for (int y = top; y <= bottom; ++y, mask += words_) {
            *mask |= bit;
            rows_[size_t(y)] |= rowBit;
        }
    }
    void Slanted(int x0, int y0, int x1, int y1);
    void Include(int y0, int y1) {
        if (y0 < top_) top_ = y0;
        if (y1 > bottom_) bottom_ = y1;
    }

    int width_ = 0;
    int height_ = 0;
    size_t words_ = 0;            // mask words a row
    std::vector<uint64_t> mask_;  // a bit a pixel, rows words_ apart
    std::vector<uint64_t> rows_;  // a bit a mask word with any pixel, a word a row
    int top_ = 0;                 // rows that may hold pixels; top_ > bottom_: none
    int bottom_ = -1;
    uint32_t rgb_ = 0;
};

}  // namespace byx
