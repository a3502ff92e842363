// The pixel surface widget: the surface follows the client size or keeps a
// fixed one, rows are padded as asked, pixels read back as stored, and the
// picture shows the rows the right way up; the inverted frame drawn twice
// leaves the picture as it was.

#include "platform/ui/surface_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <cstring>

namespace {

// Counts the calls SurfaceWidget makes to OnSurfaceResized and keeps the last size passed.
class Probe : public plat::SurfaceWidget {
public:
    using plat::SurfaceWidget::SurfaceWidget;
    int resizes = 0;
    int lastWidth = -1, lastHeight = -1;

protected:
    void OnSurfaceResized(int width, int height) override {
        ++resizes;
        lastWidth = width;
        lastHeight = height;
    }
};

// Three rounds of event processing give show and resize events, which can post further events,
// time to be handled.
void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

TEST(SurfaceWidget, TheSurfaceFollowsTheClientSizeUntilItIsFixed) {
    Probe widget;
    // No surface exists before the widget has a size.
    EXPECT_EQ(widget.Pixels(), nullptr);
    widget.resize(50, 20);
    widget.show();
    Pump();
    EXPECT_EQ(widget.SurfaceWidth(), 50);
    EXPECT_EQ(widget.SurfaceHeight(), 20);
    // 50 pixels of 4 bytes each make a 200-byte row.
    EXPECT_EQ(widget.Pitch(), 200);
    EXPECT_EQ(widget.lastWidth, 50);
    ASSERT_NE(widget.Pixels(), nullptr);

    // A fixed size stops the surface from following the client, so the resize to 80 by 80 leaves
    // it 7 wide.
    widget.SetSurfaceSize(7, 3);
    widget.resize(80, 80);
    Pump();
    EXPECT_EQ(widget.SurfaceWidth(), 7);
    EXPECT_FALSE(widget.FollowsClientSize());
    widget.FollowClientSize();
    // FollowClientSize takes the client width at once, without waiting for events.
    EXPECT_EQ(widget.SurfaceWidth(), 80);
    const int resizes = widget.resizes;
    widget.resize(80, 80);
    Pump();
    EXPECT_EQ(widget.resizes, resizes) << "the same size makes no new surface";
    // A zero width removes the surface and reports both sides as 0, even with a height of 10.
    widget.resize(0, 10);
    Pump();
    EXPECT_EQ(widget.Pixels(), nullptr);
    EXPECT_EQ(widget.SurfaceWidth(), 0);
    EXPECT_EQ(widget.SurfaceHeight(), 0);
}

TEST(SurfaceWidget, SixteenBitRowsArePaddedAndReadBackAsStored) {
    struct Case {
        int width, alignment, pitch;
    };
    // Rows are padded to a multiple of 4 bytes, and the alignment first rounds the pixel count up.
    // Width 5 at 2 bytes gives 10, padded to 12; with alignment 4 the width counts as 8, giving
    // 16; width 3 gives 6, padded to 8.
    const Case cases[] = {{5, 1, 12}, {5, 4, 16}, {8, 4, 16}, {3, 1, 8}};
    for (const Case& c : cases) {
        plat::SurfaceWidget widget(nullptr, plat::SurfaceWidget::Format::Rgb555);
        widget.SetRowPixelAlignment(c.alignment);
        widget.SetSurfaceSize(c.width, 2);
        EXPECT_EQ(widget.BitsPerPixel(), 16);
        EXPECT_EQ(widget.Pitch(), c.pitch) << c.width << " " << c.alignment;
        widget.Fill(0xFFFF);
        EXPECT_EQ(widget.PixelAt(c.width - 1, 1), 0x7FFFu) << "the top bit is not a colour";
        EXPECT_EQ(widget.PixelAt(c.width, 0), 0u) << "outside the surface";
        EXPECT_EQ(widget.PixelAt(-1, 0), 0u);
    }
}

TEST(SurfaceWidget, TheImageShowsBottomUpRowsTheRightWayUp) {
    plat::SurfaceWidget widget;
    widget.SetSurfaceSize(4, 2);
    widget.Fill(0x000000);
    const uint32_t red = 0xFF0000;
    // Without SetBottomUp, the first row in memory is the top row of the picture.
    std::memcpy(widget.Pixels(), &red, 4);  // first row in memory, first pixel
    EXPECT_EQ(widget.PixelAt(0, 0), red);
    // Masking with 0xFFFFFF drops the alpha byte that QImage::pixel returns.
    EXPECT_EQ(widget.ToImage().pixel(0, 0) & 0xFFFFFF, red);
    // Bottom-up, the first row in memory is shown as the last row, y 1 of 2.
    widget.SetBottomUp(true);
    const QImage image = widget.ToImage();
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, red);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0u);

    // What the widget paints is the picture.
    widget.resize(4, 2);
    widget.show();
    Pump();
    EXPECT_EQ(widget.grab().toImage().pixel(0, 1) & 0xFFFFFF, red);
}

TEST(SurfaceWidget, AnInvertedFrameDrawnTwiceLeavesThePicture) {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, qRgb(x * 6, y * 8, 100));
    const QImage original = image.copy();
    {
        QPainter painter(&image);
        plat::SurfaceWidget::DrawInvertedFrame(painter, QRect(5, 4, 20, 10));
    }
    EXPECT_EQ(image.pixel(5, 4) & 0xFFFFFF, ~original.pixel(5, 4) & 0xFFFFFF);
    // (24, 13) is x + width - 1 and y + height - 1, so the frame covers the rectangle's last row
    // and column.
    EXPECT_EQ(image.pixel(24, 13) & 0xFFFFFF, ~original.pixel(24, 13) & 0xFFFFFF);
    EXPECT_EQ(image.pixel(10, 8), original.pixel(10, 8)) << "the inside is left alone";
    {
        QPainter painter(&image);
        plat::SurfaceWidget::DrawInvertedFrame(painter, QRect(5, 4, 20, 10));
    }
    // Inverting twice undoes itself, so the second frame puts back every pixel exactly.
    EXPECT_EQ(image, original);
}
