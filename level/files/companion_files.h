#pragma once
// The files that go with a level file: its side file "<name>.ziv" and its
// backup "<name>.bak". Their extensions take the case of the level's own,
// letter by letter ("castle.LVX" has "castle.ZIV" and "castle.BAK"), so
// that two levels whose names differ only in the case of the extension
// never share a side file or a backup.

#include <string>

// The level path with its extension replaced by ext (given in lower case),
// each letter in the case of the level extension's letter at the same place
// (lower case where it has none).
std::string CompanionFilePath(const char* levelPath, const char* ext);

inline std::string SideFilePath(const char* levelPath) {
    return CompanionFilePath(levelPath, "ziv");
}
inline std::string BackupFilePath(const char* levelPath) {
    return CompanionFilePath(levelPath, "bak");
}

// The level is not a level source (a compiler export, a brush map, a text
// dump) and a level source of its name stands beside it: the side file by
// its name is that level source's, never read or written for this one.
bool SideFileIsALevelSources(const char* levelPath);

// The side file to read for the level: its own name when that exists; else
// a file whose name differs from it only in case (a level made where names
// had no case), unless that one is the side file of another level file
// beside it ("castle.ziv" of "castle.lvx" is never read for "castle.LVX").
// Empty when there is none, or when it is a level source's
// (SideFileIsALevelSources).
std::string SideFileToRead(const char* levelPath);
