#pragma once
// The textures whose names make them move: frame sequences ("+0water",
// "+1water", ...), cycling textures ("*lava", a wave warp of the picture) and
// sky textures ("sky1": the picture's left half scrolls over its right half).
// Their steps work on prepared 16-bit thumbnails only.

#include <vector>

#include "editor/document/textures/texture.h"

inline constexpr int kWarpTableSize = 1024;

// Entry k = trunc((sin(5k degrees) + 1) x 4). Filled once, by the first
// cycling texture; null before.
const int* WarpTable();
void EnsureWarpTable();

class CAnimTexture : public CTexture {
public:
    CAnimTexture();
    ~CAnimTexture() override;

    // Takes ownership of the frame. Its number comes from its name; frames
    // stay in number order (equal numbers in the order of adding); a frame
    // that becomes the first gives the texture its pixels (the very first
    // frame) or its name.
    void AddFrame(CTexture* frame);

    void PrepareDisplay(const uint8_t* palette) override;
    int Advance(int tick) override;
    void Step() override;
    int GetFrameCount() const override { return int(frames.size()); }
    CTexture* GetFrame(int index) override;
    int SetName(const char* text) override;

    int currentFrame = 0;
    int frameCount = 0;
    std::vector<CTexture*> frames;  // owned, by frame number
    int lastTick = 0;

private:
    void ShowFrame(int index);
};

class CCycleTexture : public CTexture {
public:
    // Copies the plain texture's pixels and keeps it as the source.
    explicit CCycleTexture(CTexture* source);
    ~CCycleTexture() override;

    void PrepareDisplay(const uint8_t* palette) override;
    int Advance(int tick) override;
    void Step() override;
    int GetCyclePeriod() const override { return 36; }
    CTexture* GetFrame(int index) override;
    int SetName(const char* text) override;

    int phase = 0;
    CTexture* source = nullptr;  // owned; the unwarped pixels, the only frame
    int lastTick = 0;
};

class CSkyTexture : public CTexture {
public:
    // Takes the plain texture's levels over (the caller destroys it).
    explicit CSkyTexture(CTexture& plain);
    ~CSkyTexture() override;

    // Half width: the right half with the left half's non-zero pixels over
    // it, each row mirrored.
    uint8_t* GetPixels(int* width, int* height, int* bits) override;
    void ReleasePixels(uint8_t* pixels) override;

    void PrepareDisplay(const uint8_t* palette) override;
    int Advance(int tick) override;
    void Step() override;
    int GetCyclePeriod() const override { return drawnWidth; }
    int SetName(const char* text) override;

    int backPhase = 0;
    int frontPhase = 0;
    int drawnWidth = 0;
    int drawnHeight = 0;
    int layerRowBytes = 0;
    uint16_t* frontLayer = nullptr;  // twice the drawn width and height
    uint16_t* backLayer = nullptr;
    int lastTick = 0;

private:
    void FreeLayers();
    // Back layer, then the front layer's non-zero pixels, into the drawn
    // rectangle; then both phases move.
    void Compose();
};
