#include "editor/document/ziv_doc.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>

#include "editor/document/app_hooks.h"
#include "editor/document/commands/command_sets.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/commands/key_dispatch.h"
#include "editor/document/commands/menu_handlers.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/game_names.h"
#include "editor/document/level_loading.h"
#include "editor/document/modes/drag_release.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/object_mode_menu.h"
#include "editor/document/resources/add_menus.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/document/resources/project_archives.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/level_palette.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_messages.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/undo_stack.h"
#include "level/files/level_reader.h"
#include "level/files/level_text_file.h"
#include "level/files/lvx_writer.h"
#include "level/files/save_level.h"
#include "level/files/side_file_writer.h"
#include "level/services/editor_services.h"
#include "level/services/settings_records.h"
#include "library/file.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/message_box.h"

namespace {

// The framework's texts.
constexpr const char kAskToSave[] = "Save changes to %1?";
constexpr const char kFailedToOpen[] = "%1\nFailed to open document.";

// Set while OnActivate runs: its own work raises activations too.
bool gActivating = false;

struct DocCommands {
    static void Close(CZIVDoc& doc, unsigned) {
        // The document is deleted by its close: nothing may follow.
        if (doc.SaveModified()) doc.OnCloseDocument();
    }
    static void Save(CZIVDoc& doc, unsigned) { doc.DoFileSave(); }
    static void SaveAs(CZIVDoc& doc, unsigned) { doc.DoSave(nullptr); }
};

const plat::CommandMapEntry<CZIVDoc> kDocumentCommands[] = {
    {kCmdFileClose, kCmdFileClose, &DocCommands::Close, nullptr},
    {kCmdFileSave, kCmdFileSave, &DocCommands::Save, nullptr},
    {kCmdFileSaveAs, kCmdFileSaveAs, &DocCommands::SaveAs, nullptr},
};

// The level source's extension "lvx", or none (the save adds it).
bool IsLevelSourceName(const char* path) {
    const fname_t name(path);
    const char* ext = name.GetExt();
    return !ext || !*ext || strcasecmp(ext, "lvx") == 0;
}

}  // namespace

CZIVDoc* ZivDocument() {
    return dynamic_cast<CZIVDoc*>(theDocument);
}

// Construction, in this order: the base makes this theDocument with no tree
// state; the view states of the previous level are forgotten and the views'
// shared state cleared; no level path; the game's archive opened; the map
// properties at their defaults; the selection arrays and the Object
// Properties window, the restored-objects list cleared, view redraw enabled,
// the key hook; the base command set alone, and the default tool mode.
CZIVDoc::CZIVDoc() {
    static uint64_t lastSerial = 0;
    serial_ = ++lastSerial;
    levelReady = 0;
    ResetAddMenus();
    gSettings.viewState.ClearViewStates();
    ResetViewGlobals();
    levelPath.reset();
    OpenProjectArchives(GetDefaultArchiveName());
    mapProperties.Reset();
    InitSelection();
    ClearRestoredObjects();
    EnableViewRedraw();
    InstallKeyHook();
    InstallCommands(1, BaseCommandSet, nullptr);
    SetToolMode(nullptr, 1);
    InitWadList();
}

CZIVDoc::~CZIVDoc() {
    // An open that failed deletes its document without closing it.
    CloseLevel();
    ClearAddMenus();
    if (theDocument == this) theDocument = nullptr;
    NotifyDocumentChanged();
}

// The close, in this order: the key hook goes and the views stop drawing;
// the default tool mode, and the base command set bound with no document so
// that every command reports disabled; the undo list and the selection are
// freed and the Object Properties window destroyed; the main script and the script actions are forgotten; the
// resource list is emptied; the level path goes; the WAD list is freed and the project's archives closed; the
// tree is destroyed with its tree state.
void CZIVDoc::CloseLevel() {
    if (levelClosed_) return;
    levelClosed_ = true;
    RemoveKeyHook();
    SuppressViewRedraw();
    // A drag or nudge under way holds objects of the tree that goes.
    ReleaseDragHolding(nullptr);
    SetToolMode(nullptr, 0);
    theDocument = nullptr;
    InstallCommands(1, BaseCommandSet, nullptr);
    theDocument = this;
    FreeUndo();
    ReleaseSelection();
    DestroyPropertiesWindow();
    DestroyProjectPages();
    scripts.Clear();
    levelScript_.clear();
    DestroyProjectTree();
    resources.ClearResources();
    levelPath.reset();
    FreeWadList();
    CloseProjectArchives();
    if (treeState) {
        treeState->Destroy();
        delete treeState;
        treeState = nullptr;
    }
    levelReady = 0;
}

bool CZIVDoc::OnNewDocument() {
    SetModifiedFlag(0);
    return InitNewLevel();
}

bool CZIVDoc::OnOpenDocument(std::string& path) {
    // The framework reads the file first and says so when it cannot.
    file_t probe;
    // Neither a file that cannot be read nor one of no level kind (a name
    // without extension) opens, and both say so.
    if (path.empty() || !probe.OpenRead(path.c_str()) || !MakeLevelReader(path.c_str())) {
        MessageBoxText(FormatMessageText(kFailedToOpen, path.c_str()).c_str());
        return false;
    }
    probe.Close();
    SetModifiedFlag(0);
    // Taken before the read: a change made while it reads is a change too.
    const std::string given = path;
    // (Of the file the read finds, also under a name in another case.)
    const std::string found = file_t::SystemPath(given.c_str());
    const plat::FileStamp stamp = LevelFileStamp(found.c_str());
    const plat::FileStamp sideStamp = SideFileStamp(found.c_str());
    loadingLevel_ = true;
    loadedWithErrors_ = false;
    const bool loaded = LoadLevel(path);
    loadingLevel_ = false;
    if (!loaded) return false;
    fileNotReadWhole_ = loadedWithErrors_;
    fileObjectsAtOpen_ = gLoadState.fileObjects;
    RememberLevelFile(levelPath ? levelPath->GetFullPath() : given.c_str(), &stamp);
    RememberSideFile(levelPath ? levelPath->GetFullPath() : given.c_str(), &sideStamp);
    // What a killed save of this level or its side file left beside them.
    RemoveDeadLevelTempFiles(levelPath ? levelPath->GetFullPath() : given.c_str());
    return true;
}

bool CZIVDoc::OnSaveDocument(const char* path) {
    int backup = kSaveBackup;
    if (!ConfirmSaveOver(path, backup)) return false;
    // The writers need the level's file name: a level that has none yet is
    // written under the name it is being saved as, and stays without one
    // when that fails.
    const bool untitled = !levelPath;
    if (untitled && path && *path) SetLevelPath(path);
    FileFailure failure, sideFileFailure;
    // The side file follows the rule of the close: one another editor wrote
    // since is not replaced without asking.
    const bool writeSide = !IsLevelSourceName(path) || MayWriteSideFileOnSave(path);
    const bool saved = SaveLevel(path, backup, &failure, &sideFileFailure, writeSide);
    // Only a level source gives the level its name; an export does not.
    if (untitled && (!saved || !levelPath || !IsLevelSourceName(path))) levelPath.reset();
    if (!saved) {
        ReportSaveFailure(kStrCantWrite, path, failure);
        return false;
    }
    // The level is saved all the same: only the editor state beside it is
    // missing or out of date.
    if (sideFileFailure.Failed())
        ReportSaveFailure(kStrSideFileNotWritten, path, sideFileFailure);
    else if (writeSide && levelPath && IsLevelSourceName(path)) {
        RememberSideFile(levelPath->GetFullPath());
        RememberSideFileWork();
    }
    // The file now holds the level as it is here (an export written over
    // the brush map the level came from too). Saved under another name, the
    // level leaves the file it could not read whole as it was.
    if (IsLevelSourceName(path) || IsLevelFile(path)) {
        if (!IsLevelFile(path)) fileNotReadWhole_ = false;
        RememberLevelFile(path);
        loadedWithErrors_ = false;
    }
    SetModifiedFlag(0);
    return true;
}

void CZIVDoc::OnCloseDocument() {
    CloseLevel();
    // The views go with their frames while the document still exists.
    FrameCloseViewFrames();
    delete this;
}

// Asked before every close, New and Open. With "Unsaved Query" on, a modified
// level asks to be saved (Cancel, or a save that failed, keeps the level
// open); off, unsaved changes are dropped. Then every modified WAD file
// asks to be saved. Either way a level that has a name of its own gets its
// side file written, unless another editor wrote that file since this one
// read or wrote it (MayWriteSideFileAtClose).
bool CZIVDoc::SaveModified() {
    if (gSettings.general.unsavedQuery && IsModified()) {
        const std::string name = title_.empty() ? kUntitledLevelName : title_;
        switch (plat::ShowMessageBox(nullptr, plat::FromNameText(FormatMessageText(kAskToSave, name.c_str())),
                                     plat::FromAnsi(LoadResString(kStrAppTitle)),
                                     plat::MB_YESNOCANCEL | plat::MB_ICONWARNING)) {
            case plat::IDYES:
                if (!DoFileSave()) return false;
                break;
            case plat::IDNO:
                break;
            default:
                return false;
        }
    }
    AskSaveModifiedWads();
    // An empty or untitled name would give a side file named ".ziv" or
    // "untitled.ziv" beside whatever folder is current.
    // The object states written are those of the level file on disk, which
    // the next open reads: the tree's own only while it is that file's level.
    if (levelPath && IsLevelNamed(levelPath->GetFullPath())) {
        const SideFileObjects objects =
            TreeIsLevelOnDisk() ? SideFileObjects::FromLevel : SideFileObjects::AsOnDisk;
        FileFailure failure;
        if (MayWriteSideFileAtClose(objects) &&
            !WriteEditorFile(levelPath->GetFullPath(), objects, &failure) &&
            failure.step != FileStep::kNotReady)
            ReportSaveFailure(kStrSideFileNotWrittenAtClose, levelPath->GetFullPath(), failure);
    }
    return true;
}

bool CZIVDoc::DoSave(const char* path, bool replace) {
    std::string target = path ? path : "";
    if (target.empty()) {
        const char* proposal = levelPath && levelPath->GetFileName() && *levelPath->GetFileName()
                                   ? levelPath->GetFileName()
                                   : kUntitledLevelName;
        target = FileSaveDialog(kFileKindSaveLevel, proposal, nullptr);
        if (target.empty()) return false;
    }
    if (!OnSaveDocument(target.c_str())) return false;
    if (replace) SetPathName(target.c_str());
    return true;
}

bool CZIVDoc::DoFileSave() {
    // A file that cannot be written is saved under another name instead.
    if (pathName_.empty() ||
        (::access(pathName_.c_str(), F_OK) == 0 && ::access(pathName_.c_str(), W_OK) != 0))
        return DoSave(nullptr);
    return DoSave(pathName_.c_str());
}

void CZIVDoc::SetPathName(const char* path, bool addToRecentList) {
    pathName_ = path && *path ? file_t::AbsPath(path) : std::string();
    SetTitle(fname_t(pathName_.c_str()).GetFileName());
    if (addToRecentList) AddToRecentFileList(pathName_.c_str());
}

void CZIVDoc::SetTitle(const char* title) {
    if (levelPath && levelPath->GetFileName() && *levelPath->GetFileName())
        title_ = levelPath->GetFileName();
    else
        title_ = title ? title : "";
    NotifyDocumentChanged();
}

bool CZIVDoc::OnCmdMsg(unsigned id, plat::CmdUI* ui) {
    return plat::DispatchCommandMap(*this, kDocumentCommands, id, ui) || DocumentMenuCommand(id, ui);
}

void CZIVDoc::CompleteLoad() {
    OnLevelLoaded();
    BuildObjectModeMenu();
}

void CZIVDoc::OnActivate(int activating) {
    if (!levelReady || gActivating) return;
    gActivating = true;
    SetModifiedFlag(IsModified());
    ShowModeStatus();
    // The question's own box activates the frame again when it closes.
    if (activating) OfferReload();
    gActivating = false;
}

void CZIVDoc::SetLevelPath(const char* path) {
    if (path && *path)
        levelPath = std::make_unique<fname_t>(path);
    else
        levelPath.reset();
}

const char* CZIVDoc::GetPaletteFileName() const {
    return mapProperties.paletteFile.empty() ? nullptr : mapProperties.paletteFile.c_str();
}

const char* CZIVDoc::GetMainScriptName() const {
    if (const char* name = scripts.GetMainScriptName()) return name;
    return levelScript_.empty() ? nullptr : levelScript_.c_str();
}

uint32_t CZIVDoc::GetFogColor(int index) const {
    return index >= 0 && index < 4 ? PackColor(mapProperties.fog[index]) : 0;
}

const fname_t* CZIVDoc::GetWadEntry(int index) const {
    return index >= 0 && index < int(wads.size()) ? wads[size_t(index)].get() : nullptr;
}

void CZIVDoc::SetStatusPaneText(int paneId, const char* text) {
    FrameSetStatusPaneText(paneId, text);
}

CResourceEntry* CZIVDoc::AddResource(const char* fileName) {
    return resources.AddResource(fileName);
}

void CZIVDoc::ReleaseResource(CResourceEntry* entry) {
    resources.ReleaseResource(entry);
}

void CZIVDoc::ReleaseResourceByName(const char* fileName) {
    resources.ReleaseResourceByName(fileName);
}

int CZIVDoc::LoadResource(CResourceEntry* entry, int) {
    return resources.LoadResource(entry);
}

CWadEntry* CZIVDoc::FindOrAddWadEntry(const char* name) {
    if (!name || !*name) return nullptr;
    std::string full;
    if (name[0] == '/' || name[0] == '\\')
        full = name;
    else
        JoinPath(searchpath::GetWorkFolder(), name, full);
    // Levels made elsewhere name "Textures\WALL.WAD" for textures/wall.wad:
    // the entry names the file as it lies on disk.
    return AddWadEntry(file_t::SystemPath(full.c_str()).c_str());
}

void CZIVDoc::ApplyLevelPalette(const uint8_t* palette) {
    hasLevelPalette_ = palette != nullptr;
    if (palette) std::memcpy(levelPalette_, palette, sizeof levelPalette_);
    if (palette) ::ApplyLevelPalette(palette);
}

void CZIVDoc::SetLevelPalette(const char* fileName) {
    mapProperties.paletteFile = fileName ? fileName : "";
}

void CZIVDoc::SetMainScript(const char* fileName) {
    // Only the game's main script is scanned; a level that names another
    // script must not lose the name when it is saved.
    levelScript_ = fileName ? fileName : "";
    scripts.SetMainScript(fileName, false);
}
