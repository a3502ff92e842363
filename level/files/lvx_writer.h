#pragma once
// The level source writer: a whole level (WriteLevelSource) or an object
// sub-tree on its own (WritePrefabSource) in the editor's text format, with
// the header, the editor section, the block, level, entity and object
// records.
//
// Every writer works on a temporary file beside the target and puts it in
// place only when all of it was written; it returns false, and leaves the
// target as it was, when anything fails (no document or level, a file that
// cannot be created, a write, the flush or the close).

#include <string>

#include "level/files/file_failure.h"
#include "level/files/level_write_context.h"

class CLevelObj;

// True when there is a document with a level file name and a palette file
// name, and a level root: what every level file writer needs.
bool LevelReadyToWrite();
// The temporary files that killed saves left beside the level and beside its
// side file (RemoveDeadTempFiles for both).
void RemoveDeadLevelTempFiles(const char* levelPath);
// The level in the editor's text format. Needs a document with a level file
// name and a palette file name, and a level root. The path is taken exactly
// as named (a file written through a link is the one it points to). With a
// backup path, an existing file at
// path is kept under that name once the new one is complete. Then, once the
// level is in place, the side file beside it (a level that fails leaves the
// side file as it was). Before it writes, the temporary files that killed
// saves of the level and its side file left go (RemoveDeadLevelTempFiles).
bool WriteLevelSource(const char* path, const char* backupPath = nullptr);
// How WriteLevelSource puts the level in place, and what came of it.
struct LevelSourceSave {
    // An existing file at the path is kept under this name (none: it is
    // simply replaced).
    const char* backupPath = nullptr;
    // false: an existing backup stays as it is, and the file at the path is
    // replaced without being kept.
    bool replaceBackup = true;
    // A file that already holds this level (its date line apart) is left as
    // it is, and so is its backup.
    bool keepUnchanged = false;
    // false: the side file beside the path is left as it is.
    bool writeSideFile = true;
    // Out: the file was left as it was (keepUnchanged).
    bool unchanged = false;
    // Out: what failed and where, when the write failed (kNotReady when
    // LevelReadyToWrite fails).
    FileFailure failure;
    // Out: what failed when the level was written but its side file was not.
    FileFailure sideFileFailure;
};
bool WriteLevelSource(const char* path, LevelSourceSave& save);
// The sub-tree below object (mode 1, the only mode): no level record, no
// side file, entity numbers not shifted, the sub-tree's root in the neutral
// transform. Same preconditions as WriteLevelSource.
bool WritePrefabSource(const char* path, CLevelObj* object, int mode);
// The editor section (palette and WAD list) into the context's file; with
// writeSideFile and a path, the side file for that path is due: the writer
// of the level writes it once the level is in place (its failure is
// reported apart: the level is saved all the same). false when the section's text could not be written.
bool WriteEditorSection(const char* path, LevelWriteContext& ctx, int writeSideFile);
// Appends the three digits of the version line to text: the editor
// version's first digit, 1 with the vertex-list switch on (else 0), 1 for
// the export with both the vertex-list and the texture-axes switch on
// (else 0).
void BuildVersionText(std::string& text, bool exportForm);
