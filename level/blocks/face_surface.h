#pragma once
// CSurface, what one block face shows: the texture's name, how it is shifted,
// scaled and turned, the face's shading values and flags, the projection that
// turns a point of the face into texture coordinates, and the texture's size
// once it has been looked up.

#include <cstdint>

// Low byte of the face flags: the shading kind.
inline constexpr int32_t kFaceShaded = 0;
inline constexpr int32_t kFaceFlat = 3;
inline constexpr int32_t kFaceSky = 5;
inline constexpr int32_t kFaceTurbulence = 9;
inline constexpr int32_t kFaceNoShading = 11;
inline constexpr int32_t kFaceShadingMask = 0xFF;
// Further face flag bits.
inline constexpr int32_t kFaceMirror = 1 << 13;
inline constexpr int32_t kFaceSmooth = 1 << 14;
inline constexpr int32_t kFaceUserFlagsMask = 0xFF << 16;  // "Flag 1" to "Flag 8"

// The shading kind a texture brings by its name: kFaceTurbulence for a name
// beginning with '*', kFaceSky for one beginning with "sky" (any case), else
// kFaceShaded.
int32_t DefaultFaceShading(const char* textureName);

// The texture name a block reports for its faces when they show different
// textures. Callers compare names against it.
inline constexpr const char kMixedTexturesMarker[] = "Multitple Textutes";

class CSurface {
public:
    char textureName[32];  // at most 31 characters; empty = untextured
    int32_t xOffset = 0;   // texels along s
    int32_t yOffset = 0;   // texels along t
    float xScale = 1.0f;
    float yScale = 1.0f;
    float rotation = 0.0f;  // degrees
    int32_t faceFlags = 0;
    float ambient = 0.0f;
    float albedo = 50.0f;  // "albedo/fog" on the face pages
    char name2[16];        // at most 15 printable characters
    // s axis x, y, z and s offset, then t axis x, y, z and t offset.
    float projection[8];
    int32_t textureWidth = 0;  // 0 until the texture has been looked up
    int32_t textureHeight = 0;

    CSurface();

    // At most 31 characters; null leaves the name empty.
    void SetTexture(const char* name);
    // length bytes of text, at most 31.
    void SetTextureN(const char* text, int length);
    // At most 15 characters, anything outside 0x20..0x7E becoming '?'; null
    // leaves the name empty.
    void SetName2(const char* name);
    // Copies eight projection values, or zeroes them for null.
    void SetExtra(const float* values);
    void Copy(const CSurface& other);
    // Untextured again: name, mapping, projection and size back to their
    // defaults; flags, shading and the second name stay.
    void ClearTexture();

    bool HasTexture() const { return textureName[0] != '\0'; }
};

// A surface whose texture name is kMixedTexturesMarker, handed out in place
// of a face's surface when a block's faces show different textures.
const CSurface& MixedTexturesSurface();
