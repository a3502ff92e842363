#include "tools/levelgen/texture_image.h"

#include <strings.h>

#include "tools/levelgen/palette.h"

namespace levelgen {

char TextureTypeLetter(int bitsPerPixel, bool mipMapped) {
    switch (bitsPerPixel) {
        case 8:
            return mipMapped ? 'D' : 'B';
        case 16:
            return mipMapped ? 'T' : 'R';
        case 24:
            return mipMapped ? '\\' : 'Z';
        case 32:
            return mipMapped ? 'd' : 'b';
        default:
            return 0;
    }
}

TextureImage MakeTextureImage(const std::string& name, int width, int height, int bitsPerPixel,
                              std::vector<uint8_t> pixels) {
    TextureImage image;
    image.name = name.substr(0, TextureImage::kNameLength);
    image.type = TextureTypeLetter(bitsPerPixel, true);
    image.bitsPerPixel = bitsPerPixel;
    image.levels[0].width = width;
    image.levels[0].height = height;
    image.levels[0].pixels = std::move(pixels);
    for (int k = 1; k < 4; ++k) {
        image.levels[size_t(k)].width = image.levels[size_t(k - 1)].width / 2;
        image.levels[size_t(k)].height = image.levels[size_t(k - 1)].height / 2;
    }
    return image;
}

namespace {

// The 8-bit channels of a 5:6:5 pixel, as the editor expands them.
void Expand565(const uint8_t* p, int& r, int& g, int& b) {
    const unsigned word = unsigned(p[0]) | unsigned(p[1]) << 8;
    r = int((word >> 8) & 0xF8);
    g = int((word >> 3) & 0xFC);
    b = int((word << 3) & 0xFF);
}

}  // namespace

bool BuildMipLevel(TextureImage& image, int level, const uint8_t* palette) {
    if (level < 1 || level > 3) return false;
    const TextureLevel& source = image.levels[0];
    if (source.width <= 0 || source.height <= 0 || source.pixels.empty()) return false;
    if (image.bitsPerPixel != 8 && image.bitsPerPixel != 16) return true;
    if (image.bitsPerPixel == 8 && !palette) return false;
    const int size = 1 << level;
    const int bytes = image.BytesPerPixel();
    TextureLevel& target = image.levels[size_t(level)];
    target.width = source.width >> level;
    target.height = source.height >> level;
    target.pixels.clear();
    target.pixels.reserve(size_t(target.width) * size_t(target.height) * size_t(bytes));
    const float count = float(size * size);
    for (int by = 0; by + size <= source.height; by += size) {
        for (int bx = 0; bx + size <= source.width; bx += size) {
            int sumRed = 0, sumGreen = 0, sumBlue = 0;
            for (int y = by; y < by + size; ++y)
                for (int x = bx; x < bx + size; ++x) {
                    const uint8_t* p =
                        &source.pixels[(size_t(y) * size_t(source.width) + size_t(x)) * size_t(bytes)];
                    int r, g, b;
                    if (bytes == 1) {
                        r = palette[3 * p[0]], g = palette[3 * p[0] + 1], b = palette[3 * p[0] + 2];
                    } else {
                        Expand565(p, r, g, b);
                    }
                    sumRed += r, sumGreen += g, sumBlue += b;
                }
            int r = int(float(sumRed) / count), g = int(float(sumGreen) / count),
                b = int(float(sumBlue) / count);
            if (bytes == 1) {
                target.pixels.push_back(NearestPaletteColor(palette, r, g, b));
            } else {
                if (r > 255) r = 255;
                if (g > 255) g = 255;
                if (b > 255) b = 255;
                target.pixels.push_back(uint8_t((g >> 2) << 5 | b >> 3));
                target.pixels.push_back(uint8_t((r & 0xF8) | g >> 5));
            }
        }
    }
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
