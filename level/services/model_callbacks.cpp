/*
 * Forwards the level model's resource and texture queries to the functions the editor stored in
 * ModelCallbacks. Each wrapper answers null or 0 when no document is open, an argument is missing,
 * or the pointer is unset.
 */
#include "level/services/model_callbacks.h"

#include "level/services/level_document.h"

ModelCallbackSet ModelCallbacks;

CLevelObj* FindLoadedResource(const char* fileName) {
    if (!theDocument || !fileName || !ModelCallbacks.FindLoadedResource) return nullptr;
    return ModelCallbacks.FindLoadedResource(fileName);
}

int IsLoadedResource(const CLevelObj* object) {
    if (!theDocument || !object || !ModelCallbacks.IsLoadedResource) return 0;
    return ModelCallbacks.IsLoadedResource(object);
}

const ITextureEntry* FindTexture(const char* name) {
    if (!theDocument || !name || !*name || !ModelCallbacks.FindTexture) return nullptr;
    return ModelCallbacks.FindTexture(name);
}

int GetTextureRenderInfo(const char* name, uint32_t* outHandle, const uint8_t** outDisplay) {
    // The outputs are cleared before any early return, so every failure leaves handle 0 and
    // display null.
    if (outHandle) *outHandle = 0;
    if (outDisplay) *outDisplay = nullptr;
    if (!theDocument || !name || !*name || !ModelCallbacks.GetTextureRenderInfo) return 0;
    return ModelCallbacks.GetTextureRenderInfo(name, outHandle, outDisplay);
}
