#pragma once
// Small pictures, palettes and archive bytes built by hand for the texture
// tests, and the resets of the process-wide state the texture code reads.

#include <gtest/gtest.h>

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

// The golden mip tables, worked out by hand from the mip rule (channel sums
// over the block, divided and truncated; 8 bits: the nearest palette colour
// by the weighted distance in single precision, the first exact match or the
// later of equal distances; 16 bits: packed again as 5:6:5).
//
// 8 bits: an 8 x 8 picture of index (37 x + 11 y) & 255 through a palette
// whose entry i is (i, 3 i & 255, 255 - i).
inline std::vector<uint8_t> GoldenPalette() {
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) SetEntry(palette, i, i, (3 * i) & 255, 255 - i);
    return palette;
}
inline uint8_t GoldenIndex(int x, int y) {
    return uint8_t((37 * x + 11 * y) & 255);
}
inline const std::vector<std::vector<uint8_t>> kGoldenMips8 = {
    {24, 138, 212, 118, 46, 120, 214, 140, 48, 142, 216, 34, 130, 204, 214, 56},
    {42, 131, 131, 130},
    {128},
};
// 16 bits: a 4 x 4 picture of words red (5x + 3y) & 31, green (13x + 7y) &
// 63, blue (3x + 11y) & 31.
inline uint16_t GoldenWord(int x, int y) {
    return uint16_t((((5 * x + 3 * y) & 31) << 11) | (((13 * x + 7 * y) & 63) << 5) |
                    ((3 * x + 11 * y) & 31));
}
inline const std::vector<std::vector<uint16_t>> kGoldenMips16 = {
    {0x2147, 0x748D, 0x530D, 0xA653},
    {0x63CD},
};

// A 5:6:5 word whose display pixel (5:5:5) is v (0..0x7FFF): the low bit of
// the six green bits stays 0.
inline uint16_t WordShowing(int v) {
    return uint16_t(((v >> 10 & 31) << 11) | ((v >> 5 & 31) << 6) | (v & 31));
}

// A 16-bit image whose pixel (x, y) shows as value(x, y).
template <typename Value>
void MakeShowing16(CTexImage& image, const char* name, int width, int height, bool mips, Value value) {
    MakeImage(image, name, width, height, 16, mips, [&](int x, int y, uint8_t* p) {
        const uint16_t word = WordShowing(value(x, y));
        p[0] = uint8_t(word);
        p[1] = uint8_t(word >> 8);
    });
}

// The thumbnail pixel at (x, y) of the current display format (16 bits).
inline uint16_t ThumbAt(const CTexture& texture, int x, int y) {
    int width = 0;
    GetDisplayFormat(&width, nullptr, nullptr);
    return Word(texture.displayPixels + 2 * (size_t(y) * size_t(width) + size_t(x)));
}

// Resets the process-wide texture state before and after each test.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTextureGlobals(); }
    void TearDown() override { ResetTextureGlobals(); }
};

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

// A texture entry's data: the 40-byte header (name, sizes, level offsets
// relative to the entry, 0 for levels not given) and the given levels back
// to back, then any trailing bytes (a WAD3 entry's palette).
inline std::vector<uint8_t> TextureEntryData(const char* name, int width, int height,
                                             const std::vector<std::vector<uint8_t>>& levels,
                                             const std::vector<uint8_t>& trailing = {}) {
    Bytes out;
    out.Str(name, 16).I32(width).I32(height);
    int32_t offset = 40;
    for (size_t k = 0; k < 4; ++k) {
        out.I32(k < levels.size() && !levels[k].empty() ? offset : 0);
        if (k < levels.size()) offset += int32_t(levels[k].size());
    }
    for (const auto& level : levels) out.Raw(level);
    out.Raw(trailing);
    return out.data;
}

// A WAD3 entry palette: the colour count, then the triplets.
inline std::vector<uint8_t> EntryPalette(const std::vector<std::vector<uint8_t>>& colours) {
    Bytes out;
    out.U16(uint16_t(colours.size()));
    for (const auto& rgb : colours) out.Raw(rgb);
    return out.data;
}

struct ArchiveEntry {
    char letter;
    std::string name;
    std::vector<uint8_t> data;
};

// An archive with the entries' data in order after the header, the
// directory either last (as the editor writes it) or first.
inline std::vector<uint8_t> BuildArchive(const char* magic, const std::vector<ArchiveEntry>& entries,
                                         bool directoryFirst = false) {
    Bytes out;
    out.Str(magic, 4).I32(int32_t(entries.size())).I32(0);
    size_t position = 12 + (directoryFirst ? 32 * entries.size() : 0);
    std::vector<int32_t> offsets;
    for (const ArchiveEntry& entry : entries) {
        offsets.push_back(int32_t(position));
        position += entry.data.size();
    }
    auto directory = [&] {
        out.PatchI32(8, int32_t(out.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            DirectoryRecord(out, offsets[i], int32_t(entries[i].data.size()), entries[i].letter,
                            entries[i].name.c_str());
    };
    if (directoryFirst) directory();
    for (const ArchiveEntry& entry : entries) out.Raw(entry.data);
    if (!directoryFirst) directory();
    return out.data;
}

// n bytes of the value v.
inline std::vector<uint8_t> Filled(size_t n, uint8_t v) {
    return std::vector<uint8_t>(n, v);
}

}  // namespace texture_tests
