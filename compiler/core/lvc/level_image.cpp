/*
 * Holds the process-wide level image and forwards Clear and Reset to each of its four components.
 */
#include "compiler/core/lvc/level_image.h"

LevelImage gLevel;

void LevelImage::Clear() {
    geometry.Clear();
    textures.Clear();
    objects.Clear();
    bsp.Clear();
}

void LevelImage::Reset() {
    geometry.Reset();
    textures.Reset();
    bsp.Reset();
    objects.Reset();
}

void ClearLevelImage() {
    gLevel.Clear();
}
