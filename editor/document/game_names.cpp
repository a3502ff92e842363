/*
 * Keeps the default archive and script names in fixed buffers and returns pointers to them.
 */
#include "editor/document/game_names.h"

namespace {
char gArchiveName[32] = "rizodo.kva";
char gScriptName[32] = "rizodo.skr";
}  // namespace

const char* GetDefaultArchiveName() {
    return gArchiveName;
}

const char* GetDefaultScriptName() {
    return gScriptName;
}
