#pragma once
#include "level/files/file_failure.h"

// The document's save: the level source (extension "lvx", also taken for a
// path without extension) or the compiler export ("$$M"), chosen by the
// path's extension without regard to case; any other extension fails before
// anything is touched.
//
// The new file is written completely into a temporary file first. Only then,
// for a level source saved with backup, the previous file at the path
// becomes the same name with the extension "bak", in the case of the level's
// extension (an older backup is replaced), and the new file takes its place. A failed write leaves the
// previous file and its backup as they were. The export is regenerated for
// every build and keeps no backup, so the level's own ".bak" survives
// builds.
//
// Either separator divides folders, and the name is taken exactly: a file
// whose name differs only in case is another file and stays as it is. A
// path that is a symbolic link writes the file it points to (its backup
// beside that file) and stays a link; links that lead round in a loop are
// not written (the failure says ELOOP). After a level source is saved, the
// path becomes the document's level path and its folder the work folder and
// the current folder.
//
// A level source is not written when the file at the path already holds the
// same level (its date line apart): the file and its backup stay as they
// are, and the save counts as done. Nothing ever writes over a folder at the
// path, nor moves one aside as the backup.
//
// backup: kSaveBackup keeps the previous file (replacing an older backup),
// kSaveBackupKeepOlder keeps it only while there is no backup yet (an older
// one stays; the previous file is then simply replaced), kSaveNoBackup
// replaces it. With failure given, what failed and where lands there. With
// sideFileFailure given, what failed when the level was saved but its side
// file was not (the save still counts as done). Without writeSideFile the
// side file beside a level source stays as it is.
inline constexpr int kSaveNoBackup = 0;
inline constexpr int kSaveBackup = 1;
inline constexpr int kSaveBackupKeepOlder = 2;

bool SaveLevel(const char* path, int backup = kSaveBackup, FileFailure* failure = nullptr,
               FileFailure* sideFileFailure = nullptr, bool writeSideFile = true);
