/*
 * Converts between 8-bit red, green and blue channels and the library's 5:6:5 16-bit pixels, and
 * turns whole pictures into that form. Put16 packs one pixel. CopyPixel_16to24 unpacks one.
 * pictures_ConvertTo_16bpp bounds the pixel count, chooses the path by the current pixel size, and
 * updates the size, pixel width and palette outputs only after the conversion has succeeded.
 */
#include "library/pixel_convert.h"

#include <cstdlib>
#include <cstring>

namespace {

void Put16(unsigned char* out, unsigned r, unsigned g, unsigned b) {
    // For example, r=255, g=128, b=64 gives 0xF800 | 0x0400 | 0x08 = 0xFC08, stored as the bytes
    // 0x08 then 0xFC.
    const unsigned v = ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

void CopyPixel_24to16(unsigned char* out, const unsigned char* rgb) {
    Put16(out, rgb[0], rgb[1], rgb[2]);
}

void CopyPixel_8to16(unsigned char* out, unsigned char index, const unsigned char* palette) {
    CopyPixel_24to16(out, palette + 3 * index);
}

void CopyPixel_16to24(unsigned char* out, const unsigned char* value) {
    // Unpacking 0xFC08 gives 31<<3 = 248, 32<<2 = 128 and 8<<3 = 64, which shows the low bits lost
    // in packing.
    const unsigned v = value[0] | (unsigned{value[1]} << 8);
    out[0] = static_cast<unsigned char>((v >> 11) << 3);
    out[1] = static_cast<unsigned char>(((v >> 5) & 0x3F) << 2);
    out[2] = static_cast<unsigned char>((v & 0x1F) << 3);
}

void PixelRgb(const unsigned char* row, long x, int bytesPerPixel, unsigned char rgb[3]) {
    // Any size other than 2 is read as three bytes per pixel.
    if (bytesPerPixel == 2) {
        CopyPixel_16to24(rgb, row + 2 * x);
    } else {
        std::memcpy(rgb, row + 3 * x, 3);
    }
}

int pictures_ConvertTo_16bpp(unsigned char** pixels, long* size, const palentry_t* palette,
                             palentry_t** ownedPalette, long width, long height, int* bytesPerPixel) {
    if (!pixels || !*pixels || !bytesPerPixel || width <= 0 || height <= 0) return 0;
    if (*bytesPerPixel == 2) return 1;
    // Each side is bounded first so that their product cannot overflow.
    if (width > kPictureMaxBytes || height > kPictureMaxBytes) return 0;
    const int64_t n = int64_t{width} * height;
    // Keeping n at half the limit means the 2 * n byte count of the result also stays within it.
    if (n > kPictureMaxBytes / 2) return 0;
    const size_t count = static_cast<size_t>(n);
    unsigned char* in = *pixels;
    switch (*bytesPerPixel) {
        case 1: {
            // A palette the caller hands over takes precedence over the borrowed one.
            const palentry_t* table = ownedPalette && *ownedPalette ? *ownedPalette : palette;
            if (!table) return 0;
            const auto* rgb = reinterpret_cast<const unsigned char*>(table);
            // The output is twice the size of the input, so it cannot be written in place as in
            // the 3- and 4-byte cases.
            auto* out = static_cast<unsigned char*>(std::malloc(2 * count));
            if (!out) return 0;
            for (size_t i = 0; i < count; ++i) CopyPixel_8to16(out + 2 * i, in[i], rgb);
            std::free(in);
            *pixels = out;
            break;
        }
        case 3:
            // In place: pixel i moves from byte 3i to bytes 2i..2i+1, never ahead of its source.
            for (size_t i = 0; i < count; ++i) CopyPixel_24to16(in + 2 * i, in + 3 * i);
            break;
        case 4:
            // The loaders store alpha first: the colour is the three bytes after it.
            for (size_t i = 0; i < count; ++i) CopyPixel_24to16(in + 2 * i, in + 4 * i + 1);
            break;
        default:
            return 0;
    }
    // This runs for every successful conversion, so a handed-over palette is freed even when it
    // was not used.
    if (ownedPalette) {
        std::free(*ownedPalette);
        *ownedPalette = nullptr;
    }
    *bytesPerPixel = 2;
    if (size) *size = static_cast<long>(2 * n);
    return 1;
}
