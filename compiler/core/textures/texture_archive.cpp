/*
 * Opens a texture archive, checks the "WAD" header, loads the directory into entries with
 * normalized names, and checks every entry's offset and size against the file length. Lookups then
 * compare normalized names among entries of type 'D' or 'T', and ReadTexture copies the stored
 * bytes through the file handle that Open keeps in file_. Open must therefore succeed before any
 * lookup or read.
 */
#include "compiler/core/textures/texture_archive.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/little_endian.h"

namespace {

[[noreturn]] void InvalidArchive(const std::string& path) {
    CriticalError("Invalid or missing texture file %s", path.c_str());
}

// Entries of any other type are passed over by FindTexture even when their name matches.
bool IsTextureType(char type) {
    return type == 'D' || type == 'T';
}

// ASCII letters only; bytes above 0x7F pass through unchanged.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Both strings must also end together, so "abc" against "ABCD" is false.
bool SameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (UpperAscii(*a) != UpperAscii(*b)) return false;
    return *a == *b;
}

void SeekOrFail(std::FILE* file, int64_t offset) {
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) CriticalError(" E004 - could not read file");
}

}  // namespace

// Writes all kArchiveNameLength bytes: upper-cased characters up to the terminator, zeros after
// it, so keys compare whole with memcmp. The name is never read past its terminator, and a name
// that fills the length leaves out unterminated.
void NormalizeTextureName(const char* name, char out[kArchiveNameLength]) {
    bool ended = false;
    for (size_t i = 0; i < kArchiveNameLength; ++i) {
        char c = ended ? '\0' : name[i];
        if (c == '\0') ended = true;
        c = UpperAscii(c);
        // After the ASCII upper-casing, three fixed high byte values are replaced by three others.
        switch (static_cast<unsigned char>(c)) {
            case 0xE4:
                c = static_cast<char>(0xC4);
                break;
            case 0xF6:
                c = static_cast<char>(0xD6);
                break;
            case 0xFC:
                c = static_cast<char>(0xDC);
                break;
            default:
                break;
        }
        out[i] = c;
    }
}

// An existing or empty path is returned as it is; otherwise its folder is scanned for a single
// case-insensitive match, so "/a/Foo.WAD" with only "foo.wad" in "/a" gives "/a/foo.wad".
std::string FindFileIgnoringCase(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) == 0) return path;
    const size_t slash = path.find_last_of('/');
    // A slash at position 0, as in "/x", makes the folder "/", not an empty string.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return path;
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (SameIgnoringCase(entry->d_name, name.c_str())) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    // Two names that differ only in case leave the choice open: take neither.
    if (matches != 1) return path;
    return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

TextureArchive TextureArchive::Open(const std::string& path) {
    TextureArchive archive;
    archive.path_ = path;
    archive.file_ = OpenFileOrFail(FindFileIgnoringCase(path));
    std::FILE* file = archive.file_.get();
    const int64_t length = FileLength(file);

    uint8_t header[kArchiveHeaderSize];
    // Rejects a file shorter than the header before any bytes are read.
    if (length < static_cast<int64_t>(kArchiveHeaderSize)) InvalidArchive(path);
    SeekOrFail(file, 0);
    ReadOrFail(file, header, sizeof header);
    if (std::memcmp(header, "WAD", 3) != 0) InvalidArchive(path);

    // Count and directory offset, computed in 64 bits so that count times the entry size cannot
    // overflow.
    const int64_t count = LoadI32(header + 4);
    const int64_t directory = LoadI32(header + 8);
    if (count < 0 || directory < 0 || directory + count * static_cast<int64_t>(kArchiveEntrySize) > length)
        InvalidArchive(path);

    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kArchiveEntrySize);
    // With zero entries there is no seek or read, and the archive opens empty.
    if (!bytes.empty()) {
        SeekOrFail(file, directory);
        ReadOrFail(file, bytes.data(), bytes.size());
    }
    archive.entries_.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < archive.entries_.size(); ++i) {
        const uint8_t* record = bytes.data() + i * kArchiveEntrySize;
        Entry& entry = archive.entries_[i];
        // Record layout: offset at byte 0, size at byte 4, type at byte 12, name at byte 16.
        entry.offset = LoadI32(record);
        entry.size = LoadI32(record + 4);
        entry.type = static_cast<char>(record[12]);
        // The full size, the compression byte and the spare bytes are not
        // needed: the stored bytes are copied as they are.
        NormalizeTextureName(reinterpret_cast<const char*>(record + 16), entry.name);
        // The 32-bit offset and size are added in 64 bits, so the sum against the length cannot
        // overflow.
        if (entry.offset < 0 || entry.size < 0 || entry.offset + entry.size > length) InvalidArchive(path);
    }
    return archive;
}

// Linear search where the first match wins, so a later entry with the same normalized name is
// never found.
const TextureArchive::Entry* TextureArchive::FindTexture(const char* name) const {
    char key[kArchiveNameLength];
    NormalizeTextureName(name, key);
    for (const Entry& entry : entries_)
        if (IsTextureType(entry.type) && std::memcmp(entry.name, key, kArchiveNameLength) == 0) return &entry;
    return nullptr;
}

int64_t TextureArchive::TextureSize(const char* name) const {
    const Entry* entry = FindTexture(name);
    // A zero-size entry also gives 0, the same as a missing one.
    return entry ? entry->size : 0;
}

// out must hold TextureSize(name) bytes; the return value is the count copied, 0 when there is no
// such texture.
int64_t TextureArchive::ReadTexture(const char* name, uint8_t* out) const {
    const Entry* entry = FindTexture(name);
    if (!entry) return 0;
    if (entry->size > 0) {
        SeekOrFail(file_.get(), entry->offset);
        ReadOrFail(file_.get(), out, static_cast<size_t>(entry->size));
    }
    return entry->size;
}
