/*
 * Runs the editor's start-up in a fixed order. It loads the icon shapes, then installs the core,
 * message box and resource file services and the hooks that give the level model the document's
 * resources and palette. Next come the program associations and texture services. Finally it sets
 * the entity shape display flag from the settings, resets the undo head, and installs the base
 * command set, the Add menus and the add-object services. EditorShutdown clears the clipboard,
 * removes the add-object services, and frees the entity shapes and the saved panel layout.
 */
#include "editor/document/editor_startup.h"

#include "editor/document/add_objects.h"
#include "editor/document/commands/command_sets.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/core_services.h"
#include "editor/document/files/side_file_reader.h"
#include "editor/document/icon_shapes.h"
#include "editor/document/resources/add_menus.h"
#include "editor/document/resources/program_associations.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_list.h"
#include "editor/document/textures/texture_services.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/editing/object_clipboard.h"
#include "level/editing/undo_stack.h"
#include "level/entities/entity_shapes.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

namespace {

// The model calls this each time it needs the resources, so it follows whichever document is open
// then; it gives null when none is open.
CResourceList* DocumentResources() {
    CZIVDoc* doc = ZivDocument();
    return doc ? &doc->resources : nullptr;
}

const uint8_t* DocumentLevelPalette() {
    const CZIVDoc* doc = ZivDocument();
    return doc ? doc->GetLevelPalette() : nullptr;
}

}  // namespace

void EditorStartup() {
    LoadIconShapes();
    InstallCoreServices();
    InstallMessageBoxServices();
    InstallResourceFileServices();
    InstallResourceModelCallbacks(&DocumentResources);
    LevelFileServices.GetLevelPalette = &DocumentLevelPalette;
    // After the settings: the rows they did not assign get their defaults.
    InitProgramAssociations();
    InstallTextureServices();

    // The settings flag is copied into the display flags, set or cleared, so the display starts as
    // the settings say.
    if (gSettings.general.displayEntityShape)
        gLevelState.displayFlags |= kDisplayEntityShapes;
    else
        gLevelState.displayFlags &= ~kDisplayEntityShapes;
    ResetUndoHead();
    InstallCommands(1, BaseCommandSet, nullptr);
    CreateAddMenus();
    InstallAddObjectServices();
}

void EditorShutdown() {
    ClearObjectClipboard();
    RemoveAddObjectServices();
    CEntityShape::ClearAll();
    FreeSavedPanelLayout();
}
