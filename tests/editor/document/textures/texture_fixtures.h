#pragma once
// Small pictures, palettes and archive bytes built by hand for the texture
// tests, and the resets of the process-wide state the texture code reads.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/textures/browser_options.h"
#include "editor/document/textures/tex_image.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/textures/view_palette.h"
#include "level/services/settings_records.h"

namespace texture_tests {

// Everything the texture code reads from process globals, back to the
// program's start values.
inline void ResetTextureGlobals() {
    SetDisplayFormat(64, 64, 16);
    SetTexturePalette(nullptr);
    TheViewPalette().SetPalette(DefaultViewPalette());
    gSettings.session.sortTextures = 0;
    ResetBrowserOptions();
}

// A palette whose entry i is (i, i, i) except where set.
inline std::vector<uint8_t> GreyPalette() {
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = uint8_t(i);
    return palette;
}

inline void SetEntry(std::vector<uint8_t>& palette, int entry, int r, int g, int b) {
    palette[3 * entry] = uint8_t(r);
    palette[3 * entry + 1] = uint8_t(g);
    palette[3 * entry + 2] = uint8_t(b);
}

inline uint16_t Word(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// An image of one depth with level 0 filled by fill(x, y) (bytes of one
// pixel) and, with mips, levels 1-3 allocated (zero).
template <typename Fill>
void MakeImage(CTexImage& image, const char* name, int width, int height, int bits, bool mips, Fill fill) {
    if (mips)
        image.CreateWithMips(width, height, bits);
    else
        image.Create(width, height, bits);
    image.SetName(name);
    const int bytes = bits / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t pixel[4] = {};
            fill(x, y, pixel);
            std::memcpy(image.levels[0].pixels + (size_t(y) * width + x) * bytes, pixel, size_t(bytes));
        }
}

// An 8-bit image whose every pixel is the index.
inline void MakeFlat8(CTexImage& image, const char* name, int width, int height, uint8_t index,
                      bool mips = true) {
    MakeImage(image, name, width, height, 8, mips, [&](int, int, uint8_t* p) { p[0] = index; });
}

// Little-endian byte builder for archives.
class Bytes {
public:
    Bytes& Str(const char* text, size_t width) {
        for (size_t i = 0; i < width; ++i) data.push_back(i < std::strlen(text) ? uint8_t(text[i]) : 0);
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& U16(uint16_t v) {
        data.push_back(uint8_t(v));
        data.push_back(uint8_t(v >> 8));
        return *this;
    }
    Bytes& U8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& Fill(size_t n, uint8_t v) {
        data.insert(data.end(), n, v);
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& more) {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
    size_t size() const { return data.size(); }
    // Overwrites a 32-bit value at an offset already written.
    void PatchI32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) data[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    }
    std::vector<uint8_t> data;
};

// A directory record.
inline void DirectoryRecord(Bytes& out, int32_t offset, int32_t size, char letter, const char* name) {
    out.I32(offset).I32(size).I32(size).U8(uint8_t(letter)).U8(0).U16(0xFFFF).Str(name, 16);
}

}  // namespace texture_tests
