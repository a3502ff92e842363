#pragma once
// How pictures become thumbnails: shared by the plain textures and the sky
// textures, which fit each half of their picture the same way.

#include <cstdint>

// One display pixel (16: 5:5:5, 24: R G B, 32: 0 R G B) from 8-bit channels.
void PutDisplayPixel(uint8_t* out, int bits, const uint8_t rgb[3]);

// The whole display buffer in the background colour 0x0C63.
void FillDisplayBackground(uint8_t* display, int width, int height, int bits);

// Fits an RGB picture (rows of rgbStride pixels) into a display buffer of
// displayWidth x displayHeight: a larger picture is scaled down keeping its
// aspect, sampled by nearest neighbour; the drawn picture is centred on the
// background. drawn receives x, y, width and height of the drawn rectangle.
void FitIntoDisplay(const uint8_t* rgb, int rgbStride, int pictureWidth, int pictureHeight, uint8_t* display,
                    int displayWidth, int displayHeight, int bits, int drawn[4]);
