/*
 * Holds the single gLevelState and resets it to defaults while carrying its five counters across.
 */
#include "level/services/level_state.h"

#include "level/objects/edit_handles.h"

LevelModelState gLevelState;

void ResetLevelModelState() {
    // The edit handles are freed first, since the fresh state's null pointer replaces
    // gLevelState.editHandles.
    DestroyEditHandles();
    LevelModelState fresh;
    fresh.objectCount = gLevelState.objectCount;
    fresh.serialCounter = gLevelState.serialCounter;
    fresh.startNameCounter = gLevelState.startNameCounter;
    fresh.modelNameCounter = gLevelState.modelNameCounter;
    fresh.pathNameCounter = gLevelState.pathNameCounter;
    gLevelState = fresh;
}
