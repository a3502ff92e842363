/*
 * Reads and writes version-5 PCX files with 8 bits per plane. ParsePcx validates the 128-byte
 * header and derives a PcxLayout that the header test and the decoder share. Decoding skips the
 * header, unpacks run-length or raw data while dropping the pad bytes of each plane line,
 * interleaves three-plane rows into red, green, blue triplets, and takes the palette from the
 * file's last 768 bytes. Saving writes a header, encodes each line on its own, and ends a
 * one-plane file with the marker and palette.
 */
#include "library/pictures_pcx.h"

#include <cstring>
#include <vector>

#include "library/picture_cursor.h"
#include "library/picture_file.h"
#include "library/pixel_convert.h"

namespace {

constexpr int kPcxHeaderSize = 128;
constexpr unsigned char kPcxPaletteMarker = 0x0C;
// A run byte holds a count of at most 63, the longest run one coded pair can give.
constexpr int kPcxMaxRun = 63;

struct PcxLayout {
    int encoding = 0;
    int planes = 0;
    int64_t bytes_per_line = 0;
    int64_t width = 0;
    int64_t height = 0;
    int64_t pixel_bytes = 0;
};

bool ParsePcx(const unsigned char* data, int64_t length, PcxLayout* out) {
    if (!data || length < kPcxHeaderSize) return false;
    PcxLayout l;
    if (data[0] != 10 || data[1] != 5 || data[3] != 8) return false;
    l.encoding = data[2];
    l.planes = data[65];
    if (l.encoding != 0 && l.encoding != 1) return false;
    if (l.planes != 1 && l.planes != 3) return false;
    if (l.encoding == 0 && l.planes != 1) return false;
    // The window bounds are inclusive: xmin 0 and xmax 319 give width 320. An xmax below xmin
    // gives 0 or less and is refused.
    l.width = int64_t{PictureU16(data + 8)} - PictureU16(data + 4) + 1;
    l.height = int64_t{PictureU16(data + 10)} - PictureU16(data + 6) + 1;
    l.bytes_per_line = PictureU16(data + 66);
    // A bytes_per_line below the width could not hold a line; any excess over the width is pad and
    // is dropped while decoding.
    if (l.width <= 0 || l.height <= 0 || l.bytes_per_line < l.width) return false;
    // The decoded size counts width, not bytes_per_line, because pad bytes are not kept. At most
    // 65536 * 3 * 65536, which fits int64_t.
    l.pixel_bytes = l.height * l.planes * l.width;
    if (l.pixel_bytes > kPictureMaxBytes) return false;
    // Refuse sizes the data cannot hold before anyone allocates them: unencoded pixels are
    // stored byte for byte, and one coded byte gives at most a run of 63.
    const int64_t data_bytes = length - kPcxHeaderSize;
    if (l.encoding == 0 ? l.pixel_bytes > data_bytes : l.pixel_bytes > data_bytes * kPcxMaxRun) return false;
    *out = l;
    return true;
}

bool PcxHeaderTest(const unsigned char* data, int64_t length, PictureHeader* header) {
    PcxLayout l;
    if (!ParsePcx(data, length, &l)) return false;
    header->pixel_bytes = l.pixel_bytes;
    header->palette_bytes = l.planes == 1 ? kPaletteBytes : 0;
    return true;
}

bool DecodeRunLength(PictureCursor& in, const PcxLayout& l, unsigned char* pixels) {
    const int64_t total = l.pixel_bytes;
    // The column filter runs only when lines carry pad bytes.
    const bool filter = l.bytes_per_line != l.width;
    int64_t stored = 0;
    int64_t column = 0;
    while (stored < total) {
        unsigned char b;
        if (!in.ReadByte(&b)) return false;
        int count = 1;
        unsigned char value = b;
        // A byte with both top bits set holds a count in its low six bits, and the value follows.
        // A count of 0 consumes both bytes and stores nothing.
        if (b >= 0xC0) {
            count = b & 0x3F;
            if (!in.ReadByte(&value)) return false;
        }
        // A run may span line ends, and it is cut off once the buffer is full, so surplus bytes of
        // the last run are ignored.
        for (int k = 0; k < count && stored < total; ++k) {
            if (filter) {
                // Pad bytes at the end of each plane line are dropped.
                const bool keep = ++column <= l.width;
                if (column == l.bytes_per_line) column = 0;
                if (!keep) continue;
            }
            // With pixels null the data are still walked, so the cursor ends where the palette
            // check expects it.
            if (pixels) pixels[stored] = value;
            ++stored;
        }
    }
    return true;
}

bool DecodeUnencoded(PictureCursor& in, const PcxLayout& l, unsigned char* pixels) {
    for (int64_t row = 0; row < l.height; ++row) {
        const bool ok = pixels ? in.Read(pixels + row * l.width, l.width) : in.Skip(l.width);
        // ParsePcx guarantees bytes_per_line >= width, so the pad skip is never negative; a short
        // row fails the decode.
        if (!ok || !in.Skip(l.bytes_per_line - l.width)) return false;
    }
    return true;
}

// Each row is stored as a red, a green and a blue line; the buffer wants triplets.
void InterleavePlanes(const PcxLayout& l, unsigned char* pixels) {
    const size_t w = static_cast<size_t>(l.width);
    std::vector<unsigned char> row(3 * w);
    for (int64_t y = 0; y < l.height; ++y) {
        // Rows lie back to back, since pad was dropped. Width 2 turns R0 R1 G0 G1 B0 B1 into R0 G0
        // B0 R1 G1 B1; the copy is needed because the line is rewritten in place.
        unsigned char* line = pixels + y * 3 * l.width;
        std::memcpy(row.data(), line, row.size());
        for (size_t x = 0; x < w; ++x) {
            line[3 * x] = row[x];
            line[3 * x + 1] = row[w + x];
            line[3 * x + 2] = row[2 * w + x];
        }
    }
}

bool PcxDecode(const unsigned char* data, int64_t length, unsigned char* pixels, palentry_t* palette,
               PictureInfo* info) {
    PcxLayout l;
    if (!ParsePcx(data, length, &l)) return false;
    // Bytes the decoder never writes stay 0.
    if (pixels) std::memset(pixels, 0, static_cast<size_t>(l.pixel_bytes));
    PictureCursor in(data, length);
    // ParsePcx already checked that the 128 header bytes exist, so this skip cannot fail.
    in.Skip(kPcxHeaderSize);
    if (!(l.encoding == 1 ? DecodeRunLength(in, l, pixels) : DecodeUnencoded(in, l, pixels))) return false;
    if (l.planes == 3 && pixels) InterleavePlanes(l, pixels);
    if (l.planes == 1) {
        // The palette is the last 768 bytes, behind a marker byte that is not checked.
        if (in.Remaining() < kPaletteBytes + 1) return false;
        if (palette) {
            const unsigned char* p = data + length - kPaletteBytes;
            for (int i = 0; i < kPaletteEntries; ++i) palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
        }
    }
    info->size = l.pixel_bytes;
    info->width = l.width;
    info->height = l.height;
    // The plane count, 1 or 3, is the number of bytes per pixel.
    info->bytes_per_pixel = l.planes;
    return true;
}

// Runs of equal bytes within one line, at most 63 long; a lone byte below 0xC0 stands for itself.
void EncodeLine(const unsigned char* line, size_t n, std::vector<unsigned char>& out) {
    size_t i = 0;
    while (i < n) {
        const unsigned char v = line[i];
        size_t run = 1;
        while (i + run < n && run < kPcxMaxRun && line[i + run] == v) ++run;
        // A lone byte of 0xC0 or above must be written as a run of one, or a reader would take it
        // for a count: 0xC5 becomes 0xC1 0xC5, and four zeros become 0xC4 0x00.
        if (run == 1 && v < 0xC0) {
            out.push_back(v);
        } else {
            out.push_back(static_cast<unsigned char>(0xC0 | run));
            out.push_back(v);
        }
        i += run;
    }
}

bool WritePcxHeader(PictureWriter& w, long width, long height, int planes, long bytes_per_line,
                    int palette_type) {
    // The zeroed header leaves xmin and ymin at 0, so xmax and ymax are width - 1 and height - 1,
    // which ParsePcx turns back into width and height. Encoding is always run-length.
    unsigned char h[kPcxHeaderSize] = {};
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    PicturePut16(h + 8, static_cast<uint32_t>(width - 1));
    PicturePut16(h + 10, static_cast<uint32_t>(height - 1));
    PicturePut16(h + 12, 150);
    PicturePut16(h + 14, 150);
    h[65] = static_cast<unsigned char>(planes);
    PicturePut16(h + 66, static_cast<uint32_t>(bytes_per_line));
    PicturePut16(h + 68, static_cast<uint32_t>(palette_type));
    return w.Write(h, sizeof h);
}

}  // namespace

int pictures_LoadPCX(const char* path, unsigned char** pixels, long* size, palentry_t** palette, long* width,
                     long* height, int* bytesPerPixel) {
    return LoadPictureFile(path, PcxHeaderTest, PcxDecode, pixels, size, palette, width, height,
                           bytesPerPixel);
}

int pictures_SizePCX(const unsigned char* data, int length) {
    return PictureByteCount(data, length, PcxHeaderTest);
}

int pictures_ReadPCX(const unsigned char* data, int length, unsigned char* pixels, int* size,
                     palentry_t* palette, int* width, int* height, int* bytesPerPixel) {
    return ReadPictureData(data, length, PcxDecode, pixels, size, palette, width, height, bytesPerPixel);
}

int pictures_SavePCX(const char* path, const unsigned char* pixels, long /*size*/, const palentry_t* palette,
                     long width, long height, int bytesPerPixel) {
    if (!pixels || bytesPerPixel < 1 || bytesPerPixel > 3) return 0;
    // The header keeps sizes in 16-bit fields; one-plane lines are rounded up to even.
    if (width < 1 || height < 1 || width > 0xFFFE || height > 0xFFFF) return 0;

    PictureWriter w;
    if (!w.Open(path)) return 0;
    std::vector<unsigned char> coded;
    const size_t uw = static_cast<size_t>(width);
    if (bytesPerPixel == 1) {
        // One-plane lines are padded to an even length: width 5 gives bytes_per_line 6, and the
        // line's extra byte stays 0 from the vector's initial value.
        const long bytes_per_line = (width + 1) & ~1L;
        if (!WritePcxHeader(w, width, height, 1, bytes_per_line, palette ? 1 : 0)) return 0;
        // Odd widths get a zero pad byte on every line.
        std::vector<unsigned char> line(static_cast<size_t>(bytes_per_line), 0);
        for (long y = 0; y < height; ++y) {
            std::memcpy(line.data(), pixels + y * uw, uw);
            coded.clear();
            // Each line is encoded on its own, so no written run crosses a line end.
            EncodeLine(line.data(), line.size(), coded);
            if (!w.Write(coded.data(), coded.size())) return 0;
        }
        if (palette) {
            unsigned char tail[1 + kPaletteBytes];
            tail[0] = kPcxPaletteMarker;
            for (int i = 0; i < kPaletteEntries; ++i) {
                tail[1 + 3 * i] = palette[i].red;
                tail[2 + 3 * i] = palette[i].green;
                tail[3 + 3 * i] = palette[i].blue;
            }
            if (!w.Write(tail, sizeof tail)) return 0;
        }
        return w.Commit() ? 1 : 0;
    }

    // Three-plane lines use the width as bytes_per_line with no padding, so an odd width is
    // allowed here.
    if (!WritePcxHeader(w, width, height, 3, width, 0)) return 0;
    std::vector<unsigned char> planes(3 * uw);
    for (long y = 0; y < height; ++y) {
        const unsigned char* row = pixels + y * uw * static_cast<size_t>(bytesPerPixel);
        for (long x = 0; x < width; ++x) {
            unsigned char rgb[3];
            PixelRgb(row, x, bytesPerPixel, rgb);
            // Each pixel splits into the red, green and blue lines that the file stores one after
            // another for each row, the layout InterleavePlanes undoes.
            for (size_t p = 0; p < 3; ++p) planes[p * uw + static_cast<size_t>(x)] = rgb[p];
        }
        for (size_t p = 0; p < 3; ++p) {
            coded.clear();
            EncodeLine(planes.data() + p * uw, uw, coded);
            if (!w.Write(coded.data(), coded.size())) return 0;
        }
    }
    return w.Commit() ? 1 : 0;
}
