#pragma once
#include "library/picture_types.h"

// ZSoft PCX pictures, version 5, 8 bits per plane: one plane with a 256-colour palette at the end
// of the file, or three planes (red, green and blue lines) of true colour. Pixel buffers are rows
// from the top without gaps: one byte per pixel (palette index) or red, green, blue.
// All functions return 1 on success and 0 on failure.

// Loads a PCX file. Every output may be null (that result is not produced); pixels and palette
// are allocated with malloc for the caller to free; the palette (768 bytes) only for one-plane
// pictures, else null. On failure nothing is allocated and the pointer outputs are null.
int pictures_LoadPCX(const char* path, unsigned char** pixels, long* size, palentry_t** palette, long* width,
                     long* height, int* bytesPerPixel);

// The pixel byte count of a PCX held in memory; 0 when it is refused (a negative length too).
int pictures_SizePCX(const unsigned char* data, int length);

// Decodes a PCX held in memory into caller buffers: pixels must hold pictures_SizePCX bytes and
// palette 256 entries; either may be null. Outputs may be null.
int pictures_ReadPCX(const unsigned char* data, int length, unsigned char* pixels, int* size,
                     palentry_t* palette, int* width, int* height, int* bytesPerPixel);

// Writes a PCX file, run-length encoded. One byte per pixel: one plane, the palette (when given)
// at the end. Two bytes per pixel (16-bit RGB 5:6:5) or three (red, green, blue): three planes.
// The size argument is not used. Fails without leaving a file for any other pixel size, a
// missing pixel buffer or a size that does not fit the format.
int pictures_SavePCX(const char* path, const unsigned char* pixels, long size, const palentry_t* palette,
                     long width, long height, int bytesPerPixel);
