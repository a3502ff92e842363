#pragma once
// The document's save: the level source (extension "lvx", also taken for a
// path without extension) or the compiler export ("$$M"), chosen by the
// path's extension without regard to case; any other extension fails before
// anything is touched.
//
// The new file is written completely into a temporary file first. Only then,
// for a level source saved with backup, the previous file at the path
// becomes the same name with the extension "bak" (an older backup is
// replaced), and the new file takes its place. A failed write leaves the
// previous file and its backup as they were. The export is regenerated for
// every build and keeps no backup, so the level's own ".bak" survives
// builds.
//
// The path is resolved as the file library resolves paths: either separator
// divides folders, and an existing file whose name differs only in case is
// the one replaced and backed up. After a level source is saved, that file
// becomes the document's level path and its folder the work folder and the
// current folder.

bool SaveLevel(const char* path, int backup = 1);
