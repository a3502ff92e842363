/*
 * Writes a WAD2 archive directly: a 12-byte header, an optional 768-byte palette entry, one entry
 * per acceptable texture, then the directory. The header is first written with zeros and rewritten
 * once the count and directory offset are known, so the file must support seeking. FieldWriter
 * notes any failed write in ok_ and carries on, so errors are checked only at the end. Integers
 * are stored little-endian.
 */
#include "tools/levelgen/wad_writer.h"

#include <cstring>
#include <string>

#include "compiler/core/lvc/little_endian.h"
#include "library/file.h"
#include "library/memfile.h"
#include "library/picture_file.h"

namespace levelgen {

namespace {

// Header: the 4-byte tag and two int32 values. Texture header: a 16-byte name, width, height and
// four level offsets.
constexpr int kHeaderSize = 12;
constexpr int kTextureHeaderSize = 40;
constexpr int kPaletteSize = 768;
constexpr int kMaxTextureSide = 1024;

struct DirectoryRecord {
    int32_t offset = 0;
    int32_t size = 0;
    char type = 0;
    std::string name;
};

class FieldWriter {
public:
    explicit FieldWriter(file_t& file) : file_(file) {}
    // Once a write fails, ok_ stays false. Zero-length writes are skipped.
    void Bytes(const void* data, size_t n) {
        if (n && file_.Write(data, long(n), 1) != 1) ok_ = false;
    }
    void Int32(int32_t value) {
        uint8_t bytes[4];
        StoreI32(bytes, value);
        Bytes(bytes, 4);
    }
    void Byte(uint8_t value) { Bytes(&value, 1); }
    // A zero-filled 16-byte name of at most 15 characters.
    void Name(const char* name) {
        char field[16] = {};
        // At most 15 characters are copied, so the field always ends with at least one zero byte.
        if (name) std::memcpy(field, name, strnlen(name, 15));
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

size_t LevelBytes(const TextureImage& texture, const TextureLevel& level) {
    return size_t(level.width) * size_t(level.height) * size_t(texture.BytesPerPixel());
}

// A level is stored when it has all its pixels.
bool LevelStored(const TextureImage& texture, const TextureLevel& level) {
    // Extra bytes beyond width x height x bytes per pixel are ignored.
    return level.width > 0 && level.height > 0 && level.pixels.size() >= LevelBytes(texture, level);
}

}  // namespace

bool IsMipTextureType(char type) {
    return type == 'D' || type == 'T' || type == '\\' || type == 'd';
}

bool WriteWad(file_t& file, const WadContents& contents) {
    if (file.Seek(0, SEEK_SET) != 0) return false;
    FieldWriter out(file);
    out.Header(0, 0);
    std::vector<DirectoryRecord> directory;
    // The offset at which the next entry starts.
    int64_t position = kHeaderSize;

    if (contents.palette) {
        out.Bytes(contents.palette, kPaletteSize);
        DirectoryRecord record;
        record.offset = int32_t(position);
        record.size = kPaletteSize;
        record.type = '@';
        directory.push_back(record);
        position += kPaletteSize;
    }

    for (const TextureImage* texture : contents.textures) {
        // The editor skips textures outside 1..1024 on either side when it
        // reads a collection, so they are not written either.
        if (!texture || !IsMipTextureType(texture->type) || texture->bitsPerPixel % 8 != 0 ||
            texture->Width() > kMaxTextureSide || texture->Height() > kMaxTextureSide ||
            !LevelStored(*texture, texture->levels[0]))
            continue;
        // Offsets are relative to the entry start, and 0 marks an absent level. A full 64x64 8-bit
        // texture gets 40, 4136, 5160 and 5416, with an entry size of 5480.
        int32_t offsets[4] = {};
        int64_t entrySize = kTextureHeaderSize;
        for (int k = 0; k < 4; ++k) {
            const TextureLevel& level = texture->levels[size_t(k)];
            if (!LevelStored(*texture, level)) continue;
            offsets[k] = int32_t(entrySize);
            entrySize += int64_t(LevelBytes(*texture, level));
        }
        // Stops before writing anything of the entry whose end would not fit in an int32 offset.
        if (position + entrySize > INT32_MAX) return false;
        out.Name(texture->name.c_str());
        out.Int32(texture->Width());
        out.Int32(texture->Height());
        for (int32_t offset : offsets) out.Int32(offset);
        // Level 0 was checked above. A stored level always has a nonzero offset, since offsets
        // start at 40.
        for (int k = 0; k < 4; ++k)
            if (offsets[k] || k == 0)
                out.Bytes(texture->levels[size_t(k)].pixels.data(),
                          LevelBytes(*texture, texture->levels[size_t(k)]));
        DirectoryRecord record;
        record.offset = int32_t(position);
        record.size = int32_t(entrySize);
        record.type = texture->type;
        record.name = texture->name;
        directory.push_back(record);
        position += entrySize;
    }

    // The directory follows the last entry, with 32 bytes per record.
    const int32_t directoryOffset = int32_t(position);
    for (const DirectoryRecord& record : directory) {
        out.Int32(record.offset);
        out.Int32(record.size);  // stored size
        out.Int32(record.size);  // full size: nothing is compressed
        out.Byte(uint8_t(record.type));
        out.Byte(0);  // compression
        out.Byte(0xFF);
        out.Byte(0xFF);
        out.Name(record.name.c_str());
    }
    // Rewrites the header in place with the real count and directory offset.
    if (!out.ok() || file.Seek(0, SEEK_SET) != 0) return false;
    out.Header(int32_t(directory.size()), directoryOffset);
    return out.ok();
}

std::vector<uint8_t> WadBytes(const WadContents& contents) {
    dmemfile_t memory;
    if (!WriteWad(memory, contents)) return {};
    const auto* data = static_cast<const uint8_t*>(memory.GetMemPtr());
    return std::vector<uint8_t>(data, data + memory.GetLen());
}

bool SaveWad(const std::string& path, const WadContents& contents) {
    const std::vector<uint8_t> bytes = WadBytes(contents);
    // A successful write always holds at least the header, so an empty result means failure.
    if (bytes.empty()) return false;
    PictureWriter writer;
    if (!writer.Open(path.c_str())) return false;
    writer.Write(bytes.data(), bytes.size());
    return writer.Commit();
}

}  // namespace levelgen
