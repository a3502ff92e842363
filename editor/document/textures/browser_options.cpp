/*
 * Holds the one global set of browser display values and the commands that change, save and
 * restore it. The four commands edit gBrowserOptions in place and tell the caller whether to
 * redraw. StoreBrowserOptions and ApplyBrowserOptions copy the three user-facing values to and
 * from CRenderPrefs. Apply checks the size against displayWidth the same way SetBrowserPreviewSize
 * does.
 */
#include "editor/document/textures/browser_options.h"

#include "editor/document/settings/settings_sections.h"

constinit BrowserOptions gBrowserOptions;

// Returns true even when the size is refused. With displayWidth 64, a size of 16 keeps the old
// size but still turns names-only off.
bool SetBrowserPreviewSize(int32_t size) {
    if (gBrowserOptions.previewSize == size) return false;
    const int32_t width = gBrowserOptions.displayWidth;
    if (width == size || width / 2 == size) gBrowserOptions.previewSize = size;
    gBrowserOptions.textureNameOnly = 0;
    return true;
}

bool SetBrowserActualSize() {
    if (gBrowserOptions.previewSize == 0) return false;
    gBrowserOptions.previewSize = 0;
    gBrowserOptions.textureNameOnly = 0;
    return true;
}

bool ToggleBrowserTextureName() {
    gBrowserOptions.showTextureName = gBrowserOptions.showTextureName ? 0 : 1;
    if (!gBrowserOptions.showTextureName) gBrowserOptions.textureNameOnly = 0;
    return true;
}

bool ToggleBrowserTextureNameOnly() {
    gBrowserOptions.textureNameOnly = gBrowserOptions.textureNameOnly ? 0 : 1;
    if (gBrowserOptions.textureNameOnly) gBrowserOptions.showTextureName = 1;
    return true;
}

void StoreBrowserOptions(CRenderPrefs& prefs) {
    prefs.previewSize = gBrowserOptions.previewSize;
    prefs.showTextureName = gBrowserOptions.showTextureName;
    prefs.textureNameOnly = gBrowserOptions.textureNameOnly;
}

void ApplyBrowserOptions(const CRenderPrefs& prefs) {
    const int32_t width = gBrowserOptions.displayWidth;
    if (prefs.previewSize == 0)
        gBrowserOptions.previewSize = 0;
    else if (prefs.previewSize == width || prefs.previewSize == width / 2)
        gBrowserOptions.previewSize = prefs.previewSize;
    gBrowserOptions.showTextureName = prefs.showTextureName;
    gBrowserOptions.textureNameOnly = prefs.textureNameOnly;
    if (prefs.textureNameOnly) gBrowserOptions.showTextureName = 1;
}

void ResetBrowserOptions() {
    // This also puts displayWidth back to its declared 64, along with size 64 and both name
    // switches off.
    gBrowserOptions = BrowserOptions();
}
