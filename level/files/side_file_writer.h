#pragma once
// The editor side file (the level's path with the extension "ziv"): editor
// state kept beside the level source: materials, texture bookmarks, the
// texture browser's panels, the open views, the stored view sets and the
// object tree's open and hidden items. Sections "mtrl", "bookmarks",
// "texview", "view", "vlist" and "objects", each left out when it has
// nothing to hold ("texview" is always written).
//
// Written through a temporary file like the level itself; false, and the
// previous side file untouched, when there is no document or the file cannot
// be written completely.

bool WriteEditorFile(const char* levelPath);
