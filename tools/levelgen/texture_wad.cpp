/*
 * Fills the editor's WAD archive class from TextureImage values and writes it to memory or to a
 * file, so the layout is the editor's own. WadBytes and SaveWad both go through FillWad, which
 * copies each texture into a working image with CopyToImage before adding it.
 */
#include "tools/levelgen/texture_wad.h"

#include <cstring>

#include "editor/document/textures/wad_file.h"
#include "library/memfile.h"

namespace levelgen {

namespace {

// A working image holding a copy of the texture's levels; levels without
// their pixels stay absent, so the writer leaves them out.
bool CopyToImage(const TextureImage& texture, CTexImage8& image) {
    if (!image.CreateWithMips(texture.Width(), texture.Height(), texture.bitsPerPixel)) return false;
    image.SetName(texture.name.c_str());
    for (int k = 0; k < kTexLevels; ++k) {
        CTexImage::Level& level = image.levels[k];
        const std::vector<uint8_t>& pixels = texture.levels[size_t(k)].pixels;
        const size_t bytes = image.LevelBytes(k);
        // A level whose vector is shorter than the working image's level size is freed and nulled
        // so that it is left out. Level 0 is required.
        if (level.pixels && bytes > 0 && pixels.size() >= bytes) {
            std::memcpy(level.pixels, pixels.data(), bytes);
        } else {
            if (k == 0) return false;
            delete[] level.pixels;
            level.pixels = nullptr;
        }
    }
    return true;
}

}  // namespace

void FillWad(const WadContents& contents, CWadFile& wad) {
    if (contents.palette) wad.SetPalette(contents.palette);
    for (const TextureImage* texture : contents.textures) {
        CTexImage8 image;
        if (!texture || !CopyToImage(*texture, image)) continue;
        // The index GetCount() appends after every entry already in the set.
        wad.AddTexture(&image, texture->type, wad.GetCount());
    }
}

std::vector<uint8_t> WadBytes(const WadContents& contents) {
    CWadFile wad;
    FillWad(contents, wad);
    dmemfile_t memory;
    if (!wad.Write(&memory, nullptr)) return {};
    const auto* data = static_cast<const uint8_t*>(memory.GetMemPtr());
    return std::vector<uint8_t>(data, data + memory.GetLen());
}

bool SaveWad(const std::string& path, const WadContents& contents) {
    CWadFile wad;
    FillWad(contents, wad);
    // The editor's Save reports success as 1.
    return wad.Save(path.c_str(), 0) == 1;
}

}  // namespace levelgen
