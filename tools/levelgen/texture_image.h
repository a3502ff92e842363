#pragma once
// A texture as the WAD files hold it: a name, an entry type letter, the bits
// per pixel and up to four mip levels, each level halving the sizes of the
// one before (integer division). Level 0 is the full picture; a missing
// level has no pixels.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

struct TextureLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows from the top, width x height x bytes per pixel

    bool operator==(const TextureLevel&) const = default;
};

struct TextureImage {
    static constexpr size_t kNameLength = 15;

    std::string name;  // at most kNameLength characters are stored
    char type = 'D';   // 'D' 8-bit, 'T' 16-bit 5:6:5, '\\' 24-bit, 'd' 32-bit mip-mapped
    int bitsPerPixel = 8;
    std::array<TextureLevel, 4> levels;

    int Width() const { return levels[0].width; }
    int Height() const { return levels[0].height; }
    int BytesPerPixel() const { return bitsPerPixel / 8; }
};

// The entry letter of a bit depth: mip-mapped 'D', 'T', '\\', 'd'; pictures
// 'B', 'R', 'Z', 'b'; 0 for any other depth.
char TextureTypeLetter(int bitsPerPixel, bool mipMapped);

// An image of the given depth with level 0 set to the pixels (which must hold
// width x height x bytes per pixel bytes) and levels 1 to 3 sized but empty.
TextureImage MakeTextureImage(const std::string& name, int width, int height, int bitsPerPixel,
                              std::vector<uint8_t> pixels);

// Level k (1 to 3) from level 0 by the editor's mip filter
// (CTexImage::BuildMips): each block of 2^k x 2^k pixels, left to right and
// top to bottom while it fits, averaged (channel sums divided by the block's
// pixel count and truncated) and written as one pixel: for 8-bit images the nearest palette colour of the
// average, for 16-bit ones the average packed as 5:6:5. 24- and 32-bit
// images are left as they are. false for a level outside 1..3 or an image
// without level 0.
bool BuildMipLevel(TextureImage& image, int level, const uint8_t* palette);
// Levels 1, 2 and 3.
bool BuildMipLevels(TextureImage& image, const uint8_t* palette);

// Finds a texture by name without regard to case; null for none.
const TextureImage* FindTextureImage(const std::vector<TextureImage>& textures, const std::string& name);

}  // namespace levelgen
