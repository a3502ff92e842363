/*
 * Converts the editor's pictures into stored texels and keeps them in one map under fresh handles.
 * Create, Release and Find all work on that map. Each successful Create or Release bumps the
 * generation counter, so a kept picture can tell that its textures may have changed.
 */
#include "plugins/byxbase/byx_textures.h"

namespace byx {

// Each channel keeps its high bits, and the low bits are zero. For example, 0xFFFF gives red 0xF8,
// green 0x1FFF & 0xFC = 0xFC and blue 0x7FFF8 & 0xFF = 0xF8.
uint32_t Expand565(uint16_t word) {
    const uint32_t red = (word >> 8) & 0xF8u;
    const uint32_t green = (word >> 3) & 0xFCu;
    const uint32_t blue = (uint32_t(word) << 3) & 0xFFu;
    return red << 16 | green << 8 | blue;
}

uint32_t TextureStore::Create(const void* pixels, int width, int height, int bitsPerPixel) {
    if (!pixels || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return 0;
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;

    Texture texture;
    texture.width = width;
    texture.height = height;
    texture.indexed = bitsPerPixel == 8;
    // The product is taken in size_t. At 8192 × 8192 it is 67,108,864 texels.
    const size_t count = size_t(width) * size_t(height);
    texture.texels.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i) {
        switch (bitsPerPixel) {
            case 8:
                texture.texels[i] = bytes[i];
                break;
            case 16:
                // The two bytes are read low byte first.
                texture.texels[i] = Expand565(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
                break;
            case 24:
                texture.texels[i] =
                    uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
                break;
            default:  // a byte the editor does not use, then R, G, B
                texture.texels[i] =
                    uint32_t(bytes[4 * i + 1]) << 16 | uint32_t(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3];
                break;
        }
    }

    // Handles are not reused while the counter runs: a stale handle in a
    // face record then finds nothing instead of another picture.
    uint32_t handle = next_;
    while (handle == 0 || textures_.count(handle)) ++handle;
    next_ = handle + 1;
    textures_.emplace(handle, std::move(texture));
    ++generation_;
    return handle;
}

bool TextureStore::Release(uint32_t handle) {
    // A handle that is not held leaves the generation unchanged.
    if (textures_.erase(handle) == 0) return false;
    ++generation_;
    return true;
}

const Texture* TextureStore::Find(uint32_t handle) const {
    const auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace byx
