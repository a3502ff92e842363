#include "level/services/level_file_services.h"

#include <ctime>

#include "level/files/level_text_format.h"

LevelFileServiceSet LevelFileServices;

const char* GetWorkFolder() {
    const char* folder = LevelFileServices.GetWorkFolder ? LevelFileServices.GetWorkFolder() : nullptr;
    return folder ? folder : "";
}

const char* GetWadFolder() {
    const char* folder = LevelFileServices.GetWadFolder ? LevelFileServices.GetWadFolder() : nullptr;
    return folder ? folder : "";
}

void SetWorkFolder(const char* folder) {
    if (LevelFileServices.SetWorkFolder) LevelFileServices.SetWorkFolder(folder);
}

int ChangeDirectory(const char* folder) {
    return LevelFileServices.ChangeDirectory ? LevelFileServices.ChangeDirectory(folder) : 0;
}

const uint8_t* GetLevelPalette() {
    return LevelFileServices.GetLevelPalette ? LevelFileServices.GetLevelPalette() : nullptr;
}

int GetOpenView(int slot, OpenViewInfo& out) {
    if (!LevelFileServices.GetOpenView || slot < 0 || slot >= kViewTableSlots) return 0;
    return LevelFileServices.GetOpenView(slot, out);
}

int IsTreeItemExpanded(const CLevelObj* object) {
    return object && LevelFileServices.IsTreeItemExpanded ? LevelFileServices.IsTreeItemExpanded(object) : 0;
}

std::string GetLevelDateText() {
    if (LevelFileServices.GetDateText) return LevelFileServices.GetDateText();
    return LevelDateText(int64_t(std::time(nullptr)));
}

file_t* OpenResourceFile(const char* name, int dataArchiveOnly, const int* kinds) {
    if (!name || !LevelFileServices.OpenResourceFile) return nullptr;
    return LevelFileServices.OpenResourceFile(name, dataArchiveOnly, kinds);
}
