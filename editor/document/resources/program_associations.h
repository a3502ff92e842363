#pragma once
// Opening a project file in an outside program, as the file-type table
// (settings_file_types.h) says for its extension: with the program the
// desktop associates with the extension, with one of the user's programs,
// or not at all. Files inside archives are never opened, nor programs of the
// project itself.

#include <string>

class CResourceEntry;

// Gives the rows still unassigned their programs, once after the settings
// were read: scripts open in "notepad.exe", models and terrains in the
// program folder's "hask.exe" (one record for both), the rest in none.
void InitProgramAssociations();

// The file on disk that an outside program can be given for the entry: the
// entry's file found through the resource path in a folder. False for a
// file that lies in an archive, one that is not found, or a name with
// wildcards.
bool ProjectFileOnDisk(CResourceEntry* entry, std::string* path);

// Opens the entry's file as its row of the table says; the program is
// started from an argument list with the file's full path as one argument.
// 0 for a null entry and when the desktop associates no usable program with
// a file of mode 1; 1 otherwise, also when nothing was started (the file is
// in an archive or not found, is a program, has no row, or its row opens
// nothing). A user program that is missing fails silently.
int OpenWithAssociatedProgram(CResourceEntry* entry);
