#pragma once
// The folders of the editor (program, work, tool folders and the folders
// derived from the work folder) and the file helpers of the resource path.
//
// GetWorkFolder, SetWorkFolder, ChangeDirectory, OpenResourceFile and
// CopyResourceFile are also services of the level model (level_file_services.h,
// edit_services.h): their global names belong to the level model's callers,
// which InstallResourceFileServices points at the functions of namespace
// searchpath.

#include <string>

#include "library/file.h"

const char* GetProgramFolder();
const char* GetToolFolder();

// True when the path (a wildcard pattern is allowed) matches a file on disk
// (folders do not count), found without regard to case; the full name is the
// absolute path as it lies on disk, the archive flag 0, the time the
// last-write time. Every output may be null.
bool FileExists(const char* path, std::string* fullName = nullptr, int* inArchive = nullptr,
                FILETIME* time = nullptr);

// Copies an open file, from its start, into a new disk file with the
// source's last-write time. The copy is written beside the destination and
// takes its place only when complete: a failed copy (destination not
// writable, a short read or write) leaves any old file and returns false.
bool CopyFileToPath(file_t* source, const char* destination);

namespace searchpath {
// Copies the file into the work folder under its own name unless a file of
// that name is there already. True on success or when it was there.
bool CopyResourceFile(const char* path);

const char* GetWorkFolder();
// Sets the work folder (at most 259 characters) and re-derives the models,
// terrains, sprites, compiled-levels and sounds folders: one that the options
// file did not set follows the work folder; a relative one is made absolute
// below the program folder.
void SetWorkFolder(const char* path);
// Makes the folder (found without regard to case) the current folder.
bool ChangeDirectory(const char* path);
}  // namespace searchpath

// Points the level model's file services (work folder, WAD folder, current
// folder, OpenResourceFile) and its CopyResourceFile at the resource path.
void InstallResourceFileServices();
