/*
 * Implements the four kinds of search-path source. A plain folder source joins the name to its
 * folder and asks FileExists; with recursion it walks sub-folders depth first, skipping "*.cd"
 * folders and any folder whose device and inode were already seen in the same call. Enumeration
 * sorts each folder's own matches by path without regard to case, then appends each sub-folder's
 * results after them. The settings-folder source builds a temporary folder source from its buffer
 * on every call. The archive source reads its archive variable on each call, and the multi-archive
 * source wraps each project archive in a temporary archive source, asking them in vector order.
 */
#include "editor/document/resources/resource_source.h"

#include <algorithm>
#include <set>
#include <utility>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_files.h"
#include "library/kva.h"
#include "library/lod.h"
#include "platform/os/case_lookup.h"
#include "platform/os/dir_search.h"
#include "platform/os/path_syntax.h"

namespace {

// Folders already searched in one walk, by identity: a link that leads back
// up the tree is not followed a second time.
using VisitedFolders = std::set<std::pair<uint64_t, uint64_t>>;

// False when the folder was seen before in this walk (or cannot be read).
bool FirstVisit(const std::string& folder, VisitedFolders& visited) {
    plat::FileIdentity id;
    // An empty folder stands for the current folder, so its identity is taken from "."; insert's
    // second is false when the device and inode pair is already in the set.
    if (!plat::GetFileIdentity(folder.empty() ? "." : folder, &id)) return false;
    return visited.insert({id.device, id.inode}).second;
}

std::string InFolder(const std::string& folder, const char* name) {
    // With no folder the name stays relative to the current folder; a null name becomes "".
    if (folder.empty()) return name ? name : "";
    std::string joined;
    return JoinPath(folder.c_str(), name, joined);
}

// "x.cd" in any case: folders the search never enters.
bool IsSkippedFolder(const std::string& name) {
    // Only the text after the first dot is compared: "Music.CD" is skipped, while "a.b.cd" gives
    // "b.cd" and is entered.
    const size_t dot = name.find('.');
    return dot != std::string::npos &&
           plat::NamesEqualIgnoringCase(std::string_view(name).substr(dot + 1), "cd");
}

std::vector<std::string> SubFolders(const std::string& folder) {
    std::vector<std::string> folders;
    // "." and ".." are left out below so the walk never steps into the same folder or its parent.
    for (const plat::DirEntry& entry : plat::FindEntries(InFolder(folder, "*.*"))) {
        if (!entry.is_directory || entry.name == "." || entry.name == ".." || IsSkippedFolder(entry.name))
            continue;
        folders.push_back(InFolder(folder, entry.name.c_str()));
    }
    return folders;
}

bool FindIn(const std::string& folder, const char* name, bool recurse, VisitedFolders& visited,
            std::string* fullName, int* inArchive, FILETIME* time) {
    // The visit check comes before the file test, so a folder reached again through a link is not
    // even tested for the name. Non-recursive lookups record no identities.
    if (recurse && !FirstVisit(folder, visited)) return false;
    if (FileExists(InFolder(folder, name).c_str(), fullName, inArchive, time)) return true;
    if (!recurse) return false;
    // Depth first: a hit in the first sub-folder's tree wins over any later sibling.
    for (const std::string& sub : SubFolders(folder)) {
        if (FindIn(sub, name, true, visited, fullName, inArchive, time)) return true;
    }
    return false;
}

bool LessIgnoringCase(const std::unique_ptr<CResourceEntry>& a, const std::unique_ptr<CResourceEntry>& b) {
    // Both paths are lowered into copies; with stable_sort, paths equal apart from case keep their
    // FindEntries order.
    const std::string x = plat::AsciiLower(a->GetFullPath());
    const std::string y = plat::AsciiLower(b->GetFullPath());
    return x < y;
}

int EnumerateIn(const std::string& folder, const char* pattern, ResourceEntryArray& entries, bool recurse,
                VisitedFolders& visited) {
    // Each folder's own matches are sorted on their own before its sub-folders are appended, so
    // the whole array is sorted only folder by folder. The count returned includes the
    // sub-folders' entries.
    if (recurse && !FirstVisit(folder, visited)) return 0;
    ResourceEntryArray own;
    for (const plat::DirEntry& file : plat::FindEntries(InFolder(folder, pattern))) {
        if (file.is_directory) continue;
        auto entry = std::make_unique<CResourceEntry>(InFolder(folder, file.name.c_str()).c_str());
        entry->found = 1;
        entry->inArchive = 0;
        // Disk entries take their time from the directory listing; archive entries get none.
        entry->fileTime = file.write_time;
        own.push_back(std::move(entry));
    }
    std::stable_sort(own.begin(), own.end(), LessIgnoringCase);
    int added = static_cast<int>(own.size());
    for (auto& entry : own) entries.push_back(std::move(entry));
    if (recurse) {
        for (const std::string& sub : SubFolders(folder))
            added += EnumerateIn(sub, pattern, entries, true, visited);
    }
    return added;
}

}  // namespace

// CFolderSource

CFolderSource::CFolderSource(const char* path, int kind, bool recurse)
    : kind(kind), recurse(recurse ? 1 : 0) {
    // A null path is stored as "" so GetLabel and the lookups see the current folder.
    Set(path ? path : "");
}

CFolderSource::~CFolderSource() = default;

file_t* CFolderSource::Open(const char* name) {
    std::string full;
    // The name is resolved first (recursing if set), so Open opens the same file Find reports.
    if (!Find(name, &full, nullptr, nullptr)) return nullptr;
    auto* file = new file_t;
    if (file->OpenRead(full.c_str())) return file;
    // A file that fails to open is deleted here; the caller gets only null.
    delete file;
    return nullptr;
}

bool CFolderSource::Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time) {
    if (!name || !*name) return false;
    // A fresh set per call: every lookup walks the whole tree again.
    VisitedFolders visited;
    return FindIn(GetLabel(), name, recurse != 0, visited, fullName, inArchive, time);
}

int CFolderSource::Enumerate(const char* pattern, ResourceEntryArray& entries, bool recurse_all) {
    if (!pattern || !*pattern) return 0;
    VisitedFolders visited;
    // Recursion here follows the argument, not the recurse member that Find uses.
    return EnumerateIn(GetLabel(), pattern, entries, recurse_all, visited);
}

const char* CFolderSource::GetPath() const {
    return GetLabel();
}

const char* CFolderSource::GetLabel() const {
    // dname_t may give null; callers always get a string.
    const char* text = dname_t::GetPath();
    return text ? text : "";
}

// CConfigFolderSource

CConfigFolderSource::CConfigFolderSource(const char* label, int kind, bool recurse, char* folder)
    : CFolderSource(label, kind, recurse), folder_(folder) {}

file_t* CConfigFolderSource::Open(const char* name) {
    // A temporary folder source over the current buffer text, so a settings change applies at the
    // next call; the label is not used for the lookup.
    CFolderSource source(folder_, kind, recurse != 0);
    return source.Open(name);
}

bool CConfigFolderSource::Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time) {
    CFolderSource source(folder_, kind, recurse != 0);
    return source.Find(name, fullName, inArchive, time);
}

int CConfigFolderSource::Enumerate(const char* pattern, ResourceEntryArray& entries, bool recurse_all) {
    CFolderSource source(folder_, kind, recurse != 0);
    return source.Enumerate(pattern, entries, recurse_all);
}

const char* CConfigFolderSource::GetPath() const {
    return folder_;
}

// CLodSource

CLodSource::CLodSource(const char* label, lod_t* const* archive)
    : CFolderSource(label, kSourceDataArchive, false), archive_(archive) {}

file_t* CLodSource::Open(const char* name) {
    // The variable is read on each call, so an archive opened after construction is used at once.
    lod_t* archive = archive_ ? *archive_ : nullptr;
    if (!archive || !name || !*name) return nullptr;
    if (file_t* file = archive->OpenRead(name)) return file;
    // Find takes the name without its folder; Open must serve what Find found.
    if (plat::HasWildcards(name)) return nullptr;
    // FindFirst turns the name into the archive entry's own name, the one Find reports.
    const char* found = archive->FindFirst(name);
    return found ? archive->OpenRead(std::string(found).c_str()) : nullptr;
}

bool CLodSource::Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time) {
    lod_t* archive = archive_ ? *archive_ : nullptr;
    if (!archive || !name || !*name) return false;
    const char* found = archive->FindFirst(name);
    if (!found) return false;
    if (fullName) *fullName = found;
    if (inArchive) *inArchive = 1;
    // Archive entries carry no time, so the output is zeroed rather than left as it was.
    if (time) *time = FILETIME{};
    return true;
}

int CLodSource::Enumerate(const char* pattern, ResourceEntryArray& entries, bool) {
    lod_t* archive = archive_ ? *archive_ : nullptr;
    if (!archive || !pattern || !*pattern) return 0;
    int added = 0;
    // FindFirst and FindNext step through the archive's matches; the recurse argument is ignored
    // and the entries stay in archive order, unsorted.
    for (const char* name = archive->FindFirst(pattern); name; name = archive->FindNext()) {
        auto entry = std::make_unique<CResourceEntry>(name);
        entry->found = 1;
        entry->inArchive = 1;
        entries.push_back(std::move(entry));
        ++added;
    }
    return added;
}

const char* CLodSource::GetPath() const {
    // Archive sources have no folder; their label stays in dname_t.
    return "";
}

// CMultiLodSource

CMultiLodSource::CMultiLodSource(const char* label, const std::vector<std::unique_ptr<kva_t>>* archives)
    : CFolderSource(label, kSourceProjectArchives, false), archives_(archives) {}

file_t* CMultiLodSource::Open(const char* name) {
    if (!archives_) return nullptr;
    for (const auto& kva : *archives_) {
        // The local pointer's address is what the temporary archive source reads, so it lives only
        // for this call.
        lod_t* archive = kva.get();
        if (file_t* file = CLodSource("", &archive).Open(name)) return file;
    }
    return nullptr;
}

bool CMultiLodSource::Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time) {
    if (!archives_) return false;
    for (const auto& kva : *archives_) {
        lod_t* archive = kva.get();
        if (CLodSource("", &archive).Find(name, fullName, inArchive, time)) return true;
    }
    return false;
}

int CMultiLodSource::Enumerate(const char* pattern, ResourceEntryArray& entries, bool recurse_all) {
    if (!archives_) return 0;
    int added = 0;
    for (const auto& kva : *archives_) {
        lod_t* archive = kva.get();
        // Results of all archives are appended in turn; a name held by two archives gives two
        // entries here.
        added += CLodSource("", &archive).Enumerate(pattern, entries, recurse_all);
    }
    return added;
}

const char* CMultiLodSource::GetPath() const {
    return "";
}
