#pragma once
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "library/picture_types.h"

namespace picture_test {

using Bytes = std::vector<unsigned char>;

using Loader = int (*)(const char*, unsigned char**, long*, palentry_t**, long*, long*, int*);

// What a loader handed out, copied out of its malloc'd buffers (which are freed).
struct Loaded {
    int result = 0;
    Bytes pixels;
    Bytes palette;  // 768 bytes, or empty when the loader gave none
    bool palette_given = false;
    bool pixels_given = false;
    long size = -1;
    long width = -1;
    long height = -1;
    int bytes_per_pixel = -1;
};

inline Loaded Load(Loader loader, const std::string& path) {
    Loaded out;
    unsigned char* pixels = reinterpret_cast<unsigned char*>(1);  // must be overwritten
    palentry_t* palette = reinterpret_cast<palentry_t*>(1);
    out.result =
        loader(path.c_str(), &pixels, &out.size, &palette, &out.width, &out.height, &out.bytes_per_pixel);
    out.pixels_given = pixels != nullptr;
    if (out.result && pixels) out.pixels.assign(pixels, pixels + out.size);
    if (palette) {
        out.palette_given = true;
        if (out.result) {
            const auto* p = reinterpret_cast<const unsigned char*>(palette);
            out.palette.assign(p, p + kPaletteBytes);
        }
    }
    if (out.result) {
        std::free(pixels);
        std::free(palette);
    }
    return out;
}

// A palette whose entries all differ: entry i is (i, 255 - i, i * 7).
inline std::vector<palentry_t> TestPalette() {
    std::vector<palentry_t> p(kPaletteEntries);
    for (int i = 0; i < kPaletteEntries; ++i)
        p[i] = {static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                static_cast<unsigned char>(i * 7)};
    return p;
}

inline Bytes PaletteBytes(const std::vector<palentry_t>& p) {
    Bytes out;
    for (const palentry_t& e : p) out.insert(out.end(), {e.red, e.green, e.blue});
    return out;
}

inline Bytes Pattern(size_t n, unsigned seed) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>((i * 37 + seed * 11 + (i >> 3)) & 0xFF);
    return out;
}

inline Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Sizer = int (*)(const unsigned char*, int);
using MemoryReader = int (*)(const unsigned char*, int, unsigned char*, int*, palentry_t*, int*, int*, int*);

// What a memory reader decoded into buffers of the size its sizer asked for. The pixels start as
// 0xEE and every palette entry as (1, 2, 3), so that bytes left untouched show.
struct Decoded {
    int result = 0;
    Bytes pixels;
    std::vector<palentry_t> palette;
    int size = -1, width = -1, height = -1, bpp = -1;
};

inline Decoded ReadMemory(Sizer sizer, MemoryReader reader, const Bytes& file) {
    Decoded d;
    const int n = sizer(file.data(), static_cast<int>(file.size()));
    d.pixels.assign(static_cast<size_t>(n), 0xEE);
    d.palette.assign(kPaletteEntries, palentry_t{1, 2, 3});
    d.result = reader(file.data(), static_cast<int>(file.size()), n ? d.pixels.data() : nullptr, &d.size,
                      d.palette.data(), &d.width, &d.height, &d.bpp);
    return d;
}

// Named variations of a header that a reader must refuse, each the good header with one change.
template <typename Fields>
class Refusals {
public:
    explicit Refusals(const Fields& good) : good_(good) {}

    template <typename Change>
    void Add(const char* what, Change change) {
        Fields f = good_;
        change(f);
        cases_.emplace_back(what, f);
    }
    const std::vector<std::pair<const char*, Fields>>& cases() const { return cases_; }

private:
    Fields good_;
    std::vector<std::pair<const char*, Fields>> cases_;
};

inline void Put16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(Bytes& b, size_t at, unsigned v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

}  // namespace picture_test
