/*
 * Builds TextureImage values and fills their mip levels through the editor's texture image class.
 * MakeTextureImage sizes levels 1 to 3 but leaves them empty. BuildMipLevel copies level 0 into a
 * working image, lets the editor filter it down, and copies the chosen level back.
 */
#include "tools/levelgen/texture_image.h"

#include <strings.h>

#include <cstring>

#include "editor/document/textures/tex_image.h"
#include "editor/document/textures/texture_set.h"

namespace levelgen {

char TextureTypeLetter(int bitsPerPixel, bool mipMapped) {
    // The leading :: calls the editor's global function, not this namespace's wrapper of the same
    // name.
    return char(::TextureTypeLetter(bitsPerPixel, mipMapped ? 1 : 0));
}

TextureImage MakeTextureImage(const std::string& name, int width, int height, int bitsPerPixel,
                              std::vector<uint8_t> pixels) {
    TextureImage image;
    // Longer names are cut to 15 characters.
    image.name = name.substr(0, TextureImage::kNameLength);
    image.type = TextureTypeLetter(bitsPerPixel, true);
    image.bitsPerPixel = bitsPerPixel;
    image.levels[0].width = width;
    image.levels[0].height = height;
    image.levels[0].pixels = std::move(pixels);
    // A 64x64 level 0 gives 32, 16 and 8; a side of 1 becomes 0.
    for (int k = 1; k < 4; ++k) {
        image.levels[size_t(k)].width = image.levels[size_t(k - 1)].width / 2;
        image.levels[size_t(k)].height = image.levels[size_t(k - 1)].height / 2;
    }
    return image;
}

bool BuildMipLevel(TextureImage& image, int level, const uint8_t* palette) {
    if (level < 1 || level > 3) return false;
    const TextureLevel& source = image.levels[0];
    if (source.width <= 0 || source.height <= 0 || source.pixels.empty()) return false;
    // 24- and 32-bit images return true with the level untouched, so BuildMipLevels goes on.
    if (image.bitsPerPixel != 8 && image.bitsPerPixel != 16) return true;
    if (image.bitsPerPixel == 8 && !palette) return false;
    TextureLevel& target = image.levels[size_t(level)];
    // Shifting by the level equals repeated halving: 64 >> 3 = 8.
    target.width = source.width >> level;
    target.height = source.height >> level;
    target.pixels.clear();
    // The editor's filter, on a working image of the editor's.
    CTexImage8 work;
    if (!work.CreateWithMips(source.width, source.height, image.bitsPerPixel)) return false;
    const size_t bytes = work.LevelBytes(0);
    // A level 0 shorter than width x height x bytes per pixel fails instead of being read past its
    // end.
    if (source.pixels.size() < bytes) return false;
    std::memcpy(work.levels[0].pixels, source.pixels.data(), bytes);
    // When the editor's filter fails, the level stays empty but the call still returns true.
    if (work.BuildMips(level, palette))
        target.pixels.assign(work.levels[level].pixels, work.levels[level].pixels + work.LevelBytes(level));
    return true;
}

bool BuildMipLevels(TextureImage& image, const uint8_t* palette) {
    for (int k = 1; k < 4; ++k)
        if (!BuildMipLevel(image, k, palette)) return false;
    return true;
}

const TextureImage* FindTextureImage(const std::vector<TextureImage>& textures, const std::string& name) {
    for (const TextureImage& texture : textures)
        if (strcasecmp(texture.name.c_str(), name.c_str()) == 0) return &texture;
    return nullptr;
}

}  // namespace levelgen
