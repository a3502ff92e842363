/*
 * Reads a palette file whole into a malloc buffer and accepts only a file exactly kPaletteBytes
 * long; the LMP loader shares the same reader.
 */
#include "library/palettes.h"

#include <cstdlib>

#include "library/file.h"

int pictures_LoadpalRAW(const char* path, palentry_t** palette) {
    if (palette) *palette = nullptr;
    file_t file;
    if (!file.OpenRead(path) || file.GetLen() != kPaletteBytes) return 0;
    auto* entries = static_cast<palentry_t*>(std::malloc(kPaletteBytes));
    if (!entries) return 0;
    // The single item of the whole size counts only if every byte arrived.
    if (file.Read(entries, kPaletteBytes, 1) != 1) {
        std::free(entries);
        return 0;
    }
    if (palette)
        *palette = entries;
    else
        std::free(entries);
    return 1;
}

int pictures_LoadpalLMP(const char* path, palentry_t** palette) {
    return pictures_LoadpalRAW(path, palette);
}
