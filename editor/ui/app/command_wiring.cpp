/*
 * Fills the function pointers of CommandServices with functions that each open one modal dialog
 * parented to the active window, and clears them again. InstallCommandWiring must run before any
 * command calls through them; after RemoveCommandWiring every one of the seven pointers is null.
 */
#include "editor/ui/app/command_wiring.h"

#include <QApplication>

#include "editor/document/build/build_level.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/dialogs/build_dlg.h"
#include "editor/ui/dialogs/file_properties_dlg.h"
#include "editor/ui/dialogs/find_object_dlg.h"
#include "editor/ui/dialogs/map_properties_dlg.h"
#include "editor/ui/dialogs/run_level_dlg.h"
#include "editor/ui/dialogs/script_text_dlg.h"
#include "editor/ui/preferences/preferences_dlg.h"

namespace {

QWidget* Owner() {
    // Null when no window of the application is active, and the dialog then has no parent.
    return QApplication::activeWindow();
}

// OK builds the level with the settings it stored.
void BuildDialog() {
    CBuildDlg dialog([] { BuildLevel(); }, Owner());
    dialog.DoModal();
}

// OK starts the engine runner on the level (or its main script).
void RunLevelDialog() {
    CRunLevelDlg dialog([] { RunEngine(); }, Owner());
    dialog.DoModal();
}

void FindObjectDialog() {
    // The dialog gets whatever ZivDocument returns at the moment of the command.
    CFindObjectDlg dialog(ZivDocument(), Owner());
    dialog.DoModal();
}

void MapPropertiesDialog() {
    ShowMapProperties(Owner());
}

void FilePropertiesDialog(CResourceEntry* entry) {
    CFilePropertiesDlg dialog(entry, Owner());
    dialog.DoModal();
}

void PreferencesDialog() {
    ShowPreferences(Owner());
}

// The labels and text are set before DoModal so the dialog shows them when it opens; the length is
// passed along with the text.
void ScriptTextDialog(const char* actionLabel, const char* definedInLabel, const char* text, long length) {
    CScriptTextDlg dialog(Owner());
    dialog.SetActionLabel(actionLabel);
    dialog.SetDefinedInLabel(definedInLabel);
    dialog.SetText(text, length);
    dialog.DoModal();
}

}  // namespace

void InstallCommandWiring() {
    CommandServices.preferencesDialog = &PreferencesDialog;
    CommandServices.buildDialog = &BuildDialog;
    CommandServices.runLevelDialog = &RunLevelDialog;
    CommandServices.findObjectDialog = &FindObjectDialog;
    CommandServices.mapPropertiesDialog = &MapPropertiesDialog;
    CommandServices.filePropertiesDialog = &FilePropertiesDialog;
    CommandServices.scriptTextDialog = &ScriptTextDialog;
}

void RemoveCommandWiring() {
    // Resets exactly the seven pointers InstallCommandWiring sets.
    CommandServices.preferencesDialog = nullptr;
    CommandServices.buildDialog = nullptr;
    CommandServices.runLevelDialog = nullptr;
    CommandServices.findObjectDialog = nullptr;
    CommandServices.mapPropertiesDialog = nullptr;
    CommandServices.filePropertiesDialog = nullptr;
    CommandServices.scriptTextDialog = nullptr;
}
