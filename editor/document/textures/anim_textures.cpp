/*
 * Implements three textures that change over time and are driven by Advance(tick) calls.
 * CAnimTexture owns a list of frame textures, kept in the order of the number parsed from their
 * names, and shows one frame at a time by pointing its display at that frame's pixels.
 * CCycleTexture owns a source picture and warps it into its own 16-bit thumbnail, using offsets
 * from a sine table that is shared and filled once. CSkyTexture splits its picture into two
 * halves, tiles each half into a layer, and scrolls the layers at different speeds, drawing the
 * front layer over the back one. PrepareDisplay must run before stepping, because each Step draws
 * into or borrows the buffers it sets up.
 */
#include "editor/document/textures/anim_textures.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "editor/document/textures/texture_fit.h"

namespace {

// Filled once by EnsureWarpTable; WarpTable returns null until then, and the warp steps do nothing
// in that case.
int gWarpTable[kWarpTableSize];
bool gWarpTableFilled = false;

// The index counts 16-bit pixels, not bytes; each pixel is read low byte first.
uint16_t Pixel16(const uint8_t* pixels, size_t index) {
    return uint16_t(pixels[2 * index] | (pixels[2 * index + 1] << 8));
}

void SetPixel16(uint8_t* pixels, size_t index, uint16_t value) {
    pixels[2 * index] = uint8_t(value);
    pixels[2 * index + 1] = uint8_t(value >> 8);
}

// A value reduced into 0..size-1 (the warp may carry a coordinate past the
// picture by more than one width on very small pictures).
int Wrap(int value, int size) {
    if (size <= 0) return 0;
    value %= size;
    // The remainder is negative for a negative value: Wrap(-3, 8) gives -3 first and then 5.
    return value < 0 ? value + size : value;
}

// True when a 16-bit thumbnail of the current display format is in place.
bool Display16Ready(const uint8_t* pixels, int size) {
    int width = 0, height = 0, bits = 0;
    GetDisplayFormat(&width, &height, &bits);
    // The buffer must be exactly width × 2 × height bytes (64 × 64 needs 8192). The product is
    // taken in 64 bits so large formats do not overflow.
    return pixels && bits == 16 && width > 0 && height > 0 && int64_t{size} == int64_t{width} * 2 * height;
}

}  // namespace

const int* WarpTable() {
    return gWarpTableFilled ? gWarpTable : nullptr;
}

void EnsureWarpTable() {
    if (gWarpTableFilled) return;
    // Each index adds 5 degrees, so 72 consecutive entries cover a full turn.
    const double degree = std::acos(-1.0) / 180.0;
    for (int k = 0; k < kWarpTableSize; ++k) {
        // The small bias keeps the values that are whole numbers in exact
        // arithmetic (sin of multiples of 30 degrees) from dropping by one
        // through rounding in sin.
        gWarpTable[k] = int((std::sin(5.0 * k * degree) + 1.0) * 4.0 + 1e-9);
    }
    gWarpTableFilled = true;
}

// --- Frame sequences

CAnimTexture::CAnimTexture() {
    // The display pixels are borrowed from frames (see ShowFrame), never allocated here.
    ownsDisplay_ = false;
}

CAnimTexture::~CAnimTexture() {
    // Cleared before the frames are deleted, because the pointer refers to a frame's pixels.
    displayPixels = nullptr;  // borrowed from a frame
    for (CTexture* frame : frames) delete frame;
}

void CAnimTexture::AddFrame(CTexture* frame) {
    if (!frame) return;
    // The frame is owned from here on and deleted in the destructor. A name with no parsable
    // number counts as frame 0.
    int number = ParseAnimFrameName(frame->name, nullptr);
    if (number < 0) number = 0;
    // Markers are the frame number plus 1, so frame 0 has marker 1.
    frame->frameMarker = number + 1;
    if (frames.empty()) {
        // The first frame's image becomes the texture's own image.
        CopyFrom(*frame);
        frameMarker = number + 1;
        frames.push_back(frame);
    } else {
        // Inserts before the first frame with a larger marker, so frames with equal numbers keep
        // the order they were added in. With frames 0 and 2 present, adding frame 1 puts it in the
        // middle.
        auto later = std::find_if(frames.begin(), frames.end(),
                                  [&](const CTexture* f) { return f->frameMarker > number + 1; });
        if (later != frames.end()) {
            const bool first = later == frames.begin();
            frames.insert(later, frame);
            frameMarker = number + 1;
            // A frame that becomes the new first frame also gives the texture its name.
            if (first) CTexImage::SetName(frame->name);
        } else {
            frames.push_back(frame);
        }
    }
    frameCount = int(frames.size());
}

void CAnimTexture::ShowFrame(int index) {
    // Cleared even for an index out of range; in that case the previous picture stays shown.
    ownsDisplay_ = false;
    if (index < 0 || index >= int(frames.size())) return;
    const CTexture* frame = frames[size_t(index)];
    // Borrows the frame's display buffer and its drawn rectangle instead of copying pixels.
    displayPixels = frame->displayPixels;
    displaySize = frame->displaySize;
    std::memcpy(drawnRect, frame->drawnRect, sizeof drawnRect);
}

void CAnimTexture::PrepareDisplay(const uint8_t* palette) {
    for (CTexture* frame : frames) frame->PrepareDisplay(palette);
    currentFrame = 0;
    // Every frame is prepared with the same palette first, so the first frame shown already has
    // its display pixels.
    ShowFrame(0);
    MakeNameBitmap(frames.empty() ? name : frames[0]->name);
}

int CAnimTexture::Advance(int tick) {
    // A repeated tick reports 1 without stepping. A tick 1 ahead, or a tick below lastTick,
    // returns 0 and leaves lastTick as it is. With lastTick 10, tick 11 gives 0 and tick 12 steps.
    if (tick == lastTick) return 1;
    if (tick - lastTick < 2) return 0;
    lastTick = tick;
    Step();
    return 1;
}

void CAnimTexture::Step() {
    if (frames.empty()) return;
    // Wraps to the first frame after the last one.
    currentFrame = (currentFrame + 1) % int(frames.size());
    ShowFrame(currentFrame);
}

CTexture* CAnimTexture::GetFrame(int index) {
    return index >= 0 && index < int(frames.size()) ? frames[size_t(index)] : nullptr;
}

int CAnimTexture::SetName(const char* text) {
    if (!text || !*text || frames.empty()) return 0;
    const char* newRest = nullptr;
    const char* currentRest = nullptr;
    ParseAnimFrameName(text, &newRest);
    ParseAnimFrameName(name, &currentRest);
    // Only the part after the frame number is compared, ignoring case; if it matches, no frame is
    // renamed.
    if (strcasecmp(newRest, currentRest) == 0) return 0;
    const bool kindChanges = text[0] == '*' || (std::strlen(text) > 3 && HasSkyPrefix(text));
    // The rest may point into our own name, which the loop below rewrites.
    char rest[kTexNameSize] = {};
    std::snprintf(rest, sizeof rest, "%s", newRest);
    for (CTexture* frame : frames) {
        char frameName[64];
        // A name starting with '*' or with a sky prefix is given to every frame with the frame
        // number after it. Otherwise each frame gets '+', its number and the rest, so marker 3
        // with rest "water" becomes "+2water".
        if (kindChanges)
            std::snprintf(frameName, sizeof frameName, "%s%d", text, frame->frameMarker - 1);
        else
            std::snprintf(frameName, sizeof frameName, "+%d%s", frame->frameMarker - 1, rest);
        frame->CTexImage::SetName(frameName);
    }
    // The texture takes its first frame's new name.
    CTexImage::SetName(frames[0]->name);
    // Returns 1 only when the rename changes the texture's kind.
    return kindChanges ? 1 : 0;
}

// --- Cycling textures

CCycleTexture::CCycleTexture(CTexture* plain) : source(plain) {
    // The table must exist before Step reads it. The texture owns plain and deletes it in the
    // destructor.
    EnsureWarpTable();
    if (source) {
        CopyFrom(*source);
        typeLetter = source->typeLetter;
    }
    frameMarker = kFrameCycling;
}

CCycleTexture::~CCycleTexture() {
    delete source;
}

void CCycleTexture::PrepareDisplay(const uint8_t* palette) {
    if (source && source->HasLevel(0)) {
        // The source keeps a full-size picture to warp from.
        int width = 0, height = 0, bits = 0;
        GetDisplayFormat(&width, &height, &bits);
        // The source is prepared at its own full size and the format is put back before the
        // texture prepares its own thumbnail. Swapping these steps would make the thumbnail full
        // size or leave the source at thumbnail size.
        SetDisplayFormat(source->Width(), source->Height(), bits);
        source->PrepareDisplay(palette);
        SetDisplayFormat(width, height, bits);
    }
    CTexture::PrepareDisplay(palette);
}

int CCycleTexture::Advance(int tick) {
    // Unlike CAnimTexture, every later tick takes one step.
    if (tick == lastTick) return 1;
    if (tick - lastTick < 1) return 0;
    lastTick = tick;
    Step();
    return 1;
}

void CCycleTexture::Step() {
    const int* table = WarpTable();
    // Nothing is drawn without the table, a source, a 16-bit thumbnail of the current format, or
    // enough source pixels for its drawn rectangle.
    if (!table || !source || !Display16Ready(displayPixels, displaySize)) return;
    const int sourceWidth = source->drawnRect[2];
    const int sourceHeight = source->drawnRect[3];
    if (!source->displayPixels || sourceWidth <= 0 || sourceHeight <= 0 ||
        int64_t{source->displaySize} < int64_t{sourceWidth} * sourceHeight * 2)
        return;
    int displayWidth = 0;
    GetDisplayFormat(&displayWidth, nullptr, nullptr);
    const int x0 = drawnRect[0];
    const int y0 = drawnRect[1];
    const int width = drawnRect[2];
    const int height = drawnRect[3];
    // The phase moves 10 degrees per step (two table entries), so 36 steps make one full cycle.
    phase = (phase + 2) % 72;
    const int i0 = std::abs(phase) % 72;
    const uint8_t* in = source->displayPixels;
    uint8_t* out = displayPixels;
    // The index in the display buffer: the drawn rectangle's corner plus the offset, with rows
    // displayWidth pixels apart.
    auto target = [&](int x, int y) { return size_t(y0 + y) * size_t(displayWidth) + size_t(x0 + x); };

    if (sourceWidth == width && sourceHeight == height) {
        // Both loops stop where an index would run past the table, so pixels beyond that point
        // keep their previous value.
        for (int y = 0; y < height && i0 + y < kWarpTableSize; ++y) {
            for (int x = 0; x < width && 180 + i0 + x < kWarpTableSize; ++x) {
                // Each row shifts sideways by the table value for that row plus 1, and each column
                // shifts vertically by an entry 180 places further on; both wrap inside the
                // picture.
                const int column = Wrap(table[i0 + y] + 1 + x, width);
                const int row = Wrap(y + table[180 + i0 + x], height);
                SetPixel16(out, target(x, y),
                           Pixel16(in, size_t(row) * size_t(sourceWidth) + size_t(column)));
            }
        }
        return;
    }
    // The full-size source is larger than the drawn thumbnail: the warp is
    // taken in source coordinates.
    const double fx = double(sourceWidth) / width;
    const double fy = double(sourceHeight) / height;
    // The source position moves by the rounded scale for each output pixel: a 128-wide source
    // drawn 64 wide advances 2 columns per pixel.
    const int columnStep = int(std::lround(fx));
    for (int y = 0; y < height; ++y) {
        // The source row for output row y is (y − 1) × scale, so with scale 2, row 3 reads source
        // row 4.
        const int r = y == 0 ? 0 : int((y - 1) * fy);
        if (i0 + r >= kWarpTableSize) break;
        int column = table[i0 + r];
        int placed = 0;
        for (int x = 0; x < width; ++x) {
            column = Wrap(column + columnStep, sourceWidth);
            const int k = x == 0 ? 0 : int((x - 1) * fx);
            if (180 + i0 + k >= kWarpTableSize) continue;  // later pixels move one place left
            const int row = Wrap(r + table[180 + i0 + k], sourceHeight);
            SetPixel16(out, target(placed, y),
                       Pixel16(in, size_t(row) * size_t(sourceWidth) + size_t(column)));
            ++placed;
        }
    }
}

CTexture* CCycleTexture::GetFrame(int index) {
    // Only index 0 exists, and it is the source picture.
    return index == 0 ? source : nullptr;
}

int CCycleTexture::SetName(const char* text) {
    if (!text || !*text) return 0;
    CTexImage::SetName(text);
    // The source is renamed too, so it keeps matching the texture.
    if (source) source->CTexImage::SetName(text);
    return text[0] == '*' ? 0 : 1;
}

// --- Sky textures

CSkyTexture::CSkyTexture(CTexture& plain) {
    // Takes over plain's image data; the caller still owns plain itself.
    MoveFrom(plain);
    typeLetter = plain.typeLetter;
    frameMarker = kFrameSky;
}

CSkyTexture::~CSkyTexture() {
    FreeLayers();
}

void CSkyTexture::FreeLayers() {
    delete[] frontLayer;
    delete[] backLayer;
    frontLayer = backLayer = nullptr;
    // Resetting the pointers and the row length lets PrepareDisplay rebuild the layers, and lets
    // the destructor free them without freeing twice.
    layerRowBytes = 0;
}

uint8_t* CSkyTexture::GetPixels(int* width, int* height, int* bits) {
    // Returns a picture half as wide: each pixel is taken from the front half, or from the back
    // half where every byte of the front pixel is zero.
    const int half = levels[0].width / 2;
    const int rows = levels[0].height;
    const int bytes = BytesPerPixel();
    if (width) *width = half;
    if (height) *height = rows;
    if (bits) *bits = bitsPerPixel;
    if (!levels[0].pixels || half <= 0 || rows <= 0 || bytes <= 0) return nullptr;
    // Frees the buffer handed out last time, unless it is the level's own pixels.
    if (handedOut && handedOut != levels[0].pixels) delete[] handedOut;
    handedOut = nullptr;
    auto* out = new (std::nothrow) uint8_t[size_t(half) * size_t(rows) * size_t(bytes)];
    if (!out) return nullptr;
    const uint8_t zero[4] = {};
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = levels[0].pixels + size_t(y) * size_t(levels[0].width) * size_t(bytes);
        uint8_t* target = out + size_t(y) * size_t(half) * size_t(bytes);
        for (int x = 0; x < half; ++x) {
            const uint8_t* front = row + size_t(x) * bytes;
            const uint8_t* back = row + size_t(half + x) * bytes;
            const uint8_t* chosen = std::memcmp(front, zero, size_t(bytes)) != 0 ? front : back;
            // The picture is mirrored sideways: with half = 128, x = 0 is written to column 127.
            std::memcpy(target + size_t(half - 1 - x) * bytes, chosen, size_t(bytes));
        }
    }
    handedOut = out;
    return out;
}

void CSkyTexture::ReleasePixels(uint8_t* pixels) {
    CTexImage::ReleasePixels(pixels);
}

void CSkyTexture::PrepareDisplay(const uint8_t* palette) {
    FreeLayers();
    drawnWidth = drawnHeight = 0;
    int displayWidth = 0, displayHeight = 0, bits = 0;
    GetDisplayFormat(&displayWidth, &displayHeight, &bits);
    const int half = levels[0].width / 2;
    if (bits != 16 || half <= 0 || !levels[0].pixels) {
        // Without 16-bit display pixels a sky is shown like a plain texture.
        CTexture::PrepareDisplay(palette);
        return;
    }
    // Each half is fitted into the display separately: it is read at an offset of half × 3 bytes
    // into the RGB rows, with the full width as row length.
    if (!EnsureDisplayBuffer()) return;
    std::unique_ptr<uint8_t[]> rgb(
        ToRgb24(palette, levels[0].pixels, levels[0].width, levels[0].height, bitsPerPixel));
    std::unique_ptr<uint8_t[]> fitted(new (std::nothrow) uint8_t[size_t(displaySize)]);
    if (!rgb || !fitted) return;
    int drawn[4] = {};
    uint16_t* layers[2] = {};
    for (int side = 0; side < 2; ++side) {
        FitIntoDisplay(rgb.get() + size_t(side) * size_t(half) * 3, levels[0].width, half, levels[0].height,
                       fitted.get(), displayWidth, displayHeight, bits, drawn);
        const int w = drawn[2];
        const int h = drawn[3];
        if (w <= 0 || h <= 0) break;
        // Each layer is the fitted half tiled 2 × 2, 4 × w × h pixels, so the scrolling offsets
        // can wrap without gaps.
        layers[side] = new (std::nothrow) uint16_t[size_t(4) * size_t(w) * size_t(h)];
        if (!layers[side]) break;
        for (int y = 0; y < 2 * h; ++y)
            for (int x = 0; x < 2 * w; ++x)
                layers[side][size_t(y) * size_t(2 * w) + size_t(x)] = Pixel16(
                    fitted.get(), size_t(drawn[1] + y % h) * size_t(displayWidth) + size_t(drawn[0] + x % w));
    }
    frontLayer = layers[0];
    backLayer = layers[1];
    // The background is filled before composing, because Compose draws only inside the drawn
    // rectangle.
    FillDisplayBackground(displayPixels, displayWidth, displayHeight, bits);
    // Both sides are fitted the same way, so the rectangle left by the last fit applies to both
    // layers.
    std::memcpy(drawnRect, drawn, sizeof drawnRect);
    if (!frontLayer || !backLayer) {
        FreeLayers();
        // If either layer is missing, both are freed and the drawn size is zero; only the
        // background shows.
        drawnRect[2] = drawnRect[3] = 0;
    } else {
        drawnWidth = drawn[2];
        drawnHeight = drawn[3];
        // Each layer row is 2 × drawnWidth pixels of 2 bytes.
        layerRowBytes = 2 * drawnWidth * 2;
        backPhase = frontPhase = drawnWidth;
        Compose();
    }
    if (!nameBitmap) MakeNameBitmap(name);
}

void CSkyTexture::Compose() {
    if (!frontLayer || !backLayer || drawnWidth <= 0 || drawnHeight <= 0) return;
    if (!Display16Ready(displayPixels, displaySize)) return;
    int displayWidth = 0;
    GetDisplayFormat(&displayWidth, nullptr, nullptr);
    const int layerWidth = 2 * drawnWidth;
    const int layerHeight = 2 * drawnHeight;
    for (int y = 0; y < drawnHeight; ++y) {
        // A layer is only as high as twice the drawn height, while the phases
        // run up to the drawn width: rows wrap (the layer is tiled anyway).
        const size_t backRow = size_t(Wrap(backPhase + y, layerHeight)) * size_t(layerWidth);
        const size_t frontRow = size_t(Wrap(frontPhase + y, layerHeight)) * size_t(layerWidth);
        for (int x = 0; x < drawnWidth; ++x) {
            uint16_t pixel = backLayer[backRow + size_t(Wrap(backPhase + x, layerWidth))];
            const uint16_t front = frontLayer[frontRow + size_t(Wrap(frontPhase + x, layerWidth))];
            // A front pixel of 0 is treated as see-through and shows the back layer.
            if (front != 0) pixel = front;
            SetPixel16(displayPixels,
                       size_t(drawnRect[1] + y) * size_t(displayWidth) + size_t(drawnRect[0] + x), pixel);
        }
    }
    // The back layer moves one pixel per call and the front layer two. Each phase returns to
    // drawnWidth when it drops below 1; with width 64, the front phase runs 64, 62, … 2 and then
    // returns to 64.
    backPhase -= 1;
    frontPhase -= 2;
    if (backPhase < 1) backPhase = drawnWidth;
    if (frontPhase < 1) frontPhase = drawnWidth;
}

int CSkyTexture::Advance(int tick) {
    // Every later tick composes one frame.
    if (tick == lastTick) return 1;
    if (tick - lastTick < 1) return 0;
    lastTick = tick;
    Step();
    return 1;
}

void CSkyTexture::Step() {
    Compose();
}

int CSkyTexture::SetName(const char* text) {
    if (!text || !*text) return 0;
    CTexImage::SetName(text);
    // Returns 1 when the name is shorter than 3 characters or lacks a sky prefix.
    return std::strlen(text) < 3 || !HasSkyPrefix(text) ? 1 : 0;
}
