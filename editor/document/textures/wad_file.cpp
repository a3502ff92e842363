#include "editor/document/textures/wad_file.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/file.h"
#include "library/memfile.h"
#include "library/picture_cursor.h"
#include "library/picture_file.h"

namespace {

constexpr int kHeaderSize = 12;
constexpr int kDirectoryEntrySize = 32;
constexpr int kTextureHeaderSize = 40;
constexpr int kPaletteSize = 768;
constexpr int kMaxSide = 1024;

int32_t I32(const uint8_t* p) {
    return int32_t(PictureU32(p));
}

// True when n bytes at offset lie wholly inside the file.
bool InFile(const file_t& file, int64_t offset, int64_t n) {
    const int64_t length = file.GetLen();
    return offset >= 0 && n >= 0 && offset <= length && n <= length - offset;
}

// Reads n bytes at offset, only when they lie wholly inside the file.
bool ReadAt(file_t& file, int64_t offset, void* buffer, int64_t n) {
    if (!InFile(file, offset, n)) return false;
    if (n == 0) return true;
    if (file.Seek(long(offset), SEEK_SET) != 0) return false;
    return file.Read(buffer, 1, long(n)) == long(n);
}

// Bytes of level k of a width x height picture (sides halved k times).
int64_t StoredLevelBytes(int32_t width, int32_t height, int bits, int k) {
    return int64_t{width >> k} * int64_t{height >> k} * (bits / 8);
}

struct DirectoryEntry {
    int32_t offset = 0;
    int32_t size = 0;
    int letter = 0;
    char name[16] = {};
};

// The bits per pixel and mip flag of a letter; false for letters that are
// not read.
bool EntryKind(bool wad3, int letter, int* bits, bool* mip) {
    static constexpr struct {
        char letter;
        int bits;
        bool mip;
    } kKinds[] = {{'B', 8, false}, {'R', 16, false}, {'Z', 24, false}, {'b', 32, false},
                  {'D', 8, true},  {'T', 16, true},  {'\\', 24, true}, {'d', 32, true}};
    if (wad3) {
        *bits = 8;
        *mip = true;
        return letter == 'C';
    }
    for (const auto& kind : kKinds) {
        if (kind.letter == letter) {
            *bits = kind.bits;
            *mip = kind.mip;
            return true;
        }
    }
    return false;
}

// Writes the archive's fields in order, remembering a short write.
class FieldWriter {
public:
    explicit FieldWriter(file_t& file) : file_(file) {}

    void Bytes(const void* data, size_t n) {
        if (n && file_.Write(data, long(n), 1) != 1) ok_ = false;
    }
    void Int32(int32_t value) {
        uint8_t bytes[4];
        PicturePut32(bytes, uint32_t(value));
        Bytes(bytes, 4);
    }
    void Byte(uint8_t value) { Bytes(&value, 1); }
    void Name(const char* text) {
        char field[16] = {};
        if (text) std::memcpy(field, text, strnlen(text, 15));
        Bytes(field, 16);
    }
    void Header(int32_t count, int32_t directory) {
        Bytes("WAD2", 4);
        Int32(count);
        Int32(directory);
    }
    bool ok() const { return ok_; }

private:
    file_t& file_;
    bool ok_ = true;
};

// Listing lines as the original tools wrote them in text mode: CR-LF.
void ListingLine(file_t* listing, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ListingLine(file_t* listing, const char* format, ...) {
    if (!listing) return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::string text;
    for (const char* p = line; *p; ++p) {
        if (*p == '\n') text += '\r';
        text += *p;
    }
    if (!text.empty()) listing->Write(text.data(), long(text.size()), 1);
}

bool CommitFile(const char* path, dmemfile_t& contents) {
    PictureWriter writer;
    if (!writer.Open(path)) return false;
    writer.Write(contents.GetMemPtr(), size_t(contents.GetLen()));
    return writer.Commit();
}

}  // namespace

void WadListingPath(const char* archivePath, char* out, int outSize) {
    if (!out || outSize <= 0) return;
    std::string path = archivePath ? archivePath : "";
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    path += ".txt";
    std::snprintf(out, size_t(outSize), "%s", path.c_str());
}

int CWadFile::Load(file_t* file) {
    if (!file) return 0;
    uint8_t header[kHeaderSize];
    if (!ReadAt(*file, 0, header, kHeaderSize)) return 0;
    bool wad3 = false;
    if (std::memcmp(header, "WAD3", 4) == 0)
        wad3 = true;
    else if (std::memcmp(header, "WAD2", 4) != 0)
        return 0;
    const int32_t count = I32(header + 4);
    const int32_t directoryOffset = I32(header + 8);
    // An archive without entries ends with its header: its empty directory
    // then starts at the file's end.
    if (directoryOffset < 0 || directoryOffset > file->GetLen()) return 0;
    if (count == 0) {
        modified = 0;
        return 1;
    }
    // A count the file cannot hold is refused before anything is allocated.
    if (count < 0 || int64_t{count} * kDirectoryEntrySize > file->GetLen() - directoryOffset) return 0;
    std::vector<uint8_t> directory(size_t(count) * kDirectoryEntrySize);
    if (!ReadAt(*file, directoryOffset, directory.data(), int64_t(directory.size()))) return 0;

    int64_t pixelBudget = file->GetLen();
    for (int32_t n = 0; n < count; ++n) {
        const uint8_t* record = directory.data() + size_t(n) * kDirectoryEntrySize;
        DirectoryEntry entry;
        entry.offset = I32(record);
        entry.size = I32(record + 4);
        entry.letter = record[12];
        std::memcpy(entry.name, record + 16, 15);

        if (!wad3 && entry.letter == '@') {
            if (!palette) palette = new uint8_t[kPaletteSize]();
            std::memcpy(paletteName, entry.name, sizeof paletteName);
            if (!ReadAt(*file, entry.offset, palette, kPaletteSize)) return 0;
            continue;
        }
        int bits = 0;
        bool mip = false;
        if (!EntryKind(wad3, entry.letter, &bits, &mip)) continue;

        uint8_t textureHeader[kTextureHeaderSize];
        if (!ReadAt(*file, entry.offset, textureHeader, kTextureHeaderSize)) return 0;
        const int32_t width = I32(textureHeader + 16);
        const int32_t height = I32(textureHeader + 20);
        if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) continue;
        int32_t levelOffsets[kTexLevels];
        for (int k = 0; k < kTexLevels; ++k) levelOffsets[k] = I32(textureHeader + 24 + 4 * k);

        // Level 0 must lie in the file before its room is allocated. The
        // entries together cannot claim more pixel bytes than the file has
        // bytes: entries that share their data would otherwise multiply a
        // small file into any amount of memory. Such an entry is skipped, as
        // one whose room cannot be had.
        const int64_t level0Bytes = StoredLevelBytes(width, height, bits, 0);
        if (!InFile(*file, int64_t{entry.offset} + levelOffsets[0], level0Bytes)) return 0;
        int64_t storedBytes = level0Bytes;
        for (int k = 1; mip && k < kTexLevels; ++k)
            if (levelOffsets[k] != 0) storedBytes += StoredLevelBytes(width, height, bits, k);
        if (storedBytes > pixelBudget) continue;
        pixelBudget -= storedBytes;

        CTexImage8 image;
        if (!(mip ? image.CreateWithMips(width, height, bits) : image.Create(width, height, bits))) continue;
        image.SetName(entry.name);

        uint8_t entryPalette[kPaletteSize] = {};
        if (wad3) {
            // The entry's own palette follows its stored levels.
            int64_t at = int64_t{entry.offset} + levelOffsets[0] + int64_t(image.LevelBytes(0));
            for (int k = 1; k < kTexLevels; ++k)
                if (levelOffsets[k] != 0) at += int64_t(image.LevelBytes(k));
            uint8_t countBytes[2];
            if (!ReadAt(*file, at, countBytes, 2)) return 0;
            const int colors = PictureU16(countBytes);
            if (colors > 256) return 0;
            if (!ReadAt(*file, at + 2, entryPalette, int64_t{colors} * 3)) return 0;
        }

        if (!ReadAt(*file, int64_t{entry.offset} + levelOffsets[0], image.levels[0].pixels,
                    int64_t(image.LevelBytes(0))))
            return 0;
        if (mip) {
            const uint8_t* mipPalette = wad3 ? entryPalette : TexturePalette();
            for (int k = 1; k < kTexLevels; ++k) {
                if (!image.HasLevel(k)) continue;
                if (levelOffsets[k] != 0) {
                    if (!ReadAt(*file, int64_t{entry.offset} + levelOffsets[k], image.levels[k].pixels,
                                int64_t(image.LevelBytes(k))))
                        return 0;
                } else {
                    image.BuildMips(k, mipPalette);
                }
            }
        }
        int letter = entry.letter;
        if (wad3) {
            // Without the memory for the 16-bit picture the entry is skipped
            // like any other that cannot be allocated: an 8-bit picture must
            // not go on under the 16-bit letter.
            if (!image.ConvertTo16(entryPalette)) continue;
            letter = 'T';
        }
        AddTexture(&image, letter, -1);
    }
    modified = 0;
    return 1;
}

namespace {

int WriteArchive(CWadFile& set, file_t& file, file_t* listing, const char* archivePath) {
    if (file.Seek(0, SEEK_SET) != 0) return 0;
    FieldWriter out(file);
    out.Header(0, 0);
    ListingLine(listing, "\nwad file: <%s>\n", archivePath ? archivePath : "");
    std::vector<DirectoryEntry> directory;
    int64_t position = kHeaderSize;

    if (set.palette) {
        out.Bytes(set.palette, kPaletteSize);
        DirectoryEntry entry;
        entry.offset = int32_t(position);
        entry.size = kPaletteSize;
        entry.letter = '@';
        directory.push_back(entry);
        position += kPaletteSize;
        ListingLine(listing, "%02x (%c),\t<palette>\n", '@', '@');
    }

    for (int index = 0;; ++index) {
        const CTexture* texture = set.GetTexture(index);
        if (!texture) break;
        if (!TextureTypeInFamily(texture->typeLetter, 'D') || !texture->HasLevel(0)) continue;
        // Levels back to back after the header. A level that should hold
        // pixels but has none gets offset 0, so that a reader computes it
        // instead of reading the next entry's bytes as its pixels. What a
        // level should hold is what a reader takes it to hold, the sides of
        // level 0 halved: a level that was never sized (a texture kept with
        // level 0 only) holds nothing but is still read at that size.
        int32_t offsets[kTexLevels] = {};
        int64_t sizes[kTexLevels] = {};
        int64_t entrySize = kTextureHeaderSize;
        for (int k = 0; k < kTexLevels; ++k) {
            const int64_t bytes =
                StoredLevelBytes(texture->Width(), texture->Height(), texture->bitsPerPixel, k);
            if (bytes > 0 && (!texture->HasLevel(k) || int64_t(texture->LevelBytes(k)) != bytes)) continue;
            offsets[k] = int32_t(entrySize);
            sizes[k] = bytes;
            entrySize += bytes;
        }
        if (position + entrySize > INT32_MAX) return 0;
        out.Name(texture->name);
        out.Int32(texture->Width());
        out.Int32(texture->Height());
        for (int32_t offset : offsets) out.Int32(offset);
        for (int k = 0; k < kTexLevels; ++k)
            if (sizes[k] > 0) out.Bytes(texture->levels[k].pixels, size_t(sizes[k]));
        DirectoryEntry entry;
        entry.offset = int32_t(position);
        entry.size = int32_t(entrySize);
        entry.letter = texture->typeLetter;
        std::memcpy(entry.name, texture->name, 15);
        directory.push_back(entry);
        position += entrySize;
        ListingLine(listing, "%02x (%c),\t<%s>, %dx%d, %s\n", texture->typeLetter & 0xFF,
                    char(texture->typeLetter), texture->name, texture->Width(), texture->Height(), "mip");
    }

    if (position + int64_t(directory.size()) * kDirectoryEntrySize > INT32_MAX) return 0;
    const int32_t directoryOffset = int32_t(position);
    for (const DirectoryEntry& entry : directory) {
        out.Int32(entry.offset);
        out.Int32(entry.size);  // stored size
        out.Int32(entry.size);  // size: nothing is compressed
        out.Byte(uint8_t(entry.letter));
        out.Byte(0);  // compression
        out.Byte(0xFF);
        out.Byte(0xFF);
        out.Name(entry.name);
    }
    if (!out.ok() || file.Seek(0, SEEK_SET) != 0) return 0;
    out.Header(int32_t(directory.size()), directoryOffset);
    if (!out.ok()) return 0;
    set.modified = 0;
    return 1;
}

}  // namespace

int CWadFile::Write(file_t* file, file_t* listing) {
    if (!file) return 0;
    return WriteArchive(*this, *file, listing, file->GetName());
}

int CWadFile::Save(const char* path, int withListing) {
    if (!path || !*path) return 0;
    const int wasModified = modified;
    dmemfile_t archive;
    dmemfile_t listing;
    if (!WriteArchive(*this, archive, withListing ? &listing : nullptr, path)) {
        modified = wasModified;
        return 0;
    }
    if (!CommitFile(path, archive)) {
        modified = wasModified;
        return 0;
    }
    if (withListing) {
        char listingPath[1024];
        WadListingPath(path, listingPath, sizeof listingPath);
        // The listing is a by-product: a listing that cannot be written
        // leaves the archive written.
        CommitFile(listingPath, listing);
    }
    return 1;
}
