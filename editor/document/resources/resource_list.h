#pragma once
// The level's resource list, owned by the document: reference-counted entries
// of the files that the level and its scripts use, grouped by kind in kind
// order and within a kind in order of creation. The name "ndef" stands for no
// file and gives no entry.

#include <memory>
#include <vector>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_host.h"

class CLevelObj;

class CResourceList {
public:
    // Without a host the defaults serve (DefaultResourceHost).
    explicit CResourceList(IResourceHost* host = nullptr);
    ~CResourceList();
    CResourceList(const CResourceList&) = delete;
    CResourceList& operator=(const CResourceList&) = delete;

    // The entry whose file name without folder equals the name's, without
    // regard to case; null (index -1) when there is none.
    CResourceEntry* FindResource(const char* name, int* index = nullptr) const;
    // The entry of the name, made when missing (a name that breaks its kind's
    // rules is shown with message 61424 and used all the same); null for
    // "ndef".
    CResourceEntry* FindOrCreateResource(const char* name, int* created = nullptr);
    // FindOrCreateResource with one more reference; a new entry is looked up
    // in the archives and gets its project-tree item.
    CResourceEntry* AddResource(const char* name);
    // One reference less; the last one (a count of 1 or less) removes the
    // entry with its tree item and deletes it.
    void ReleaseResource(CResourceEntry* entry);
    void ReleaseResourceByName(const char* name);
    // Takes the entry out of the list without deleting it; null when it is
    // not in the list.
    std::unique_ptr<CResourceEntry> RemoveResourceEntry(CResourceEntry* entry);
    void ClearResources();

    // After a level was loaded, in this order: caches, locate, load.
    void ClearResourceNameCaches();
    void LocateResources();
    // Loads every entry, with "Loading... Project files" in the status bar.
    void LoadAllResources();
    // Models and terrains found in the prefabs folder or the archives are
    // imported; a compiled level other than the open level is read from its
    // level source. The object stands on height 0. Returns 1 when the entry
    // has a loaded object.
    int LoadResource(CResourceEntry* entry);

    // For the level model: the loaded object of the first picture, model,
    // terrain or compiled-level entry of the name (the full path when the name
    // holds a separator, else the file name); null when none.
    CLevelObj* FindLoadedResource(const char* name) const;
    bool IsLoadedResource(const CLevelObj* object) const;
    // Passes the texture change bits to every loaded object.
    void RefreshResourceTextures(int flags);

    int Count() const { return static_cast<int>(entries_.size()); }
    CResourceEntry* At(int index) const;
    IResourceHost& Host() const { return *host_; }

private:
    int IndexOf(const CResourceEntry* entry) const;

    IResourceHost* host_;
    std::vector<std::unique_ptr<CResourceEntry>> entries_;
};

// Points the level model's FindLoadedResource and IsLoadedResource
// (model_callbacks.h) at the resource list that the getter gives: the open
// document's, null while none is open.
void InstallResourceModelCallbacks(CResourceList* (*currentList)());
