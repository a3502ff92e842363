#pragma once
// The editor's open and save file dialogs by file kind: each kind has its
// filter, and the kinds of one group (levels, models, pictures, sounds, WADs)
// share a remembered folder, kept in memory for the run, where their dialogs
// open next time.

#include <string>
#include <vector>

inline constexpr int kFileDialogKindCount = 14;

// The filter of a kind in the common-dialog format; kinds outside 0..13 are 0.
const char* FileDialogFilter(int kind);
// The kind's remembered folder ("" until a choice was made), or null for a
// kind that remembers nothing.
const char* RememberedDialogFolder(int kind);
// Every remembered folder emptied.
void ResetRememberedDialogFolders();

// A modal open dialog of the kind, starting in the remembered folder (first
// filled from startFolder, else the work folder), else in startFolder or the
// work folder. With paths, several files may be chosen and all are appended.
// Returns the (first) chosen path, or "" after Cancel; a choice is remembered
// as its folder.
std::string FileOpenDialog(int kind, const char* startFolder, std::vector<std::string>* paths = nullptr);
// The same as a save dialog; defaultName's file name (without folder) is
// offered.
std::string FileSaveDialog(int kind, const char* defaultName, const char* startFolder);
