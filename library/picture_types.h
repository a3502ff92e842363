#pragma once
#include <cstdint>

// One palette entry as stored in palette files and pictures: red, green, blue. A palette is 256
// entries (768 bytes); pixel buffers and palettes handed out by the picture functions are
// allocated with malloc and freed by the caller with free.
struct palentry_t {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};
static_assert(sizeof(palentry_t) == 3, "palette entries are three bytes");

inline constexpr int kPaletteEntries = 256;
inline constexpr int kPaletteBytes = kPaletteEntries * 3;

// Largest pixel buffer a picture file may ask for. Sizes come from untrusted headers; anything
// larger is refused rather than allocated (8192 x 8192 at four bytes per pixel fits).
inline constexpr int64_t kPictureMaxBytes = int64_t{1} << 28;
