// The browser's grid of thumbnails: CBrowserTextureSet lays its textures out
// on a viewer's 16-bit picture and answers which texture lies under a point.
#include <algorithm>
#include <cstring>

#include "editor/document/textures/browser_options.h"
#include "editor/document/textures/texture_set.h"

namespace {

// Pixels between items and around the grid's edge.
constexpr int kGap = 4;

// Writes into a bottom-up 16-bit picture, clipped to it.
class PictureWriter16 {
public:
    explicit PictureWriter16(const ViewerImage& image) : image_(image) {}

    void Put(int x, int y, uint16_t pixel) const {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        // Also clipped to rowBytes, so a row shorter than width * 2 bytes is never overrun.
        if (size_t(x) * 2 + 1 >= size_t(image_.rowBytes)) return;
        // The picture is stored bottom-up, so row y from the top sits at height - 1 - y; bytes go
        // low first.
        uint8_t* at = image_.pixels + size_t(image_.height - 1 - y) * size_t(image_.rowBytes) + size_t(x) * 2;
        at[0] = uint8_t(pixel);
        at[1] = uint8_t(pixel >> 8);
    }

private:
    const ViewerImage& image_;
};

uint16_t Read16(const uint8_t* pixels, size_t index) {
    // Little-endian 16-bit pixel at the given pixel index.
    return uint16_t(pixels[2 * index] | (pixels[2 * index + 1] << 8));
}

// The picture part of one grid item.
struct ItemImage {
    int width = 0;
    int height = 0;
};

// Name-only gives a 0 by 0 picture; previewSize 0 the texture's own size; a previewSize equal to
// the display width the display size, else half of it: with a 64 by 64 display, 64 gives 64 by 64
// and 32 gives 32 by 32.
ItemImage ImageSize(const CTexture& texture, const BrowserOptions& options) {
    if (options.textureNameOnly) return {};
    if (options.previewSize == 0) return {texture.GetTextureWidth(), texture.GetTextureHeight()};
    int displayWidth = 0, displayHeight = 0;
    GetDisplayFormat(&displayWidth, &displayHeight, nullptr);
    if (options.previewSize == displayWidth) return {displayWidth, displayHeight};
    return {displayWidth / 2, displayHeight / 2};
}

void DrawImage(const PictureWriter16& out, const CTexture& texture, const BrowserOptions& options,
               const ItemImage& size, int left, int top) {
    if (options.previewSize == 0) {
        // Level 0 at its own size.
        const CTexImage::Level& level = texture.levels[0];
        if (!level.pixels) return;
        const uint8_t* palette = TexturePalette();
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                // The row stride is level 0's own width.
                const size_t at = size_t(y) * size_t(level.width) + size_t(x);
                // 16-bit pixels are converted from 565 to 555; 8-bit ones go through the palette;
                // other depths draw nothing.
                if (texture.bitsPerPixel == 16) {
                    out.Put(left + x, top + y, Pixel565To555(Read16(level.pixels, at)));
                } else if (texture.bitsPerPixel == 8 && palette) {
                    const uint8_t* rgb = palette + 3 * level.pixels[at];
                    out.Put(left + x, top + y, PackDisplayPixel(rgb[0], rgb[1], rgb[2]));
                }
            }
        }
        return;
    }
    int displayWidth = 0, displayHeight = 0, bits = 0;
    GetDisplayFormat(&displayWidth, &displayHeight, &bits);
    // Needs 16-bit display pixels of at least width * height * 2 bytes; the sizes are widened to
    // int64_t so the product cannot overflow.
    if (!texture.displayPixels || bits != 16 ||
        int64_t{texture.displaySize} < int64_t{displayWidth} * displayHeight * 2)
        return;
    // Half size samples every other pixel both ways: output x = 5 reads display column 10.
    const int step = size.width == displayWidth ? 1 : 2;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            out.Put(
                left + x, top + y,
                Read16(texture.displayPixels, size_t(y * step) * size_t(displayWidth) + size_t(x * step)));
}

void DrawName(const PictureWriter16& out, const CTexture& texture, int left, int top) {
    for (int y = 0; y < texture.nameHeight; ++y)
        for (int x = 0; x < texture.nameWidth; ++x)
            out.Put(left + x, top + y, texture.nameBitmap[size_t(y) * size_t(texture.nameWidth) + size_t(x)]);
}

}  // namespace

void CBrowserTextureSet::SetCallback(void* userPointer, RedrawCallback redraw) {
    callback = redraw;
    // user is kept only with a callback, so after unhooking Animate's check of both fails.
    user = redraw ? userPointer : nullptr;
}

void CBrowserTextureSet::SetTarget(ViewerImage* image) {
    target = image;
    Layout();
}

void CBrowserTextureSet::Redraw() {
    if (!callback) return;
    Layout();
    callback(user, 0, 1);
}

void CBrowserTextureSet::PrepareAll() {
    const uint8_t* levelPalette = TexturePalette();
    for (CTexture* texture : textures) texture->PrepareDisplay(levelPalette);
}

void CBrowserTextureSet::Animate(int tick) {
    // visibleAnimated is counted by the last Layout, so nothing steps until a layout put an
    // animated texture on screen.
    if (!callback || !user || visibleAnimated == 0) return;
    bool any = false;
    for (CTexture* texture : textures) {
        // Only textures Layout marked visible advance; animations scrolled out of view stay still.
        if (!texture->visible || texture->frameMarker == kFramePlain) continue;
        texture->Advance(tick);
        any = true;
    }
    if (!any) return;
    Layout();
    callback(user, 0, 1);
}

CTexture* CBrowserTextureSet::HitTest(int x, int y) const {
    if (!target) return nullptr;
    for (CTexture* texture : textures) {
        if (!texture->visible) continue;
        // The rectangles come from the last Layout, in picture coordinates after scrolling.
        if (x >= texture->rect[0] && x < texture->rect[2] && y >= texture->rect[1] && y < texture->rect[3])
            return texture;
    }
    return nullptr;
}

void CBrowserTextureSet::Layout() {
    // A busy or pixel-less target keeps the previous rectangles and visible flags.
    if (!target || target->busy || !target->pixels) return;
    visibleAnimated = 0;
    // Cleared before the size check, so a tiny picture is still blanked.
    if (target->height > 0 && target->rowBytes > 0)
        std::memset(target->pixels, 0, size_t(target->rowBytes) * size_t(target->height));
    const int surfaceWidth = target->width;
    const int surfaceHeight = target->height;
    // A picture no larger than the gap places nothing, leaving visibleAnimated 0 and the old
    // rectangles.
    if (surfaceWidth <= kGap || surfaceHeight <= kGap) return;

    const BrowserOptions& options = gBrowserOptions;
    const bool showNames = options.showTextureName || options.textureNameOnly;
    const PictureWriter16 out(*target);
    int x = kGap;
    // Scrolling shifts every item up; items above the top get negative y.
    int y = kGap - target->scrollPosition;
    int rowHeight = 0;
    for (CTexture* texture : textures) {
        const ItemImage image = ImageSize(*texture, options);
        const bool hasName = showNames && texture->nameBitmap;
        int width = image.width;
        int height = image.height;
        // A name wider than its picture is clipped rather than moving the
        // item to the next row, unless the name is all there is.
        int fitWidth = image.width;
        if (hasName) {
            width = std::max(width, texture->nameWidth);
            // One pixel line separates picture and name.
            height += texture->nameHeight + 1;
            if (image.width == 0) fitWidth = texture->nameWidth;
        }
        // Example: width 200, x 150, fitWidth 64: 214 >= 200, so the item starts a new row. The
        // first item of a row never wraps, so an over-wide item sits alone and is clipped.
        if (x + fitWidth >= surfaceWidth && x != kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // Items wholly above or below the picture are placed but not drawn, so later items still
        // advance.
        const bool drawn = y + height > 0 && y < surfaceHeight;
        texture->rect[0] = x;
        texture->rect[1] = y;
        texture->rect[2] = x + width;
        texture->rect[3] = y + height;
        texture->visible = drawn ? 1 : 0;
        if (drawn) {
            DrawImage(out, *texture, options, image, x, y);
            if (hasName) {
                const int nameX =
                    texture->nameWidth < image.width ? x + (image.width - texture->nameWidth) / 2 : x;
                DrawName(out, *texture, nameX, y + image.height);
            }
            if (texture->frameMarker != kFramePlain) ++visibleAnimated;
        }
        x += width + kGap;
        rowHeight = std::max(rowHeight, height);
    }
    // The scroll is added back so the height does not depend on the scroll position; it is stored
    // only when it exceeds the picture.
    const int content = target->scrollPosition + y + rowHeight + kGap;
    if (content > surfaceHeight) target->contentHeight = content;
    // At actual size or with names only, no animated frames count, so Animate does nothing.
    if (options.previewSize == 0 || options.textureNameOnly) visibleAnimated = 0;
}
