#pragma once
// Texture images: a picture with up to four mip levels in one of four pixel
// formats, plus the pixel rules every texture user shares.
//
// Pixel formats (bits per pixel):
//   8   palette index (palettes are 256 RGB triplets, 768 bytes)
//   16  little-endian RGB 5:6:5 (red 15-11, green 10-5, blue 4-0)
//   24  R, G, B
//   32  an alpha byte (unused), then R, G, B
// Display pixels (thumbnails, name bitmaps, the browser surface) are 16-bit
// RGB 5:5:5.

#include <cstddef>
#include <cstdint>

inline constexpr int kTexNameSize = 16;  // 15 characters and the terminator
inline constexpr int kTexLevels = 4;
inline constexpr uint16_t kDisplayBackground = 0x0C63;

// --- Pixel rules.

// 8-bit channels to a display pixel: (R & 0xF8) << 7 | (G & 0xF8) << 2 | B >> 3.
inline uint16_t PackDisplayPixel(int red, int green, int blue) {
    return uint16_t(((red & 0xF8) << 7) | ((green & 0xF8) << 2) | ((blue & 0xFF) >> 3));
}
// A 5:6:5 word to 8-bit channels: red = high byte & 0xF8, green = (word >> 3)
// & 0xFC, blue = (word << 3) & 0xFF.
void Expand565(uint16_t word, uint8_t rgb[3]);
// 8-bit channels (each 0..255) to a 5:6:5 word.
uint16_t Pack565(int red, int green, int blue);
// A 5:6:5 word to 5:5:5 by dropping the lowest green bit.
inline uint16_t Pixel565To555(uint16_t word) {
    return uint16_t(((word >> 1) & 0x7FE0) | (word & 0x1F));
}

// The weights of the nearest-colour rule.
inline constexpr float kNearestRedWeight = 0.3f;
inline constexpr float kNearestGreenWeight = 0.59f;
inline constexpr float kNearestBlueWeight = 0.11f;

// The palette entry nearest to (r, g, b) by the weighted distance 0.3 dR^2 +
// 0.59 dG^2 + 0.11 dB^2 in single precision: the first exact match, else the
// smallest distance, the later entry winning ties. Entries whose excluded flag is set (when a
// flag table is given) take no part; index 0 when none is left.
int NearestPaletteIndex(const uint8_t* palette, int red, int green, int blue,
                        const uint8_t* excluded = nullptr);

// A new buffer (delete[]) of width x height RGB triplets: 8-bit through the
// palette (black without one), 16 and 32 by the channel rules, 24 copied,
// other depths all bytes 255. Null for sizes that are not positive, or
// without pixels.
uint8_t* ToRgb24(const uint8_t* palette, const uint8_t* pixels, int width, int height, int bits);

// Copies a source picture into a target of the same pixel format. When the
// sizes differ the target is first filled with 0xFF bytes and the common
// part copied. With reverseRows the row order is reversed (top-down source
// into a bottom-up target); without it each row is mirrored left to right.
void BlitToDisplay(bool reverseRows, uint8_t* target, int targetRowBytes, int width, int height,
                   const uint8_t* source, int sourceRowBytes, int sourceWidth, int sourceHeight,
                   int bytesPerPixel);

// Rows of imported pictures to 5:6:5 in place (a 16-bit result takes the
// first two bytes of each pixel's room).
void Copy24To16Row(uint8_t* row, int count);
void Copy32To16Row(uint8_t* row, int count);

// --- The thumbnail format shared by every texture (64 x 64 at 16 bits).

void SetDisplayFormat(int width, int height, int bits);
void GetDisplayFormat(int* width, int* height, int* bits);
// Display width x bytes per display pixel.
int DisplayRowBytes();

// --- Images.

class CTexImage {
public:
    struct Level {
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;  // owned; null when the level is absent
    };

    CTexImage() = default;
    CTexImage(const CTexImage&) = delete;
    CTexImage& operator=(const CTexImage&) = delete;

    // Virtual operations in slot order.
    virtual ~CTexImage();
    // Frees every level, sizes and bits to 0.
    virtual void Clear();
    // Level 0's pixels (or a picture made for the caller, which
    // ReleasePixels frees); null without pixels.
    virtual uint8_t* GetPixels(int* width, int* height, int* bits);
    virtual void ReleasePixels(uint8_t* pixels);

    // Clear, then level 0 of width x height at bits per pixel. 0 (and an
    // empty image) for sizes that are not positive, a depth that is not 8,
    // 16, 24 or 32, or when the memory cannot be had.
    int Create(int width, int height, int bits);
    // Create, then levels 1 to 3, each halving the sizes of the one before.
    int CreateWithMips(int width, int height, int bits);
    // At most 15 characters; null gives "".
    void SetName(const char* text);
    const char* GetName() const { return name; }

    // Clear, then name, bits and a deep copy of every stored level.
    void CopyFrom(const CTexImage& other);
    // Clear, then name and bits copied and the other's level buffers taken
    // over; the other is cleared.
    void MoveFrom(CTexImage& other);

    // Level k (1..3) from level 0: blocks of 2^k x 2^k averaged; 8-bit through
    // the palette (nearest colour), 16-bit as 5:6:5. 24 and 32-bit images, a
    // missing level or (for 8 bits) a missing palette leave it as it is.
    // 1 when the level was computed.
    int BuildMips(int level, const uint8_t* palette);
    // An 8-bit image to 16 bits (5:6:5) through the palette: all four levels
    // when all four are stored, else level 0 only. 0 for other depths or
    // without a palette.
    int ConvertTo16(const uint8_t* palette);

    int BytesPerPixel() const { return bitsPerPixel / 8; }
    // width x height x bytes per pixel of level k (0 when outside 0..3).
    size_t LevelBytes(int level) const;
    bool HasLevel(int level) const { return level >= 0 && level < kTexLevels && levels[level].pixels; }
    int Width() const { return levels[0].width; }
    int Height() const { return levels[0].height; }

    int bitsPerPixel = 0;
    Level levels[kTexLevels];
    char name[kTexNameSize] = {};
    uint8_t* handedOut = nullptr;  // the buffer GetPixels handed out last
};

// The working image of the archive reader and of picture imports: an image
// that computes mip levels through a palette, with the weights of its
// nearest-colour rule.
class CTexImage8 : public CTexImage {
public:
    float redWeight = kNearestRedWeight;
    float greenWeight = kNearestGreenWeight;
    float blueWeight = kNearestBlueWeight;
};
