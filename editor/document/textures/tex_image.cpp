/*
 * Holds a texture's pixels as a chain of mip levels and converts pixels between palette, 16-bit
 * 5-6-5, 24-bit and 32-bit forms. It also keeps the display format that views read. CTexImage owns
 * every level buffer and may own one more buffer handed out through GetPixels. Clear, CopyFrom and
 * MoveFrom keep that handed-out pointer from being freed twice or left dangling. Create or
 * CreateWithMips must allocate the levels before BuildMips fills them from level 0, and
 * ConvertTo16 turns an 8-bit image into 16-bit in place.
 */
#include "editor/document/textures/tex_image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "library/picture_types.h"
#include "library/pixel_convert.h"

namespace {

// The display format starts at 64 by 64, 16 bits, until SetDisplayFormat replaces it.
int gDisplayWidth = 64;
int gDisplayHeight = 64;
int gDisplayBits = 16;

bool ValidDepth(int bits) {
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Bytes of a width x height picture at bits per pixel, or -1 when a side is
// not positive or the picture is larger than any picture is allowed to be.
int64_t PictureBytes(int width, int height, int bits) {
    if (width <= 0 || height <= 0 || bits <= 0) return -1;
    // The 64-bit product avoids int overflow: 40000 x 40000 at 32 bits is 6.4e9 bytes. bits / 8
    // makes 8 bits one byte per pixel.
    const int64_t bytes = int64_t{width} * height * (bits / 8);
    return bytes > kPictureMaxBytes ? -1 : bytes;
}

uint8_t* NewPixels(int64_t bytes) {
    if (bytes <= 0) return nullptr;
    // Returns null instead of throwing when memory runs out. The buffer starts zeroed.
    auto* pixels = new (std::nothrow) uint8_t[size_t(bytes)];
    if (pixels) std::memset(pixels, 0, size_t(bytes));
    return pixels;
}

}  // namespace

void Expand565(uint16_t word, uint8_t rgb[3]) {
    // The low byte of the word comes first, as the pixel converters expect.
    const uint8_t bytes[2] = {uint8_t(word), uint8_t(word >> 8)};
    CopyPixel_16to24(rgb, bytes);
}

uint16_t Pack565(int red, int green, int blue) {
    const unsigned char rgb[3] = {uint8_t(red), uint8_t(green), uint8_t(blue)};
    unsigned char out[2];
    CopyPixel_24to16(out, rgb);
    return uint16_t(out[0] | (out[1] << 8));
}

int NearestPaletteIndex(const uint8_t* palette, int red, int green, int blue, const uint8_t* excluded) {
    if (!palette) return 0;
    // Single precision with float weights, as the working image keeps them:
    // which of two nearly equal distances counts as a tie depends on it.
    float best = 256000.0f;
    int found = 0;
    for (int i = 0; i < 256; ++i) {
        if (excluded && excluded[i]) continue;
        const int dr = palette[3 * i] - red;
        const int dg = palette[3 * i + 1] - green;
        const int db = palette[3 * i + 2] - blue;
        const float distance = kNearestRedWeight * float(dr * dr) + kNearestGreenWeight * float(dg * dg) +
                               kNearestBlueWeight * float(db * db);
        // An exact match returns at once. Otherwise, with <=, a tie goes to the later index.
        if (distance == 0.0f) return i;
        if (distance <= best) {
            best = distance;
            found = i;
        }
    }
    return found;
}

uint8_t* ToRgb24(const uint8_t* palette, const uint8_t* pixels, int width, int height, int bits) {
    // Passing 8 bits makes this a pixel count, not a byte count.
    const int64_t count = PictureBytes(width, height, 8);
    if (count < 0 || !pixels) return nullptr;
    uint8_t* out = NewPixels(count * 3);
    if (!out) return nullptr;
    for (int64_t i = 0; i < count; ++i) {
        uint8_t* rgb = out + 3 * i;
        switch (bits) {
            case 8:
                // Without a palette, 8-bit pixels stay at the zero fill.
                if (palette) std::memcpy(rgb, palette + 3 * pixels[i], 3);
                break;
            case 16:
                Expand565(uint16_t(pixels[2 * i] | (pixels[2 * i + 1] << 8)), rgb);
                break;
            case 24:
                std::memcpy(rgb, pixels + 3 * i, 3);
                break;
            case 32:
                // The first byte of each 32-bit pixel is skipped and the next three are taken as
                // the colour.
                std::memcpy(rgb, pixels + 4 * i + 1, 3);
                break;
            default:
                std::memset(rgb, 255, 3);
                break;
        }
    }
    return out;
}

void BlitToDisplay(bool reverseRows, uint8_t* target, int targetRowBytes, int width, int height,
                   const uint8_t* source, int sourceRowBytes, int sourceWidth, int sourceHeight,
                   int bytesPerPixel) {
    if (!target || width <= 0 || height <= 0 || targetRowBytes <= 0 || bytesPerPixel <= 0) return;
    // When the sizes differ, the whole target is filled with 0xFF bytes so the area the source
    // does not cover stays filled.
    if (width != sourceWidth || height != sourceHeight)
        std::memset(target, 0xFF, size_t(targetRowBytes) * size_t(height));
    if (!source || sourceWidth <= 0 || sourceHeight <= 0) return;
    const int rows = std::min(height, sourceHeight);
    // The column count is also capped by the target's row length, so a short target row cannot be
    // overrun.
    const int columns = std::min({width, sourceWidth, targetRowBytes / bytesPerPixel});
    for (int y = 0; y < rows; ++y) {
        const uint8_t* in = source + size_t(y) * size_t(sourceRowBytes);
        if (reverseRows) {
            // Reversed rows go bottom-up: with height 4, source row 0 lands in target row 3.
            uint8_t* out = target + size_t(height - 1 - y) * size_t(targetRowBytes);
            std::memcpy(out, in, size_t(columns) * size_t(bytesPerPixel));
        } else {
            uint8_t* out = target + size_t(y) * size_t(targetRowBytes);
            // Without reversal the rows keep their order but each row's pixels are written in
            // reverse column order.
            for (int x = 0; x < columns; ++x)
                std::memcpy(out + size_t(x) * bytesPerPixel, in + size_t(columns - 1 - x) * bytesPerPixel,
                            size_t(bytesPerPixel));
        }
    }
}

void Copy24To16Row(uint8_t* row, int count) {
    for (int i = 0; i < count; ++i) {
        // Works in place: pixel i is read into rgb before its two bytes are written at 2i, which
        // always lies behind the next read at 3(i+1).
        const unsigned char rgb[3] = {row[3 * i], row[3 * i + 1], row[3 * i + 2]};
        CopyPixel_24to16(row + 2 * i, rgb);
    }
}

void Copy32To16Row(uint8_t* row, int count) {
    for (int i = 0; i < count; ++i) {
        // The first byte of each four is skipped. Writes at 2i stay behind the reads starting at
        // 4i+1.
        const unsigned char rgb[3] = {row[4 * i + 1], row[4 * i + 2], row[4 * i + 3]};
        CopyPixel_24to16(row + 2 * i, rgb);
    }
}

void SetDisplayFormat(int width, int height, int bits) {
    gDisplayWidth = width;
    gDisplayHeight = height;
    gDisplayBits = bits;
}

void GetDisplayFormat(int* width, int* height, int* bits) {
    if (width) *width = gDisplayWidth;
    if (height) *height = gDisplayHeight;
    if (bits) *bits = gDisplayBits;
}

int DisplayRowBytes() {
    // Bytes of one display row: the default 64 pixels at 16 bits give 128.
    return gDisplayWidth * (gDisplayBits / 8);
}

// --- CTexImage

CTexImage::~CTexImage() {
    CTexImage::Clear();
}

void CTexImage::Clear() {
    // A handed-out buffer that is not level 0 is owned here and freed. Level 0 is freed with the
    // other levels.
    if (handedOut && handedOut != levels[0].pixels) delete[] handedOut;
    handedOut = nullptr;
    for (Level& level : levels) {
        delete[] level.pixels;
        level = Level{};
    }
    bitsPerPixel = 0;
}

uint8_t* CTexImage::GetPixels(int* width, int* height, int* bits) {
    if (width) *width = levels[0].width;
    if (height) *height = levels[0].height;
    if (bits) *bits = bitsPerPixel;
    // Always level 0 itself, so ReleasePixels leaves this buffer alone.
    handedOut = levels[0].pixels;
    return levels[0].pixels;
}

void CTexImage::ReleasePixels(uint8_t* pixels) {
    // Frees only a separately owned buffer that matches the one last handed out.
    if (pixels && pixels == handedOut && pixels != levels[0].pixels) {
        delete[] pixels;
        handedOut = nullptr;
    }
}

int CTexImage::Create(int width, int height, int bits) {
    Clear();
    // Depths other than 8, 16, 24 or 32, non-positive sides and oversized pictures all fail with 0
    // and leave the image cleared.
    const int64_t bytes = ValidDepth(bits) ? PictureBytes(width, height, bits) : -1;
    if (bytes < 0) return 0;
    uint8_t* pixels = NewPixels(bytes);
    if (!pixels) return 0;
    bitsPerPixel = bits;
    levels[0] = Level{width, height, pixels};
    return 1;
}

int CTexImage::CreateWithMips(int width, int height, int bits) {
    if (!Create(width, height, bits)) return 0;
    for (int k = 1; k < kTexLevels; ++k) {
        Level& level = levels[k];
        // Each level halves the one before: 64 x 64 gives 32, 16, 8 and so on, with integer
        // division.
        level.width = levels[k - 1].width / 2;
        level.height = levels[k - 1].height / 2;
        const int64_t bytes = PictureBytes(level.width, level.height, bits);
        if (bytes <= 0) continue;  // a level too small to hold a pixel stays absent
        level.pixels = NewPixels(bytes);
        if (!level.pixels) {
            // An allocation failure drops every level, including the base created above.
            Clear();
            return 0;
        }
    }
    return 1;
}

void CTexImage::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    // At most kTexNameSize - 1 characters are copied, so the zero fill leaves the name terminated.
    if (text) std::memcpy(name, text, strnlen(text, kTexNameSize - 1));
}

size_t CTexImage::LevelBytes(int level) const {
    if (level < 0 || level >= kTexLevels) return 0;
    const int64_t bytes = PictureBytes(levels[level].width, levels[level].height, bitsPerPixel);
    return bytes < 0 ? 0 : size_t(bytes);
}

void CTexImage::CopyFrom(const CTexImage& other) {
    if (&other == this) return;
    Clear();
    SetName(other.name);
    bitsPerPixel = other.bitsPerPixel;
    for (int k = 0; k < kTexLevels; ++k) {
        levels[k].width = other.levels[k].width;
        levels[k].height = other.levels[k].height;
        const size_t bytes = other.LevelBytes(k);
        // Sizes are copied even for levels without pixels. A failed allocation leaves that level's
        // pixels null.
        if (!other.levels[k].pixels || bytes == 0) continue;
        levels[k].pixels = NewPixels(int64_t(bytes));
        if (levels[k].pixels) std::memcpy(levels[k].pixels, other.levels[k].pixels, bytes);
    }
}

void CTexImage::MoveFrom(CTexImage& other) {
    if (&other == this) return;
    Clear();
    SetName(other.name);
    bitsPerPixel = other.bitsPerPixel;
    for (int k = 0; k < kTexLevels; ++k) {
        // The moved buffer must no longer be recorded as handed out, or other.Clear would free it
        // while this image holds it.
        if (other.handedOut == other.levels[k].pixels) other.handedOut = nullptr;
        levels[k] = other.levels[k];
        other.levels[k] = Level{};
    }
    other.Clear();
}

int CTexImage::BuildMips(int level, const uint8_t* palette) {
    if (level < 1 || level >= kTexLevels) return 0;
    if (bitsPerPixel != 8 && bitsPerPixel != 16) return 0;
    if (bitsPerPixel == 8 && !palette) return 0;
    const Level& source = levels[0];
    Level& target = levels[level];
    if (!source.pixels || !target.pixels) return 0;
    // Level k averages blocks of 2^k by 2^k base pixels: level 2 averages 4 x 4 blocks, an area of
    // 16.
    const int block = 1 << level;
    const double area = double(block * block);
    const int bytesPerPixel = bitsPerPixel / 8;
    // Output pixels are written row-major and stop once the level's own size is reached.
    const size_t capacity = LevelBytes(level) / size_t(bytesPerPixel);
    size_t written = 0;
    for (int by = 0; by + block <= source.height; by += block) {
        // Blocks that would run past the right or bottom edge are not sampled.
        for (int bx = 0; bx + block <= source.width; bx += block) {
            if (written >= capacity) return 1;
            int sum[3] = {};
            for (int y = by; y < by + block; ++y) {
                for (int x = bx; x < bx + block; ++x) {
                    const size_t at = size_t(y) * size_t(source.width) + size_t(x);
                    uint8_t rgb[3];
                    if (bytesPerPixel == 1) {
                        std::memcpy(rgb, palette + 3 * source.pixels[at], 3);
                    } else {
                        // Each 16-bit pixel is read with its low byte first.
                        Expand565(uint16_t(source.pixels[2 * at] | (source.pixels[2 * at + 1] << 8)), rgb);
                    }
                    for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
                }
            }
            int average[3];
            for (int c = 0; c < 3; ++c) average[c] = std::min(255, int(sum[c] / area));
            if (bytesPerPixel == 1) {
                target.pixels[written] =
                    uint8_t(NearestPaletteIndex(palette, average[0], average[1], average[2]));
            } else {
                const int red = average[0];
                const int green = average[1];
                const int blue = average[2];
                // Packs 5-6-5 with the low byte first: white (255, 255, 255) gives 0xFF and 0xFF.
                target.pixels[2 * written] = uint8_t(((green >> 2) << 5) | (blue >> 3));
                target.pixels[2 * written + 1] = uint8_t((red & 0xF8) | (green >> 5));
            }
            ++written;
        }
    }
    return 1;
}

int CTexImage::ConvertTo16(const uint8_t* palette) {
    if (bitsPerPixel != 8 || !palette || !levels[0].pixels) return 0;
    // All levels are converted only when levels 1 to 3 are present, and otherwise only level 0.
    const bool allLevels = HasLevel(1) && HasLevel(2) && HasLevel(3);
    Level converted[kTexLevels];
    for (int k = 0; k < (allLevels ? kTexLevels : 1); ++k) {
        const Level& level = levels[k];
        const int64_t count = PictureBytes(level.width, level.height, 8);
        converted[k].width = level.width;
        converted[k].height = level.height;
        converted[k].pixels = NewPixels(count * 2);
        if (!converted[k].pixels) {
            // On failure the image is untouched and the buffers already converted are freed.
            for (Level& done : converted) delete[] done.pixels;
            return 0;
        }
        for (int64_t i = 0; i < count; ++i)
            CopyPixel_8to16(converted[k].pixels + 2 * i, level.pixels[i], palette);
    }
    char kept[kTexNameSize];
    // The name is saved around Clear, which empties every level; the converted levels then take
    // their place.
    std::memcpy(kept, name, sizeof kept);
    Clear();
    std::memcpy(name, kept, sizeof kept);
    bitsPerPixel = 16;
    for (int k = 0; k < kTexLevels; ++k) levels[k] = converted[k];
    return 1;
}
