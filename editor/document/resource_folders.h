#pragma once
// The editor data archive and the folder helpers that start-up, the document
// and the file menu need, in their least form: ZIVS.DAT is opened from the
// program folder, the work folder is a settings field, files are looked up on
// disk, and the open and save dialogs know the editor's file kinds. The full
// resource search path (folders, archives and options file in their order)
// takes their place once it exists.

#include <string>
#include <vector>

class lod_t;

// Opens "ZIVS.DAT" in the current folder (start-up has made it the program
// folder) as the data archive and makes the work folder absolute below the
// program folder. A missing or empty archive shows message 61350 with
// "ZIVS.DAT" and gives false: the editor does not start without it.
bool InitResourceFolders();
// Closes the data archive.
void ClearResourceFolders();
// The data archive; null before InitResourceFolders or when it failed.
lod_t* GetDataArchive();

// CFolderPrefs::programFolder and workFolder.
const char* GetProgramFolder();
const char* GetWorkFolderPath();
// Sets the work folder (at most 259 characters).
void SetWorkFolderPath(const char* folder);
// Makes the folder the current folder; true on success or when it is so
// already.
bool ChangeDirectoryTo(const char* folder);
// True when the path names a file on disk (a wildcard pattern is allowed);
// fullName (when given) gets its absolute path.
bool FileExists(const char* path, std::string* fullName = nullptr);

// Gives the level model the work folder, the current folder and the data
// archive (LevelFileServices).
void InstallResourceFolderServices();

// The common dialogs for the file kinds 0 to 13 (a kind outside becomes 0):
// the kind's filter and, for kinds that share one, the folder the last choice
// came from. Each returns the chosen full path, or an empty text after
// Cancel; the open dialog appends every chosen path to paths when it is given
// (and then allows several).
std::string FileOpenDialog(int kind, const char* startFolder, std::vector<std::string>* paths = nullptr);
std::string FileSaveDialog(int kind, const char* defaultName, const char* startFolder);
// Kind 1: the editor's level files; kind 12: level sources and the build export.
inline constexpr int kFileKindLevels = 1;
inline constexpr int kFileKindSaveLevel = 12;
// The filter of a kind.
const char* FileDialogFilter(int kind);
// The remembered folders back to empty (tests).
void ResetFileDialogFolders();
