// The four views of a small level drawn offscreen through BYXBase: the
// pictures the widgets show have the blocks' edges on the pixels that the
// renderer's Project gives for the blocks' corners, the 2-D views show
// their grid and say so in their captions, and the views keep drawing
// through resizes and posted redraws.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "tests/editor/ui/views/views_test_support.h"

using namespace views_test;

namespace {

constexpr QRgb kEdge = 0xFFFFFF;  // colour index 255 of the plug-in's start palette
const QRgb kGridColours[] = {0x3C3C3C, 0x646464, 0x78A078};

bool ColourNear(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
            if ((image.pixel(px, py) & 0xFFFFFF) == colour) return true;
        }
    return false;
}

int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return count;
}

CVec3 Corner(const Box& box, int i) {
    return CVec3(i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y, i & 4 ? box.hi.z : box.lo.z);
}

class ViewRenderingTest : public ViewWindowTest {};

}  // namespace

TEST_F(ViewRenderingTest, TheFourViewsShowTheBlocksWhereProjectPutsTheirCorners) {
    LoadDefaultPlugins();
    MakeLevel();
    OpenFourViews();
    RedrawAllViews();
    Pump();

    for (CZIVViewWidget* view : views) {
        SCOPED_TRACE(view->caption);
        ASSERT_NE(view->renderer, nullptr);
        EXPECT_TRUE(view->HasOwnRenderer());
        const QImage shot = view->grab().toImage();
        ASSERT_EQ(shot.width(), 320);
        ASSERT_EQ(shot.height(), 240);
        int corners = 0, edges = 0;
        for (const Box& box : TestBoxes()) {
            int px[8], py[8];
            bool on[8];
            for (int i = 0; i < 8; ++i) {
                on[i] = view->renderer->Project(Corner(box, i), &px[i], &py[i]) != 0;
                if (!on[i]) continue;
                ++corners;
                EXPECT_TRUE(ColourNear(shot, px[i], py[i], kEdge))
                    << "corner " << i << " at " << px[i] << "," << py[i];
            }
            // The middle of each of the twelve edges lies on the drawn line.
            for (int a = 0; a < 8; ++a)
                for (int bit : {1, 2, 4}) {
                    const int b = a | bit;
                    if (b == a) continue;
                    CVec3 middle = Corner(box, a);
                    middle.Add(Corner(box, b)).Scale(0.5f);
                    int mx = 0, my = 0;
                    if (!view->renderer->Project(middle, &mx, &my)) continue;
                    ++edges;
                    EXPECT_TRUE(ColourNear(shot, mx, my, kEdge)) << "edge " << a << "-" << b;
                }
        }
        EXPECT_GE(corners, 20);
        EXPECT_GE(edges, 30);
        // Away from the blocks the background shows.
        EXPECT_GT(CountColour(shot, 0x000000), 320 * 240 / 2);
    }
}

TEST_F(ViewRenderingTest, TheTwoDViewsShowTheirGridAndNameItInTheCaption) {
    LoadDefaultPlugins();
    MakeLevel();
    OpenFourViews();
    const char* captions[] = {"Top (XY) Grid: 16x16", "Back (XZ) Grid: 16x16", "Side (YZ) Grid: 16x16",
                              "3D View"};
    for (size_t i = 0; i < views.size(); ++i) {
        CZIVViewWidget* view = views[i];
        EXPECT_EQ(view->windowTitle().toStdString(), captions[i]);
        const QImage shot = view->grab().toImage();
        int grid = 0;
        for (QRgb colour : kGridColours) grid += CountColour(shot, colour);
        if (view->kind == kView3D)
            EXPECT_EQ(grid, 0) << "the 3-D grid is off by default";
        else
            EXPECT_GT(grid, 320 * 2) << view->caption;
    }
    // The axes cross at the view's centre, the origin.
    const QImage top = views[0]->grab().toImage();
    EXPECT_EQ(top.pixel(160, 30) & 0xFFFFFF, kGridColours[2]);
    EXPECT_EQ(top.pixel(30, 120) & 0xFFFFFF, kGridColours[2]);

    // Zoomed out until the lines would lie closer than 15 pixels, the grid
    // doubles its spacing and the caption follows.
    views[0]->SetZoom(0.5f, 1);
    EXPECT_EQ(views[0]->windowTitle().toStdString(), "Top (XY) Grid: 32x32");
}

TEST_F(ViewRenderingTest, ViewsDrawAgainAfterAResizeAndAPostedRefresh) {
    LoadDefaultPlugins();
    MakeLevel();
    CZIVViewWidget* top = OpenView(kViewTop, 0, 200, 150);
    top->resize(300, 100);
    Pump();
    EXPECT_EQ(top->clientWidth, 300);
    EXPECT_EQ(top->clientHeight, 100);
    QImage shot = top->grab().toImage();
    int x = 0, y = 0;
    ASSERT_TRUE(top->renderer->Project(Corner(TestBoxes()[1], 7), &x, &y));
    EXPECT_TRUE(ColourNear(shot, x, y, kEdge));

    // A block is hidden; a refresh posted from elsewhere shows it gone.
    level->blocks[1]->flags |= kObjHidden;
    PostViewsRefresh();
    Pump();
    shot = top->grab().toImage();
    EXPECT_FALSE(ColourNear(shot, x, y, kEdge)) << "the old place is empty";

    // A view smaller than a pixel draws nothing and survives.
    top->resize(0, 0);
    Pump();
    RedrawAllViews();
}
