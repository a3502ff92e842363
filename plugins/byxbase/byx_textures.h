#pragma once
// The textures a renderer family holds: copies of the pictures the editor
// hands over, found by the handle the editor keeps in its faces' records.
// Pictures of 16, 24 and 32 bits are kept as 0x00RRGGBB words; 8-bit
// pictures keep their level palette indices, looked up when they are drawn,
// so a palette installed later still colours them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace byx {

struct Texture {
    int width = 0;
    int height = 0;
    bool indexed = false;          // 8-bit: indices into the level palette
    std::vector<uint32_t> texels;  // row by row, top first; 0x00RRGGBB or an index
};

class TextureStore {
public:
    // The largest side accepted.
    static constexpr int kMaxSide = 8192;

    // Copies the picture and returns its new handle (never 0); 0 for a
    // missing picture, a size outside 1..kMaxSide or bits per pixel other
    // than 8, 16, 24 and 32.
    uint32_t Create(const void* pixels, int width, int height, int bitsPerPixel);
    // False for a handle that is not held.
    bool Release(uint32_t handle);
    // Null for 0 and for handles not held.
    const Texture* Find(uint32_t handle) const;
    size_t Count() const { return textures_.size(); }
    // Changes with every texture made or released (a kept picture may show
    // one that is gone).
    uint64_t Generation() const { return generation_; }

private:
    std::map<uint32_t, Texture> textures_;
    uint32_t next_ = 1;
    uint64_t generation_ = 0;
};

// RGB 5:6:5 to 0x00RRGGBB by the editor's expansion rule: red = high byte &
// 0xF8, green = (word >> 3) & 0xFC, blue = (word << 3) & 0xFF.
uint32_t Expand565(uint16_t word);

}  // namespace byx
