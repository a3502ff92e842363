#pragma once
// Texture collections of generated levels. The textures are copied into the
// editor's archive set and written by its archive writer, so that the
// generator's WAD files are exactly what the editor writes: WAD2, the palette
// entry first when there is one, then the mip-mapped textures in order, the
// directory last.

#include <string>
#include <vector>

#include "tools/levelgen/texture_image.h"

class CWadFile;

namespace levelgen {

struct WadContents {
    const uint8_t* palette = nullptr;  // 768 bytes, or null for no palette entry
    std::vector<const TextureImage*> textures;
};

// Adds a copy of each texture (null ones and those that hold no picture are
// left out) to the end of the set, in order, and sets its palette when the
// contents have one. The set's rules apply: frames ("+0name") join their
// animated texture, and only mip-mapped letters are written.
void FillWad(const WadContents& contents, CWadFile& wad);

// The whole archive in memory; empty when it cannot be written.
std::vector<uint8_t> WadBytes(const WadContents& contents);

// Writes the archive through a temporary file beside the target; false (and
// the previous file untouched) when anything fails.
bool SaveWad(const std::string& path, const WadContents& contents);

}  // namespace levelgen
