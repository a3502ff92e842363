#pragma once
#include "library/picture_types.h"

// Truevision TGA pictures of true colour, uncompressed (type 2) or run-length encoded (type 10),
// 24 or 32 bits per pixel. Pixel buffers are rows from the top without gaps: red, green, blue, or
// for 32-bit pictures alpha, red, green, blue. All functions return 1 on success and 0 on failure.

// Loads a TGA file; outputs as for pictures_LoadPCX. There is never a palette (null).
int pictures_LoadTGA(const char* path, unsigned char** pixels, long* size, palentry_t** palette, long* width,
                     long* height, int* bytesPerPixel);

// The pixel byte count of a TGA held in memory; 0 when it is refused (a negative length too).
int pictures_SizeTGA(const unsigned char* data, int length);

// Decodes a TGA held in memory into a caller buffer of pictures_SizeTGA bytes (may be null).
// Outputs may be null.
int pictures_ReadTGA(const unsigned char* data, int length, unsigned char* pixels, int* size, int* width,
                     int* height, int* bytesPerPixel);
