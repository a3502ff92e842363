/*
 * Implements CResourceList, a vector of owned entries kept sorted by kind, where reference counts
 * decide when an entry leaves. Creation and removal go through FindOrCreateResource, AddResource
 * and ReleaseResource, which tell the host so the project tree follows. Loading turns model,
 * terrain and compiled-level entries into level objects through the host's importers and the
 * resource path. The level model reaches the open document's list only through the two callbacks
 * set by InstallResourceModelCallbacks, which ask a getter on every call rather than holding a
 * list.
 */
#include "editor/document/resources/resource_list.h"

#include <algorithm>
#include <string>

#include "editor/document/resources/resource_kinds.h"
#include "editor/document/resources/resource_messages.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/model_callbacks.h"
#include "platform/os/case_lookup.h"

namespace {

// Level data uses this name for a slot with no file; it is matched without regard to case.
constexpr char kNoFile[] = "ndef";
// Models and terrains come from the prefabs folder or the archives.
constexpr int kModelKinds[] = {kSourceProjectArchives, kSourceDataArchive, kSourcePrefabs, 0};
// A quarter turn in radians, taken off a compiled level's x rotation when it is loaded.
constexpr float kQuarterTurn = 1.5707964f;
// Refresh everything but bit 4.
constexpr int kRefreshAllButBit4 = -17;

bool IsNoFile(const char* name) {
    return plat::NamesEqualIgnoringCase(name, kNoFile);
}

// The object's matrix becomes a pure translation that puts its lowest point
// on height 0.
void StandOnGround(CLevelObj& object) {
    // A box whose lowest z is -2.5 is moved up by 2.5, and one whose lowest z is 1.0 is moved down
    // by 1.0. The world matrix copies the local one, so both agree at once.
    object.localMatrix.Translation(0.0f, 0.0f, -object.boxMin.z);
    object.worldMatrix = object.localMatrix;
}

void FinishLoadedObject(CLevelObj& object) {
    // StandOnGround reads boxMin, so it runs after the bounds and box-mesh steps; colours are
    // applied last.
    object.WidenThinBounds();
    object.BuildBoxMesh();
    StandOnGround(object);
    ApplyObjectColors(&object);
}

// A plain global, because the callbacks are captureless lambdas and can reach the list only
// through it.
CResourceList* (*gCurrentList)() = nullptr;

CResourceList* CurrentList() {
    return gCurrentList ? gCurrentList() : nullptr;
}

}  // namespace

// host_ is never null, so methods call it without a check.
CResourceList::CResourceList(IResourceHost* host) : host_(host ? host : &DefaultResourceHost()) {}

CResourceList::~CResourceList() = default;

CResourceEntry* CResourceList::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

int CResourceList::IndexOf(const CResourceEntry* entry) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].get() == entry) return static_cast<int>(i);
    }
    return -1;
}

// Only file names are compared, so "a/tree.mdl" and "B/TREE.MDL" find the same entry. An empty
// name gives null with index -1.
CResourceEntry* CResourceList::FindResource(const char* name, int* index) const {
    if (index) *index = -1;
    if (!name || !*name) return nullptr;
    const fname_t wanted(name);
    const char* file = wanted.GetFileName();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const char* own = entries_[i]->GetFileName();
        if (own && file && plat::NamesEqualIgnoringCase(own, file)) {
            if (index) *index = static_cast<int>(i);
            return entries_[i].get();
        }
    }
    return nullptr;
}

CResourceEntry* CResourceList::FindOrCreateResource(const char* name, int* created) {
    if (created) *created = 0;
    // Null, empty and "ndef" names create nothing and report created as 0.
    if (!name || !*name || IsNoFile(name)) return nullptr;
    if (CResourceEntry* entry = FindResource(name)) return entry;
    if (created) *created = 1;
    auto entry = std::make_unique<CResourceEntry>(name);
    // A bad name is reported, but the entry is still made and inserted.
    if (!entry->IsValidName()) host_->MessageBoxId(kStrInvalidName, entry->GetFileName());
    // upper_bound by kind puts the new entry after every entry of its kind. With kinds 0, 3, 3, 5,
    // a new kind-3 entry goes to index 3, which keeps kind order and creation order within a kind.
    const auto at =
        std::upper_bound(entries_.begin(), entries_.end(), entry->kind,
                         [](int kind, const std::unique_ptr<CResourceEntry>& e) { return kind < e->kind; });
    return entries_.insert(at, std::move(entry))->get();
}

CResourceEntry* CResourceList::AddResource(const char* name) {
    int created = 0;
    CResourceEntry* entry = FindOrCreateResource(name, &created);
    if (!entry) return nullptr;
    // Found and new entries alike gain a reference; only a new one is located and reported to the
    // host.
    ++entry->refCount;
    if (created) {
        entry->Locate(true);
        host_->ResourceAdded(entry);
    }
    return entry;
}

void CResourceList::ReleaseResource(CResourceEntry* entry) {
    if (!entry) return;
    // before holds the count ahead of the decrement: a count of 2 leaves 1 and the entry stays,
    // while 1 or less removes it.
    const int before = entry->refCount--;
    if (before > 1) return;
    const int index = IndexOf(entry);
    // An entry of another owner (a WAD of the WAD list) only counts down.
    if (index < 0) return;
    // The host is told while the entry still lives; erase then destroys it through its unique_ptr.
    host_->ResourceRemoved(entry);
    entries_.erase(entries_.begin() + index);
}

void CResourceList::ReleaseResourceByName(const char* name) {
    if (CResourceEntry* entry = FindResource(name)) ReleaseResource(entry);
}

// Neither the host nor the reference count is touched, and the caller owns the returned entry.
std::unique_ptr<CResourceEntry> CResourceList::RemoveResourceEntry(CResourceEntry* entry) {
    const int index = IndexOf(entry);
    if (index < 0) return nullptr;
    std::unique_ptr<CResourceEntry> taken = std::move(entries_[static_cast<size_t>(index)]);
    entries_.erase(entries_.begin() + index);
    return taken;
}

void CResourceList::ClearResources() {
    entries_.clear();
}

void CResourceList::ClearResourceNameCaches() {
    for (auto& entry : entries_) entry->ClearCache();
}

void CResourceList::LocateResources() {
    for (auto& entry : entries_) entry->Locate(true);
}

void CResourceList::LoadAllResources() {
    host_->SetStatusText(kStrPaneStatus,
                         FormatStringId(kStrLoading, LoadResString(kStrProjectFiles)).c_str());
    // Every entry is tried. LoadResource returns 0 for kinds it does not load, and the results are
    // not checked.
    for (size_t i = 0; i < entries_.size(); ++i) LoadResource(entries_[i].get());
    host_->SetStatusText(kStrPaneStatus, " ");
}

int CResourceList::LoadResource(CResourceEntry* entry) {
    if (!entry) return 0;
    // An entry that already holds an object is left alone and counts as loaded.
    if (entry->GetLoadedObject()) return 1;
    std::string found;
    if (entry->kind == kResourceModel || entry->kind == kResourceTerrain) {
        // kModelKinds limits the search to those sources. Because it is non-null, it also skips
        // the plain disk check in ResourceExists.
        if (!ResourceExists(entry->GetFileName(), &found, nullptr, nullptr, kModelKinds)) return 0;
        std::unique_ptr<CLevelObj> object = host_->ImportModel(found.c_str());
        if (!object) return 0;
        object->Refresh(-1);
        FinishLoadedObject(*object);
        object->RefreshTextures(3);
        entry->SetLoadedObject(std::move(object));
    } else if (entry->kind == kResourceCompiledLevel) {
        const char* base = entry->GetBaseName();
        if (!base) return 0;
        // A level never shows itself as a map entity.
        fname_t level(host_->LevelPath());
        const char* levelBase = level.GetBaseName();
        // Names are compared without folder or extension, so "castle.lvc" is skipped while
        // "castle.lvx" is the open level.
        if (levelBase && plat::NamesEqualIgnoringCase(base, levelBase)) return 0;
        // The level source is named after the compiled file: "castle.lvc" looks for "castle.lvx"
        // over the whole resource path.
        const std::string source = std::string(base) + ".lvx";
        if (!ResourceExists(source.c_str(), &found)) return 0;
        std::unique_ptr<CLevelObj> group = host_->LoadLevelGroup(found.c_str());
        if (!group) return 0;
        group->SetTextureLock(1);
        group->Refresh(kRefreshAllButBit4);
        group->RefreshTextures(3);
        CVec3 rotation = *group->GetRotation();
        rotation.x -= kQuarterTurn;
        group->SetRotation(rotation, 0);
        // The second refresh follows the rotation change and comes ahead of FinishLoadedObject's
        // ground placement.
        group->Refresh(kRefreshAllButBit4);
        FinishLoadedObject(*group);
        entry->SetLoadedObject(std::move(group));
    } else {
        // Pictures, sounds and every other kind load nothing here.
        return 0;
    }
    return 1;
}

CLevelObj* CResourceList::FindLoadedResource(const char* name) const {
    if (!name) return nullptr;
    for (const auto& entry : entries_) {
        // Only the first matching displayable entry counts, and its object is null if it was never
        // loaded.
        if (IsDisplayableResourceKind(entry->kind) && entry->Compare(name) == 0)
            return entry->GetLoadedObject();
    }
    return nullptr;
}

bool CResourceList::IsLoadedResource(const CLevelObj* object) const {
    if (!object) return false;
    for (const auto& entry : entries_) {
        if (IsDisplayableResourceKind(entry->kind) && entry->GetLoadedObject() == object) return true;
    }
    return false;
}

void CResourceList::RefreshResourceTextures(int flags) {
    for (const auto& entry : entries_) {
        if (IsDisplayableResourceKind(entry->kind) && entry->GetLoadedObject())
            entry->GetLoadedObject()->RefreshTextures(flags);
    }
}

// The getter is read on every call, so the callbacks follow whichever document is current. A null
// getter makes both answer as if no list exists.
void InstallResourceModelCallbacks(CResourceList* (*currentList)()) {
    gCurrentList = currentList;
    ModelCallbacks.FindLoadedResource = [](const char* name) -> CLevelObj* {
        CResourceList* list = CurrentList();
        return list ? list->FindLoadedResource(name) : nullptr;
    };
    ModelCallbacks.IsLoadedResource = [](const CLevelObj* object) -> int {
        CResourceList* list = CurrentList();
        return list && list->IsLoadedResource(object) ? 1 : 0;
    };
}
