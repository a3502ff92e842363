/*
 * Defaults and derived state for the settings sections. Most SetDefaults reset a section by
 * assigning a default-constructed value; the render section then also takes the browser options.
 * SetRenderStyle turns one style number into the six render flags of either the 2D or the 3D set.
 */
#include "editor/document/settings/settings_sections.h"

#include <cstring>

#include "editor/document/textures/browser_options.h"

void CopySettingsText(char* field, int size, const char* text) {
    if (size <= 0) return;
    // The whole field is zeroed first, so no old bytes remain after shorter text. At most size - 1
    // characters are copied, which keeps a terminator. Null text leaves the field empty.
    std::memset(field, 0, static_cast<size_t>(size));
    if (!text) return;
    const size_t n = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(field, text, n);
}

void CFileHeaderPrefs::SetDefaults() {
    *this = CFileHeaderPrefs();
}

void CMainWindowPrefs::SetDefaults() {
    *this = CMainWindowPrefs();
}

void CFolderPrefs::SetDefaults() {
    *this = CFolderPrefs();
}

void CFolderPrefs::ClearDerived(bool all) {
    // With all set, the work folder goes back to "work" and all five derived folders are cleared;
    // otherwise only the ones not marked valid are cleared.
    if (all) CopySettingsText(workFolder, "work");
    struct Derived {
        char* folder;
        int32_t* valid;
    };
    const Derived derived[] = {{modelsFolder, &modelsValid},
                               {terrainsFolder, &terrainsValid},
                               {spritesFolder, &spritesValid},
                               {lvcsFolder, &lvcsValid},
                               {soundsFolder, &soundsValid}};
    for (const Derived& d : derived) {
        if (!all && *d.valid != 0) continue;
        std::memset(d.folder, 0, kSettingsPathSize);
        *d.valid = 0;
    }
}

void CRenderPrefs::SetDefaults() {
    *this = CRenderPrefs();
    StoreBrowserOptions(*this);
}

void SetRenderStyle(CRenderPrefs& prefs, bool threeD, int style) {
    int32_t& wire = threeD ? prefs.wire3D : prefs.wire2D;
    int32_t& fill = threeD ? prefs.fill3D : prefs.fill2D;
    int32_t& textured = threeD ? prefs.textured3D : prefs.textured2D;
    int32_t& flat = threeD ? prefs.flatShade3D : prefs.flatShade2D;
    int32_t& gouraud = threeD ? prefs.gouraud3D : prefs.gouraud2D;
    int32_t& fast = threeD ? prefs.fastTexture3D : prefs.fastTexture2D;
    // All six flags are cleared first, so only the chosen style's pair ends up set; e.g.
    // kStyleTextured sets textured and flat. An unknown style leaves all six at zero.
    wire = fill = textured = flat = gouraud = fast = 0;
    switch (style) {
        case kStyleWireFrame:
            wire = 1;
            break;
        case kStyleFlat:
            fill = flat = 1;
            break;
        case kStyleTextured:
            textured = flat = 1;
            break;
        case kStyleTexturedFast:
            textured = fast = 1;
            break;
        case kStyleGouraud:
            fill = gouraud = 1;
            break;
        case kStyleTexturedGouraud:
            textured = gouraud = 1;
            break;
        case kStyleWireFrame2:
            wire = gouraud = 1;
            break;
        default:
            break;
    }
}

void CBuildPrefs::SetDefaults() {
    *this = CBuildPrefs();
}
