#pragma once
#include <cstdint>
#include <cstring>

// A read cursor over picture bytes held in memory. A read or skip of n bytes fails without
// moving when fewer than n bytes remain, so a truncated picture can never be read past its end.
class PictureCursor {
public:
    PictureCursor(const unsigned char* data, int64_t length)
        : start_(data), end_(data + (length > 0 ? length : 0)), pos_(data) {}

    int64_t Remaining() const { return end_ - pos_; }
    int64_t Offset() const { return pos_ - start_; }

    bool Read(void* out, int64_t n) {
        if (n < 0 || n > Remaining()) return false;
        if (n > 0) std::memcpy(out, pos_, static_cast<size_t>(n));
        pos_ += n;
        return true;
    }
    bool ReadByte(unsigned char* out) { return Read(out, 1); }
    bool Skip(int64_t n) {
        if (n < 0 || n > Remaining()) return false;
        pos_ += n;
        return true;
    }
    // Moves to an offset from the start; false (not moved) outside the data.
    bool SeekTo(int64_t offset) {
        if (offset < 0 || offset > end_ - start_) return false;
        pos_ = start_ + offset;
        return true;
    }

private:
    const unsigned char* start_;
    const unsigned char* end_;
    const unsigned char* pos_;
};

// Little-endian fields of picture headers.
inline uint16_t PictureU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t PictureU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PicturePut16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void PicturePut32(unsigned char* p, uint32_t v) {
    PicturePut16(p, v);
    PicturePut16(p + 2, v >> 16);
}
