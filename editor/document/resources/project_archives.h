#pragma once
// The KVA archives of the open project, searched by the "[kva]" source. The
// document opens them when it is made and closes them when it goes.

// Drops any archives still held and opens the game's archive ("rizodo.kva").
void OpenProjectArchives(const char* archiveName);
// Nothing while an archive is open. Otherwise looks the name up in the work,
// template and program folders and the data archive and keeps the archive when
// it holds entries.
void OpenProjectArchive(const char* name);
// Deletes every project archive.
void CloseProjectArchives();
int ProjectArchiveCount();
