/*
 * Wraps the LevelFileServices pointers for the level writers. Each wrapper answers "", 0 or null,
 * or does nothing, while its pointer is unset. When no date hook is installed, it works out the
 * header's date itself.
 */
#include "level/services/level_file_services.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "level/files/level_text_format.h"

LevelFileServiceSet LevelFileServices;

const char* GetWorkFolder() {
    // A null answer from the hook also becomes "", so callers can always use the result as text.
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
    // Slots outside 0 to 15 are refused here with 0, so the hook never sees them and out is left
    // as it was.
    if (!LevelFileServices.GetOpenView || slot < 0 || slot >= kViewTableSlots) return 0;
    return LevelFileServices.GetOpenView(slot, out);
}

int IsTreeItemExpanded(const CLevelObj* object) {
    return object && LevelFileServices.IsTreeItemExpanded ? LevelFileServices.IsTreeItemExpanded(object) : 0;
}

std::string GetLevelDateText() {
    if (LevelFileServices.GetDateText) return LevelFileServices.GetDateText();
    // SOURCE_DATE_EPOCH (seconds since 1970, the convention of reproducible
    // builds) fixes the date, so that a level saved again is the same file.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        errno = 0;
        const long long seconds = std::strtoll(epoch, &end, 10);
        // The whole variable must be a decimal number (end on the terminator), without overflow
        // (errno) and not negative; "12x" or "-5" fall through to the current time.
        if (end != epoch && *end == 0 && errno == 0 && seconds >= 0) {
            const std::time_t t = std::time_t(seconds);
            std::tm utc{};
            char text[32];
            // gmtime_r gives UTC, and the text is day.month.year with two-digit day and month. If
            // either call fails, it falls through to the current time.
            if (gmtime_r(&t, &utc) && std::strftime(text, sizeof text, "%d.%m.%Y", &utc) != 0) return text;
        }
    }
    // The current time, as seconds, is formatted by LevelDateText.
    return LevelDateText(int64_t(std::time(nullptr)));
}

file_t* OpenResourceFile(const char* name, int dataArchiveOnly, const int* kinds) {
    // A null name is refused before the hook is asked.
    if (!name || !LevelFileServices.OpenResourceFile) return nullptr;
    return LevelFileServices.OpenResourceFile(name, dataArchiveOnly, kinds);
}
