#pragma once
// How the raster's pixels meet the depth buffer and what a filled
// triangle's pixels take.

#include <cstdint>

namespace byx {

struct Texture;

// How pixels meet the depth buffer.
struct DepthRule {
    bool test = false;       // compare with the buffer (a pixel at equal depth passes)
    bool write = false;      // store the pixel's depth
    float bias = 0.0f;       // subtracted from the pixel's depth before the compare
    float nearLimit = 0.0f;  // pixels outside [nearLimit, farLimit] are not drawn
    float farLimit = 1e30f;
};

// What a triangle's pixels take: one colour, or a texture's texels scaled
// by light (0..1).
struct FillStyle {
    uint32_t rgb = 0;                    // 0x00RRGGBB
    const Texture* texture = nullptr;    // null: the colour
    const uint32_t* indexRgb = nullptr;  // 256 colours for the indices of an 8-bit texture
    float light = 1.0f;
};

}  // namespace byx
