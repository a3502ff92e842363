#pragma once
// Writes texture collections in the WAD2 layout the editor writes and both
// the editor and the level compiler read:
//
//   header     "WAD2", entry count, directory offset (12 bytes)
//   palette    768 bytes at offset 12, when the collection has one
//   textures   each a 40-byte header (name[16], width, height, four level
//              offsets relative to the entry) and its levels back to back
//   directory  one 32-byte record per entry: data offset, stored size, size,
//              type letter, compression 0, padding 0xFFFF, name[16]
//
// All numbers little-endian 32-bit. Only mip-mapped textures with level-0
// pixels are written (type letters 'D', 'T', '\\', 'd'); pictures and other
// letters are left out, as the editor's writer leaves them out, and so are
// textures wider or higher than 1024 pixels, which the editor would skip when
// reading. The palette's
// directory record has letter '@' and an all-zero name.

#include <string>
#include <vector>

#include "tools/levelgen/texture_image.h"

class file_t;

namespace levelgen {

struct WadContents {
    const uint8_t* palette = nullptr;  // 768 bytes, or null for no palette entry
    std::vector<const TextureImage*> textures;
};

// Writes at the file's position 0 onwards: the header with a zero count
// first, the entries, the directory, then the header again with the real
// count and directory offset. false on any short write.
bool WriteWad(file_t& file, const WadContents& contents);

// The whole file in memory.
std::vector<uint8_t> WadBytes(const WadContents& contents);

// Writes the file through a temporary file beside the target; false (and the
// previous file untouched) when anything fails.
bool SaveWad(const std::string& path, const WadContents& contents);

// True for the letters of the mip-mapped texture family that the writer
// writes ('D', 'T', '\\', 'd').
bool IsMipTextureType(char type);

}  // namespace levelgen
