// The browser's grid: where each texture is placed in the three display
// modes, what is drawn there, which texture lies under a point, and when the
// grid animates and asks its owner to repaint.
#include <gtest/gtest.h>

#include <memory>

#include "editor/document/textures/anim_textures.h"
#include "editor/document/textures/browser_options.h"
#include "editor/document/textures/texture_set.h"
#include "tests/editor/document/textures/texture_fixtures.h"

using namespace texture_tests;

namespace {

// A bottom-up 16-bit picture as the bitmap viewer hands it over.
struct Surface {
    Surface(int width, int height) : bytes(size_t(width) * 2 * size_t(height), 0xAB) {
        image.width = width;
        image.height = height;
        image.rowBytes = width * 2;
        image.pixels = bytes.data();
    }
    // The pixel at (x, y) counted from the top.
    uint16_t At(int x, int y) const {
        return Word(bytes.data() + size_t(image.height - 1 - y) * size_t(image.rowBytes) + size_t(x) * 2);
    }
    std::vector<uint8_t> bytes;
    ViewerImage image;
};

struct Repaints {
    int count = 0;
    int code = -1;
    int value = -1;
    static void Callback(void* user, int code, int value) {
        auto* self = static_cast<Repaints*>(user);
        ++self->count;
        self->code = code;
        self->value = value;
    }
};

class BrowserGrid : public TextureTest {
protected:
    // A 64 x 64 16-bit texture whose thumbnail shows value(x, y).
    template <typename Value>
    CTexture* AddShowing(const char* name, Value value) {
        CTexImage8 image;
        MakeShowing16(image, name, 64, 64, true, value);
        CTexture* texture = set.AddTexture(&image, 'T', -1);
        texture->PrepareDisplay(nullptr);
        return texture;
    }
    CTexture* AddFlat(const char* name, int shown) {
        return AddShowing(name, [shown](int, int) { return shown; });
    }
    static std::vector<int> Rect(const CTexture* texture) {
        return std::vector<int>(texture->rect, texture->rect + 4);
    }

    CBrowserTextureSet set;
};

TEST_F(BrowserGrid, ThumbnailsInRowsWithFourPixelGaps) {
    CTexture* a = AddFlat("a", 0x1111);
    CTexture* b = AddFlat("b", 0x2222);
    CTexture* c = AddFlat("c", 0x3333);
    Surface surface(200, 120);
    set.SetTarget(&surface.image);
    EXPECT_EQ(Rect(a), (std::vector<int>{4, 4, 68, 68}));
    EXPECT_EQ(Rect(b), (std::vector<int>{72, 4, 136, 68}));
    // 140 + 64 would reach the right edge: the next row.
    EXPECT_EQ(Rect(c), (std::vector<int>{4, 72, 68, 136}));
    EXPECT_EQ(a->visible + b->visible + c->visible, 3);
    // The grid is taller than the surface: 72 + 64 + 4.
    EXPECT_EQ(surface.image.contentHeight, 140);

    const struct {
        int x, y;
        uint16_t value;
    } pixels[] = {{4, 4, 0x1111},    {67, 67, 0x1111}, {72, 4, 0x2222}, {135, 67, 0x2222}, {4, 72, 0x3333},
                  {67, 119, 0x3333}, {3, 4, 0},        {68, 4, 0},      {4, 69, 0},        {199, 0, 0}};
    for (const auto& p : pixels) EXPECT_EQ(surface.At(p.x, p.y), p.value) << p.x << "," << p.y;

    // Left and top inclusive, right and bottom exclusive; gaps hit nothing.
    EXPECT_EQ(set.HitTest(4, 4), a);
    EXPECT_EQ(set.HitTest(67, 67), a);
    EXPECT_EQ(set.HitTest(68, 4), nullptr);
    EXPECT_EQ(set.HitTest(71, 30), nullptr);
    EXPECT_EQ(set.HitTest(72, 30), b);
    EXPECT_EQ(set.HitTest(10, 70), nullptr);
    EXPECT_EQ(set.HitTest(10, 100), c);
    set.target = nullptr;
    EXPECT_EQ(set.HitTest(10, 10), nullptr);
}

TEST_F(BrowserGrid, HalfSizeThumbnailsTakeEverySecondPixel) {
    gBrowserOptions.previewSize = 32;
    AddFlat("a", 0x1111);
    CTexture* b = AddShowing("b", [](int x, int y) { return 64 * y + x; });
    Surface surface(120, 60);
    set.SetTarget(&surface.image);
    EXPECT_EQ(Rect(b), (std::vector<int>{40, 4, 72, 36}));
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {5, 3}, {31, 31}})
        EXPECT_EQ(surface.At(40 + x, 4 + y), 64 * (2 * y) + 2 * x) << x << "," << y;
    EXPECT_EQ(surface.image.contentHeight, 0);  // fits: not stored
}

TEST_F(BrowserGrid, OneToOneDrawsLevelZeroAndStopsTheAnimation) {
    gBrowserOptions.previewSize = 0;
    // 16 bits: 5:6:5 to 5:5:5 drops the lowest green bit.
    CTexImage8 sixteen;
    MakeImage(sixteen, "s", 8, 4, 16, true, [](int x, int, uint8_t* p) {
        const uint16_t word = x == 0 ? 0x07E0 : 0xF81F;
        p[0] = uint8_t(word);
        p[1] = uint8_t(word >> 8);
    });
    CTexture* s = set.AddTexture(&sixteen, 'T', -1);
    // 8 bits through the level palette.
    std::vector<uint8_t> palette(768, 0);
    SetEntry(palette, 5, 255, 0, 8);
    SetTexturePalette(palette.data());
    CTexImage8 eight;
    MakeFlat8(eight, "e", 4, 6, 5);
    CTexture* e = set.AddTexture(&eight, 'D', -1);
    // 24 bits take their place but are not drawn.
    CTexImage8 deep;
    MakeImage(deep, "z", 4, 4, 24, true, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 255; });
    CTexture* z = set.AddTexture(&deep, '\\', -1);
    CTexImage8 frame;
    MakeFlat8(frame, "+0f", 4, 4, 5);
    CTexture* animated = set.AddTexture(&frame, 'D', -1);
    set.PrepareAll();

    Surface surface(100, 40);
    set.SetTarget(&surface.image);
    EXPECT_EQ(Rect(s), (std::vector<int>{4, 4, 12, 8}));
    EXPECT_EQ(Rect(e), (std::vector<int>{16, 4, 20, 10}));
    EXPECT_EQ(Rect(z), (std::vector<int>{24, 4, 28, 8}));
    EXPECT_EQ(Rect(animated), (std::vector<int>{32, 4, 36, 8}));
    EXPECT_EQ(surface.At(4, 4), 0x03E0);
    EXPECT_EQ(surface.At(11, 7), 0x7C1F);
    EXPECT_EQ(surface.At(16, 9), 0x7C01);
    EXPECT_EQ(surface.At(24, 4), 0);
    EXPECT_EQ(z->visible, 1);
    EXPECT_EQ(set.visibleAnimated, 0);
}

TEST_F(BrowserGrid, NamesGoBelowTheThumbnailCentredOrClipped) {
    gBrowserOptions.showTextureName = 1;
    CTexture* shortName = AddFlat("ab", 0x1111);
    CTexture* longName = AddFlat("fifteen_letters", 0x2222);
    CTexture* next = AddFlat("c", 0x3333);
    Surface surface(200, 200);
    set.SetTarget(&surface.image);
    ASSERT_EQ(shortName->nameWidth, 12);
    ASSERT_EQ(longName->nameWidth, 92);
    const int height = 64 + shortName->nameHeight + 1;
    EXPECT_EQ(Rect(shortName), (std::vector<int>{4, 4, 68, 4 + height}));
    // The wider name widens the item; it still starts at the item's x.
    EXPECT_EQ(Rect(longName), (std::vector<int>{72, 4, 164, 4 + height}));
    // The row breaks by the thumbnail's width, not the name's: 168 + 64
    // crosses the edge.
    EXPECT_EQ(Rect(next), (std::vector<int>{4, 8 + height, 68, 8 + 2 * height}));
    // The short name is centred under its thumbnail: x = 4 + (64 - 12) / 2.
    for (int y = 0; y < shortName->nameHeight; ++y)
        for (int x = 0; x < shortName->nameWidth; ++x)
            ASSERT_EQ(surface.At(30 + x, 68 + y), shortName->nameBitmap[y * 12 + x]) << x << "," << y;
    for (int y = 0; y < longName->nameHeight; ++y)
        ASSERT_EQ(surface.At(72, 68 + y), longName->nameBitmap[y * 92]) << y;

    // A name that runs past the surface is clipped, not moved.
    Surface narrow(150, 200);
    set.SetTarget(&narrow.image);
    EXPECT_EQ(Rect(longName), (std::vector<int>{72, 4, 164, 4 + height}));
    EXPECT_EQ(longName->visible, 1);
}

TEST_F(BrowserGrid, NamesOnlyWrapByTheNameWidth) {
    gBrowserOptions.textureNameOnly = 1;
    CTexture* a = AddFlat("aaaaaaaaaa", 0x1111);  // 60 pixels
    CTexture* b = AddFlat("bbbbbbbbbb", 0x2222);
    CTexture* c = AddFlat("cc", 0x3333);
    CTexture* animated = nullptr;
    {
        CTexImage8 frame;
        MakeFlat8(frame, "+0f", 4, 4, 5);
        animated = set.AddTexture(&frame, 'D', -1);
        animated->PrepareDisplay(DefaultViewPalette());
    }
    Surface surface(130, 60);
    set.SetTarget(&surface.image);
    const int h = a->nameHeight + 1;
    EXPECT_EQ(Rect(a), (std::vector<int>{4, 4, 64, 4 + h}));
    // 68 + 60 = 128 is still inside 130.
    EXPECT_EQ(Rect(b), (std::vector<int>{68, 4, 128, 4 + h}));
    EXPECT_EQ(Rect(c), (std::vector<int>{4, 8 + h, 16, 8 + 2 * h}));
    EXPECT_EQ(Rect(animated), (std::vector<int>{20, 8 + h, 40, 8 + 2 * h}));  // "+0f": 18, rounded to 20
    for (int y = 0; y < a->nameHeight; ++y)
        for (int x = 0; x < a->nameWidth; ++x)
            ASSERT_EQ(surface.At(4 + x, 4 + y), a->nameBitmap[y * a->nameWidth + x]) << x << "," << y;
    EXPECT_EQ(set.visibleAnimated, 0);
}

TEST_F(BrowserGrid, ScrolledAwayItemsKeepTheirPlaceButAreNotShown) {
    CTexture* a = AddFlat("a", 0x1111);
    CTexture* b = AddFlat("b", 0x2222);
    Surface surface(100, 70);
    surface.image.scrollPosition = 68;
    set.SetTarget(&surface.image);
    EXPECT_EQ(Rect(a), (std::vector<int>{4, -64, 68, 0}));
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(Rect(b), (std::vector<int>{4, 4, 68, 68}));
    EXPECT_EQ(b->visible, 1);
    EXPECT_EQ(set.HitTest(10, -10), nullptr);
    EXPECT_EQ(set.HitTest(10, 10), b);
    EXPECT_EQ(surface.At(4, 4), 0x2222);
    EXPECT_EQ(surface.image.contentHeight, 68 + 4 + 64 + 4);
    // Below the surface: not shown either.
    surface.image.scrollPosition = 0;
    surface.image.height = 60;
    set.Layout();
    EXPECT_EQ(b->visible, 0);
    EXPECT_EQ(Rect(b), (std::vector<int>{4, 72, 68, 136}));
}

TEST_F(BrowserGrid, NothingIsDrawnWhileBusyOrWithoutPixelsOrRoom) {
    AddFlat("a", 0x1111);
    Surface surface(100, 100);
    surface.image.busy = 1;
    set.SetTarget(&surface.image);
    EXPECT_EQ(surface.At(4, 4), 0xABAB);
    surface.image.busy = 0;
    uint8_t* pixels = surface.image.pixels;
    surface.image.pixels = nullptr;
    set.Layout();
    surface.image.pixels = pixels;
    EXPECT_EQ(surface.At(4, 4), 0xABAB);
    // Four pixels high leaves no room: cleared, nothing placed.
    Surface flat(100, 4);
    set.SetTarget(&flat.image);
    EXPECT_EQ(flat.At(0, 0), 0);
    EXPECT_EQ(set.GetAt(0)->visible, 0);
}

TEST_F(BrowserGrid, AnimationStepsShownTexturesAndAsksForARepaint) {
    AddFlat("plain", 0x1111);
    for (const char* name : {"+0f", "+1f"}) {
        CTexImage8 frame;
        MakeShowing16(frame, name, 64, 64, true,
                      [name](int, int) { return name[1] == '0' ? 0x0101 : 0x0202; });
        set.AddTexture(&frame, 'T', -1);
    }
    set.PrepareAll();
    auto* animated = static_cast<CAnimTexture*>(set.GetAt(1));
    Surface surface(200, 100);
    set.SetTarget(&surface.image);
    EXPECT_EQ(set.visibleAnimated, 1);
    EXPECT_EQ(surface.At(72, 4), 0x0101);

    // Without a callback nothing happens.
    set.Animate(2);
    EXPECT_EQ(animated->currentFrame, 0);
    Repaints repaints;
    set.SetCallback(&repaints, &Repaints::Callback);
    set.Animate(1);  // too soon for a frame sequence, but still a repaint
    EXPECT_EQ(repaints.count, 1);
    EXPECT_EQ(animated->currentFrame, 0);
    set.Animate(2);
    EXPECT_EQ(repaints.count, 2);
    EXPECT_EQ(repaints.code, 0);
    EXPECT_EQ(repaints.value, 1);
    EXPECT_EQ(animated->currentFrame, 1);
    EXPECT_EQ(surface.At(72, 4), 0x0202);

    set.Redraw();
    EXPECT_EQ(repaints.count, 3);

    // In 1:1 the grid does not animate.
    gBrowserOptions.previewSize = 0;
    set.Layout();
    set.Animate(10);
    EXPECT_EQ(repaints.count, 3);
    EXPECT_EQ(animated->currentFrame, 1);

    // Unhooked: no repaints.
    gBrowserOptions.previewSize = 64;
    set.SetCallback(&repaints, nullptr);
    EXPECT_EQ(set.user, nullptr);
    set.Redraw();
    set.Animate(20);
    EXPECT_EQ(repaints.count, 3);
}

}  // namespace
