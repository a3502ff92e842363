#pragma once
// One file of the level's resource list: a model, terrain, picture, sound,
// compiled level, level source, script or WAD file that the level or its
// scripts use. It knows its kind, whether and where it was found, the script
// lines that define and reference it, and the object loaded from it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library/file.h"
#include "library/file_name.h"

class CBrowserTextureSet;
class CLevelObj;

class CResourceEntry : public CFName {
public:
    // Kind 9 until the name says better, the next id of the run.
    explicit CResourceEntry(const char* path);
    ~CResourceEntry() override;

    // Slots 1 and 2 are fname_t's Set and SetExt.
    // Deletes the loaded object.
    virtual void ReleaseObject();

    // False when the file name breaks its kind's rules (too long, a blank).
    bool IsValidName();
    // Without a request: the found flag. With one: looks the path up in the
    // data archive and the project archives; a hit takes the found name, its
    // archive flag and time.
    int Locate(bool request);
    // Opens the file from the data archive or the project archives and keeps
    // it open (until CloseFile); null when it does not open.
    file_t* OpenFile();
    void CloseFile();
    // Appends "file" or "file, line n" (line above 0), lower case, to the
    // definition text; clear drops the text instead.
    void AddDefinition(const char* file, int line, bool clear = false);
    // The definition text, or null.
    const char* GetDefinition() const;
    // Remembers who mentions the file: the referring entry's id (0 for none)
    // and its line (-1 unknown).
    void AddReference(const CResourceEntry* referrer, int line);
    // The folder and base name are computed again on next use.
    void ClearCache() { CFName::ClearCache(); }

    CLevelObj* GetLoadedObject() const { return loaded_.get(); }
    // Takes ownership; the previous object is deleted.
    void SetLoadedObject(std::unique_ptr<CLevelObj> object);

    struct Reference {
        int32_t entryId = 0;
        int32_t line = -1;
    };
    const std::vector<Reference>& References() const { return references_; }

    int32_t kind = 9;
    int32_t id = 0;
    int32_t found = 0;
    int32_t inArchive = 0;
    file_t* openFile = nullptr;
    int32_t refCount = 0;
    FILETIME fileTime;  // zero when unknown (archive entries carry none)

private:
    std::string definition_;
    bool hasDefinition_ = false;
    std::vector<Reference> references_;
    std::unique_ptr<CLevelObj> loaded_;
};

// A WAD of the document's WAD list: its loaded object is the WAD's texture
// set, which the WAD list owns.
class CWadEntry : public CResourceEntry {
public:
    explicit CWadEntry(const char* path, CBrowserTextureSet* set = nullptr);

    // The set's name follows the file name.
    const char* Set(const char* path) override;
    // Only forgets the set.
    void ReleaseObject() override;

    CBrowserTextureSet* GetTextureSet() const { return set_; }
    void SetTextureSet(CBrowserTextureSet* set);

private:
    // The set's name becomes the file name without folder.
    void NameSet();

    CBrowserTextureSet* set_ = nullptr;
};
