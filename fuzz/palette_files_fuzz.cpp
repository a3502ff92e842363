// libFuzzer target: the colour-table stage's input files. The input is offered to every reader
// (raw, PCX, BMP and LBM palettes, colormap and mix-table files); a reader that takes it must hand
// out exactly the bytes the format puts where it says, and one that refuses it must say why.
#include <cstring>
#include <string>
#include <vector>

#include "compiler/core/colour/color_error.h"
#include "compiler/core/colour/palette_files.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::Check;

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t Little32(const uint8_t* p) {
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The reader's result and its error record agree.
bool Outcome(bool ok) {
    Check(ok != ColorErrorSet());
    Check(ok || !ColorErrorText().empty());
    ClearColorError();
    return ok;
}

// The CMAP chunk's bytes as the chunk walk of an IFF file finds them; null when there is none.
const uint8_t* LbmColours(const uint8_t* data, size_t size) {
    size_t at = 12;
    while (at + 8 <= size) {
        if (std::memcmp(data + at, "CMAP", 4) == 0)
            return at + 8 + kPaletteBytes <= size ? data + at + 8 : nullptr;
        const uint64_t length = BigEndian32(data + at + 4);
        at += 8 + length + (length & 1);
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClearColorError();
    const std::string path = fuzz::InputFile(data, size);
    Palette palette{};

    if (Outcome(ReadRawPalette(path, &palette)))
        Check(size == kPaletteBytes && std::memcmp(palette.data(), data, kPaletteBytes) == 0);

    if (Outcome(ReadPcxPalette(path, &palette)))
        Check(size >= 128 + kPaletteBytes && data[0] == 10 && data[3] == 8 &&
              std::memcmp(palette.data(), data + size - kPaletteBytes, kPaletteBytes) == 0);

    if (Outcome(ReadBmpPalette(path, &palette))) {
        Check(size >= 30 && data[0] == 'B' && data[1] == 'M');
        const uint64_t table = 14 + uint64_t{Little32(data + 14)};
        Check(table + 4 * kPaletteColors <= size);
        for (int i = 0; i < kPaletteColors; ++i)
            Check(palette[3 * i] == data[table + 4 * i + 2] &&
                  palette[3 * i + 1] == data[table + 4 * i + 1] && palette[3 * i + 2] == data[table + 4 * i]);
    }

    if (Outcome(ReadLbmPalette(path, &palette))) {
        Check(size >= 12 && std::memcmp(data, "FORM", 4) == 0 && std::memcmp(data + 8, "PBM ", 4) == 0);
        const uint8_t* colours = LbmColours(data, size);
        Check(colours != nullptr && std::memcmp(palette.data(), colours, kPaletteBytes) == 0);
    }

    std::vector<uint8_t> table;
    if (Outcome(ReadColormapFile(path, &table)))
        Check(size == kColormapBytes && std::memcmp(table.data(), data, size) == 0);
    if (Outcome(ReadMixtabFile(path, &table)))
        Check(size == kMixMapBytes && std::memcmp(table.data(), data, size) == 0);
    return 0;
}
