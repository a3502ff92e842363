/*
 * Fills and copies the fixed-size fields of a block face's surface. Each text setter zeroes its
 * whole buffer first and copies at most one byte fewer than the buffer's size, so the name always
 * ends in a NUL. Copy goes through the same setters, and ClearTexture resets only the texture
 * side. MixedTexturesSurface builds its marker once.
 */
#include "level/blocks/face_surface.h"

#include <cstring>

#include "level/files/level_text_format.h"

int32_t DefaultFaceShading(const char* textureName) {
    if (!textureName) return kFaceShaded;
    // A '*' name is tested first, so "*sky" gives turbulence, not sky.
    if (textureName[0] == '*') return kFaceTurbulence;
    return LevelNamesEqual(textureName, "sky", 3) ? kFaceSky : kFaceShaded;
}

CSurface::CSurface() {
    std::memset(textureName, 0, sizeof textureName);
    std::memset(name2, 0, sizeof name2);
    std::memset(projection, 0, sizeof projection);
}

void CSurface::SetTexture(const char* name) {
    std::memset(textureName, 0, sizeof textureName);
    if (!name) return;
    // Stops at the source's NUL or after 31 bytes. The memset leaves the rest zero.
    for (size_t i = 0; i < sizeof textureName - 1 && name[i]; ++i) textureName[i] = name[i];
}

void CSurface::SetTextureN(const char* text, int length) {
    std::memset(textureName, 0, sizeof textureName);
    if (!text || length <= 0) return;
    // Clamped to 31, so a length of 40 copies 31 bytes. Bytes are copied as they are, NULs
    // included.
    const size_t n = size_t(length) < sizeof textureName - 1 ? size_t(length) : sizeof textureName - 1;
    std::memcpy(textureName, text, n);
}

void CSurface::SetName2(const char* name) {
    std::memset(name2, 0, sizeof name2);
    if (!name) return;
    for (size_t i = 0; i < sizeof name2 - 1 && name[i]; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A tab (0x09), or any byte from 0x7F up such as 0xE9, is stored as '?'.
        name2[i] = c >= 0x20 && c <= 0x7E ? char(c) : '?';
    }
}

void CSurface::SetExtra(const float* values) {
    if (values)
        std::memcpy(projection, values, sizeof projection);
    else
        std::memset(projection, 0, sizeof projection);
}

void CSurface::Copy(const CSurface& other) {
    // Without this guard, SetTexture would zero the name it is about to read.
    if (&other == this) return;
    SetTexture(other.textureName);
    xOffset = other.xOffset;
    yOffset = other.yOffset;
    rotation = other.rotation;
    xScale = other.xScale;
    yScale = other.yScale;
    faceFlags = other.faceFlags;
    ambient = other.ambient;
    albedo = other.albedo;
    SetName2(other.name2);
    SetExtra(other.projection);
    textureWidth = other.textureWidth;
    textureHeight = other.textureHeight;
}

void CSurface::ClearTexture() {
    std::memset(textureName, 0, sizeof textureName);
    xOffset = yOffset = 0;
    rotation = 0.0f;
    xScale = yScale = 1.0f;
    SetExtra(nullptr);
    textureWidth = textureHeight = 0;
}

const CSurface& MixedTexturesSurface() {
    // Built on the first call and kept for the life of the process.
    static const CSurface marker = [] {
        CSurface s;
        s.SetTexture(kMixedTexturesMarker);
        return s;
    }();
    return marker;
}
