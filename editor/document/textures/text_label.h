#pragma once
// Text rendered into 16-bit 5:5:5 pixels with the editor's built-in bitmap
// font (the name bitmaps under the browser's thumbnails). No toolkit is
// involved, so the document code can make them without a display.

#include <cstdint>

// Glyph cell of the built-in font.
inline constexpr int kLabelCharWidth = 6;
inline constexpr int kLabelCharHeight = 11;

// Colours are 0x00BBGGRR. The bitmap is as wide as the text rounded up to a
// multiple of 4 and as high as the font, rows top first; *pixels is a new
// buffer (delete[]). 1, or 0 (outputs null and 0) for a null or empty text.
int RenderTextLabel(const char* text, uint32_t textColor, uint32_t backColor, uint16_t** pixels, int* width,
                    int* height);

// Width in pixels of the text before rounding (0 for null).
int MeasureTextLabel(const char* text);
