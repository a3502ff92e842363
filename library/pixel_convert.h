#pragma once
#include "library/picture_types.h"

// 16-bit pixels of this library are RGB 5:6:5 stored low byte first: red in bits 15..11, green in
// bits 10..5, blue in bits 4..0, each channel's high bits.

// Red, green, blue (three bytes at rgb) to a 16-bit value at out.
void CopyPixel_24to16(unsigned char* out, const unsigned char* rgb);
// Palette entry index (three bytes at palette + 3 x index) to a 16-bit value at out.
void CopyPixel_8to16(unsigned char* out, unsigned char index, const unsigned char* palette);
// The 16-bit value at value to red, green, blue at out; the low bits of each channel are 0.
void CopyPixel_16to24(unsigned char* out, const unsigned char* value);
// Red, green and blue of pixel x of a row of 16-bit (as CopyPixel_16to24) or 24-bit pixels; the
// picture writers take either.
void PixelRgb(const unsigned char* row, long x, int bytesPerPixel, unsigned char rgb[3]);

// Converts a picture to 16 bits per pixel. One byte per pixel: a new buffer (malloc) through the
// palette *ownedPalette when ownedPalette is given and not null, else through palette; the old
// buffer is freed. Three bytes (red, green, blue) or four (alpha, red, green, blue): converted in
// place. When ownedPalette is given, the palette it points to is freed and the pointer set to
// null. *bytesPerPixel becomes 2 and *size (when given) the new byte count. A picture that already
// has two bytes per pixel is left as it is. 0, changing nothing, when an argument is missing, the
// size is not positive or too large, or the pixel size is not 1, 2, 3 or 4.
int pictures_ConvertTo_16bpp(unsigned char** pixels, long* size, const palentry_t* palette,
                             palentry_t** ownedPalette, long width, long height, int* bytesPerPixel);
