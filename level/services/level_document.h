#pragma once
// The level model's share of the editor's one document, and its view of the
// rest.
//
// CZIVDoc derives from CLevelDocument. The members declared here are the
// ones the level model keeps itself (defined only here); everything else it
// reads of the document (files, map values, the WAD list, bookmarks, the
// resource list, the Objects tree, the status bar, the Object Properties
// window) goes through the virtual hooks below, which CZIVDoc overrides.
// The defaults know nothing and do nothing, so the level model builds, and
// its tests run, without the editor.
//
// theDocument is the one document, null while no level is open: every user
// checks it and does nothing without one. The free functions at the end do
// that check for the callers.

#include <cstdint>
#include <vector>

#include "level/services/material_entry.h"
#include "level/services/view_state.h"

class CGroupObj;
class CLevelObj;
class CLevelTreeState;
class CVec3;
class CResourceEntry;
class ITextureEntry;
class fname_t;
struct TreeItemRecord;

// The status-bar pane of the selection texts.
inline constexpr int kSelectionStatusPane = 32936;

class CLevelDocument {
public:
    // The new document becomes theDocument.
    CLevelDocument();
    // theDocument is cleared when it is this document.
    virtual ~CLevelDocument();
    CLevelDocument(const CLevelDocument&) = delete;
    CLevelDocument& operator=(const CLevelDocument&) = delete;

    // --- Kept here.
    // The tree-state object: made by the new-level and load code, replaced on
    // load, freed when the level closes; null before.
    CLevelTreeState* treeState = nullptr;
    // The level's materials, at most one per key (compared without case).
    std::vector<CMaterialEntry> materials;
    // The stored camera settings.
    std::vector<SavedViewSetting> savedViews;

    // The framework's modified flag; the edit operations set it to 1.
    virtual void SetModifiedFlag(int modified = 1);
    virtual int IsModified() const;

    // The entry whose key equals the name without regard to case; null for a
    // null name or none. Valid until the table grows.
    CMaterialEntry* FindMaterial(const char* name);
    // Copies the entry's texture-apply record over the entry with the same
    // key, or appends a copy; returns the stored entry.
    CMaterialEntry* SetMaterial(const CMaterialEntry& entry);

    // --- Selection (selection.cpp). Status texts go to kSelectionStatusPane.
    // Properties object null, the Object Properties window created, the
    // multiple selection emptied, no object mode.
    void InitSelection();
    void ReleaseSelection();
    // Rebuilds and shows the Object Properties window's pages; without force
    // nothing (0) while the window is not shown.
    int ShowPropertiesWindow(int force);
    void RefreshPropertiesWindow();
    // The object shown in the Object Properties window (null for none).
    void SetPropertiesObject(CLevelObj* object);
    // Deselects everything (the deselect check runs); 0 without tree state.
    int ClearSelection();
    // The object becomes the single selection (null deselects); returns the
    // current object.
    CLevelObj* SelectNoRedraw(CLevelObj* object);
    CLevelObj* Select(CLevelObj* object);
    // Selects the object (null: the current one) afresh, with its handles.
    CLevelObj* Reselect(CLevelObj* object);
    // Nothing, one object or a multiple selection of the array's selectable
    // objects; SetSelection also redraws (null clears without a redraw).
    void SelectObjects(const std::vector<CLevelObj*>& objects);
    void SetSelection(const std::vector<CLevelObj*>* objects);
    // The Ctrl+click: adds the object to the selection or takes it out;
    // returns it, or null when it left.
    CLevelObj* ToggleSelect(CLevelObj* object);
    // Joins the object to the multiple selection, coloured with the editor
    // colour record (-1 keeps its colour); a member leaves instead (0).
    int AddToMultiSelection(CLevelObj* object, int colorRecord);
    int RemoveFromMultiSelection(CLevelObj* object);
    // Every member's colour back, the list emptied (the flag stays).
    void ClearMultiSelection();
    void ShowSelectionStatus(CLevelObj* object, int withPosition);
    void ShowMultiSelectionStatus(int withPosition);

    // --- Scope (scope.cpp).
    // The group becomes the scope; the group left and the group entered are
    // recomputed with the scope word.
    int SetScope(CLevelObj* group, int centerViews, int redraw);
    // The scope's parent becomes the scope and the group left is selected.
    int ScopeUp();
    // The selected group becomes the scope.
    int ScopeDown();

    // --- Transforms (transform_phases.cpp): each marks the document
    // modified, redraws and refreshes the properties window.
    int SetObjectPosition(CLevelObj* object, const CVec3& position);
    int MoveObject(CLevelObj* object, const CVec3& worldPosition);
    int RotateObject(CLevelObj* object, const CVec3& rotation);
    int ScaleObject(CLevelObj* object, const CVec3& scale);
    // Phase 1 ends a drag; any other phase begins one (undo recorded, drag
    // mode begun, recompute byte 0).
    int MovePhase(CLevelObj* object, int phase);
    int RotatePhase(CLevelObj* object, int phase);
    int ScalePhase(CLevelObj* object, int phase);
    // Step 0 moves; step 1 ends; any other step begins.
    int MoveVertexPhase(CLevelObj* object, int handleIndex, const CVec3& worldPoint, int step);
    int MoveEdgePhase(CLevelObj* object, int index, int secondIndex, const CVec3& worldPoint, int step);
    int MoveFacePhase(CLevelObj* object, int handleIndex, const CVec3& worldPoint, int step);
    int InsertPathNode(CLevelObj* object, const CVec3& worldPoint);
    int DeletePathNode(CLevelObj* object, const CVec3& worldPoint);
    // Clones of the object (else the selection) moved so that the first
    // lands on the world position, in one undo step; they become the
    // selection.
    int DuplicateAt(const CVec3& worldPosition, CLevelObj* object);

    // --- Structural edits (structural_edits.cpp).
    // Into the group (at child index, -1 appends) with its resource and
    // tree items; no undo.
    int InsertObject(CLevelObj* object, CLevelObj* group, int index = -1);
    // InsertObject in its own undo step.
    int AddObject(CLevelObj* object, CLevelObj* group);
    // Takes the object out of its parent group (deselected, resource and
    // tree items released); the object is not deleted.
    CLevelObj* DetachObject(CLevelObj* object, CLevelObj* group);
    // Takes the object and its sub-tree out of the multiple selection and
    // the editing state (deselect check, vertex edit, edit handles), the
    // scope out of the sub-tree, and drops the property pages that show it
    // (DropObjectPages), before it leaves the tree by any path.
    void ForgetSubtree(CLevelObj* object);
    CLevelObj* RemoveObject(CLevelObj* object);
    // Removes and hands the object to a committed undo step (deleted at once
    // when that cannot be recorded).
    int DeleteObject(CLevelObj* object);
    int DeleteObjects(const std::vector<CLevelObj*>* objects);
    void CopyObject(CLevelObj* object);
    void CopyObjects(const std::vector<CLevelObj*>* objects);
    // The clipboard's clones at the mouse (snapped) in the scope, in one
    // undo step; they become the selection.
    int Paste();
    // "New group" at the mouse in the scope.
    int NewGroup();
    int SavePrefab(const char* path, CLevelObj* object);
    // The objects (two or more, one parent) into a new group placed at the
    // first; clears the undo list. Returns the group or null.
    CGroupObj* GroupSelection(const std::vector<CLevelObj*>& objects);
    // The group's children into its parent, keeping their places; clears the
    // undo list.
    int Ungroup(CLevelObj* group);
    int MoveIntoGroup(CLevelObj* object, CLevelObj* group, int redraw);

    // --- Geometry edits (geometry_edits.cpp).
    int NormalizeObject(CLevelObj* object);
    // Replaces *holder by its hollowed walls; no undo.
    int HollowObject(CLevelObj** holder);
    // Cuts the object out of the blocks of its group (and of sub-groups
    // holding blocks) in one undo step.
    int SubtractObject(CLevelObj* object);
    int RealignToGrid(const std::vector<CLevelObj*>& objects);
    int RealignObjectToGrid(CLevelObj* object);

    // --- Attribute edits (attribute_edits.cpp).
    // The entity takes the file (its name without folder); the resource
    // reference moves from the old file to the new one, which is loaded.
    // copyFile: the chosen file is copied into the project first (not when
    // undo gives an entity its old file back).
    int SetEntityFile(CLevelObj* entity, const char* fileName, bool copyFile = true);
    int ApplyTextureToObject(CLevelObj* object, const CMaterialEntry* entry);
    int SetMaterialMapping(CLevelObj* object, int xOffset, int yOffset, float xScale, float yScale,
                           float angle);
    int SetMaterialFlags(CLevelObj* object, float ambient, float albedo, int flags, int mask);
    int RenameObject(CLevelObj* object, const char* text);
    int ToggleObjectFlags(CLevelObj* object, uint32_t value);
    int ClearObjectFlags(CLevelObj* object);

    // --- Hooks the editor's document overrides.
    // Files: the level's file name (null while untitled), the level palette's
    // file name, the main script's file name without folder.
    virtual const fname_t* GetLevelPath() const;
    virtual void SetLevelPath(const char* path);
    virtual const char* GetPaletteFileName() const;
    virtual const char* GetMainScriptName() const;

    // Level-wide values: nexus, sun angles in degrees, colours as 0x00BBGGRR
    // (0 = not set); fogs 0 to 3.
    virtual int GetNexus() const;
    virtual float GetSunAzimuth() const;
    virtual float GetSunElevation() const;
    virtual uint32_t GetFogColor(int index) const;
    virtual uint32_t GetSunColor() const;
    virtual uint32_t GetAmbientColor() const;

    // The WAD list: entry i's file name (full path and name without folder).
    // Callers stay below the count.
    virtual int GetWadCount() const;
    virtual const fname_t* GetWadEntry(int index) const;

    // The texture bookmarks, and the texture browser's panels.
    virtual int GetBookmarkCount() const;
    virtual const char* GetBookmarkName(int index) const;
    virtual int GetBrowserPanelCount() const;
    // 0 when there is no such panel.
    virtual int GetBrowserPanelState(int index, int& expanded, int& height1, int& height2) const;

    // The resource list. AddResource finds or makes the file's entry and adds
    // a reference; ReleaseResource drops one (the last removes the entry).
    virtual CResourceEntry* AddResource(const char* fileName);
    virtual void ReleaseResource(CResourceEntry* entry);
    virtual void ReleaseResourceByName(const char* fileName);
    // Loads the entry's object unless it is loaded already.
    virtual int LoadResource(CResourceEntry* entry, int flags);

    // The Objects tree. Objects keep their item in CLevelObj::treeItem.
    virtual int IsObjectsTreeShown() const;
    // Items for the object and its sub-tree, unless it has one.
    virtual void AddObjectTreeItems(CLevelObj* object, CLevelObj* parent);
    // Deletes the object's item and forgets those of a group's members.
    virtual void RemoveObjectTreeItems(CLevelObj* object, CLevelObj* parent);
    // Highlight and greyed marks of the sub-tree's items from the flags.
    virtual void UpdateObjectTreeMarks(CLevelObj* object);
    virtual void SelectTreeItem(TreeItemRecord* item, int select);
    virtual void SetTreeItemBold(TreeItemRecord* item, int bold, int makeVisible);
    virtual void SetTreeItemImage(TreeItemRecord* item, int image);
    virtual void RestoreTreeItemImage(TreeItemRecord* item);
    virtual void SetTreeItemText(TreeItemRecord* item, const char* text);

    // The status bar; nothing before the bar exists.
    virtual void SetStatusPaneText(int paneId, const char* text);

    // The Object Properties window and the texture preview cell. The window
    // is created once, told where the properties object is kept.
    virtual void CreatePropertiesWindow(CLevelObj** propertiesObject);
    virtual int IsPropertiesWindowVisible() const;
    // Rebuilds the pages for the current selection and shows the window.
    virtual void ShowPropertyPages();
    // Re-reads the visible page.
    virtual void RefreshPropertyPage();
    // Removes the pages that must not outlive the object.
    virtual void DropObjectPages(CLevelObj* object);
    // The object's sub-tree is leaving the tree: whatever the editor holds
    // of it for a drag under way lets go first.
    virtual void ReleaseHeldObjects(CLevelObj* object);
    virtual int HasPreviewCell() const;
    // Shows the texture, or nothing for null, in the preview cell.
    virtual void ShowPreviewTexture(const ITextureEntry* texture);

private:
    int modifiedFlag_ = 0;
};

extern CLevelDocument* theDocument;

// --- The document's services for callers that may run without a document:
// 0, 0.0 or null, and no effect, while none is open.
int GetNexus();
float GetSunAzimuth();
float GetSunElevation();
// The packed colour; the channels go where a pointer is given. Nothing is
// written for a fog index outside 0 to 3.
uint32_t GetFogColor(int index, int* red = nullptr, int* green = nullptr, int* blue = nullptr);
uint32_t GetSunColor(int* red = nullptr, int* green = nullptr, int* blue = nullptr);
uint32_t GetAmbientColor(int* red = nullptr, int* green = nullptr, int* blue = nullptr);
const char* GetMainScriptName();
const char* GetPaletteFileName();
CResourceEntry* AddResource(const char* fileName);
void ReleaseResource(CResourceEntry* entry);
void ReleaseResourceByName(const char* fileName);
void SetStatusPaneText(int paneId, const char* text);
// Sets the document's modified flag.
void SetDocumentModified();
