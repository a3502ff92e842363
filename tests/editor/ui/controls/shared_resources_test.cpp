// The drawing resources and image lists the controls share.
#include <gtest/gtest.h>

#include "editor/ui/controls/image_list.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/shared_image_lists.h"

namespace {

TEST(SharedImageLists, ItemAndCheckImages) {
    CreateSharedImageLists();
    ASSERT_EQ(g_itemImages.Count(), kItemImageCount);
    EXPECT_EQ(g_itemImages.ImageSize(), QSize(16, 16));
    EXPECT_EQ(g_highlightImageOffset, 12);
    ASSERT_EQ(g_checkImages.Count(), 2);
    // The mask colour is transparent: the corners of the page image and of
    // the check boxes are.
    EXPECT_EQ(qAlpha(g_itemImages.Image(kImageFile).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(g_checkImages.Image(0).pixel(0, 0)), 0);
    // A box is drawn, and the checked one differs from the unchecked one.
    EXPECT_EQ(qAlpha(g_checkImages.Image(0).pixel(2, 2)), 255);
    EXPECT_NE(g_checkImages.Image(0), g_checkImages.Image(1));
    // Each highlighted variant differs from its image; the images differ
    // from each other.
    for (int i = 0; i < g_highlightImageOffset; ++i) {
        EXPECT_NE(g_itemImages.Image(i), g_itemImages.Image(i + g_highlightImageOffset)) << i;
        for (int j = i + 1; j < g_highlightImageOffset; ++j)
            EXPECT_NE(g_itemImages.Image(i), g_itemImages.Image(j)) << i << " " << j;
    }
    EXPECT_TRUE(g_itemImages.Image(kItemImageCount).isNull());
    EXPECT_TRUE(g_itemImages.Icon(-1).isNull());
    EXPECT_FALSE(g_itemImages.Icon(kImageSavedView).isNull());
    ClearSharedImageLists();
    EXPECT_EQ(g_itemImages.Count(), 0);
    EXPECT_EQ(g_checkImages.Count(), 0);
}

TEST(SharedImageLists, ImageListCutsAndAdds) {
    QImage strip(40, 8, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    strip.setPixel(12, 3, qRgb(1, 2, 3));
    ImageList list;
    ASSERT_TRUE(list.Create(strip, 10, 0xFF00FF));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(qAlpha(list.Image(1).pixel(2, 3)), 255);
    EXPECT_EQ(list.Image(1).pixel(2, 3) & 0xFFFFFF, 0x010203u);
    EXPECT_EQ(qAlpha(list.Image(1).pixel(3, 3)), 0);
    EXPECT_EQ(list.Add(QImage(10, 8, QImage::Format_ARGB32)), 4);
    EXPECT_EQ(list.Add(QImage(9, 8, QImage::Format_ARGB32)), -1);  // another size
    EXPECT_FALSE(list.Create(strip, 0, 0));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Create(QImage(), 16, 0));
}

TEST(SharedDrawing, ColoursAndPensOnceReady) {
    FreeSharedDrawing();
    EXPECT_FALSE(IsSharedDrawingReady());
    InitSharedDrawing();
    ASSERT_TRUE(IsSharedDrawingReady());
    EXPECT_EQ(g_penBtnShadow.color(), g_clrBtnShadow);
    EXPECT_EQ(g_penDkShadow.color(), g_clrDkShadow);
    EXPECT_EQ(g_penLight.width(), 1);
    // Highlight is lighter than the face, the face than the shadows.
    EXPECT_GT(g_clrBtnHilight.lightness(), g_clrBtnShadow.lightness());
    EXPECT_GT(g_clrBtnShadow.lightness(), g_clrDkShadow.lightness());
}

}  // namespace
