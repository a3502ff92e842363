#pragma once
// Material records: how a texture is laid onto faces, kept per texture name
// in the document's material table, stored in the level's side file and
// handed to the level objects' face operations.

#include <cstdint>

// Shading kinds in the low byte of the face flags.
inline constexpr int32_t kShadingShaded = 0;
inline constexpr int32_t kShadingFlat = 3;
inline constexpr int32_t kShadingSky = 5;
inline constexpr int32_t kShadingTurbulence = 9;
inline constexpr int32_t kShadingNone = 11;

struct CTextureApply {
    char name[32] = {};    // at most 31 characters
    float xOffset = 0.0f;  // whole numbers
    float yOffset = 0.0f;
    float xScale = 1.0f;
    float yScale = 1.0f;
    float angle = 0.0f;  // degrees
    float ambient = 0.0f;
    float albedo = 50.0f;
    // Bits 0-7 shading kind; 13 mirror; 14 smooth; 16-23 flags 1 to 8.
    int32_t flags = 0;

    // The defaults for a name: flags 9 for '*' names, 5 for "sky" names (any
    // case), else 0.
    void Init(const char* textureName);
};

struct CMaterialEntry {
    char key[32] = {};  // the texture name, at most 31 characters
    CTextureApply apply;
};

// Copies at most size - 1 characters and terminates; null gives "".
void CopyNameField(char* out, const char* text, int size);
