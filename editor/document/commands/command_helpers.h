#pragma once
// What the File commands and the project bar's handlers call: the modal
// dialogs of Map Properties, Build and Run Level, the file and action views
// of the project tree, and the tutorial page. Every helper fails silently: a
// missing dialog, file or program ends it without a message.

#include <string>

class CResourceEntry;
class CScriptAction;
struct EditorCommand;

// Each runs its dialog modally, only while a document exists.
void OpenMapPropertiesDialog();
void OpenBuildDialog();
void OpenRunLevelDialog();

// The File Properties dialog of the entry; nothing for null.
void ShowFileProperties(CResourceEntry* entry);
// The script text that defines the action, read through the resource path,
// in the script text dialog; nothing for null, a source of length 0 or a
// file that cannot be read.
void ShowActionSource(CScriptAction* action);

// The tutorial's start page below the [root] resource folder; empty while
// there is no such folder.
std::string TutorialPath();
// Command 99. The query checks the disk each time (it keeps enabled as it
// was while there is no root folder); the execute opens the page with the
// program the desktop associates with "htm", started from an argument
// list.
int QueryTutorial(EditorCommand* command);
void ExecTutorial(EditorCommand* command, int press, int count);
