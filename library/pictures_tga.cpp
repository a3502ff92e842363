/*
 * Reads true-colour TGA pictures, either uncompressed or run-length encoded, at 24 or 32 bits per
 * pixel. ParseTga checks the header and works out a TgaLayout. TgaHeaderTest turns that layout
 * into a byte count. TgaDecode parses the header again, seeks to the pixels and feeds each file
 * pixel to TgaRowFiller, which fills the buffer from its last row upwards and swaps blue and red.
 * The three exported functions pass these two callbacks to the shared picture loaders.
 */
#include "library/pictures_tga.h"

#include "library/picture_cursor.h"
#include "library/picture_file.h"

namespace {

constexpr int kTgaHeaderSize = 18;
// Shorter inputs are refused before any header byte is read.
constexpr int kTgaMinFileSize = 20;
constexpr int kTgaUncompressed = 2;
constexpr int kTgaRunLength = 10;
// One packet gives at most 128 pixels.
constexpr int kTgaMaxPacket = 128;

struct TgaLayout {
    int64_t pixel_offset = 0;
    int type = 0;
    int64_t width = 0;
    int64_t height = 0;
    int bytes_per_pixel = 0;
    int64_t pixel_bytes = 0;
};

bool ParseTga(const unsigned char* data, int64_t length, TgaLayout* out) {
    if (!data || length < kTgaMinFileSize) return false;
    TgaLayout l;
    if (data[1] != 0) return false;  // no colour-mapped pictures
    l.type = data[2];
    if (l.type != kTgaUncompressed && l.type != kTgaRunLength) return false;
    const int bits = data[16];
    if (bits != 24 && bits != 32) return false;
    l.bytes_per_pixel = bits / 8;
    l.width = PictureU16(data + 12);
    l.height = PictureU16(data + 14);
    if (l.width == 0 || l.height == 0) return false;
    // Width and height are at most 65535 each, so this product fits in 64 bits; for example 640 x
    // 480 x 3 gives 921600.
    l.pixel_bytes = l.width * l.height * l.bytes_per_pixel;
    if (l.pixel_bytes > kPictureMaxBytes) return false;
    // The image identification field (its length in byte 0) comes before the pixels.
    l.pixel_offset = kTgaHeaderSize + data[0];
    const int64_t data_bytes = length - l.pixel_offset;
    if (data_bytes < 0) return false;
    const int64_t pixels = l.width * l.height;
    // A packet gives at most 128 pixels for 1 + bytes_per_pixel bytes, so run-length data needs at
    // least pixels * (1 + bpp) / 128 bytes. For 256 x 256 at 24 bits that is 65536 * 4 / 128 =
    // 2048 bytes.
    if (l.type == kTgaUncompressed ? l.pixel_bytes > data_bytes
                                   : pixels * (1 + l.bytes_per_pixel) > data_bytes * kTgaMaxPacket)
        return false;
    *out = l;
    return true;
}

bool TgaHeaderTest(const unsigned char* data, int64_t length, PictureHeader* header) {
    TgaLayout l;
    if (!ParseTga(data, length, &l)) return false;
    header->pixel_bytes = l.pixel_bytes;
    header->palette_bytes = 0;
    return true;
}

// Stores pixels in file order into rows that fill the buffer from the bottom up.
class TgaRowFiller {
public:
    // The first pixel in the file lands in the buffer's last row, so row_ starts at height - 1 and
    // counts down to -1, which is when Full reports true.
    TgaRowFiller(const TgaLayout& l, unsigned char* pixels)
        : l_(l), pixels_(pixels), row_(l.height - 1), column_(0) {}

    bool Full() const { return row_ < 0; }

    // A file pixel is blue, green, red (and alpha); the buffer wants red, green, blue (after alpha).
    void Put(const unsigned char* p) {
        // With no buffer, the positions still advance, so the data is walked and checked the same
        // way.
        if (pixels_) {
            // For example, width 4, 3 bytes per pixel, row 2, column 1 gives (2 * 4 + 1) * 3 = 27.
            unsigned char* out = pixels_ + (row_ * l_.width + column_) * l_.bytes_per_pixel;
            if (l_.bytes_per_pixel == 4) *out++ = p[3];
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
        if (++column_ == l_.width) {
            column_ = 0;
            --row_;
        }
    }

private:
    // Held by reference, so the layout must outlive the filler, as the local one in TgaDecode
    // does.
    const TgaLayout& l_;
    unsigned char* pixels_;
    int64_t row_;
    int64_t column_;
};

bool TgaDecode(const unsigned char* data, int64_t length, unsigned char* pixels, palentry_t* /*palette*/,
               PictureInfo* info) {
    TgaLayout l;
    if (!ParseTga(data, length, &l)) return false;
    PictureCursor in(data, length);
    if (!in.SeekTo(l.pixel_offset)) return false;
    TgaRowFiller rows(l, pixels);
    unsigned char pixel[4];
    if (l.type == kTgaUncompressed) {
        // One check covers every read of the loop below, so those reads are not tested one by one.
        if (in.Remaining() < l.pixel_bytes) return false;
        while (!rows.Full()) {
            in.Read(pixel, l.bytes_per_pixel);
            rows.Put(pixel);
        }
    } else {
        while (!rows.Full()) {
            unsigned char h;
            if (!in.ReadByte(&h)) return false;
            // The low seven bits hold the count minus one: 0x85 is a run of 6 copies of one pixel,
            // and 0x05 is 6 literal pixels.
            const int count = (h & 0x7F) + 1;
            if (h & 0x80) {
                if (!in.Read(pixel, l.bytes_per_pixel)) return false;
                // A run that reaches past the last row is cut short instead of refused.
                for (int k = 0; k < count && !rows.Full(); ++k) rows.Put(pixel);
            } else {
                // The whole packet must be there, even the part past the last row.
                if (in.Remaining() < int64_t{count} * l.bytes_per_pixel) return false;
                for (int k = 0; k < count; ++k) {
                    in.Read(pixel, l.bytes_per_pixel);
                    if (!rows.Full()) rows.Put(pixel);
                }
            }
        }
    }
    info->size = l.pixel_bytes;
    info->width = l.width;
    info->height = l.height;
    info->bytes_per_pixel = l.bytes_per_pixel;
    return true;
}

}  // namespace

// Hands both callbacks to LoadPictureFile, which does the file reading and fills all outputs.
int pictures_LoadTGA(const char* path, unsigned char** pixels, long* size, palentry_t** palette, long* width,
                     long* height, int* bytesPerPixel) {
    return LoadPictureFile(path, TgaHeaderTest, TgaDecode, pixels, size, palette, width, height,
                           bytesPerPixel);
}

int pictures_SizeTGA(const unsigned char* data, int length) {
    return PictureByteCount(data, length, TgaHeaderTest);
}

int pictures_ReadTGA(const unsigned char* data, int length, unsigned char* pixels, int* size, int* width,
                     int* height, int* bytesPerPixel) {
    // TGA pictures here carry no palette, so none is asked for.
    return ReadPictureData(data, length, TgaDecode, pixels, size, nullptr, width, height, bytesPerPixel);
}
