#pragma once
// The sources of the resource search path: a folder on disk (optionally with
// its sub-folders), a folder kept in the settings, the editor data archive and
// the project's KVA archives. Each source knows its kind, so that a lookup can
// be limited to some of them (resource_path.h).

#include <memory>
#include <string>
#include <vector>

#include "level/services/level_file_services.h"
#include "library/file.h"
#include "library/file_name.h"

class CResourceEntry;
class kva_t;
class lod_t;

// An enumeration's result: the caller owns the entries.
using ResourceEntryArray = std::vector<std::unique_ptr<CResourceEntry>>;

// Source kinds, as the kinds lists of the lookups name them.
enum ResourceSourceKind : int {
    kSourceDataArchive = 1,  // "[data2]": ZIVS.DAT
    kSourceRoot = 2,         // "[root]": the program folder
    kSourceWork = 3,
    kSourcePrefabs = 4,
    kSourceModels = 5,
    kSourceLvcs = 6,  // compiled levels
    kSourceTerrains = 7,
    kSourceSprites = 8,
    kSourceSounds = 9,
    kSourceWads = 10,
    kSourceBin = 11,
    kSourceData = 12,
    kSourceTemplate = 14,
    kSourceProjectArchives = 15,  // "[kva]"
};
static_assert(kSourceDataArchive == kResourceDataArchive && kSourceRoot == kResourceProgramFolder &&
              kSourceWork == kResourceWorkFolder && kSourcePrefabs == kResourcePrefabsFolder &&
              kSourceProjectArchives == kResourceProjectArchives);

// A folder on disk; the base of every source. The dname_t path holds the
// folder, or for the other kinds the source's label ("[data2]").
class CFolderSource : public dname_t {
public:
    CFolderSource(const char* path, int kind, bool recurse);
    ~CFolderSource() override;

    // A new open file (the caller deletes it), or null.
    virtual file_t* Open(const char* name);
    // True when the file is there; every output may be null. With recurse
    // set, the sub-folders are searched too (not those named "*.cd"), each
    // folder once however links lead back into it.
    virtual bool Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time);
    // Appends an entry for every file matching the pattern: the folder's own
    // files sorted by path without regard to case, then (with recurse) those of
    // each sub-folder. Returns how many were added.
    virtual int Enumerate(const char* pattern, ResourceEntryArray& entries, bool recurse);
    // The folder text; "" for the archive sources.
    virtual const char* GetPath() const;

    const char* GetLabel() const;

    int32_t kind;
    int32_t recurse;
};

// A folder kept in a settings buffer, read at every use, so a change of the
// setting takes effect at once.
class CConfigFolderSource : public CFolderSource {
public:
    CConfigFolderSource(const char* label, int kind, bool recurse, char* folder);

    file_t* Open(const char* name) override;
    bool Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time) override;
    int Enumerate(const char* pattern, ResourceEntryArray& entries, bool recurse) override;
    const char* GetPath() const override;

private:
    char* folder_;  // 260 characters in the settings
};

// One archive, reached through the variable that holds it: while that is
// null every operation fails quietly.
class CLodSource : public CFolderSource {
public:
    CLodSource(const char* label, lod_t* const* archive);

    file_t* Open(const char* name) override;
    // The found name is the archive entry's; no file time.
    bool Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time) override;
    // Every matching entry, in archive order.
    int Enumerate(const char* pattern, ResourceEntryArray& entries, bool recurse) override;
    const char* GetPath() const override;

private:
    lod_t* const* archive_;
};

// The project's KVA archives, asked in the order they were opened.
class CMultiLodSource : public CFolderSource {
public:
    CMultiLodSource(const char* label, const std::vector<std::unique_ptr<kva_t>>* archives);

    file_t* Open(const char* name) override;
    bool Find(const char* name, std::string* fullName, int* inArchive, FILETIME* time) override;
    int Enumerate(const char* pattern, ResourceEntryArray& entries, bool recurse) override;
    const char* GetPath() const override;

private:
    const std::vector<std::unique_ptr<kva_t>>* archives_;
};
