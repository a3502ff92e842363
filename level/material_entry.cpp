/*
 * Fills fixed-size name fields and sets a texture application's shading flag from its name: a
 * leading '*' means turbulence, and a leading "sky" in any case means sky.
 */
#include "level/material_entry.h"

#include <strings.h>

#include <cstring>

void CopyNameField(char* out, const char* text, int size) {
    if (size <= 0) return;
    std::memset(out, 0, size_t(size));
    if (text) std::strncpy(out, text, size_t(size) - 1);
}

void CTextureApply::Init(const char* textureName) {
    *this = CTextureApply();
    CopyNameField(name, textureName, sizeof name);
    if (name[0] == '*')
        flags = kShadingTurbulence;
    else if (strncasecmp(name, "sky", 3) == 0)
        flags = kShadingSky;
}
