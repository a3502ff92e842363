#pragma once
// The texture the browser, the renderer and the level objects see: an image
// with its archive type letter, its place on the browser surface, its flat
// shade colours, the renderer's handle, a thumbnail and a bitmap of its name.
// Names made of a plus sign, a frame number and a rest make frame sequences,
// '*' names cycling textures and "sky" names sky textures
// (editor/document/anim_textures.h).

#include <cstdint>

#include "editor/document/textures/tex_image.h"
#include "level/services/model_callbacks.h"

class CViewPalette;

// Frame markers.
inline constexpr int kFramePlain = 0;
inline constexpr int kFrameCycling = -1;
inline constexpr int kFrameSky = -2;

// A plus sign, one or more digits and a rest: the number, with the rest in
// *rest (pointing into the name; possibly empty). Any other name: -1 with the
// whole name as the rest (an empty rest for null).
int ParseAnimFrameName(const char* name, const char** rest);

// True for a name whose first three letters are "sky" in any case.
bool HasSkyPrefix(const char* name);

class CTexture : public CTexImage, public ITextureEntry {
public:
    CTexture() = default;
    ~CTexture() override;

    // Virtual operations after the image's, in slot order.
    // Makes the thumbnail (display format) and, when missing, the name bitmap.
    virtual void PrepareDisplay(const uint8_t* palette);
    // Plain textures never step: 0. Special textures step when enough ticks
    // have passed and return 1 when they stepped or the tick is unchanged.
    virtual int Advance(int tick);
    virtual void Step();
    virtual int GetCyclePeriod() const;
    virtual int GetFrameCount() const;
    // The texture itself for 0; null otherwise.
    virtual CTexture* GetFrame(int index);
    // Stores the name; 1 when the texture's kind no longer fits it (the
    // caller rebuilds the texture), else 0. Null or empty: 0, nothing changes.
    virtual int SetName(const char* text);

    void SetType(int letter) { typeLetter = letter; }
    // The eight flat shade colours from the first row of level 0, through
    // the view palette's level palette and colour cube.
    void ComputeShades(const CViewPalette& palette);

    // ITextureEntry.
    int32_t GetTextureWidth() const override { return levels[0].width; }
    int32_t GetTextureHeight() const override { return levels[0].height; }
    const uint8_t* GetDisplayBytes() const override { return shades; }
    uint32_t GetRendererHandle() const override { return rendererHandle; }

    const uint8_t* DisplayPixels() const { return displayPixels; }
    bool IsAnimated() const { return frameMarker != kFramePlain; }

    int typeLetter = 0;
    int frameMarker = kFramePlain;
    int visible = 0;
    int rect[4] = {};  // left, top, right, bottom on the browser surface
    uint8_t shades[8] = {};
    uint32_t rendererHandle = 0;
    uint8_t* displayPixels = nullptr;  // display width x height, top row first
    int displaySize = 0;               // bytes of displayPixels
    int drawnRect[4] = {};             // x, y, width, height inside the thumbnail
    uint16_t* nameBitmap = nullptr;    // 5:5:5, top row first, owned
    int nameWidth = 0;
    int nameHeight = 0;

protected:
    // The thumbnail of a plain texture from its levels (steps 1 to 3 of the
    // thumbnail rule), leaving the name bitmap alone.
    void MakeThumbnail(const uint8_t* palette);
    // The name bitmap from the given name, white on black, replacing any.
    void MakeNameBitmap(const char* text);
    // Frees the thumbnail when this texture owns it, else forgets it.
    void DropDisplay();
    // Makes the display buffer the size the display format asks for.
    bool EnsureDisplayBuffer();

    // False while the thumbnail is borrowed from a frame.
    bool ownsDisplay_ = true;
};
