#pragma once
// Texture sets: ordered, owning collections of textures with a name and an
// optional palette. CWadFile (editor/document/wad_file.h) reads and writes
// them as archives; CBrowserTextureSet lays them out as a grid of thumbnails
// on a viewer's picture.
//
// Overall index: each texture counts as many entries as it has frames (an
// animated texture one per frame, every other texture one), in list order.

#include <cstdint>
#include <vector>

#include "editor/document/textures/texture.h"
#include "editor/document/textures/viewer_image.h"

inline constexpr int kTextureSetNameSize = 256;

// The archive letter of a depth: mip-mapped 'D', 'T', '\\', 'd'; pictures
// 'B', 'R', 'Z', 'b'; 0 for other depths.
int TextureTypeLetter(int bits, int mip);
// The letter equals the family letter, or the family is 'D' and the letter
// one of 'T', '\\', 'd', or the family is 'B' and the letter one of 'R', 'Z',
// 'b'.
bool TextureTypeInFamily(int letter, int family);

// The level palette the texture code reads (768 bytes): by default the view
// palette's level palette; the document points it there when it starts.
const uint8_t* TexturePalette();
void SetTexturePalette(const uint8_t* palette);

class CTextureSet {
public:
    CTextureSet() = default;
    CTextureSet(const CTextureSet&) = delete;
    CTextureSet& operator=(const CTextureSet&) = delete;
    virtual ~CTextureSet();

    // Names, palette and textures go; modified 0.
    void Clear();
    // Moves the image's levels into a new texture of the letter (see the
    // source for the kinds) and returns the texture that now holds them: the
    // new texture, or the animated texture a frame joined. index >= 0 inserts
    // there, -1 lets the set choose. The caller keeps the emptied image. Null
    // for a null image.
    CTexture* AddTexture(CTexImage* image, int letter, int index);
    // Takes the texture out of the list without destroying it; null when it
    // is not in the list.
    CTexture* RemoveTexture(CTexture* texture);
    // The frame at the overall index; null outside.
    CTexture* GetTexture(int overallIndex) const;
    // The list position of a texture (byFrames 0) or the overall index of a
    // frame (byFrames 1); -1 when not found.
    int IndexOf(const CTexture* texture, int byFrames) const;
    // Copies 768 bytes into the set's palette (made when absent).
    void SetPalette(const uint8_t* palette);
    // Clears this set and takes over the other's names, palette, textures
    // and modified flag; the other is left empty.
    void MoveFrom(CTextureSet& other);

    void SetName(const char* text);
    const char* GetName() const { return name; }
    int GetCount() const { return int(textures.size()); }
    CTexture* GetAt(int position) const;
    // The first texture (top level) whose name matches without regard to
    // case; null for none.
    CTexture* FindByName(const char* textureName) const;

    char name[kTextureSetNameSize] = {};
    char paletteName[16] = {};
    uint8_t* palette = nullptr;  // 768 bytes, owned, or null
    std::vector<CTexture*> textures;
    int modified = 0;

protected:
    void Insert(CTexture* texture, int index);
};

// The grid draws as the browser's display values say (gBrowserOptions,
// editor/document/browser_options.h).
class CBrowserTextureSet : public CTextureSet {
public:
    using RedrawCallback = void (*)(void* user, int code, int value);

    // A null callback unhooks.
    void SetCallback(void* user, RedrawCallback callback);
    // Stores the target and lays the grid out into it.
    void SetTarget(ViewerImage* image);
    // Lays out and calls the callback, when one is set.
    void Redraw();
    // Thumbnails and name bitmaps of every texture with the level palette.
    void PrepareAll();
    // Steps the placed animated textures and, when there were any, lays out
    // and calls the callback.
    void Animate(int tick);
    // The first placed texture whose rectangle holds the point (left and top
    // inclusive); null for none or without target.
    CTexture* HitTest(int x, int y) const;
    // Clears the target's picture and places every texture on it.
    void Layout();

    ViewerImage* target = nullptr;
    void* user = nullptr;
    RedrawCallback callback = nullptr;
    int visibleAnimated = 0;
};
