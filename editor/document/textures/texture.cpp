/*
 * Parses frame and sky names, fits pictures into the shared thumbnail format and gives the plain
 * CTexture its display buffer, thumbnail, name bitmap, name check and flat shades. PrepareDisplay
 * drives the display side: MakeThumbnail gets a buffer sized from the global display format
 * through EnsureDisplayBuffer, picks a stored level, turns it into RGB triplets with ToRgb24 and
 * passes them to FitIntoDisplay, which paints the background and draws the picture centred. A
 * display buffer with ownsDisplay_ false is borrowed, so DropDisplay forgets it instead of freeing
 * it. The animation methods give the one-frame answers.
 */
#include "editor/document/textures/texture.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "editor/document/textures/text_label.h"
#include "editor/document/textures/texture_fit.h"
#include "editor/document/textures/view_palette.h"

int ParseAnimFrameName(const char* name, const char** rest) {
    if (!name) {
        if (rest) *rest = "";
        return -1;
    }
    // A plus sign must be followed by a digit: "+12wall" gives 12 with rest "wall", while "+" or
    // "+a" give -1 with the whole name as rest.
    if (name[0] == '+' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int number = 0;
        const char* p = name + 1;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            // Names hold at most 15 characters; a longer run of digits only
            // saturates instead of overflowing.
            if (number < 100000000) number = number * 10 + (*p - '0');
            ++p;
        }
        if (rest) *rest = p;
        return number;
    }
    if (rest) *rest = name;
    return -1;
}

bool HasSkyPrefix(const char* name) {
    // strncasecmp stops at a shorter name's terminator, so "sk" is false.
    return name && strncasecmp(name, "sky", 3) == 0;
}

// --- Fitting a picture into the thumbnail.

void PutDisplayPixel(uint8_t* out, int bits, const uint8_t rgb[3]) {
    // 16-bit pixels are stored low byte first; other depths write nothing and leave out as it was.
    switch (bits) {
        case 16: {
            const uint16_t pixel = PackDisplayPixel(rgb[0], rgb[1], rgb[2]);
            out[0] = uint8_t(pixel);
            out[1] = uint8_t(pixel >> 8);
            break;
        }
        case 24:
            std::memcpy(out, rgb, 3);
            break;
        case 32:
            out[0] = 0;
            std::memcpy(out + 1, rgb, 3);
            break;
        default:
            break;
    }
}

void FillDisplayBackground(uint8_t* display, int width, int height, int bits) {
    if (!display || width <= 0 || height <= 0) return;
    const int bytes = bits / 8;
    // Each 5-bit field of the 5:5:5 background is shifted up by 3; for 0x0C63 every field is 3,
    // giving (24, 24, 24).
    const uint8_t background[3] = {uint8_t((kDisplayBackground >> 10 & 0x1F) << 3),
                                   uint8_t((kDisplayBackground >> 5 & 0x1F) << 3),
                                   uint8_t((kDisplayBackground & 0x1F) << 3)};
    uint8_t pixel[4] = {};
    // The 16-bit case stores the constant itself rather than repacking the expanded channels.
    if (bits == 16) {
        pixel[0] = uint8_t(kDisplayBackground);
        pixel[1] = uint8_t(kDisplayBackground >> 8);
    } else {
        PutDisplayPixel(pixel, bits, background);
    }
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i) std::memcpy(display + i * bytes, pixel, size_t(bytes));
}

void FitIntoDisplay(const uint8_t* rgb, int rgbStride, int pictureWidth, int pictureHeight, uint8_t* display,
                    int displayWidth, int displayHeight, int bits, int drawn[4]) {
    // The rectangle is zeroed and the background painted first, so every early return still leaves
    // a filled thumbnail and an empty rectangle.
    drawn[0] = drawn[1] = drawn[2] = drawn[3] = 0;
    FillDisplayBackground(display, displayWidth, displayHeight, bits);
    if (!rgb || !display || pictureWidth <= 0 || pictureHeight <= 0) return;
    int drawnWidth = pictureWidth;
    int drawnHeight = pictureHeight;
    // Only larger pictures are scaled; a smaller one is drawn at its own size.
    if (pictureWidth > displayWidth || pictureHeight > displayHeight) {
        // The side that overflows more is fitted exactly: 128 x 64 into 64 x 64 gives width 64,
        // height 64 * 0.5 = 32, so y0 = (64 - 32) / 2 = 16.
        if (displayWidth - pictureWidth < displayHeight - pictureHeight) {
            drawnWidth = displayWidth;
            drawnHeight = int(pictureHeight * (double(displayWidth) / pictureWidth));
        } else {
            drawnHeight = displayHeight;
            drawnWidth = int(pictureWidth * (double(displayHeight) / pictureHeight));
        }
    }
    drawnWidth = std::min(drawnWidth, displayWidth);
    drawnHeight = std::min(drawnHeight, displayHeight);
    const int x0 = (displayWidth - drawnWidth) / 2;
    const int y0 = (displayHeight - drawnHeight) / 2;
    drawn[0] = x0;
    drawn[1] = y0;
    drawn[2] = drawnWidth;
    drawn[3] = drawnHeight;
    if (drawnWidth <= 0 || drawnHeight <= 0) return;
    const int bytes = bits / 8;
    // Steps are at least 1 because the drawn size never exceeds the picture; at 128 to 64 the step
    // is 2 and columns 0, 2, 4... are sampled.
    const double stepX = double(pictureWidth) / drawnWidth;
    const double stepY = double(pictureHeight) / drawnHeight;
    double sourceY = 0.0;
    for (int y = 0; y < drawnHeight; ++y, sourceY += stepY) {
        // Accumulated floating steps can overshoot, so the sampled row and column are clamped to
        // the picture.
        const int row = std::min(int(sourceY), pictureHeight - 1);
        // rgbStride counts pixels, so each row is rgbStride * 3 bytes.
        const uint8_t* in = rgb + size_t(row) * size_t(rgbStride) * 3;
        uint8_t* out = display + (size_t(y0 + y) * size_t(displayWidth) + size_t(x0)) * size_t(bytes);
        double sourceX = 0.0;
        for (int x = 0; x < drawnWidth; ++x, sourceX += stepX) {
            const int column = std::min(int(sourceX), pictureWidth - 1);
            PutDisplayPixel(out + size_t(x) * bytes, bits, in + size_t(column) * 3);
        }
    }
}

// --- CTexture

CTexture::~CTexture() {
    DropDisplay();
    delete[] nameBitmap;
}

void CTexture::DropDisplay() {
    // Resetting ownsDisplay_ makes the next buffer EnsureDisplayBuffer allocates an owned one.
    if (ownsDisplay_) delete[] displayPixels;
    displayPixels = nullptr;
    displaySize = 0;
    ownsDisplay_ = true;
}

bool CTexture::EnsureDisplayBuffer() {
    int width = 0, height = 0, bits = 0;
    GetDisplayFormat(&width, &height, &bits);
    if (width <= 0 || height <= 0 || (bits != 16 && bits != 24 && bits != 32)) {
        DropDisplay();
        return false;
    }
    // The size is computed in 64 bits and capped at 2^28 bytes so displaySize fits an int.
    const int64_t size = int64_t{width} * (bits / 8) * height;
    if (size > (int64_t{1} << 28)) {
        DropDisplay();
        return false;
    }
    // An owned buffer of the right size is reused; a borrowed one is always replaced.
    if (displayPixels && ownsDisplay_ && displaySize == size) return true;
    DropDisplay();
    // On failure displayPixels stays null and displaySize stays 0 from DropDisplay.
    displayPixels = new (std::nothrow) uint8_t[size_t(size)];
    if (!displayPixels) return false;
    displaySize = int(size);
    return true;
}

void CTexture::MakeThumbnail(const uint8_t* palette) {
    if (!EnsureDisplayBuffer()) return;
    int displayWidth = 0, displayHeight = 0, bits = 0;
    GetDisplayFormat(&displayWidth, &displayHeight, &bits);
    // The stored level whose height comes nearest the display's, the
    // smaller one on a tie.
    int chosen = 0;
    // The walk stops at the first missing level or when the distance grows: with heights 256, 128,
    // 64, 32 and a display height of 64 the distances are 192, 64, 0, 32, so level 2 is chosen.
    for (int k = 1; k < kTexLevels && HasLevel(k); ++k) {
        if (std::abs(levels[k].height - displayHeight) > std::abs(levels[chosen].height - displayHeight))
            break;
        chosen = k;
    }
    const Level& level = levels[chosen];
    // ToRgb24 gives null for a level without pixels, and FitIntoDisplay then leaves only the
    // background.
    std::unique_ptr<uint8_t[]> rgb(ToRgb24(palette, level.pixels, level.width, level.height, bitsPerPixel));
    // ToRgb24 packs rows tightly, so the stride is the level width.
    FitIntoDisplay(rgb.get(), level.width, level.width, level.height, displayPixels, displayWidth,
                   displayHeight, bits, drawnRect);
}

void CTexture::MakeNameBitmap(const char* text) {
    // Freeing and zeroing first means a null or empty name leaves no bitmap behind.
    delete[] nameBitmap;
    nameBitmap = nullptr;
    nameWidth = nameHeight = 0;
    RenderTextLabel(text, 0xFFFFFF, 0x000000, &nameBitmap, &nameWidth, &nameHeight);
}

void CTexture::PrepareDisplay(const uint8_t* palette) {
    MakeThumbnail(palette);
    // The thumbnail is remade on every call; an existing name bitmap is kept.
    if (!nameBitmap) MakeNameBitmap(name);
}

int CTexture::Advance(int /*tick*/) {
    return 0;
}

void CTexture::Step() {}

int CTexture::GetCyclePeriod() const {
    return 1;
}

int CTexture::GetFrameCount() const {
    return 1;
}

CTexture* CTexture::GetFrame(int index) {
    return index == 0 ? this : nullptr;
}

int CTexture::SetName(const char* text) {
    // Null or empty text returns before the stored name is touched.
    if (!text || !*text) return 0;
    CTexImage::SetName(text);
    const size_t length = std::strlen(text);
    // For a plain texture any of these names means its kind no longer fits: '*' names, "sky"
    // followed by more characters, and '+' with a digit and more characters, so "sky" alone and
    // "+1" give 0.
    if (text[0] == '*') return 1;
    if (length > 3 && HasSkyPrefix(text)) return 1;
    if (length > 2 && text[0] == '+' && std::isdigit(static_cast<unsigned char>(text[1]))) return 1;
    return 0;
}

void CTexture::ComputeShades(const CViewPalette& palette) {
    int sum[3] = {};
    int count = 0;
    const Level& level = levels[0];
    if (level.pixels && level.width > 0) {
        // Only the first row of level 0 is averaged; 8-bit images sample at most 512 of its
        // pixels.
        count = bitsPerPixel == 8 ? std::min(level.width, 512) : level.width;
        for (int x = 0; x < count; ++x) {
            uint8_t rgb[3] = {};
            switch (bitsPerPixel) {
                case 8:
                    std::memcpy(rgb, palette.levelPalette + 3 * level.pixels[x], 3);
                    break;
                case 16:
                    // 16-bit pixels are read little-endian.
                    Expand565(uint16_t(level.pixels[2 * x] | (level.pixels[2 * x + 1] << 8)), rgb);
                    break;
                case 24:
                    std::memcpy(rgb, level.pixels + 3 * x, 3);
                    break;
                case 32:
                    std::memcpy(rgb, level.pixels + 4 * x + 1, 3);
                    break;
                default:
                    break;
            }
            for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
        }
    }
    int average[3] = {};
    if (count > 0)
        for (int c = 0; c < 3; ++c) average[c] = sum[c] / count;
    // An all-black or absent row becomes grey 194; otherwise when every channel is below 200 the
    // brightest is scaled to 200, so (100, 50, 20) becomes (200, 100, 40), and largest cannot be 0
    // here.
    if (average[0] == 0 && average[1] == 0 && average[2] == 0) {
        average[0] = average[1] = average[2] = 194;
    } else if (average[0] < 200 && average[1] < 200 && average[2] < 200) {
        const int largest = std::max({average[0], average[1], average[2]});
        for (int& channel : average) channel = channel * 200 / largest;
    }
    // Factors 1.0, 0.9, ..., 0.3.
    for (int i = 0; i < 8; ++i) {
        // tenths runs from 10 down to 3, so an average of 200 gives 200, 180, ..., 60.
        const int tenths = 10 - i;
        shades[i] =
            palette.CubeIndex(average[0] * tenths / 10, average[1] * tenths / 10, average[2] * tenths / 10);
    }
}
