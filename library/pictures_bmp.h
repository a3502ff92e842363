#pragma once
#include "library/picture_types.h"

// Windows BMP pictures, uncompressed, 8 bits per pixel with a palette or 24 bits per pixel.
// Pixel buffers are rows from the top without gaps: one byte per pixel (palette index) or red,
// green, blue. All functions return 1 on success and 0 on failure.

// Loads a BMP file; outputs as for pictures_LoadPCX (the palette only for 8-bit pictures).
int pictures_LoadBMP(const char* path, unsigned char** pixels, long* size, palentry_t** palette, long* width,
                     long* height, int* bytesPerPixel);

// The pixel byte count of a BMP held in memory; 0 when it is refused (a negative length too).
int pictures_SizeBMP(const unsigned char* data, int length);

// Decodes a BMP held in memory into caller buffers, as pictures_ReadPCX.
int pictures_ReadBMP(const unsigned char* data, int length, unsigned char* pixels, int* size,
                     palentry_t* palette, int* width, int* height, int* bytesPerPixel);

// Writes a BMP file. One byte per pixel: an 8-bit file with the palette, which is required. Two
// bytes per pixel (16-bit RGB 5:6:5) or three (red, green, blue): a 24-bit file. The size argument
// is not used. Fails without leaving a file otherwise.
int pictures_SaveBMP(const char* path, const unsigned char* pixels, long size, const palentry_t* palette,
                     long width, long height, int bytesPerPixel);
