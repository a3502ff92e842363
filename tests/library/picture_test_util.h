#pragma once
#include <cstdlib>
#include <string>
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

inline void Put16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(Bytes& b, size_t at, unsigned v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

}  // namespace picture_test
