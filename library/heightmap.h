#pragma once
#include "library/picture_types.h"

// Height maps: 257 rows of 257 unsigned samples, one byte each (66049 bytes).
inline constexpr int kHeightMapSamples = 257;
inline constexpr long kHeightMapBytes = 257L * 257L;

// Loads a height map as a grey 256 x 256 picture of red, green, blue pixels: each pixel is the
// mean (truncated) of the four samples around it. Outputs may be null; the pixel buffer is
// allocated with malloc for the caller to free. When no pixel buffer is asked for, only the
// file's size is checked. There is no palette: a given palette output is set to null. 1 on success, 0 on
// failure.
int pictures_LoadRaw_257x257(const char* path, unsigned char** pixels, long* size, palentry_t** palette,
                             long* width, long* height, int* bytesPerPixel);
