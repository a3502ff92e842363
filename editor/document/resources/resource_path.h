#pragma once
// The resource search path: one ordered list of sources (folders, the editor
// data archive, the project's archives) through which every file named by a
// bare or relative name is found. Start-up builds the list
// (startup_resources.h); the lookups below visit it in order.
//
// A kinds argument is null (every source) or a zero-terminated list of source
// kinds (resource_source.h); the sources it names are still visited in list
// order. The level model reaches OpenResourceFile through its file services
// (level_file_services.h), which InstallResourceFileServices points here.

#include <memory>
#include <string>
#include <vector>

#include "editor/document/resources/resource_source.h"

class kva_t;
class lod_t;

// --- The list.
int ResourceSourceCount();
// Null outside 0..count-1.
CFolderSource* GetResourceSource(int index);
void AppendResourceSource(std::unique_ptr<CFolderSource> source);
// index is clamped into 0..count.
void InsertResourceSource(int index, std::unique_ptr<CFolderSource> source);
// Deletes every source.
void ClearResourceSources();

// The editor data archive (null while none is open) and the project's
// archives: the variables the archive sources read.
lod_t*& DataArchive();
std::vector<std::unique_ptr<kva_t>>& ProjectArchives();

// --- Lookups.
// Without kinds the name is first tried as given (relative to the current
// folder); then each visited source, the first hit filling the outputs.
bool ResourceExists(const char* name, std::string* fullName = nullptr, int* inArchive = nullptr,
                    FILETIME* time = nullptr, const int* kinds = nullptr);

namespace searchpath {
// With dataArchiveOnly only the data archive; else without kinds the name as
// given on disk first, then each visited source. A new open file that the
// caller deletes, or null.
file_t* OpenResourceFile(const char* name, int dataArchiveOnly = 0, const int* kinds = nullptr);
}  // namespace searchpath

// The whole file found as OpenResourceFile finds it, followed by a zero byte;
// size gets its length. Null when it is missing or empty.
std::unique_ptr<unsigned char[]> ReadResourceFile(const char* name, long* size, int dataArchiveOnly = 0,
                                                  const int* kinds = nullptr);

// Appends an entry for every matching file: with dataArchiveOnly the data
// archive's, otherwise the current folder's and then each visited source's,
// none with sub-folders. Of entries with the same file name (without folder,
// compared without case) only the first survives. Returns the array's count.
int EnumerateResources(const char* pattern, ResourceEntryArray& entries, int dataArchiveOnly = 0,
                       const int* kinds = nullptr);

// The source of a kind (kind 1: the data archive's), or null.
CFolderSource* FindResourceSource(int kind);
// That source's folder, or null when there is no such source.
const char* GetResourceFolder(int kind);
