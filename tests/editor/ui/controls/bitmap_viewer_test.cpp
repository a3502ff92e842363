// Bitmap viewers and the thin scroll bar: the picture's layout, the thumb's
// size, a drag of the thumb scrolling the viewer, and copying pixel blocks
// into the picture without writing past it.
#include "editor/ui/controls/bitmap_viewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/ui/controls/image_viewer.h"
#include "editor/ui/controls/thin_scroll_bar.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog_template.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_input.h"

namespace {

using testing_support::MessageRecorder;
using testing_support::MouseMove;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PumpEvents;

constexpr uint32_t kChild = plat::WS_CHILD | plat::WS_VISIBLE;

// A viewer whose content is taller than its window; it keeps what each
// rendering was asked to show.
class TallViewer : public CBitmapViewerCtrl {
public:
    int contentFactor = 1;
    std::vector<int> rendered;  // the scroll position of each rendering
    std::vector<QPoint> presses;
    void RenderImage(ViewerImage& image) override {
        image.contentHeight = image.height * contentFactor;
        rendered.push_back(image.scrollPosition);
        if (image.pixels) std::memset(image.pixels, 0x11, size_t(image.rowBytes) * size_t(image.height));
    }
    void HandleLButtonDown(int x, int y) override { presses.push_back(QPoint(x, y)); }
};

TEST(BitmapViewer, PictureRowsArePaddedToFourPixels) {
    QWidget parent;
    TallViewer viewer;
    ASSERT_TRUE(viewer.Create(&parent, QRect(0, 0, 30, 20), 1207, kChild));
    EXPECT_EQ(plat::ControlId(&viewer), 1207);
    ASSERT_TRUE(viewer.HasDib());
    const ViewerImage& image = viewer.Image();
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.height, 20);
    EXPECT_EQ(image.rowBytes, 64);
    EXPECT_EQ(image.bitsPerPixel, 16);
    EXPECT_EQ(image.viewWidth, 30);
    EXPECT_EQ(image.contentHeight, 20);
    EXPECT_EQ(viewer.ScrollBar(), nullptr);
    // A resize makes the picture again.
    parent.show();
    viewer.resize(41, 10);
    PumpEvents();
    EXPECT_EQ(viewer.Image().rowBytes, 88);
    EXPECT_EQ(viewer.Image().scrollPosition, 0);
    // Mouse input reaches the handlers in client coordinates.
    MousePress(&viewer, QPoint(7, 3));
    MouseRelease(&viewer, QPoint(7, 3));
    EXPECT_EQ(viewer.presses, std::vector<QPoint>{QPoint(7, 3)});
}

TEST(BitmapViewer, EmptyViewerHasNoPicture) {
    QWidget parent;
    TallViewer viewer;
    ASSERT_TRUE(viewer.Create(&parent, QRect(0, 0, 50, 0), 1, kChild));
    EXPECT_FALSE(viewer.HasDib());
    EXPECT_FALSE(viewer.UpdateDib(true));
    EXPECT_TRUE(viewer.rendered.empty());
    viewer.repaint();  // paints nothing
    // With a bar wider than the viewer the picture is empty as well.
    TallViewer narrow;
    ASSERT_TRUE(narrow.Create(&parent, QRect(0, 0, 4, 30), 2, kChild | plat::WS_VSCROLL));
    EXPECT_FALSE(narrow.HasDib());
}

TEST(BitmapViewer, ThumbSizeFollowsTheContent) {
    QWidget parent;
    TallViewer twice;
    twice.contentFactor = 2;
    ASSERT_TRUE(twice.Create(&parent, QRect(0, 0, 46, 100), 1, kChild | plat::WS_VSCROLL));
    ASSERT_NE(twice.ScrollBar(), nullptr);
    EXPECT_EQ(twice.PictureSize(), QSize(40, 100));
    EXPECT_EQ(twice.ScrollBar()->geometry(), QRect(40, 0, thinScrollBarWidth, 100));
    EXPECT_EQ(twice.ScrollBar()->ShownThumbSize(), 50);

    TallViewer tall;
    tall.contentFactor = 100;
    ASSERT_TRUE(tall.Create(&parent, QRect(0, 0, 46, 100), 2, kChild | plat::WS_VSCROLL));
    EXPECT_EQ(tall.ScrollBar()->ThumbSize(), 1);
    EXPECT_EQ(tall.ScrollBar()->ShownThumbSize(), CThinScrollBar::kMinThumb);
}

TEST(BitmapViewer, DraggingTheThumbScrollsTheViewer) {
    QWidget parent;
    TallViewer viewer;
    viewer.contentFactor = 100;  // total 10000, page 100
    ASSERT_TRUE(viewer.Create(&parent, QRect(0, 0, 46, 100), 1, kChild | plat::WS_VSCROLL));
    parent.show();
    PumpEvents();
    CThinScrollBar* bar = viewer.ScrollBar();
    viewer.rendered.clear();
    // A press outside the thumb does nothing: no paging.
    MousePress(bar, QPoint(2, 50));
    EXPECT_FALSE(bar->IsDragging());
    MouseRelease(bar, QPoint(2, 50));

    MousePress(bar, QPoint(2, 5));
    ASSERT_TRUE(bar->IsDragging());
    MouseMove(bar, QPoint(2, 25), Qt::LeftButton);
    PumpEvents();
    EXPECT_EQ(bar->Position(), 2000);
    EXPECT_EQ(viewer.Image().scrollPosition, 2000);
    // To the bottom: the larger minimum thumb still carries it to the end.
    MouseMove(bar, QPoint(2, 400), Qt::LeftButton);
    MouseRelease(bar, QPoint(2, 400));
    PumpEvents();
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(bar->Position(), 10000 - 100 - 1);
    EXPECT_EQ(bar->ThumbTop(), 90);
    EXPECT_EQ(viewer.rendered, (std::vector<int>{2000, 9899}));
}

TEST(ThinScrollBar, DragPostsThumbTrackToTheParent) {
    MessageRecorder parent;
    auto* bar = new CThinScrollBar();
    ASSERT_TRUE(bar->Create(&parent, QRect(0, 0, 6, 200), kChild));
    EXPECT_EQ(plat::ControlId(bar), -1);
    bar->SetRange(400, 200, 0);
    EXPECT_EQ(bar->ShownThumbSize(), 100);
    MousePress(bar, QPoint(1, 10));
    MouseMove(bar, QPoint(1, 10), Qt::LeftButton);  // no move: nothing
    MouseMove(bar, QPoint(1, 60), Qt::LeftButton);
    MouseRelease(bar, QPoint(1, 60));
    PumpEvents();
    ASSERT_EQ(parent.messages().size(), 1u);
    const plat::Message m = parent.messages()[0];
    EXPECT_EQ(m.id, plat::WM_VSCROLL);
    EXPECT_EQ(m.wParam & 0xFFFF, uintptr_t(plat::SB_THUMBTRACK));
    EXPECT_EQ(m.wParam >> 16, 100u);
    EXPECT_EQ(m.lParam, reinterpret_cast<intptr_t>(bar));
}

TEST(ThinScrollBar, RangeRules) {
    QWidget parent;
    auto* bar = new CThinScrollBar();
    ASSERT_TRUE(bar->Create(&parent, QRect(0, 0, 6, 100), kChild));
    bar->SetRange(50, 100, 7);  // the total is at least the page
    EXPECT_EQ(bar->Total(), 100);
    EXPECT_EQ(bar->ShownThumbSize(), 100);
    // A position past the first page is kept, up to where a drag ends.
    bar->SetRange(1000, 100, 150);
    EXPECT_EQ(bar->Position(), 150);
    EXPECT_EQ(bar->ThumbTop(), 15);
    bar->SetRange(1000, 100, 950);
    EXPECT_EQ(bar->Position(), 899);
    EXPECT_EQ(bar->ThumbTop(), 90);
    bar->SetRange(1000, -5, -3);
    EXPECT_EQ(bar->Page(), 0);
    EXPECT_EQ(bar->Position(), 0);
}

TEST(ThinScrollBar, ZeroSizeBarDoesNotDivideByZero) {
    MessageRecorder parent;
    auto* bar = new CThinScrollBar();
    ASSERT_TRUE(bar->Create(&parent, QRect(0, 0, 0, 0), kChild));
    bar->SetRange(1000, 100, 0);
    EXPECT_EQ(bar->ShownThumbSize(), CThinScrollBar::kMinThumb);
    MousePress(bar, QPoint(0, 2));
    MouseMove(bar, QPoint(0, 40), Qt::LeftButton);
    MouseRelease(bar, QPoint(0, 40));
    PumpEvents();
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(parent.messages().empty());
    bar->repaint();
}

TEST(ImageViewer, SmallerSourceIsFramedInWhite) {
    QWidget parent;
    CImageViewerCtrl viewer;
    ASSERT_TRUE(viewer.Create(&parent, QRect(0, 0, 4, 3), 1, kChild));
    const ViewerImage& picture = viewer.Image();
    ASSERT_EQ(picture.rowBytes, 8);
    EXPECT_EQ(viewer.Record().width, 4);  // the record it was given
    // Two rows of two 16-bit pixels, top-down.
    const uint16_t source[4] = {0x0001, 0x0002, 0x0003, 0x0004};
    viewer.SetImage(reinterpret_cast<const uint8_t*>(source), 2, 2);
    EXPECT_EQ(viewer.SourceRect(), QRect(0, 0, 2, 2));
    auto pixel = [&](int x, int row) { return uint16_t(viewer.PixelAt(x, row)); };
    // Bottom-up: the source's first row is the picture's last row in memory.
    EXPECT_EQ(pixel(0, 2), 0x0001);
    EXPECT_EQ(pixel(1, 2), 0x0002);
    EXPECT_EQ(pixel(0, 1), 0x0003);
    EXPECT_EQ(pixel(1, 1), 0x0004);
    EXPECT_EQ(pixel(2, 2), 0xFFFF);
    EXPECT_EQ(pixel(0, 0), 0xFFFF);
    // No pixels: cleared to 0.
    viewer.SetImage(nullptr, 0, 0);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(x, row), 0);
}

TEST(ImageViewer, LargerSourceIsClippedToThePicture) {
    QWidget parent;
    CImageViewerCtrl viewer;
    ASSERT_TRUE(viewer.Create(&parent, QRect(0, 0, 3, 2), 1, kChild));
    std::vector<uint16_t> source(40 * 30);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint16_t(i);
    viewer.SetImage(reinterpret_cast<const uint8_t*>(source.data()), 40, 30);
    EXPECT_EQ(uint16_t(viewer.PixelAt(2, 1)), 2);   // source row 0
    EXPECT_EQ(uint16_t(viewer.PixelAt(0, 0)), 40);  // source row 1
    // Wider pixels than the picture's, as a caller might hand them: still
    // no write past the rows.
    std::vector<uint32_t> wide(50 * 50, 0xABCDABCD);
    viewer.SetImage(reinterpret_cast<const uint8_t*>(wide.data()), 50, 50, 32);
    EXPECT_EQ(uint16_t(viewer.PixelAt(0, 0)), 0xABCD);
    // A picture that does not exist takes nothing.
    CImageViewerCtrl empty;
    ASSERT_TRUE(empty.Create(&parent, QRect(0, 0, 0, 0), 2, kChild));
    empty.SetImage(reinterpret_cast<const uint8_t*>(source.data()), 40, 30);
    EXPECT_FALSE(empty.HasDib());
}

}  // namespace
