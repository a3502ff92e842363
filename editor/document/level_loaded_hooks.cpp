/*
 * Defines the one shared hook set; its pointers start null.
 */
#include "editor/document/level_loaded_hooks.h"

LevelLoadedHookSet LevelLoadedHooks;
