#pragma once
// Texture archives: WAD2 read and written, WAD3 read.
//
//   header     magic "WAD2" / "WAD3", entry count, directory offset
//   directory  32-byte records: data offset, stored size, size, type letter,
//              compression, padding, name[16]
//   '@'        (WAD2) 768 palette bytes
//   textures   a 40-byte header (name[16], width, height, four level offsets
//              relative to the entry, 0 = not stored), then the levels, rows
//              from the top; a WAD3 'C' entry's own palette follows its
//              levels (16-bit colour count, then RGB triplets)
//
// All numbers little-endian 32-bit. Every count, offset and size read is
// checked against the file before anything is read or allocated for it.

#include "editor/document/textures/texture_set.h"

class file_t;

class CWadFile : public CTextureSet {
public:
    // Adds the archive's textures (and, for WAD2, its palette). 1 on success,
    // 0 on failure; textures added before a failure stay.
    int Load(file_t* file);
    // Writes the archive to the path, and its listing (the path with the
    // extension "txt") when asked, each through a temporary file that
    // replaces the old file only when complete; after a failure neither
    // file is changed. 1 or 0.
    int Save(const char* path, int withListing);
    // The archive at the file's position 0 onwards, and the listing lines
    // into the listing when one is given. 1 or 0 (a short write).
    int Write(file_t* file, file_t* listing);
};

// The listing file's path for an archive path: the extension replaced by
// "txt" (added when there is none).
void WadListingPath(const char* archivePath, char* out, int outSize);
