/*
 * Fills material records with a texture name and the shading flags that name gets by default; the
 * static check keeps material and face shading codes interchangeable.
 */
#include "level/services/material_entry.h"

#include <cstring>

#include "level/blocks/face_surface.h"

static_assert(kShadingShaded == kFaceShaded && kShadingSky == kFaceSky &&
                  kShadingTurbulence == kFaceTurbulence,
              "materials and faces share the shading kinds");

void CopyNameField(char* out, const char* text, int size) {
    if (size <= 0) return;
    std::memset(out, 0, size_t(size));
    // The field is zeroed first, so copying at most size - 1 bytes always leaves a terminator. For
    // example, size 32 and a 40-character text keep 31 characters, and byte 31 stays zero.
    if (text) std::strncpy(out, text, size_t(size) - 1);
}

void CTextureApply::Init(const char* textureName) {
    *this = CTextureApply();
    CopyNameField(name, textureName, sizeof name);
    flags = DefaultFaceShading(name);
}
