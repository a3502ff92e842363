/*
 * Checks the conversion at 15 twips a pixel, rounded to the nearest pixel, and the rect, size and
 * placement helpers built on it.
 */
#include "platform/ui/twips.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(Twips, FifteenTwipsAPixel) {
    EXPECT_EQ(plat::TwipsToPixels(0), 0);
    EXPECT_EQ(plat::TwipsToPixels(15), 1);
    EXPECT_EQ(plat::TwipsToPixels(7230), 482);
    EXPECT_EQ(plat::TwipsToPixels(7), 0);
    // 7/15 is about 0.47 and rounds to 0; 8/15 is about 0.53 and rounds to 1, and -8 rounds to -1.
    EXPECT_EQ(plat::TwipsToPixels(8), 1);
    EXPECT_EQ(plat::TwipsToPixels(-8), -1);
    // x, y, width and height are each converted on their own: 3600/15 = 240 and 240/15 = 16.
    EXPECT_EQ(plat::TwipsRect(3600, 240, 3255, 1935), QRect(240, 16, 217, 129));
    EXPECT_EQ(plat::TwipsSize(7170, 6300), QSize(478, 420));
}

TEST(Twips, PlacesControls) {
    QWidget parent;
    QWidget* child = new QWidget(&parent);
    plat::PlaceInTwips(child, 600, 5640, 1815, 375);
    EXPECT_EQ(child->geometry(), QRect(40, 376, 121, 25));
}
