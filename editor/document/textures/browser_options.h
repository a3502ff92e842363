#pragma once
// The texture browser's display values: thumbnail size (64, 32, or 0 for
// 1:1), whether names are shown, and whether only names are shown. The
// browser works on these; the settings keep copies in CRenderPrefs.

#include <cstdint>

struct CRenderPrefs;

struct BrowserOptions {
    int32_t previewSize = 64;
    int32_t showTextureName = 0;
    int32_t textureNameOnly = 0;
    // Width of the thumbnail display format; limits the sizes offered.
    int32_t displayWidth = 64;
};

extern BrowserOptions gBrowserOptions;

// The browser's display commands. Each returns true when it changed
// something, so the caller redraws the browser.
// "64x64" / "32x32": unless the size already is that, it becomes that when
// the display width is the size or twice it; names-only goes off.
bool SetBrowserPreviewSize(int32_t size);
// "1:1": unless the size is 0, it becomes 0; names-only goes off.
bool SetBrowserActualSize();
// "Texture Name": toggled; off also turns names-only off.
bool ToggleBrowserTextureName();
// "Texture Name Only": toggled; on also turns names on.
bool ToggleBrowserTextureNameOnly();

// The settings' copy before a save.
void StoreBrowserOptions(CRenderPrefs& prefs);
// The browser takes the values read from the settings: size 0 gives 1:1, the
// display width or half of it becomes the size, anything else is ignored;
// the two switches follow, names-only turning names on.
void ApplyBrowserOptions(const CRenderPrefs& prefs);

void ResetBrowserOptions();
