/*
 * Reads the colour stage's palette, colormap and mix-table files through TableFile. TableFile
 * reads exact byte counts, seeks only within the file's length, and records each failure with the
 * file's name before returning false. Raw, colormap and mix files must match their size exactly.
 * The PCX, BMP and LBM readers check header bytes, find the palette (at the file's end, after the
 * info header, or in the CMAP chunk) and read 768 bytes from there.
 */
#include "compiler/core/colour/palette_files.h"

#include <cstdio>
#include <cstring>

#include "compiler/core/colour/color_error.h"
#include "compiler/core/common/file_services.h"
#include "compiler/core/lvc/little_endian.h"

namespace {

// An input file of the colour stage: every failure records its error with the
// file's name.
class TableFile {
public:
    explicit TableFile(const std::string& name) : name_(name) {}

    bool Open() {
        file_.reset(std::fopen(name_.c_str(), "rb"));
        return file_ ? true : Fail(kColorCannotOpen);
    }
    bool Read(void* buffer, size_t size) {
        // A zero-byte read succeeds without touching the stream.
        if (size == 0) return true;
        if (std::fread(buffer, 1, size, file_.get()) != size) return Fail(kColorCannotRead);
        return true;
    }
    // Moves the read position; a position outside the file is a short read.
    bool SeekTo(int64_t position) {
        // Seeking exactly to Length() is allowed; a read from there then fails as a short read.
        if (position < 0 || position > Length() || fseeko(file_.get(), position, SEEK_SET) != 0)
            return Fail(kColorCannotRead);
        return true;
    }
    bool Skip(int64_t count) {
        off_t position = ftello(file_.get());
        if (position < 0) return Fail(kColorCannotRead);
        return SeekTo(static_cast<int64_t>(position) + count);
    }
    int64_t Length() {
        // -1 means not yet measured, so FileLength runs at most once per file; a stream it cannot
        // measure counts as 0 bytes long.
        if (length_ < 0) length_ = FileLength(file_.get());
        return length_;
    }
    // Always returns false, so a failing call can be returned directly.
    bool Fail(const char* message) {
        SetColorError(message, name_);
        return false;
    }

private:
    std::string name_;
    UniqueFile file_;
    int64_t length_ = -1;
};

// A file that must be exactly size bytes long and is read whole.
bool ReadWholeFile(const std::string& fileName, size_t size, const char* wrongSize, uint8_t* out) {
    TableFile file(fileName);
    if (!file.Open()) return false;
    // A file of any other length is rejected with the caller's wrongSize message before any byte
    // is read.
    if (file.Length() != static_cast<int64_t>(size)) return file.Fail(wrongSize);
    return file.Read(out, size);
}

constexpr size_t kPcxHeaderSize = 128;
constexpr uint8_t kPcxManufacturer = 10;
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpInfoPrefix = 16;  // header size .. bit count
constexpr size_t kLbmFormHeader = 12;
constexpr size_t kLbmChunkHeader = 8;

// IFF chunk lengths are stored most significant byte first, unlike BMP's fields.
uint32_t LoadBigEndianU32(const uint8_t* in) {
    return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
           (static_cast<uint32_t>(in[2]) << 8) | static_cast<uint32_t>(in[3]);
}

}  // namespace

bool ReadRawPalette(const std::string& fileName, Palette* palette) {
    return ReadWholeFile(fileName, kPaletteBytes, kColorBadPalette, palette->data());
}

bool ReadColormapFile(const std::string& fileName, std::vector<uint8_t>* colormap) {
    // Sized first so data() has room for the whole file.
    colormap->resize(kColormapBytes);
    return ReadWholeFile(fileName, kColormapBytes, kColorBadColormap, colormap->data());
}

bool ReadMixtabFile(const std::string& fileName, std::vector<uint8_t>* mixtab) {
    mixtab->resize(kMixMapBytes);
    return ReadWholeFile(fileName, kMixMapBytes, kColorBadMixtab, mixtab->data());
}

bool ReadPcxPalette(const std::string& fileName, Palette* palette) {
    TableFile file(fileName);
    if (!file.Open()) return false;
    uint8_t header[kPcxHeaderSize];
    if (!file.Read(header, sizeof header)) return false;
    if (header[0] != kPcxManufacturer) return file.Fail(kColorBadImage);
    // Byte 3 of the PCX header is the bits per pixel; only 8 carries a 256-colour palette.
    if (header[3] != 8) return file.Fail(kColorNot256);
    // The palette is the file's last 768 bytes; they never overlap the header.
    const int64_t start = file.Length() - static_cast<int64_t>(kPaletteBytes);
    // A file shorter than 896 bytes (128 + 768) has no room for both.
    if (start < static_cast<int64_t>(kPcxHeaderSize)) return file.Fail(kColorCannotRead);
    return file.SeekTo(start) && file.Read(palette->data(), kPaletteBytes);
}

bool ReadBmpPalette(const std::string& fileName, Palette* palette) {
    TableFile file(fileName);
    if (!file.Open()) return false;
    uint8_t fileHeader[kBmpFileHeaderSize];
    if (!file.Read(fileHeader, sizeof fileHeader)) return false;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return file.Fail(kColorBadImage);
    uint8_t info[kBmpInfoPrefix];
    if (!file.Read(info, sizeof info)) return false;
    const uint32_t infoSize = LoadU32(info);
    if (infoSize < kBmpInfoPrefix) return file.Fail(kColorBadImage);
    // The bit count sits at offset 14 of the info header.
    if (LoadU16(info + 14) != 8) return file.Fail(kColorNot256);
    // Skips the rest of an info header larger than the 16 bytes read (for example, 24 more bytes
    // for a 40-byte header) to reach the colour table.
    if (!file.Skip(static_cast<int64_t>(infoSize) - static_cast<int64_t>(kBmpInfoPrefix))) return false;
    uint8_t quads[4 * kPaletteColors];
    if (!file.Read(quads, sizeof quads)) return false;
    // Colour table entries are stored blue, green, red, unused; the swap gives red, green, blue.
    for (int i = 0; i < kPaletteColors; ++i) {
        (*palette)[3 * i + 0] = quads[4 * i + 2];
        (*palette)[3 * i + 1] = quads[4 * i + 1];
        (*palette)[3 * i + 2] = quads[4 * i + 0];
    }
    return true;
}

bool ReadLbmPalette(const std::string& fileName, Palette* palette) {
    TableFile file(fileName);
    if (!file.Open()) return false;
    uint8_t form[kLbmFormHeader];
    if (!file.Read(form, sizeof form)) return false;
    if (std::memcmp(form, "FORM", 4) != 0 || std::memcmp(form + 8, "PBM ", 4) != 0)
        return file.Fail(kColorBadImage);
    // Every chunk moves the position on by at least its header, so the walk
    // ends at the end of the file at the latest.
    for (;;) {
        uint8_t chunk[kLbmChunkHeader];
        if (!file.Read(chunk, sizeof chunk)) return false;
        if (std::memcmp(chunk, "CMAP", 4) == 0) return file.Read(palette->data(), kPaletteBytes);
        const int64_t length = LoadBigEndianU32(chunk + 4);
        // Chunk data is padded to an even length: a 5-byte chunk is followed by one pad byte, so 6
        // bytes are skipped.
        if (!file.Skip(length + (length & 1))) return false;
    }
}

bool ReadPalette(PaletteKind kind, const std::string& fileName, Palette* palette) {
    switch (kind) {
        case kPalettePcx:
            return ReadPcxPalette(fileName, palette);
        case kPaletteBmp:
            return ReadBmpPalette(fileName, palette);
        case kPaletteLbm:
            return ReadLbmPalette(fileName, palette);
        case kPaletteRaw:
            // kPaletteRaw, and any value outside the listed cases, falls through to the raw
            // reader.
            break;
    }
    return ReadRawPalette(fileName, palette);
}
