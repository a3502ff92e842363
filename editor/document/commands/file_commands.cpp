// The File menu's dialogs and Find Object: modal dialogs of the user
// interface, opened only while a document exists.

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_helpers.h"
#include "editor/document/commands/command_services.h"
#include "level/services/level_document.h"

void ExecMapProperties(EditorCommand*, int, int) {
    OpenMapPropertiesDialog();
}

void ExecBuild(EditorCommand*, int, int) {
    OpenBuildDialog();
}

void ExecRunLevel(EditorCommand*, int, int) {
    OpenRunLevelDialog();
}

void ExecPreferences(EditorCommand*, int, int) {
    if (theDocument && CommandServices.preferencesDialog) CommandServices.preferencesDialog();
}

void ExecFindObject(EditorCommand*, int, int) {
    if (theDocument && CommandServices.findObjectDialog) CommandServices.findObjectDialog();
}
