#pragma once
#include <string>
#include <vector>

// Writing the two archive kinds that lod_t and kva_t read, for the build-time tool that packs the
// editor's data archive. Archives are written whole to a temporary file beside the target, which
// then replaces it: a failed write leaves any previous archive as it was.

// One file to store: its entry name and its bytes.
struct archive_source_t {
    std::string name;
    std::vector<unsigned char> data;
};

// The regular files directly inside folder, named by their file names and sorted by name (so the
// same folder always gives the same archive). False, with a message, when the folder cannot be
// read, holds something other than regular files, or a file cannot be read.
bool archive_ReadFolder(const char* folder, std::vector<archive_source_t>& files, std::string& error);

// Writes a VLOD archive of files (at least one; names of 1 to 39 characters 0x20..0x7F, distinct
// without regard to case). False, with a message, when the files do not fit the format or the
// archive cannot be written.
bool lod_WriteArchive(const char* path, const std::vector<archive_source_t>& files, std::string& error);

// Writes a KVA archive of files: with magic non-zero "KVA2" and new-form entries (names of at most
// 31 characters), otherwise old-form entries (at most 12). Entries must not be empty (readers
// refuse an unpacked length of 0). False, with a message, as above.
bool kva_WriteArchive(const char* path, const std::vector<archive_source_t>& files, int magic,
                      std::string& error);
