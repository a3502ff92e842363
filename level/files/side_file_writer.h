#pragma once
// The editor side file (the level's path with the extension "ziv", in the
// case of the level's extension: companion_files.h): editor
// state kept beside the level source: materials, texture bookmarks, the
// texture browser's panels, the open views, the stored view sets and the
// object tree's open and hidden items. Sections "mtrl", "bookmarks",
// "texview", "view", "vlist" and "objects", each left out when it has
// nothing to hold ("texview" is always written).
//
// Written through a temporary file like the level itself; false, and the
// previous side file untouched, when there is no document or the file cannot
// be written completely (with failure given, what failed lands there).
//
// The object states describe the level as it is in memory. When that is not
// the level its file on disk holds (unsaved changes dropped as it closes,
// objects dropped when it was read, the file changed on disk since), the
// file is what the next open reads: the "objects" section is then the one
// the side file already there holds (none when there is none).

#include <string>

#include "level/files/file_failure.h"

enum class SideFileObjects { FromLevel, AsOnDisk };

// A level that is not a level source, beside a level source of its name
// (SideFileIsALevelSources), writes none and gives true.
bool WriteEditorFile(const char* levelPath, SideFileObjects objects = SideFileObjects::FromLevel,
                     FileFailure* failure = nullptr);

// The designer's work among what the side file holds, as text to compare:
// the materials, the texture bookmarks, the stored view sets and (FromLevel)
// the objects' hidden, locked and style flags. The open views, the browser
// panels and the open tree items are layout, not work, and are left out.
// Equal texts mean the side file would carry the same work.
std::string SideFileWork(SideFileObjects objects);
