/*
 * RunPicture asks size_fn for the decoded byte count n and decodes into a buffer of that size with
 * read_fn. When that succeeds, it hands ConvertTo16 a copy of the pixels. It then writes the input
 * to a file, loads it with load_fn and compares pixels, size, bytes per pixel and palette with the
 * in-memory result.
 */
#pragma once
// The shared body of the picture fuzz targets: the in-memory reader, then the file loader over
// the same bytes, and the 16-bit conversion of whatever decoded. Results that disagree with each
// other abort, so that libFuzzer reports them.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "library/pictures.h"

namespace fuzz {

using SizeFn = int (*)(const unsigned char*, int);
using ReadFn = int (*)(const unsigned char*, int, unsigned char*, int*, palentry_t*, int*, int*, int*);
using LoadFn = int (*)(const char*, unsigned char**, long*, palentry_t**, long*, long*, int*);

inline void ConvertTo16(unsigned char* pixels, long size, const palentry_t* palette, long width, long height,
                        int bpp) {
    // The conversion is given a malloc'd copy, freed afterwards, rather than the caller's vector.
    auto* owned = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    Check(owned != nullptr);
    std::memcpy(owned, pixels, static_cast<size_t>(size));
    long new_size = 0;
    int new_bpp = bpp;
    const int ok = pictures_ConvertTo_16bpp(&owned, &new_size, palette, nullptr, width, height, &new_bpp);
    // Conversion should succeed unless a 1-byte picture has no palette or the 2-byte result
    // exceeds kPictureMaxBytes. For example, 100 by 50 gives 10000 bytes. The product is taken in
    // int64_t so it cannot overflow.
    const bool convertible =
        (bpp != 1 || palette != nullptr) && int64_t{width} * height * 2 <= kPictureMaxBytes;
    Check(ok == convertible);
    if (ok) {
        Check(new_bpp == 2 && new_size == width * height * 2);
        unsigned char rgb[3];
        // Each converted pixel is expanded back to 24 bits, so every 2-byte value is read.
        for (long i = 0; i < width * height; ++i) CopyPixel_16to24(rgb, owned + 2 * i);
    }
    std::free(owned);
}

inline void RunPicture(const uint8_t* data, size_t size, SizeFn size_fn, ReadFn read_fn, LoadFn load_fn) {
    if (size > INT_MAX) return;
    const int length = static_cast<int>(size);
    const int n = size_fn(data, length);
    Check(n >= 0);
    std::vector<unsigned char> pixels(static_cast<size_t>(n));
    std::vector<palentry_t> palette(kPaletteEntries);
    int got_size = 0, width = 0, height = 0, bpp = 0;
    const int read =
        read_fn(data, length, n ? pixels.data() : nullptr, &got_size, palette.data(), &width, &height, &bpp);
    if (read) {
        // A success must fill exactly n bytes. For example, 5 by 3 at 1 byte per pixel gives 15.
        Check(n > 0 && got_size == n && int64_t{width} * height * bpp == n);
        ConvertTo16(pixels.data(), got_size, bpp == 1 ? palette.data() : nullptr, width, height, bpp);
    }

    unsigned char* loaded = nullptr;
    palentry_t* loaded_palette = nullptr;
    long loaded_size = 0, loaded_width = 0, loaded_height = 0;
    int loaded_bpp = 0;
    const int load = load_fn(InputFile(data, size).c_str(), &loaded, &loaded_size, &loaded_palette,
                             &loaded_width, &loaded_height, &loaded_bpp);
    // The loader decodes the same bytes the same way.
    Check(load == (read && size > 0));
    if (load) {
        Check(loaded != nullptr && loaded_size == got_size && loaded_bpp == bpp);
        Check(std::memcmp(loaded, pixels.data(), static_cast<size_t>(n)) == 0);
        // The loader hands out a palette only for 1-byte pictures, and never for TGA.
        Check((loaded_palette != nullptr) == (bpp == 1 && load_fn != pictures_LoadTGA));
        if (loaded_palette) Check(std::memcmp(loaded_palette, palette.data(), kPaletteBytes) == 0);
    } else {
        Check(loaded == nullptr && loaded_palette == nullptr);
    }
    // Both are freed with free, which does nothing on null.
    std::free(loaded);
    std::free(loaded_palette);
}

}  // namespace fuzz
