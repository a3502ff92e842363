/*
 * Keeps the program's one resource path: an ordered list of folder sources plus the data archive
 * and the project archives, all in a function-local static. Lookups walk the sources in list order
 * and stop at the first hit, so the order set by AppendResourceSource and InsertResourceSource is
 * the search order. A kinds list ending in 0 narrows a walk to sources of those kinds and also
 * skips the plain file check. A null list means every source.
 */
#include "editor/document/resources/resource_path.h"

#include <algorithm>
#include <unordered_set>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_files.h"
#include "library/kva.h"
#include "library/lod.h"
#include "platform/os/case_lookup.h"

namespace {

struct ResourcePath {
    std::vector<std::unique_ptr<CFolderSource>> sources;
    lod_t* dataArchive = nullptr;
    std::vector<std::unique_ptr<kva_t>> projectArchives;
};

ResourcePath& Path() {
    static ResourcePath path;
    return path;
}

bool Visits(const CFolderSource& source, const int* kinds) {
    if (!kinds) return true;
    // The 0 ends the list, so kind 0 can never be asked for this way.
    for (const int* k = kinds; *k; ++k) {
        if (*k == source.kind) return true;
    }
    return false;
}

// Of entries with the same file name, the first in array order stays.
void RemoveDuplicates(ResourceEntryArray& entries) {
    // Keys are lowercased, so "Tree.MDL" after "tree.mdl" is dropped; entries with no name are
    // dropped too.
    std::unordered_set<std::string> seen;
    std::erase_if(entries, [&seen](const std::unique_ptr<CResourceEntry>& entry) {
        const char* name = entry->GetFileName();
        if (!name || !*name) return true;
        return !seen.insert(plat::AsciiLower(name)).second;
    });
}

}  // namespace

int ResourceSourceCount() {
    return static_cast<int>(Path().sources.size());
}

CFolderSource* GetResourceSource(int index) {
    if (index < 0 || index >= ResourceSourceCount()) return nullptr;
    return Path().sources[static_cast<size_t>(index)].get();
}

void AppendResourceSource(std::unique_ptr<CFolderSource> source) {
    if (source) Path().sources.push_back(std::move(source));
}

void InsertResourceSource(int index, std::unique_ptr<CFolderSource> source) {
    if (!source) return;
    auto& sources = Path().sources;
    // An index past either end is clamped: -3 inserts first and 99 appends.
    index = std::clamp(index, 0, static_cast<int>(sources.size()));
    sources.insert(sources.begin() + index, std::move(source));
}

void ClearResourceSources() {
    Path().sources.clear();
}

lod_t*& DataArchive() {
    return Path().dataArchive;
}

std::vector<std::unique_ptr<kva_t>>& ProjectArchives() {
    return Path().projectArchives;
}

bool ResourceExists(const char* name, std::string* fullName, int* inArchive, FILETIME* time,
                    const int* kinds) {
    if (!name || !*name) return false;
    // The name as given is tried on disk first, relative to the current folder, before any source.
    if (!kinds && FileExists(name, fullName, inArchive, time)) return true;
    for (const auto& source : Path().sources) {
        if (Visits(*source, kinds) && source->Find(name, fullName, inArchive, time)) return true;
    }
    return false;
}

namespace searchpath {

file_t* OpenResourceFile(const char* name, int dataArchiveOnly, const int* kinds) {
    if (!name || !*name) return nullptr;
    // dataArchiveOnly bypasses the disk and the sources; with no data archive the result is null.
    if (dataArchiveOnly) {
        lod_t* archive = Path().dataArchive;
        return archive ? archive->OpenRead(name) : nullptr;
    }
    if (!kinds) {
        // The caller owns the returned file; ReadResourceFile wraps it in a unique_ptr.
        auto* file = new file_t;
        if (file->OpenRead(name)) return file;
        delete file;
    }
    for (const auto& source : Path().sources) {
        if (!Visits(*source, kinds)) continue;
        if (file_t* file = source->Open(name)) return file;
    }
    return nullptr;
}

}  // namespace searchpath

std::unique_ptr<unsigned char[]> ReadResourceFile(const char* name, long* size, int dataArchiveOnly,
                                                  const int* kinds) {
    std::unique_ptr<file_t> file(searchpath::OpenResourceFile(name, dataArchiveOnly, kinds));
    if (!file) return nullptr;
    unsigned char* text = nullptr;
    long length = 0;
    file->GetText(&text, length);
    file->Close();
    // size is left as it was when no text was read.
    if (text && size) *size = length;
    return std::unique_ptr<unsigned char[]>(text);
}

int EnumerateResources(const char* pattern, ResourceEntryArray& entries, int dataArchiveOnly,
                       const int* kinds) {
    // The result is the array's size, which counts entries that were there before the call.
    if (!pattern || !*pattern) return static_cast<int>(entries.size());
    int added = 0;
    if (dataArchiveOnly) {
        // Here the archive is found as a source of the data-archive kind, not through DataArchive.
        if (CFolderSource* archive = FindResourceSource(kSourceDataArchive))
            added = archive->Enumerate(pattern, entries, false);
    } else {
        added = CFolderSource("", 0, false).Enumerate(pattern, entries, false);
        for (const auto& source : Path().sources) {
            if (Visits(*source, kinds)) added += source->Enumerate(pattern, entries, false);
        }
    }
    // Earlier array entries win, so entries passed in, and those from earlier sources, outrank
    // later ones.
    if (added > 0) RemoveDuplicates(entries);
    return static_cast<int>(entries.size());
}

CFolderSource* FindResourceSource(int kind) {
    for (const auto& source : Path().sources) {
        if (source->kind == kind) return source.get();
    }
    return nullptr;
}

// Null when no source has the kind; CopyResourceFile then falls back to the settings' work folder.
const char* GetResourceFolder(int kind) {
    CFolderSource* source = FindResourceSource(kind);
    return source ? source->GetPath() : nullptr;
}
