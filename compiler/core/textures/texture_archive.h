#pragma once
// The texture collection the editor writes beside the level for the compiler:
// a WAD2 or WAD3 file. A 12-byte header (identification, entry count, offset
// of the directory), a directory of 32-byte entries (data offset, stored
// size, full size, type, compression, 2 spare bytes, 16-byte name), and the
// entries' data. Only entries of type 'D' or 'T' are textures here; their
// stored bytes are copied into the compiled level as they are.
//
// The file comes from outside: the directory and every entry must lie within
// the file (checked in 64 bits), else it is the critical error
// "Invalid or missing texture file %s".
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/core/common/file_services.h"

inline constexpr size_t kArchiveNameLength = 16;
inline constexpr size_t kArchiveHeaderSize = 12;
inline constexpr size_t kArchiveEntrySize = 32;

// The texture name as the collection and the compiler compare it: at most 16
// characters, each upper-cased (ASCII), then the Latin-1 letters 0xE4, 0xF6,
// 0xFC made 0xC4, 0xD6, 0xDC; every byte after the first zero byte is zero.
// name and out may be the same buffer; name need not be terminated within
// its 16 bytes.
void NormalizeTextureName(const char* name, char out[kArchiveNameLength]);

class TextureArchive {
public:
    struct Entry {
        int64_t offset = 0;  // data offset
        int64_t size = 0;    // stored size
        char type = 0;
        char name[kArchiveNameLength] = {};  // normalised, zero-filled, not terminated when full
    };

    // Opens the collection and reads its directory, every name normalised.
    // A file that cannot be opened is the critical error
    // " \nCouldn't open %s - %s"; when the exact name is missing, a file whose
    // name differs only in case is taken, as the level's files were found on
    // the system the editor ran on.
    static TextureArchive Open(const std::string& path);

    const std::vector<Entry>& Entries() const { return entries_; }
    // The stored size of the first texture entry (type 'D' or 'T') whose
    // normalised name equals the normalised name; 0 when there is none.
    int64_t TextureSize(const char* name) const;
    // Copies that entry's stored bytes to out (which has room for
    // TextureSize bytes) and returns their number; 0 when there is none.
    int64_t ReadTexture(const char* name, uint8_t* out) const;

private:
    TextureArchive() = default;
    const Entry* FindTexture(const char* name) const;

    std::string path_;
    UniqueFile file_;
    std::vector<Entry> entries_;
};

// The path of the file to open for a name the level gives: the name itself
// when it exists, else the one entry of its folder whose name differs only in
// case, else the name unchanged.
std::string FindFileIgnoringCase(const std::string& path);
