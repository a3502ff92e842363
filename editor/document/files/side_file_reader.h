#pragma once
// Reading the side file (the level's name with the extension "ziv", in the
// case of the level's extension; companion_files.h says which file is read)
// that keeps editor state beside the level source. It is read in two steps:
// ReadEditorFile while the level loads, before its objects exist
// (materials, texture bookmarks, the texture browser's panels, the views'
// frames and cameras, the saved view settings), and ReadEditorObjects once
// the objects exist and are numbered (their open and marked states).
//
// Sections may stand in any order and each may be missing; a missing or
// empty file changes nothing, malformed lines are passed over, and no
// message is shown.

class CLevelObj;

// Does nothing without a document. The "view" section is read only while
// the settings keep window positions.
void ReadEditorFile(const char* levelPath);
// count: the level's object count; the section is read only when it was
// written for as many objects.
void ReadEditorObjects(const char* levelPath, CLevelObj* root, int count);

// The texture browser's panel layout of the last side file read: 1 with
// panel index's values (expanded 0 or 1), 0 when there is no layout or no
// such panel.
int GetSavedPanelLayout(int index, int* expanded, int* size1, int* size2);
// The number of panels of that layout (0 for none).
int GetSavedPanelCount();
// Forgets the layout (at every ReadEditorFile and at exit).
void FreeSavedPanelLayout();
