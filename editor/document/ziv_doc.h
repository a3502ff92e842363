#pragma once
// CZIVDoc: the editor's one document. It owns the open level (through the
// level model's share, CLevelDocument) and what belongs to it: the level's
// file name, the map properties, the resource list with the game's scripts,
// the WAD list and the level palette. It is made for every New and Open and
// deleted when its level closes; theDocument points at it meanwhile. While it
// exists the project's archives are open.
//
// The members named after the framework's (OnNewDocument, OnOpenDocument,
// OnSaveDocument, OnCloseDocument, SaveModified, DoSave, the path name and
// the title) keep the framework's contract: the application calls them, and
// the document's own commands (Close, Save, Save As) arrive through
// OnCmdMsg.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/map_properties.h"
#include "editor/document/resources/project_scripts.h"
#include "editor/document/resources/resource_host.h"
#include "editor/document/resources/resource_list.h"
#include "level/files/side_file_writer.h"
#include "level/services/level_document.h"
#include "library/file_name.h"
#include "platform/os/file_stamp.h"
#include "platform/ui/command_target.h"

// Command ids of the framework's document commands.
inline constexpr unsigned kCmdFileClose = 57602;
inline constexpr unsigned kCmdFileSave = 57603;
inline constexpr unsigned kCmdFileSaveAs = 57604;

// The title of a new level before it has a name.
inline constexpr const char kUntitledLevelName[] = "untitled.lvx";

class CBrowserTextureSet;
class CTexture;
class CTextureSet;
class CWadEntry;
struct FileFailure;

class CZIVDoc : public CLevelDocument, public plat::CommandTarget, public IResourceHost {
public:
    // Becomes theDocument; see the construction order in the source.
    CZIVDoc();
    // theDocument is cleared; a level still open is closed first.
    ~CZIVDoc() override;
    // Unique to this document in the run, unlike its address, which a later
    // document may take.
    uint64_t Serial() const { return serial_; }

    // --- The framework's document.
    // Creates an empty level (InitNewLevel); false when it could not.
    bool OnNewDocument();
    // Loads the file as the level (LoadLevel); false with the framework's
    // message when the file cannot be read, or when it is no level. A
    // relative path is rewritten as LoadLevel says.
    bool OnOpenDocument(std::string& path);
    // Saves the level (the format by the path's extension, the old file kept
    // as ".bak"); clears the modified flag when that worked. Over the
    // level's own file, a level that lost objects when it was read, or a
    // file changed on disk since it was read or written, is saved only when
    // the designer agrees; then the previous file becomes the backup only
    // while there is none (the backup keeps the last good file). A failed
    // save says what failed and where.
    bool OnSaveDocument(const char* path);
    // CloseLevel, then the document is deleted: the caller must not touch it
    // afterwards.
    void OnCloseDocument();
    // Asked before the level closes: false when the user cancelled (or a save
    // he asked for failed). Writes the side file of a named level.
    bool SaveModified();
    // Save As for an empty path (asking for a name first), else a save to the
    // path; with replace the path becomes the document's path name.
    bool DoSave(const char* path, bool replace = true);
    // Save: to the document's path, or Save As when it has none.
    bool DoFileSave();

    // The framework's path name (the file the document was opened from or
    // last saved as; empty while untitled) and title.
    const std::string& GetPathName() const { return pathName_; }
    void SetPathName(const char* path, bool addToRecentList = true);
    const std::string& GetTitle() const { return title_; }
    // Uses the level's file name instead of the title while it has one.
    void SetTitle(const char* title);

    // Commands 57602 (Close), 57603 (Save) and 57604 (Save As).
    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override;

    // --- The editor's document.
    // The order of CloseLevel is in the source; the framework deletes the
    // document after it.
    void CloseLevel();
    // After every New and Open that made a document: OnLevelLoaded, then the
    // Object Mode menus.
    void CompleteLoad();
    // The main frame was activated: the modified flag and the mode status
    // are shown anew (not while the level is not ready, nor from within
    // itself); then a level file changed on disk is offered for reload
    // (OfferReload).
    void OnActivate(int activating);

    // --- The level's file on disk (level_file_checks.cpp).
    // A load error while this document reads its level: objects were
    // dropped (ReportReaderError).
    void NoteLoadError();
    // "Reload of externally modified files": Prompt asks whether to reload a
    // level whose file changed on disk; Auto reloads an unmodified level and
    // asks only when there are unsaved changes; Disable does nothing. A
    // change the designer chose to keep is not asked about again. True when
    // the reload was requested of the application (it closes this document).
    bool OfferReload();

    // Level loading (level_loading.cpp).
    bool InitNewLevel();
    // path: the file; a relative path is rewritten to the file's name in the
    // level's folder, which becomes the current folder.
    bool LoadLevel(std::string& path);
    void OnLevelLoaded();

    // The WAD list: the entry of the file (made absolute against the work
    // folder), added when it is not there yet (compared without case).
    CWadEntry* FindOrAddWadEntry(const char* name);

    // --- The WAD list, the default and bookmark sets (textures/doc_wad_list.cpp).
    void InitWadList();
    void FreeWadList();
    CWadEntry* FindWadEntry(const char* name) const;
    CWadEntry* FindWadEntryBySet(const CTextureSet* set) const;
    CBrowserTextureSet* GetWadTextures(int index) const;
    CBrowserTextureSet* FindWad(const char* name) const;
    CWadEntry* AddWadEntry(const char* path);
    CBrowserTextureSet* LoadWadFile(const char* path);
    void LoadWads();
    void PrepareWadThumbnails();
    int AddWad(const char* path, int redraw);
    // The new archive's full path; empty when none was made.
    std::string NewWad(const char* path);
    int SaveWad(CTextureSet* set, const char* path);
    int SaveWadAs(const char* name, const char* newPath);
    void AskSaveModifiedWads();
    void RemoveWad(const char* name);
    int BuildLevelWad(const char* path, int withPalette, int withDefaultTexture);
    void NotifyObjects(int code, int redraw);
    void RefreshTextureBrowser();
    // The project bar's Textures page: made (or its archive panels made
    // anew), and its archive panels brought in line with the WAD list.
    void CreateTextureBrowser(int redraw);
    void SyncTextureBrowser();
    void AddBookmark(CTexture* texture);
    void RestoreBookmarks();
    void ShowTextureBookmarks();
    void ShowWadManager();
    void OnAddWad();
    void OnNewWad();
    void SaveLevelWad();
    int OnRemoveWad(const char* name);
    // The name of the set saved under the new path; empty when none was.
    std::string OnSaveWad(const char* name);
    int GetBookmarkCount() const override;
    const char* GetBookmarkName(int index) const override;
    // Materials whose texture no archive holds are dropped; the count left
    // (textures/materials.cpp).
    int PurgeMaterials();
    // The level palette as read from the level (256 red, green, blue);
    // null while it has none.
    const uint8_t* GetLevelPalette() const { return hasLevelPalette_ ? levelPalette_ : nullptr; }
    void ApplyLevelPalette(const uint8_t* palette);
    // The level palette's file name.
    void SetLevelPalette(const char* fileName);
    // The script the level names: kept to be written back as it was read,
    // and the game's scripts' main script when it is the game's main script.
    void SetMainScript(const char* fileName);

    // --- Hooks of the level model's share.
    const fname_t* GetLevelPath() const override { return levelPath.get(); }
    // An empty path (a new level) leaves the level without a file name.
    void SetLevelPath(const char* path) override;
    const char* GetPaletteFileName() const override;
    // The main script of the game's scripts, else the script the level named.
    const char* GetMainScriptName() const override;
    int GetNexus() const override { return mapProperties.nexus; }
    float GetSunAzimuth() const override { return mapProperties.sunAzimuth; }
    float GetSunElevation() const override { return mapProperties.sunElevation; }
    uint32_t GetFogColor(int index) const override;
    uint32_t GetSunColor() const override { return PackColor(mapProperties.sun); }
    uint32_t GetAmbientColor() const override { return PackColor(mapProperties.ambient); }
    int GetWadCount() const override { return int(wads.size()); }
    const fname_t* GetWadEntry(int index) const override;
    void SetStatusPaneText(int paneId, const char* text) override;
    // The Objects tree (project_pages.cpp): forwarded to the project bar's
    // pages.
    int IsObjectsTreeShown() const override;
    void AddObjectTreeItems(CLevelObj* object, CLevelObj* parent) override;
    void RemoveObjectTreeItems(CLevelObj* object, CLevelObj* parent) override;
    void UpdateObjectTreeMarks(CLevelObj* object) override;
    void SelectTreeItem(TreeItemRecord* item, int select) override;
    void SetTreeItemBold(TreeItemRecord* item, int bold, int makeVisible) override;
    void SetTreeItemImage(TreeItemRecord* item, int image) override;
    void RestoreTreeItemImage(TreeItemRecord* item) override;
    void SetTreeItemText(TreeItemRecord* item, const char* text) override;
    // The project bar's pages of the level: made at the end of a load,
    // taken down when the level closes.
    void CreateProjectPages();
    void DestroyProjectPages();
    // The Objects page: created the first time, else filled anew.
    void CreateObjectTree(int redraw);
    // The resource list's.
    CResourceEntry* AddResource(const char* fileName) override;
    void ReleaseResource(CResourceEntry* entry) override;
    void ReleaseResourceByName(const char* fileName) override;
    int LoadResource(CResourceEntry* entry, int flags) override;

    // --- The Object Properties window (properties_window_hooks.cpp):
    // forwarded to the window, made with the document and destroyed when
    // its level closes.
    void CreatePropertiesWindow(CLevelObj** propertiesObject) override;
    void DestroyPropertiesWindow();
    int IsPropertiesWindowVisible() const override;
    void ShowPropertyPages() override;
    void RefreshPropertyPage() override;
    void DropObjectPages(CLevelObj* object) override;
    // A value typed into a page but not yet applied is forgotten before Undo
    // puts objects back: applied as the undo changes the selection, it would
    // record its object half put back.
    void DiscardPropertyPageEdits();
    // A drag or keyboard nudge lets go of the objects that leave
    // (modes/drag_release.cpp).
    void ReleaseHeldObjects(CLevelObj* object) override;
    // The object texture, shown in the Textures page's Object cell
    // (textures/texture_selection.cpp).
    int HasPreviewCell() const override;
    void ShowPreviewTexture(const ITextureEntry* texture) override;

    // --- The project bar's "Resources" page (project_tree.cpp): forwarded
    // to the page (project_tree.h).
    // Creates the page the first time and fills its tree anew.
    void BuildProjectTree(bool redraw) override;
    // One entry's item follows AddResource and ReleaseResource.
    void AddResourceTreeItem(CResourceEntry* entry);
    void RemoveResourceTreeItem(CResourceEntry* entry);
    // The page's items go before the level's entries do.
    void DestroyProjectTree();

    // --- What the resource list needs of its owner (resource_host.h).
    void ResourceAdded(CResourceEntry* entry) override;
    void ResourceRemoved(CResourceEntry* entry) override;
    // A compiled level shown as a map entity: its level source read whole,
    // without entities or editor blocks (level_loading.cpp).
    std::unique_ptr<CLevelObj> LoadLevelGroup(const char* path) override;
    // A model or terrain file shown as a mesh (level_loading.cpp).
    std::unique_ptr<CLevelObj> ImportModel(const char* path) override;

    // --- Adding objects (add_objects.cpp): each at a world position with a
    // rotation, into the scope, in one undo step, selected; 1 when added.
    // Cubes are 64, 128 or 256 units, solid or hollow (hollow: six walls of
    // the preferences' thickness in a group).
    int AddCube(const CVec3& position, const CVec3& rotation, int hollow);
    int AddCubeMedium(const CVec3& position, const CVec3& rotation, int hollow);
    int AddCubeLarge(const CVec3& position, const CVec3& rotation, int hollow);
    // Entity types 0x80000 to 0x84000; the rotation in degrees.
    int AddEntity(const CVec3& position, const CVec3& rotation, uint32_t type);
    // The primitive of the name (without case) from the list file; a
    // malformed one is refused with a message.
    int AddPrimitive(const CVec3& position, const CVec3& rotation, const char* listFile, const char* name);
    // An entity showing the file (its kind decides the type); names that
    // break the kind's rules or are too long are refused with a message.
    // With copy set the file is copied into the work folder.
    int AddResourceEntity(const CVec3& position, const CVec3& rotation, const char* file, int copy);
    // The level source's objects (its one group when it holds only that).
    int AddPrefab(const CVec3& position, const CVec3& rotation, const char* file);
    // The Insert popup at the mouse, while a scope exists.
    void ShowInsertMenu();

    // --- The texture browser's panels as the side file gave them
    // (side_file_reader.cpp): until a browser lays them out, they are what
    // the side file is written with again, so opening and closing a level
    // keeps them.
    int GetBrowserPanelCount() const override;
    int GetBrowserPanelState(int index, int& expanded, int& height1, int& height2) const override;

    // 1 from the end of a load until the level closes.
    int levelReady = 0;
    // The level's file name; null while the level is new and untitled.
    std::unique_ptr<fname_t> levelPath;
    MapProperties mapProperties;
    // The files the level and its scripts use, and the game's scripts with
    // the actions found in them.
    CResourceList resources{this};
    CProjectScripts scripts{resources};
    // The level's WAD files in the order the level lists them; each owns
    // its texture set once loaded.
    std::vector<std::unique_ptr<CWadEntry>> wads;
    // The default archive's set (null when it did not load) and the set of
    // bookmarked textures (while the document exists).
    std::unique_ptr<CBrowserTextureSet> defaultSet;
    std::unique_ptr<CBrowserTextureSet> bookmarkSet;
    // The texture bookmark names the side file gave, until restored.
    std::vector<std::string> bookmarkNames;
    // The level palette's file in the work folder (textures/level_palette.cpp).
    CResourceEntry* paletteResource = nullptr;
    // The file and the script action last chosen in the project tree, for
    // the command its context menu sends; null at start, when the entry
    // goes, and when the level closes.
    CResourceEntry* selectedResource = nullptr;
    CScriptAction* selectedAction = nullptr;

private:
    // The level's file as this document last read or wrote it (the stamp
    // taken now when none is given), and whether a path names it.
    void RememberLevelFile(const char* path, const plat::FileStamp* stamp = nullptr);
    static plat::FileStamp LevelFileStamp(const char* path);
    bool IsLevelFile(const char* path) const;
    // The level's file changed on disk since this document read or wrote it.
    bool ChangedOnDisk() const;
    // The tree is the level its file on disk holds: no changes left unsaved,
    // nothing dropped when the file was read, the file not changed since.
    bool TreeIsLevelOnDisk() const;
    // Before a save to path: false when the designer refused to replace the
    // level's file; backup becomes the backup rule of the save.
    bool ConfirmSaveOver(const char* path, int& backup);
    // The question before a save replaces a file that could not be read
    // whole: how many objects it held, how many the level has, and what
    // becomes of the backup.
    bool AgreesToSaveOverLoss(const std::string& target) const;
    // The side file beside the level's file as this document last read or
    // wrote it (the stamp taken now when none is given), and the designer's
    // work it then carried (SideFileWork).
    void RememberSideFile(const char* levelFile, const plat::FileStamp* stamp = nullptr);
    void RememberSideFileWork();
    static plat::FileStamp SideFileStamp(const char* levelFile);
    // Work of the designer's that the side file does not hold yet: with
    // FromLevel the objects' flags count too.
    bool HasUnsavedSideFileWork(SideFileObjects objects) const;
    // As the level closes: whether its side file may be written. One changed
    // on disk since this document read or wrote it (another editor's) is
    // left alone when this document has no work of its own for it, and
    // replaced only when the designer agrees when it has.
    bool MayWriteSideFileAtClose(SideFileObjects objects);
    // The same before a save to the path writes the side file beside it:
    // false when it is the side file this document knows, another editor
    // wrote it since, and this one has no work of its own for it (or the
    // designer says No).
    bool MayWriteSideFileOnSave(const char* path);
    // The box of the string (kStrCantWrite, kStrSideFileNotWritten) for the
    // path, with what failed and where.
    void ReportSaveFailure(int stringId, const char* path, const FileFailure& failure);

    // The level's file (empty while it has none), its stamp when last read or
    // written here, and the stamp of a change the designer chose to keep.
    std::string diskPath_;
    plat::FileStamp diskStamp_;
    plat::FileStamp keptStamp_;
    // The side file (empty while there is none to name), its stamp when last
    // read or written here, and the work it then carried.
    std::string sideDiskPath_;
    plat::FileStamp sideStamp_;
    std::string sideWorkOfLevel_;
    std::string sideWorkAsOnDisk_;
    bool loadingLevel_ = false;
    // The tree lacks objects the level's file held when it was read (load
    // errors): cleared once the file holds the tree.
    bool loadedWithErrors_ = false;
    // The level's file is one that could not be read whole when it was
    // opened, and the objects it then said it held: every save over it asks
    // first and keeps its backup as it is, so the file read stays on disk
    // until the level is saved under another name.
    bool fileNotReadWhole_ = false;
    int fileObjectsAtOpen_ = 0;
    bool reloadRequested_ = false;
    std::string pathName_;
    std::string title_;
    bool levelClosed_ = false;
    uint64_t serial_ = 0;
    std::string levelScript_;
    bool hasLevelPalette_ = false;
    uint8_t levelPalette_[768] = {};
};

// theDocument as the editor's document; null while none is open.
CZIVDoc* ZivDocument();
