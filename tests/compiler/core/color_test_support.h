#pragma once
// Palettes and palette files made by hand for the colour-table tests.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/core/colour/color_types.h"
#include "compiler/core/lvc/little_endian.h"
#include "tests/support/temp_dir.h"

namespace color_test {

using testing_support::CurrentFolder;

// Entry i is the grey (i, i, i): lighter and darker colours are the grey with
// the changed value itself.
inline Palette GreyRamp() {
    Palette palette{};
    for (int i = 0; i < kPaletteColors; ++i)
        palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i);
    return palette;
}

// A palette whose entry i is (i, 255 - i, i / 2): every byte differs from its
// neighbour, so a reader that mixes up entries or components shows.
inline Palette Distinct() {
    Palette palette{};
    for (int i = 0; i < kPaletteColors; ++i) {
        palette[3 * i] = static_cast<uint8_t>(i);
        palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
        palette[3 * i + 2] = static_cast<uint8_t>(i / 2);
    }
    return palette;
}

inline std::vector<uint8_t> Bytes(const Palette& palette) {
    return std::vector<uint8_t>(palette.begin(), palette.end());
}

// An 8-bit PCX picture of w x h pixels: header, one line of zero data, the
// 0x0C marker and the palette.
inline std::vector<uint8_t> PcxFile(const Palette& palette, uint8_t bitsPerPixel = 8,
                                    uint8_t manufacturer = 10) {
    std::vector<uint8_t> file(128, 0);
    file[0] = manufacturer;
    file[1] = 5;
    file[2] = 1;
    file[3] = bitsPerPixel;
    StoreU16(&file[8], 3);  // x max: 4 pixels wide
    file[65] = 1;           // planes
    StoreU16(&file[66], 4);
    file.insert(file.end(), {0xC4, 0});  // a run of four zero pixels
    file.push_back(0x0C);
    file.insert(file.end(), palette.begin(), palette.end());
    return file;
}

// A BMP picture with a BITMAPINFOHEADER of infoSize bytes (40 is the usual),
// the colour table as (blue, green, red, 0), and 4 pixels.
inline std::vector<uint8_t> BmpFile(const Palette& palette, uint16_t bitCount = 8, uint32_t infoSize = 40,
                                    const char* magic = "BM") {
    std::vector<uint8_t> file(14, 0);
    file[0] = static_cast<uint8_t>(magic[0]);
    file[1] = static_cast<uint8_t>(magic[1]);
    std::vector<uint8_t> info(infoSize < 16 ? 16 : infoSize, 0);
    StoreU32(&info[0], infoSize);
    StoreU32(&info[4], 4);
    StoreU32(&info[8], 1);
    StoreU16(&info[12], 1);
    StoreU16(&info[14], bitCount);
    if (infoSize < 16) info.resize(infoSize);
    file.insert(file.end(), info.begin(), info.end());
    for (int i = 0; i < kPaletteColors; ++i)
        file.insert(file.end(), {palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0});
    StoreU32(&file[10], static_cast<uint32_t>(file.size()));
    file.insert(file.end(), {1, 2, 3, 4});
    StoreU32(&file[2], static_cast<uint32_t>(file.size()));
    return file;
}

inline void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    out.insert(out.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                           static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// An IFF chunk; odd lengths are padded to even as the format wants.
inline std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk(id, id + 4);
    AppendBigEndian(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), data.begin(), data.end());
    if (data.size() % 2) chunk.push_back(0);
    return chunk;
}

// A "PBM " form of the given chunks.
inline std::vector<uint8_t> LbmFile(const std::vector<std::vector<uint8_t>>& chunks,
                                    const char* kind = "PBM ") {
    std::vector<uint8_t> body(kind, kind + 4);
    for (const std::vector<uint8_t>& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    std::vector<uint8_t> file{'F', 'O', 'R', 'M'};
    AppendBigEndian(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The usual picture: a header, the palette, the pixels.
inline std::vector<uint8_t> LbmFile(const Palette& palette) {
    std::vector<uint8_t> header(20, 0);
    StoreU16(&header[0], 0x0200);  // width 2, big-endian
    header[3] = 2;                 // height 2
    header[8] = 8;                 // planes
    return LbmFile({Chunk("BMHD", header), Chunk("CMAP", Bytes(palette)), Chunk("BODY", {1, 2, 3, 4})});
}

}  // namespace color_test
