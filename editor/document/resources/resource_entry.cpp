/*
 * Holds the state of one resource file. Locate and OpenFile search only the data archive and the
 * project archives, and both update found; a successful Locate also replaces the stored path with
 * the found name. The entry owns its open file until CloseFile or destruction, and owns its loaded
 * object. CWadEntry instead points at a texture set owned elsewhere and copies its file name into
 * the set's name whenever the path or the set changes.
 */
#include "editor/document/resources/resource_entry.h"

#include <atomic>
#include <cstring>

#include "editor/document/resources/resource_kinds.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/textures/texture_set.h"
#include "level/objects/level_object.h"
#include "platform/os/case_lookup.h"

namespace {

// Ids are unique for the run.
std::atomic<int32_t> gNextResourceId{1};

// Entries are looked up in the archives only: the data archive and the
// project's archives.
constexpr int kArchiveKinds[] = {kSourceProjectArchives, kSourceDataArchive, 0};

}  // namespace

// CResourceEntry

CResourceEntry::CResourceEntry(const char* path) : id(gNextResourceId++) {
    // A constructor can run only the base Set, so CWadEntry names its set in its own constructor.
    CResourceEntry::Set(path);
    kind = ResourceKindFromName(GetFullPath());
}

CResourceEntry::~CResourceEntry() {
    CloseFile();
}

void CResourceEntry::ReleaseObject() {
    loaded_.reset();
}

void CResourceEntry::SetLoadedObject(std::unique_ptr<CLevelObj> object) {
    loaded_ = std::move(object);
}

bool CResourceEntry::IsValidName() {
    const ResourceKindRow* row = FindResourceKind(kind);
    const char* name = GetFileName();
    // With no row for the kind, or no file name, the name counts as valid.
    if (!row || !name) return true;
    // A maxLength of 0 or less means no limit; with a limit of 8, "forest01.mdl" (12 characters)
    // fails.
    if (row->maxLength > 0 && static_cast<int>(std::strlen(name)) > row->maxLength) return false;
    if (row->noBlank && std::strchr(name, ' ')) return false;
    return true;
}

int CResourceEntry::Locate(bool request) {
    // No search; the last result is returned.
    if (!request) return found;
    std::string fullName;
    int archived = 0;
    FILETIME time;
    if (ResourceExists(GetFullPath(), &fullName, &archived, &time, kArchiveKinds)) {
        inArchive = archived;
        fileTime = time;
        Set(fullName.c_str());
        found = 1;
    } else {
        // On a miss only found changes; the path, archive flag and time keep their earlier values.
        found = 0;
    }
    return found;
}

file_t* CResourceEntry::OpenFile() {
    // Any earlier file is closed first, so an entry holds at most one open file.
    CloseFile();
    openFile = searchpath::OpenResourceFile(GetFullPath(), 0, kArchiveKinds);
    found = openFile ? 1 : 0;
    return openFile;
}

void CResourceEntry::CloseFile() {
    if (!openFile) return;
    openFile->Close();
    // The entry owns the file object and deletes it here.
    delete openFile;
    openFile = nullptr;
}

void CResourceEntry::AddDefinition(const char* file, int line, bool clear) {
    if (clear) {
        definition_.clear();
        hasDefinition_ = false;
        return;
    }
    if (!file) return;
    std::string part = file;
    // A line of 0 or below, such as -1 for unknown, adds no line part.
    if (line > 0) part += ", line " + std::to_string(line);
    part = plat::AsciiLower(part);
    if (hasDefinition_) definition_ += ", ";
    definition_ += part;
    hasDefinition_ = true;
}

const char* CResourceEntry::GetDefinition() const {
    return hasDefinition_ ? definition_.c_str() : nullptr;
}

void CResourceEntry::AddReference(const CResourceEntry* referrer, int line) {
    // Ids start at 1, so the 0 stored for no referrer never names an entry.
    references_.push_back({referrer ? referrer->id : 0, line});
}

// CWadEntry

CWadEntry::CWadEntry(const char* path, CBrowserTextureSet* set) : CResourceEntry(path), set_(set) {
    NameSet();
}

const char* CWadEntry::Set(const char* path) {
    const char* result = CResourceEntry::Set(path);
    NameSet();
    return result;
}

void CWadEntry::ReleaseObject() {
    // The WAD list owns the set, so it is only forgotten here, not deleted.
    set_ = nullptr;
}

void CWadEntry::SetTextureSet(CBrowserTextureSet* set) {
    set_ = set;
    NameSet();
}

void CWadEntry::NameSet() {
    if (!set_) return;
    const char* name = GetFileName();
    std::strncpy(set_->name, name ? name : "", kTextureSetNameSize - 1);
    // strncpy leaves no terminator when the name fills the field, so one is forced into the last
    // byte.
    set_->name[kTextureSetNameSize - 1] = 0;
}
