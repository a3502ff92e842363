/*
 * Reads and writes uncompressed BMP files. ParseBmp checks the file and info headers and yields a
 * BmpLayout; the header test and the decoder each recompute it from the same bytes, so the size
 * the loader allocates matches what BmpDecode writes. Decoding turns the file's bottom-up, padded,
 * blue-first rows into top-down, unpadded, red-first rows. Saving does the reverse through a
 * PictureWriter, whose temporary file is removed on every early return.
 */
#include "library/pictures_bmp.h"

#include <cstring>
#include <utility>
#include <vector>

#include "library/picture_cursor.h"
#include "library/picture_file.h"
#include "library/pixel_convert.h"

namespace {

constexpr int kBmpFileHeaderSize = 14;
constexpr int kBmpInfoHeaderSize = 40;
// The smallest info header that still holds planes and bits per pixel.
constexpr int kBmpMinInfoHeaderSize = 16;
constexpr uint32_t kBmpPelsPerMetre = 3780;

// Values read from the headers; pixel_bytes is the unpadded decoded size, bits / 8 bytes per pixel
// times width times height.
struct BmpLayout {
    int64_t data_offset = 0;
    int64_t info_size = 0;
    int64_t width = 0;
    int64_t height = 0;
    int bits = 0;
    int64_t colours = 0;
    int64_t pixel_bytes = 0;
};

bool ParseBmp(const unsigned char* data, int64_t length, BmpLayout* out) {
    // The 18 bytes are the 14-byte file header plus the 4-byte info header size read below.
    if (!data || length < kBmpFileHeaderSize + 4) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    BmpLayout l;
    l.data_offset = PictureU32(data + 10);
    if (l.data_offset > length) return false;
    l.info_size = PictureU32(data + kBmpFileHeaderSize);
    if (l.info_size < kBmpMinInfoHeaderSize || l.info_size > kBmpInfoHeaderSize) return false;
    if (kBmpFileHeaderSize + l.info_size > length) return false;
    // A short info header is read as far as it goes; the fields it lacks count as 0.
    unsigned char info[kBmpInfoHeaderSize] = {};
    // Example: a 16-byte info header fills width, height, planes and bits. Compression and colour
    // count stay 0, which passes the compression check and later means a full 256-entry palette.
    std::memcpy(info, data + kBmpFileHeaderSize, static_cast<size_t>(l.info_size));
    l.width = static_cast<int32_t>(PictureU32(info + 4));
    l.height = static_cast<int32_t>(PictureU32(info + 8));
    const int planes = PictureU16(info + 12);
    l.bits = PictureU16(info + 14);
    const uint32_t compression = PictureU32(info + 16);
    l.colours = PictureU32(info + 32);
    if (planes != 1 || compression != 0 || (l.bits != 8 && l.bits != 24)) return false;
    // Top-down (negative height) pictures are not read; neither are empty ones.
    if (l.width <= 0 || l.height <= 0) return false;
    // Each side alone must fit the cap, so that the product below cannot overflow.
    if (l.width > kPictureMaxBytes || l.height > kPictureMaxBytes) return false;
    // With each side at most 2^28 and at most three bytes per pixel, the product is at most 3 *
    // 2^56, inside int64_t.
    l.pixel_bytes = l.bits / 8 * l.width * l.height;
    // Only unpadded pixels are counted here; the row padding is bounds-checked by the cursor while
    // decoding.
    if (l.pixel_bytes > kPictureMaxBytes || l.data_offset + l.pixel_bytes > length) return false;
    *out = l;
    return true;
}

bool BmpHeaderTest(const unsigned char* data, int64_t length, PictureHeader* header) {
    BmpLayout l;
    if (!ParseBmp(data, length, &l)) return false;
    header->pixel_bytes = l.pixel_bytes;
    header->palette_bytes = l.bits == 8 ? kPaletteBytes : 0;
    return true;
}

bool BmpDecode(const unsigned char* data, int64_t length, unsigned char* pixels, palentry_t* palette,
               PictureInfo* info) {
    BmpLayout l;
    if (!ParseBmp(data, length, &l)) return false;
    const int bpp = l.bits / 8;
    PictureCursor in(data, length);
    if (l.bits == 8 && palette) {
        std::memset(palette, 0, kPaletteBytes);
        // A colour count of 0 means 256 entries, and larger counts are capped at 256. Entries
        // missing from the file stay zero from the memset.
        int64_t count = l.colours == 0 ? kPaletteEntries : l.colours;
        if (count > kPaletteEntries) count = kPaletteEntries;
        const int64_t table = kBmpFileHeaderSize + l.info_size;
        // Entries are blue, green, red and a fourth byte that is never read.
        for (int64_t i = 0; i < count; ++i) {
            unsigned char bgr[3];
            // Each four-byte entry is found by seeking from the table start, so a table that runs
            // past the end fails the decode.
            if (!in.SeekTo(table + 4 * i) || !in.Read(bgr, 3)) return false;
            palette[i] = {bgr[2], bgr[1], bgr[0]};
        }
    }
    const int64_t row_bytes = l.width * bpp;
    if (pixels) {
        // File rows are padded to a multiple of 4 bytes: a 5-pixel 24-bit row has 15 bytes, so (4
        // - 3) % 4 = 1 pad byte.
        const int64_t pad = (4 - row_bytes % 4) % 4;
        if (!in.SeekTo(l.data_offset)) return false;
        // The file holds the bottom row first.
        for (int64_t y = l.height - 1; y >= 0; --y) {
            if (!in.Read(pixels + y * row_bytes, row_bytes)) return false;
            if (!in.Skip(pad)) return false;
        }
        if (bpp == 3) {
            // Once every row is in place, the first and third byte of each pixel swap, turning
            // blue, green, red into red, green, blue.
            for (int64_t i = 0; i < l.pixel_bytes; i += 3) std::swap(pixels[i], pixels[i + 2]);
        }
    }
    info->size = row_bytes * l.height;
    info->width = l.width;
    info->height = l.height;
    info->bytes_per_pixel = bpp;
    return true;
}

bool WriteBmpHeaders(PictureWriter& w, long width, long height, int bits, uint32_t row_length,
                     uint32_t data_offset, uint32_t colours) {
    // File size, reserved 0 and data offset come first. Then the 40-byte info header: positive
    // height (bottom-up rows), one plane, no compression, image size, resolution, colours used,
    // and 0 important colours. The chain stops at the first failed write.
    const uint32_t image_size = static_cast<uint32_t>(height) * row_length;
    return w.Write("BM", 2) && w.Put32(image_size + data_offset) && w.Put32(0) && w.Put32(data_offset) &&
           w.Put32(kBmpInfoHeaderSize) && w.Put32(static_cast<uint32_t>(width)) &&
           w.Put32(static_cast<uint32_t>(height)) && w.Put16(1) && w.Put16(static_cast<uint32_t>(bits)) &&
           w.Put32(0) && w.Put32(image_size) && w.Put32(kBmpPelsPerMetre) && w.Put32(kBmpPelsPerMetre) &&
           w.Put32(colours) && w.Put32(0);
}

}  // namespace

// Each entry point pairs BmpHeaderTest and BmpDecode with the shared steps in picture_file, so
// every header rule lives in ParseBmp.
int pictures_LoadBMP(const char* path, unsigned char** pixels, long* size, palentry_t** palette, long* width,
                     long* height, int* bytesPerPixel) {
    return LoadPictureFile(path, BmpHeaderTest, BmpDecode, pixels, size, palette, width, height,
                           bytesPerPixel);
}

int pictures_SizeBMP(const unsigned char* data, int length) {
    return PictureByteCount(data, length, BmpHeaderTest);
}

int pictures_ReadBMP(const unsigned char* data, int length, unsigned char* pixels, int* size,
                     palentry_t* palette, int* width, int* height, int* bytesPerPixel) {
    return ReadPictureData(data, length, BmpDecode, pixels, size, palette, width, height, bytesPerPixel);
}

int pictures_SaveBMP(const char* path, const unsigned char* pixels, long /*size*/, const palentry_t* palette,
                     long width, long height, int bytesPerPixel) {
    if (!pixels || bytesPerPixel < 1 || bytesPerPixel > 3) return 0;
    // An 8-bit file cannot be written without its colour table.
    if (bytesPerPixel == 1 && !palette) return 0;
    if (width < 1 || height < 1) return 0;
    // Two and three bytes per pixel both become 24-bit files; PixelRgb supplies each pixel's red,
    // green and blue.
    const int file_bpp = bytesPerPixel == 1 ? 1 : 3;
    // Rows round up to 4 bytes: width 5 at 3 bytes is 15, and (15 + 3) & ~3 = 16.
    const uint64_t row_length = (static_cast<uint64_t>(width) * file_bpp + 3) & ~uint64_t{3};
    // An 8-bit file stores 256 four-byte palette entries after the headers, so pixel data start at
    // 14 + 40 + 1024 = 1078.
    const uint32_t data_offset = bytesPerPixel == 1 ? 14 + 40 + kPaletteBytes / 3 * 4 : 14 + 40;
    // Sizes and the file size are 32-bit fields.
    if (static_cast<uint64_t>(width) > INT32_MAX || static_cast<uint64_t>(height) > INT32_MAX ||
        row_length * static_cast<uint64_t>(height) + data_offset > UINT32_MAX)
        return 0;

    PictureWriter w;
    // From here on, each return 0 lets the writer's destructor remove the temporary file.
    if (!w.Open(path)) return 0;
    if (!WriteBmpHeaders(w, width, height, file_bpp * 8, static_cast<uint32_t>(row_length), data_offset,
                         bytesPerPixel == 1 ? kPaletteEntries : 0))
        return 0;
    if (bytesPerPixel == 1) {
        for (int i = 0; i < kPaletteEntries; ++i) {
            const unsigned char entry[4] = {palette[i].blue, palette[i].green, palette[i].red, 0};
            if (!w.Write(entry, 4)) return 0;
        }
    }
    const size_t uw = static_cast<size_t>(width);
    // The row starts zeroed, and only the first width * file_bpp bytes are overwritten, so pad
    // bytes are always written as 0.
    std::vector<unsigned char> row(static_cast<size_t>(row_length), 0);
    // The bottom row goes first, matching the positive height written in the header.
    for (long y = height - 1; y >= 0; --y) {
        const unsigned char* src = pixels + static_cast<size_t>(y) * uw * static_cast<size_t>(bytesPerPixel);
        if (bytesPerPixel == 1) {
            std::memcpy(row.data(), src, uw);
        } else {
            // The file holds blue, green, red.
            for (size_t x = 0; x < uw; ++x) {
                unsigned char rgb[3];
                PixelRgb(src, static_cast<long>(x), bytesPerPixel, rgb);
                unsigned char* out = row.data() + 3 * x;
                out[0] = rgb[2];
                out[1] = rgb[1];
                out[2] = rgb[0];
            }
        }
        if (!w.Write(row.data(), row.size())) return 0;
    }
    return w.Commit() ? 1 : 0;
}
