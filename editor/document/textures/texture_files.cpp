/*
 * Imports picture files into a texture set and writes texture levels back as picture files.
 * AddTextureFromFile loads PCX, BMP or TGA by extension, turns each row into the texture's 8- or
 * 16-bit format, builds the mip levels and passes the image to AddTextureToSet. ExtractTexture
 * writes an animated texture as one numbered file per frame, and ExtractTextureMips writes level 0
 * and the stored mip levels through SavePicture. Failures are reported in message boxes, and each
 * function returns only 1 or 0.
 */
#include "editor/document/textures/texture_files.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/textures/texture_set_edits.h"
#include "editor/document/ziv_messages.h"
#include "library/file_name.h"
#include "library/pictures_bmp.h"
#include "library/pictures_pcx.h"
#include "library/pictures_tga.h"

namespace {

// The loader's pixel and palette buffers are released with std::free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

std::string ExtensionOf(const char* path) {
    const fname_t file(path ? path : "");
    // A null path or a name without an extension gives an empty string.
    return file.GetExt() ? file.GetExt() : "";
}

bool SavePicture(const std::string& ext, const char* path, const CTexImage& image, int level) {
    const CTexImage::Level& l = image.levels[level];
    // Every level is written with the level texture palette; "pcx" in any case selects PCX, any
    // other extension BMP, and only a result of 1 counts as written.
    const auto* palette = reinterpret_cast<const palentry_t*>(TexturePalette());
    const long size = long(image.LevelBytes(level));
    if (strcasecmp(ext.c_str(), "pcx") == 0)
        return pictures_SavePCX(path, l.pixels, size, palette, l.width, l.height, image.BytesPerPixel()) == 1;
    return pictures_SaveBMP(path, l.pixels, size, palette, l.width, l.height, image.BytesPerPixel()) == 1;
}

}  // namespace

int AddTextureFromFile(const char* path, CTextureSet* set) {
    // A name already in the set is refused before the file is read.
    if (!path || !set || !CheckTextureNameFree(path, set)) return 0;
    const fname_t file(path);
    const char* fileName = file.GetFileName() ? file.GetFileName() : "";
    const std::string ext = ExtensionOf(path);
    unsigned char* rawPixels = nullptr;
    palentry_t* rawPalette = nullptr;
    long size = 0, width = 0, height = 0;
    int bytes = 0;
    int loaded = 0;
    if (strcasecmp(ext.c_str(), "pcx") == 0)
        loaded = pictures_LoadPCX(path, &rawPixels, &size, &rawPalette, &width, &height, &bytes);
    else if (strcasecmp(ext.c_str(), "bmp") == 0)
        loaded = pictures_LoadBMP(path, &rawPixels, &size, &rawPalette, &width, &height, &bytes);
    else if (strcasecmp(ext.c_str(), "tga") == 0)
        loaded = pictures_LoadTGA(path, &rawPixels, &size, &rawPalette, &width, &height, &bytes);
    // Ownership is taken right after loading, so every return below frees the loader's buffers.
    std::unique_ptr<unsigned char, FreeDeleter> pixels(rawPixels);
    std::unique_ptr<palentry_t, FreeDeleter> palette(rawPalette);
    if (!loaded || !pixels || width <= 0 || height <= 0 || (bytes != 1 && bytes != 3 && bytes != 4)) {
        MessageBoxId(kStrUnknownImageFormat, fileName);
        return 0;
    }
    // The mip levels take the sides halved and cut to whole pixels, so a
    // side need only be a multiple of 4.
    if (width % 4 != 0 || height % 4 != 0) {
        char text[512];
        std::snprintf(text, sizeof text, LoadResString(kStrBadTextureSize), fileName, int(width),
                      int(height));
        ShowEditorMessageBox(text);
        return 0;
    }
    // 8-bit pictures stay 8-bit; 24 and 32-bit ones become 16-bit 5:6:5.
    const int bits = bytes == 1 ? 8 : 16;
    CTexImage8 image;
    if (!image.CreateWithMips(int(width), int(height), bits)) {
        MessageBoxId(kStrUnknownImageFormat, fileName);
        return 0;
    }
    // The picture's own palette for the mips of an 8-bit picture; the level
    // palette when it has none.
    const uint8_t* mipPalette = palette ? reinterpret_cast<const uint8_t*>(palette.get()) : TexturePalette();
    for (long y = 0; y < height; ++y) {
        uint8_t* row = pixels.get() + size_t(y) * size_t(width) * size_t(bytes);
        // Rows are converted in place and then only width * 2 bytes copied; a 64-pixel 32-bit row
        // spans 256 bytes, of which the first 128 are used.
        if (bytes == 3) Copy24To16Row(row, int(width));
        if (bytes == 4) Copy32To16Row(row, int(width));
        std::memcpy(image.levels[0].pixels + size_t(y) * size_t(width) * size_t(bits / 8), row,
                    size_t(width) * size_t(bits / 8));
    }
    std::string name = file.GetFileName() ? file.GetFileName() : "";
    // The dot and extension are cut off: "brick.pcx" becomes "brick", and SetName keeps at most 15
    // characters.
    if (!ext.empty() && name.size() > ext.size()) name.resize(name.size() - ext.size() - 1);
    image.SetName(name.c_str());
    // Level 0 must be filled before the mips are built from it.
    for (int level = 1; level < kTexLevels; ++level) image.BuildMips(level, mipPalette);
    return AddTextureToSet(&image, TextureTypeLetter(bits, 1), set, -1);
}

int ExtractTextureMips(CTexImage* image, const char* path, int withMipLevels) {
    if (!image || !path || !*path || !image->HasLevel(0)) return 0;
    CFName target(path);
    // A path without an extension is written as PCX.
    if (!target.GetExt() || !*target.GetExt()) target.SetExt("pcx");
    const std::string ext = target.GetExt();
    if (strcasecmp(ext.c_str(), "pcx") != 0 && strcasecmp(ext.c_str(), "bmp") != 0) {
        MessageBoxId(kStrUnknownImageFormat, ext.c_str());
        return 0;
    }
    if (!SavePicture(ext, target.GetFullPath(), *image, 0)) {
        MessageBoxId(kStrCantWrite, target.GetFullPath());
        return 0;
    }
    if (!withMipLevels) return 1;
    std::string stem = target.GetFullPath();
    // The stem drops the dot and extension: "/w/brick.pcx" gives "/w/brick#mip2.pcx" for level 2.
    stem.resize(stem.size() - ext.size() - 1);
    for (int level = 1; level < kTexLevels; ++level) {
        // Missing levels are skipped; the first failed write stops the loop and files already
        // written stay.
        if (!image->HasLevel(level)) continue;
        const std::string mipPath = stem + "#mip" + std::to_string(level) + "." + ext;
        if (!SavePicture(ext, mipPath.c_str(), *image, level)) {
            MessageBoxId(kStrCantWrite, mipPath.c_str());
            return 0;
        }
    }
    return 1;
}

int ExtractTexture(CTexture* texture, const char* path, int withMipLevels) {
    if (!texture || !path || !*path) return 0;
    const int frames = texture->GetFrameCount();
    if (frames <= 1) return ExtractTextureMips(texture->GetFrame(0), path, withMipLevels);
    const fname_t file(path);
    const std::string folder(path, size_t(file.GetDirLen()));
    const char* rest = nullptr;
    // The file name includes its extension: "+3lava.pcx" writes "+3lava.pcx", "+4lava.pcx"...,
    // while "lava.pcx" writes "+0lava.pcx", "+1lava.pcx"...
    int number = ParseAnimFrameName(file.GetFileName(), &rest);
    // A name without a frame number numbers the frames from 0.
    if (number < 0) number = 0;
    for (int i = 0; i < frames; ++i) {
        std::string framePath = folder;
        // A separator is added only when the folder part lacks one.
        if (!framePath.empty() && framePath.back() != '/' && framePath.back() != '\\') framePath += '/';
        framePath += "+" + std::to_string(number + i) + (rest ? rest : "");
        // A null frame makes ExtractTextureMips return 0 and stops the export.
        if (!ExtractTextureMips(texture->GetFrame(i), framePath.c_str(), withMipLevels)) return 0;
    }
    return 1;
}
