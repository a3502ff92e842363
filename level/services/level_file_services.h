#pragma once
// What the level writers read of the editor beyond the document's hooks:
// the work and WAD folders, the level palette of the view palette object,
// the open views, the Objects tree's expanded items, and the date of the
// header. The editor installs its implementations at start-up; every
// pointer starts null.
//
// The writers call the free functions below, which give an empty text, 0
// or null and do nothing while a pointer is unset.

#include <cstdint>
#include <string>

#include "level/math/vec.h"

class CLevelObj;
class file_t;

// Kinds of the editor's resource sources, as OpenResourceFile filters them.
inline constexpr int kResourceDataArchive = 1;  // the editor data archive
inline constexpr int kResourceProgramFolder = 2;
inline constexpr int kResourceWorkFolder = 3;
inline constexpr int kResourcePrefabsFolder = 4;
inline constexpr int kResourceProjectArchives = 15;

// One open view as the side file stores it.
struct OpenViewInfo {
    std::string caption;
    int32_t kind = 0;  // kViewTop, kViewSide, kViewFront, kView3D
    // The camera state: three vectors, a real and two integers.
    CVec3 eye;
    CVec3 target;
    CVec3 up;
    float zoom = 0.0f;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    float viewDepth = 0.0f;  // the renderer's view depth
    // The child frame: window style (0 = no frame) and rectangle in its
    // parent's client coordinates (all 0 while minimised or maximised).
    uint32_t frameStyle = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct LevelFileServiceSet {
    const char* (*GetWorkFolder)() = nullptr;
    // Sets the work folder and re-derives the resource folders.
    void (*SetWorkFolder)(const char* folder) = nullptr;
    // Changes the current folder; 0 on failure.
    int (*ChangeDirectory)(const char* folder) = nullptr;
    // The folder of WAD files given in the options file.
    const char* (*GetWadFolder)() = nullptr;
    // The level palette: 256 entries of red, green, blue.
    const uint8_t* (*GetLevelPalette)() = nullptr;
    // The view in slot 0..15 of the view table: 1 and its description, or 0
    // for a free slot.
    int (*GetOpenView)(int slot, OpenViewInfo& out) = nullptr;
    // 1 when the object's item in the Objects tree is expanded.
    int (*IsTreeItemExpanded)(const CLevelObj* object) = nullptr;
    // The date of the "// Created" line ("%d.%m.%Y"); unset: see GetLevelDateText.
    std::string (*GetDateText)() = nullptr;
    // Opens the named file through the resource sources in their order (only
    // the data archive with dataArchiveOnly; only the sources whose kind is in
    // the zero-terminated list when kinds is given): a new open file that the
    // caller closes and deletes, or null.
    file_t* (*OpenResourceFile)(const char* name, int dataArchiveOnly, const int* kinds) = nullptr;
};

extern LevelFileServiceSet LevelFileServices;

inline constexpr int kViewTableSlots = 16;

// "" while unset.
const char* GetWorkFolder();
const char* GetWadFolder();
void SetWorkFolder(const char* folder);
// 0 while unset.
int ChangeDirectory(const char* folder);
// Null while unset.
const uint8_t* GetLevelPalette();
int GetOpenView(int slot, OpenViewInfo& out);
int IsTreeItemExpanded(const CLevelObj* object);
// The hook's text; else the date (UTC) of SOURCE_DATE_EPOCH when that holds
// a number of seconds; else today's local date.
std::string GetLevelDateText();
// Null while unset or for a null name.
file_t* OpenResourceFile(const char* name, int dataArchiveOnly, const int* kinds);
