// The document's WAD list, its default and bookmark sets, and the build
// archive of the textures a level uses.

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>

#include "editor/document/resources/file_dialogs.h"
#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/renderer_textures.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/textures/view_palette.h"
#include "editor/document/textures/wad_file.h"
#include "editor/document/textures/wad_texture_lookup.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/objects/group_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

namespace {

constexpr int kWadFileKind = 11;
constexpr const char kBookmarkSetName[] = "bookmark";

// The set name and AddWad's entry matching use only the file-name part. A null path, or one
// without a name part, gives an empty string.
std::string FileNameOf(const char* path) {
    const fname_t name(path ? path : "");
    return name.GetFileName() ? name.GetFileName() : "";
}

// Prefers the location ResourceExists reports. Otherwise the path is made absolute by
// file_t::AbsPath.
std::string AbsoluteOf(const char* path) {
    std::string found;
    if (ResourceExists(path, &found)) return found;
    return file_t::AbsPath(path);
}

bool BookmarksVisible() {
    return TextureUiHooks.isBookmarksWindowVisible && TextureUiHooks.isBookmarksWindowVisible();
}

// Everything that points at the set's textures lets go; the textures leave
// the renderer.
void DetachSet(CBrowserTextureSet& set) {
    // The clicked set is cleared first, so the selection does not refer to a set that is about to
    // be deleted.
    if (gTextureSelection.clickedSet == &set) ClearClickedSet();
    IViewRenderer* renderer = GetRenderer3D();
    for (CTexture* texture : set.textures) {
        ForgetTexture(texture);
        // Any frame that is a separate object from the texture is forgotten as well.
        for (int i = 0; i < texture->GetFrameCount(); ++i)
            if (CTexture* frame = texture->GetFrame(i); frame && frame != texture) ForgetTexture(frame);
        TakeTextureFromRenderer(*texture, renderer);
    }
}

// Keeps names in first-seen order and drops duplicates regardless of case: "Water" followed by
// "WATER" keeps only "Water". Null and empty names are skipped.
struct UsedNames {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;  // lower case

    void Add(const char* name) {
        if (!name || !*name) return;
        std::string key = name;
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (seen.insert(key).second) names.emplace_back(name);
    }
    bool Has(const char* name) const {
        std::string key = name ? name : "";
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        return seen.count(key) != 0;
    }
};

// ForEach callback: adds every texture name of one level object to the UsedNames behind user.
int CollectTextureNames(CLevelObj* object, void* user) {
    auto* used = static_cast<UsedNames*>(user);
    const int count = object->GetTextureCount();
    for (int i = 0; i < count; ++i) used->Add(object->GetTextureName(i));
    return 1;
}

}  // namespace

// A default WAD that cannot be opened or is damaged leaves defaultSet empty. The bookmark set is
// always made, and its name lets FindWad find it as "bookmark".
void CZIVDoc::InitWadList() {
    bookmarkNames.clear();
    SetTexturePalette(TheViewPalette().levelPalette);
    defaultSet.reset(LoadWadFile(gSettings.session.defaultWad));
    if (defaultSet) defaultSet->PrepareAll();
    bookmarkSet = std::make_unique<CBrowserTextureSet>();
    bookmarkSet->SetName(kBookmarkSetName);
    if (TextureUiHooks.createBookmarksWindow) TextureUiHooks.createBookmarksWindow(bookmarkSet.get());
}

// All textures leave the renderer, and the selection and forgotten-texture state are cleared,
// before any set is deleted. This way nothing points at textures while they are freed.
void CZIVDoc::FreeWadList() {
    if (TextureUiHooks.closeBookmarksWindow) TextureUiHooks.closeBookmarksWindow();
    IViewRenderer* renderer = GetRenderer3D();
    for (const std::unique_ptr<CWadEntry>& entry : wads)
        if (CBrowserTextureSet* set = entry->GetTextureSet())
            for (CTexture* texture : set->textures) TakeTextureFromRenderer(*texture, renderer);
    if (defaultSet)
        for (CTexture* texture : defaultSet->textures) TakeTextureFromRenderer(*texture, renderer);
    ClearTextureSelection();
    ForgetTexture(nullptr);
    for (const std::unique_ptr<CWadEntry>& entry : wads) {
        delete entry->GetTextureSet();
        entry->ReleaseObject();
    }
    wads.clear();
    bookmarkNames.clear();
    defaultSet.reset();
    bookmarkSet.reset();
}

// Null or empty names match nothing. Otherwise the result is the first entry whose Compare returns
// 0.
CWadEntry* CZIVDoc::FindWadEntry(const char* name) const {
    if (!name || !*name) return nullptr;
    for (const std::unique_ptr<CWadEntry>& entry : wads)
        if (entry->Compare(name) == 0) return entry.get();
    return nullptr;
}

CWadEntry* CZIVDoc::FindWadEntryBySet(const CTextureSet* set) const {
    if (!set) return nullptr;
    for (const std::unique_ptr<CWadEntry>& entry : wads)
        if (entry->GetTextureSet() == set) return entry.get();
    return nullptr;
}

CBrowserTextureSet* CZIVDoc::GetWadTextures(int index) const {
    return index >= 0 && index < int(wads.size()) ? wads[size_t(index)]->GetTextureSet() : nullptr;
}

// Search order: the WAD entries, then the bookmark set under "bookmark" in any case, then the
// default set by its own name. An entry with no loaded set falls through to the others.
CBrowserTextureSet* CZIVDoc::FindWad(const char* name) const {
    if (!name) return nullptr;
    if (CWadEntry* entry = FindWadEntry(name); entry && entry->GetTextureSet()) return entry->GetTextureSet();
    if (bookmarkSet && strcasecmp(name, kBookmarkSetName) == 0) return bookmarkSet.get();
    if (defaultSet && strcasecmp(defaultSet->GetName(), name) == 0) return defaultSet.get();
    return nullptr;
}

// A path that already matches an entry returns that entry instead of adding a duplicate. A new
// entry is located at once.
CWadEntry* CZIVDoc::AddWadEntry(const char* path) {
    if (!path || !*path) return nullptr;
    if (CWadEntry* entry = FindWadEntry(path)) return entry;
    wads.push_back(std::make_unique<CWadEntry>(path));
    wads.back()->Locate(true);
    return wads.back().get();
}

// The caller owns the returned set. It is null when the path is empty, the file cannot be opened
// or the archive does not load.
CBrowserTextureSet* CZIVDoc::LoadWadFile(const char* path) {
    if (!path || !*path) return nullptr;
    std::unique_ptr<file_t> file(searchpath::OpenResourceFile(path));
    if (!file) return nullptr;
    CWadFile wad;
    wad.SetName(FileNameOf(path).c_str());
    // A damaged archive is no archive: what was read before the damage is
    // not offered as if it were the whole file.
    if (!wad.Load(file.get())) return nullptr;
    auto* set = new CBrowserTextureSet;
    set->MoveFrom(wad);
    // A freshly loaded set starts unmodified, so AskSaveModifiedWads does not ask about it.
    set->modified = 0;
    return set;
}

void CZIVDoc::LoadWads() {
    for (const std::unique_ptr<CWadEntry>& entry : wads) {
        SetStatusPaneText(kStrPaneStatus,
                          FormatMessageText(LoadResString(kStrLoading), entry->GetFileName()).c_str());
        std::string found;
        // When the resource search finds the file somewhere other than the stored path, the entry
        // is pointed there before loading.
        if (ResourceExists(entry->GetFullPath(), &found) && !found.empty() &&
            strcasecmp(found.c_str(), entry->GetFullPath()) != 0) {
            entry->Set(found.c_str());
            entry->Locate(true);
        }
        CBrowserTextureSet* set = LoadWadFile(entry->GetFullPath());
        CBrowserTextureSet* old = entry->GetTextureSet();
        // The old set is replaced only when the new load succeeded. A failed reload keeps the old
        // textures without a message. Only an entry that has no set and fails to load reports the
        // file.
        if (old && set) {
            DetachSet(*old);
            delete old;
        }
        if (set)
            entry->SetTextureSet(set);
        else if (!old)
            MessageBoxId(kStrCantOpenFile, entry->GetFullPath());
    }
    SetStatusPaneText(kStrPaneStatus, " ");
}

void CZIVDoc::PrepareWadThumbnails() {
    for (const std::unique_ptr<CWadEntry>& entry : wads)
        if (CBrowserTextureSet* set = entry->GetTextureSet()) set->PrepareAll();
}

// Returns 1 when a set was loaded and attached. Returns 0 for an empty path, a name whose set is
// already loaded, or a failed load.
int CZIVDoc::AddWad(const char* path, int redraw) {
    if (!path || !*path) return 0;
    // Matching is by bare file name, so the same name loaded from another folder counts as already
    // present.
    CWadEntry* existing = FindWadEntry(FileNameOf(path).c_str());
    if (existing && existing->GetTextureSet()) return 0;
    CBrowserTextureSet* set = LoadWadFile(path);
    if (!set) return 0;
    const std::string loadedFrom = AbsoluteOf(path);
    CWadEntry* entry = existing ? existing : AddWadEntry(loadedFrom.c_str());
    // The level's entry of that name points where the archive was missing:
    // it names the file just loaded, where Save WAD writes it back.
    if (entry == existing) {
        entry->Set(loadedFrom.c_str());
        entry->Locate(true);
    }
    entry->SetTextureSet(set);
    set->PrepareAll();
    IViewRenderer* renderer = GetRenderer3D();
    // The new textures go to the renderer here. NotifyObjects then lets objects look them up and
    // redraws when asked.
    for (CTexture* texture : set->textures) HandTextureToRenderer(*texture, renderer);
    NotifyObjects(1, redraw);
    SetModifiedFlag(1);
    return 1;
}

// Returns the entry's full path. It is empty when the path is empty, a loaded set has that name,
// or the file cannot be written.
std::string CZIVDoc::NewWad(const char* path) {
    if (!path || !*path) return {};
    CFName target(path);
    const char* ext = target.GetExt();
    // An extension whose first three letters are not "wad", in any case, is replaced by wad.
    if (!ext || strncasecmp(ext, "wad", 3) != 0) target.SetExt("wad");
    const std::string full = file_t::AbsPath(target.GetFullPath());
    CWadEntry* existing = FindWadEntry(target.GetFileName());
    if (existing && existing->GetTextureSet()) return {};
    CWadFile wad;
    wad.SetName(target.GetFileName());
    wad.SetPalette(TheViewPalette().levelPalette);
    // The empty archive, carrying the level palette, is written before any entry is made, so a
    // write failure leaves the list unchanged.
    if (!wad.Save(full.c_str(), gSettings.session.wadListing)) {
        MessageBoxId(kStrCantWrite, full.c_str());
        return {};
    }
    auto* set = new CBrowserTextureSet;
    set->MoveFrom(wad);
    set->modified = 0;
    CWadEntry* entry = existing ? existing : AddWadEntry(full.c_str());
    // An entry of that name from another folder names the file just made.
    if (entry == existing) entry->Set(full.c_str());
    entry->SetTextureSet(set);
    entry->Locate(true);
    NotifyObjects(1, 1);
    return entry->GetFullPath();
}

int CZIVDoc::SaveWad(CTextureSet* set, const char* path) {
    if (!set || !path || !*path) return 0;
    CWadFile wad;
    // The textures move into the CWadFile for writing and back into the set whether or not the
    // save worked, so a failure keeps them in the set. Only success clears modified.
    wad.MoveFrom(*set);
    const int saved = wad.Save(path, gSettings.session.wadListing);
    set->MoveFrom(wad);
    if (saved) set->modified = 0;
    if (CWadEntry* entry = FindWadEntryBySet(set)) entry->Locate(true);
    return saved;
}

int CZIVDoc::SaveWadAs(const char* name, const char* newPath) {
    CWadEntry* entry = FindWadEntry(name);
    CBrowserTextureSet* set = entry ? entry->GetTextureSet() : nullptr;
    if (!set) return 0;
    // With no new path, the set is saved over the entry's current file. On success the entry takes
    // the absolute form of the path used.
    const std::string path = newPath && *newPath ? std::string(newPath) : std::string(entry->GetFullPath());
    if (!SaveWad(set, path.c_str())) return 0;
    entry->Set(file_t::AbsPath(path.c_str()).c_str());
    NotifyObjects(1, 1);
    return 1;
}

void CZIVDoc::AskSaveModifiedWads() {
    for (const std::unique_ptr<CWadEntry>& entry : wads) {
        CBrowserTextureSet* set = entry->GetTextureSet();
        if (!set || !set->modified) continue;
        const std::string text = FormatMessageText(LoadResString(kStrUnsavedWadQuery), entry->GetFullPath());
        // Only the Save button saves. The other button leaves this WAD unsaved and moves on to the
        // next.
        if (::ButtonMessageBox(text.c_str(), kStrOk, kStrSave, 0) == kStrSave) {
            if (!SaveWad(set, entry->GetFullPath())) MessageBoxId(kStrCantWrite, entry->GetFullPath());
        }
    }
}

void CZIVDoc::RemoveWad(const char* name) {
    CWadEntry* found = FindWadEntry(name);
    if (!found) return;
    // The entry leaves the list but stays alive in this pointer until the project tree has been
    // rebuilt.
    std::unique_ptr<CWadEntry> entry;
    for (auto it = wads.begin(); it != wads.end(); ++it)
        if (it->get() == found) {
            entry = std::move(*it);
            wads.erase(it);
            break;
        }
    // The objects look their textures up again while the set still exists,
    // so none keeps a pointer into it.
    NotifyObjects(1, 1);
    // Only a loaded set is detached and deleted. An entry without one is simply dropped.
    if (CBrowserTextureSet* set = entry->GetTextureSet()) {
        DetachSet(*set);
        entry->ReleaseObject();
        delete set;
    }
    // The Resources page shows the WADs by their list index: its tree is
    // made anew, so no item keeps the entry that goes now.
    if (selectedResource == entry.get()) selectedResource = nullptr;
    BuildProjectTree(true);
    entry.reset();
    SetModifiedFlag(1);
}

// Returns 0 without a level root or path. Otherwise it returns the result of writing a WAD with a
// copy of each distinct texture the level names, looked up through FindWadTexture.
int CZIVDoc::BuildLevelWad(const char* path, int withPalette, int withDefaultTexture) {
    CGroupObj* root = gLevelState.root;
    if (!root || !path || !*path) return 0;
    UsedNames used;
    root->ForEach(&CollectTextureNames, &used);
    CWadFile wad;
    wad.SetName(FileNameOf(path).c_str());
    for (const std::string& name : used.names) CopyTextureInto(FindWadTexture(name.c_str()), wad);
    const char* defaultTexture = gSettings.session.defaultTexture;
    // The default texture is copied only when asked for and not already among the used names
    // (compared ignoring case), so it is not added twice.
    if (withDefaultTexture && !used.Has(defaultTexture)) CopyTextureInto(FindWadTexture(defaultTexture), wad);
    if (withPalette) wad.SetPalette(TheViewPalette().levelPalette);
    return wad.Save(path, gSettings.session.wadListing);
}

// Level objects and resources refresh their textures first. Views and browser panels redraw only
// when redraw is non-zero.
void CZIVDoc::NotifyObjects(int code, int redraw) {
    if (gLevelState.root) gLevelState.root->RefreshTextures(code);
    resources.RefreshResourceTextures(code);
    if (!redraw) return;
    RedrawAllViews();
    if (TextureUiHooks.syncBrowserPanels) TextureUiHooks.syncBrowserPanels();
}

void CZIVDoc::CreateTextureBrowser(int redraw) {
    if (TextureUiHooks.createTextureBrowser) TextureUiHooks.createTextureBrowser(redraw);
}

void CZIVDoc::SyncTextureBrowser() {
    if (TextureUiHooks.syncBrowserPanels) TextureUiHooks.syncBrowserPanels();
}

void CZIVDoc::RefreshTextureBrowser() {
    if (TextureUiHooks.redrawBrowserPanels) TextureUiHooks.redrawBrowserPanels();
    if (BookmarksVisible() && TextureUiHooks.redrawBookmarksWindow) TextureUiHooks.redrawBookmarksWindow();
}

void CZIVDoc::AddBookmark(CTexture* texture) {
    if (!texture || !bookmarkSet) return;
    // A second copy of the same name would join the first one's frames.
    if (bookmarkSet->FindByName(texture->GetName())) return;
    CTexture* copy = CopyTextureInto(texture, *bookmarkSet);
    if (copy) copy->PrepareDisplay(TexturePalette());
    // Reset after the copy, so adding a bookmark does not mark the bookmark set as changed.
    bookmarkSet->modified = 0;
    if (BookmarksVisible() && TextureUiHooks.redrawBookmarksWindow) TextureUiHooks.redrawBookmarksWindow();
}

void CZIVDoc::RestoreBookmarks() {
    // The stored names are moved out and the list cleared before any bookmark is added. From then
    // on GetBookmarkCount reads the bookmark set. Names not found in any WAD are dropped.
    const std::vector<std::string> names = std::move(bookmarkNames);
    bookmarkNames.clear();
    for (const std::string& name : names)
        if (CTexture* texture = FindWadTexture(name.c_str())) AddBookmark(texture);
}

int CZIVDoc::GetBookmarkCount() const {
    // While stored names are waiting, or there is no bookmark set, the count and names come from
    // bookmarkNames. Otherwise they come from the bookmark set.
    if (!bookmarkNames.empty() || !bookmarkSet) return int(bookmarkNames.size());
    return bookmarkSet->GetCount();
}

const char* CZIVDoc::GetBookmarkName(int index) const {
    if (index < 0 || index >= GetBookmarkCount()) return nullptr;
    if (!bookmarkNames.empty() || !bookmarkSet) return bookmarkNames[size_t(index)].c_str();
    return bookmarkSet->GetAt(index)->GetName();
}

void CZIVDoc::ShowTextureBookmarks() {
    if (!BookmarksVisible() && TextureUiHooks.showBookmarksWindow) TextureUiHooks.showBookmarksWindow();
}

void CZIVDoc::ShowWadManager() {
    // The pause object lives until the manager hook returns.
    BrowserAnimationPause pause;
    if (TextureUiHooks.runWadManager) TextureUiHooks.runWadManager();
}

void CZIVDoc::OnAddWad() {
    const std::string path = FileOpenDialog(kWadFileKind, GetWadFolder());
    if (!path.empty()) AddWad(path.c_str(), 1);
}

void CZIVDoc::OnNewWad() {
    const std::string path = FileSaveDialog(kWadFileKind, nullptr, GetWadFolder());
    if (!path.empty()) NewWad(path.c_str());
}

void CZIVDoc::SaveLevelWad() {
    // Nothing happens when the level has no file name. The proposed name is the level's name with
    // the wad extension, and the WAD is built with the palette but without the default texture.
    if (!levelPath || !levelPath->GetFileName() || !*levelPath->GetFileName()) return;
    CFName proposal(levelPath->GetFileName());
    proposal.SetExt("wad");
    const std::string path = FileSaveDialog(kWadFileKind, proposal.GetFullPath(), GetWadFolder());
    if (path.empty()) return;
    if (BuildLevelWad(path.c_str(), 1, 0) != 1) MessageBoxId(kStrCantWrite, path.c_str());
}

int CZIVDoc::OnRemoveWad(const char* name) {
    if (!FindWadEntry(name)) return 0;
    std::string text = FormatMessageText(LoadResString(kStrRemoveTextureQuery), name);
    // Only the first "%2" left in the message is filled with "Project".
    if (const size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, "Project");
    if (::ButtonMessageBox(text.c_str(), kStrOk, kStrCancel, 0) != kStrOk) return 0;
    RemoveWad(name);
    return 1;
}

std::string CZIVDoc::OnSaveWad(const char* name) {
    CBrowserTextureSet* set = FindWad(name);
    // Only sets that belong to a WAD entry can be saved, so the bookmark and default sets give an
    // empty string.
    if (!set || !FindWadEntryBySet(set)) return {};
    const std::string path = FileSaveDialog(kWadFileKind, set->GetName(), GetWadFolder());
    if (path.empty() || !SaveWadAs(name, path.c_str())) return {};
    // The entry is looked up again by the new absolute path, and its set's name is returned. The
    // result is empty if that lookup fails.
    CWadEntry* entry = FindWadEntry(file_t::AbsPath(path.c_str()).c_str());
    CBrowserTextureSet* saved = entry ? entry->GetTextureSet() : nullptr;
    return saved ? saved->GetName() : std::string();
}
