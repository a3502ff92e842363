/*
 * Keeps every message and caption the editor shows in one constant array, sorted by id; a
 * compile-time check rejects the array when that order breaks. FindStringText looks an id up by
 * binary search and returns the stored literal. LoadResString copies that text into a buffer owned
 * by the calling thread. InstallStringTableServices gives the same lookup to the level model
 * through EditServices. Placeholders such as %1, %s and %d are left in the texts for callers to
 * fill.
 */
#include "editor/document/string_table.h"

#include <algorithm>
#include <cstring>

#include "editor/document/string_ids.h"
#include "level/services/edit_services.h"

namespace {

// Sorted by id; the texts are the messages and captions exactly as shown.
constexpr StringTableEntry kStringTable[] = {
    {kStrPanePosition, " "},
    {kStrPaneSelection, " "},
    {kStrAppTitle, "ZIV"},
    {kStrFileNewPrompt, "Create a new document\nNew"},
    {kStrFileOpenPrompt, "Open an existing document\nOpen"},
    {kStrFileSavePrompt, "Save the active document\nSave"},
    {kStrCantLoadByx, "Error: Can't load BYX\n%1"},
    {kStrGetByxObjectFailed, "%1\nError: Get BYX Object failed"},
    {kStrSetInstanceFailed, "Error: (%1)\nSet Instance failed"},
    {kStrBlank, " "},
    {kStrBuild, "Build "},
    {kStrRun, "Run"},
    {kStrStarter, "Starter"},
    {kStrResource, "Resource"},
    {kStrPublish, "Publish"},
    {kStrConfig, "Config"},
    {kStrUndo, "Undo"},
    {kStrCut, "Cut"},
    {kStrCopy, "Copy"},
    {kStrPaste, "Paste"},
    {kStrDelete, "Delete"},
    {kStrDuplicate, "Duplicate"},
    {kStrInsertPopup, "Insert"},
    {kStrInsert, "Insert"},
    {kStrRealignToGrid, "Realign To Grid"},
    {kStrHollowBlock, "Hollow Block"},
    {kStrCsgSubtract, "CSG Subtract"},
    {kStrFindBlock, "Find Block"},
    {kStrRestrictXYZ, "Restrict XYZ"},
    {kStrObjectSelect, "Object Select"},
    {kStrObjectMove, "Object Move"},
    {kStrObjectRotate, "Object Rotate"},
    {kStrObjectScale, "Object Scale"},
    {kStrVertexMove, "Vertex Move"},
    {kStrEdgeMove, "Edge Move"},
    {kStrFaceMove, "Face Move"},
    {kStrEyeMove, "Eye Move"},
    {kStrEyeRotate, "Eye Rotate"},
    {kStrZoom, "Zoom"},
    {kStrWalkthru, "Walkthru"},
    {kStrCubeSmall, "Cube Small"},
    {kStrCubeMedium, "Cube Medium"},
    {kStrCubeLarge, "Cube Large"},
    {kStrAddLight, "Add Light"},
    {kStrAddPosition, "Add Position"},
    {kStrAddPath, "Add Path"},
    {kStrAddPrimitive, "Add Primitive"},
    {kStrAddSound, "Add Sound"},
    {kStrAddMapEntity, "Add Map Entity"},
    {kStrAddModel, "Add Model"},
    {kStrAddTerrain, "Add Terrain"},
    {kStrLoadEntity, "Load Entity"},
    {kStrLoadSound, "Load Sound"},
    {kStrLoadPrefab, "Load Prefab"},
    {kStrSavePrefab, "Save Prefab"},
    {kStrAddToGroup, "Add To Group"},
    {kStrFinish, "Finish"},
    {kStrUngroup, "Ungroup"},
    {kStrScopeUp, "Scope Up"},
    {kStrScopeDown, "Scope Down"},
    {kStrApplyTexture, "Apply Texture"},
    {kStrLockTexture, "Lock Texture"},
    {kStrTexureSettings, "Texure Settings"},
    {kStrTextureBookmarks, "Texture Bookmarks"},
    {kStrTextureManager, "Texture Manager"},
    {kStrTopXY, "Top XY"},
    {kStrDefaultLayout, "Default Layout"},
    {kStrWireFrame2D, "Wire Frame"},
    {kStrFlat2D, "Flat"},
    {kStrTextured2D, "Textured"},
    {kStrTexturedFast2D, "Textured (fast)"},
    {kStrGouraud2D, "Gouraud"},
    {kStrTexturedGouraud2D, "Textured + Gouraud"},
    {kStrWireFrameTwo2D, "Wire Frame (2)"},
    {kStrWireFrame3D, "Wire Frame"},
    {kStrFlat3D, "Flat"},
    {kStrTextured3D, "Textured"},
    {kStrTexturedFast3D, "Textured (fast)"},
    {kStrGouraud3D, "Gouraud"},
    {kStrTexturedGouraud3D, "Textured + Gouraud"},
    {kStrWireFrameTwo3D, "Wire Frame (2)"},
    {kStrGoToCenter, "Go To Center"},
    {kStrLockViews, "Lock Views"},
    {kStrLock3DView, "Lock 3D View"},
    {kStrDecViewDepth, "Dec View Depth"},
    {kStrIncViewDepth, "Inc View Depth"},
    {kStrHelpMode, "Help Mode"},
    {kStrTutorial, "Tutorial"},
    {kStrCommands, "Commands"},
    {kStrShortcuts, "Shortcuts"},
    {kStrLevelProperties, "Level Properties"},
    {kStrAddSprite, "Add Sprite"},
    {kStrShortcutAlreadyUsed, "Shortcut already used by\n\"%s\""},
    {kStrColorWireframe, "Wireframe Color "},
    {kStrColorSelected, "Selected color"},
    {kStrColorEntity, "Entity color"},
    {kStrColorGrid, "Grid color"},
    {kStrColorGrid10, "Grid 10 color"},
    {kStrColorGridAxes, "Grid Axes color"},
    {kStrColorGroup, "Group color"},
    {kStrColorManipDot, "Manip Dot color"},
    {kStrColorSelectFace, "Select Face color"},
    {kStrColorCrosshair, "Crosshair color"},
    {kStrColorCrosshairNorth, "Crosshair north color"},
    {kStrColorView, "View color"},
    {kStrColor3DView, "3d View color"},
    {kStrColorLight, "Light color"},
    {kStrColorSound, "Sound color"},
    {kStrColorPosition, "Position color"},
    {kStrColorLvc, "LVC color"},
    {kStrColorModel, "Model color"},
    {kStrColorSprite, "Sprite color"},
    {kStrColorPath, "Path color"},
    {kStrColorSolid, "Solid color"},
    {kStrObjectProperties, "Object Properties"},
    {kStrChoosePalette, "Choose Palette"},
    {kStrChooseScript, "Choose Script"},
    {kStrRemoveScript, "Remove Script"},
    {kStrNewScript, "New Script"},
    {kStrChooseFile, "Choose File"},
    {kStrChooseAction, "Choose Action"},
    {kStrRemoveAction, "Remove Action"},
    {kStrNextSurface, "Next Surface"},
    {kStrPreviousSurface, "Previous Surface"},
    {kStrYes, "Yes"},
    {kStrNo, "No"},
    {kStrCantOpenFile, "Can't open file '%1'"},
    {kStrFileNotFound, "File not found '%1'"},
    {kStrCancel, "Cancel"},
    {kStrColorEyePoint, "Eye point color"},
    {kStrColorLookAtPoint, "Look At point color"},
    {kStrColorTerrain, "Terrain color"},
    {kStrColorXAxis, "X-Axis color"},
    {kStrColorYAxis, "Y-Axis color"},
    {kStrColorZAxis, "Z-Axis color"},
    {kStrYesToAll, "Yes to all"},
    {kStrLoadError, "Load error"},
    {kStrConcaveBlock, "Bad manipulation. Map doesn't allow concave blocks."},
    {kStrNormalizeObject, "Normalize object"},
    {kStrNewGroup, "New group"},
    {kStrMoveCamera, "Move Camera"},
    {kStrRemoveTextureQuery, "%1 will be removed from %2\nContinue ?"},
    {kStrOk, "Ok"},
    {kStrAddTexture, "Add Texture"},
    {kStrRemoveTexture, "Remove Texture"},
    {kStrRenameTexture, "Rename Texture"},
    {kStrExtractTexture, "Extract Texture"},
    {kStrDoubleName, "Double name (%1)"},
    {kStrUnknownImageFormat, "'%1'\nUnknown image format"},
    {kStrCantWrite, "Can't write: '%1'"},
    {kStrBadTextureSize, "'%s'\nBad Texture Size: %dx%d"},
    {kStrAddPrefab, "Add Prefab"},
    {kStrAddEntity, "Add Entity"},
    {kStrPaneStatus, " "},
    {kStrWorldSnap, "World snap"},
    {kStrLocalSnap, "Local snap"},
    {kStrDeltaSnap, "Delta snap"},
    {kStrUntexturedBlocksQuery, "This map contains untextured blocks.\n Replace with default texture?"},
    {kStrMissingTexturesQuery,
     "This map requires one or more textures that can't be found.\n Replace with default texture?"},
    {kStrSurfaceOf, "Surface #%d of %d"},
    {kStrLoading, "Loading... %1"},
    {kStrProjectFiles, "Project files"},
    {kStrScopeTo, "Scope to"},
    {kStrNameTooBig, "Name too big:\n\"%s\"\n (max %d)"},
    {kStrNotFound, "%1 not found"},
    {kStrPaletteNotFound, "%1\nPalette not found"},
    {kStrTextureSetting, "Texture Setting"},
    {kStrUnsavedWadQuery, "%1\nUnsaved changes made, close anyway ?"},
    {kStrSave, "Save"},
    {kStrArrowUp, "Arrow Up"},
    {kStrArrowDn, "Arrow Dn"},
    {kStrArrowR, "Arrow R"},
    {kStrArrowL, "Arrow L"},
    {kStrViewZoomIn, "View Zoom In"},
    {kStrViewZoomOut, "View Zoom Out"},
    {kStrViewMoveEyeUp, "View Move Eye Up"},
    {kStrViewMoveEyeDn, "View Move Eye Dn"},
    {kStrViewMoveEyeL, "View Move Eye L"},
    {kStrViewMoveEyeR, "View Move Eye R"},
    {kStrSelectNone, "Select None"},
    {kStrIgnore, "Ignore"},
    {kStrCheckGeometryError, "Error by check geometry"},
    {kStrCantInitByxObject, "Error: Can't initialize the BYX Object"},
    {kStrInvalidName, "Invalid name:\n%1"},
    {kStrByxCrash, "Crash in BYX Modul:\n'%1' "},
    {kStrLineTooBig, "%s\nLine too big (max %d bytes)"},
    {kStrBuildStillRunning, "The last build is still being compiled.\nBuild again when it has finished."},
    {kStrBuildNeedsSavedLevel, "The level has not been saved yet.\nSave it, then build it."},
    {kStrNestedTooDeep,
     "Groups can be nested only 256 deep, the level's root counted: deeper, the level could not be opened "
     "again.\nNothing was changed."},
    {kStrSaveOverLoadErrors,
     "%1\nhad errors when it was opened: the objects that could not be read were dropped.\n"
     "Saving replaces the file with what is left. Save anyway?"},
    {kStrSaveOverChangedFile,
     "%1\nwas changed on disk since it was opened or saved here.\nSaving replaces those changes. Save "
     "anyway?"},
    {kStrReloadChangedFile, "%1\nwas changed on disk.\nReload it?"},
    {kStrReloadLosingChanges, "%1\nwas changed on disk.\nReload it and lose the changes made here?"},
    {kStrLevelNotReady, "The level has no file name, palette or root to write"},
    {kStrSaveFormRefused, "Only level sources (.lvx) and compiler exports (.$$M) are saved"},
    {kStrFailedCreating, "Creating %1"},
    {kStrFailedWriting, "Writing %1"},
    {kStrFailedReplacing, "Replacing %1"},
    {kStrFailedKeepingBackup, "Keeping the previous file as %1"},
    {kStrSideFileNotWritten,
     "%1\nwas saved, but its side file (views, materials, object states) was not written."},
    {kStrSideFileNotWrittenAtClose, "The side file of %1 (views, materials, object states) was not written."},
};

// Requires each id to be strictly greater than the one before, so both a duplicate id and an entry
// out of order make this false.
constexpr bool IsSortedById() {
    for (size_t i = 1; i < std::size(kStringTable); ++i)
        if (kStringTable[i - 1].id >= kStringTable[i].id) return false;
    return true;
}
// Because the check runs at compile time, an entry added out of order stops the build instead of
// making lookups miss.
static_assert(IsSortedById(), "the string table is looked up by binary search");

}  // namespace

// The span views the static array, so it and the text pointers in it stay valid for the whole run.
std::span<const StringTableEntry> StringTable() {
    return kStringTable;
}

const char* FindStringText(int id) {
    const auto* end = std::end(kStringTable);
    const auto* it = std::lower_bound(std::begin(kStringTable), end, id,
                                      [](const StringTableEntry& e, int key) { return e.id < key; });
    // For a missing id, lower_bound stops at the next larger id (with ids 5 and 7, asking for 6
    // lands on 7), so the id must also match exactly.
    if (it == end || it->id != id) return nullptr;
    // The text is a static literal; callers must not free it.
    return it->text;
}

// Several calls on one thread share one buffer, so a caller that needs two texts at once must copy
// the first.
const char* LoadResString(int id) {
    // One buffer per thread: task threads format message boxes too.
    thread_local char buffer[kResStringSize];
    // Reset first so an unknown id gives an empty text instead of the text from the previous call.
    buffer[0] = 0;
    if (const char* text = FindStringText(id)) {
        // Copies at most 255 characters; a 300-character text keeps its first 255.
        std::strncpy(buffer, text, kResStringSize - 1);
        // strncpy writes no terminator when the text fills the limit, so one is set here.
        buffer[kResStringSize - 1] = 0;
    }
    return buffer;
}

void InstallStringTableServices() {
    // Installs the same lookup the editor uses, so the level model gets null for an unknown id
    // just as FindStringText returns.
    EditServices.GetStringText = &FindStringText;
}
