// Dialog units in "MS Sans Serif" 8: 6 x 13 pixel base units, rounded to the
// nearest pixel.
#include "platform/ui/dialog_units.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(DialogUnits, Table) {
    struct Case {
        int units, x_pixels, y_pixels;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 2}, Case{4, 6, 7}, Case{5, 8, 8}, Case{8, 12, 13},
                          Case{120, 180, 195}, Case{227, 341, 369}, Case{-5, -8, -8}}) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(plat::DialogUnitsToPixelsX(c.units), c.x_pixels);
        EXPECT_EQ(plat::DialogUnitsToPixelsY(c.units), c.y_pixels);
    }
    EXPECT_EQ(plat::DialogUnitsToPixels(QSize(227, 120)), QSize(341, 195));
    EXPECT_EQ(plat::DialogUnitsToPixels(QRect(175, 5, 46, 14)), QRect(263, 8, 69, 23));
    EXPECT_EQ(plat::DialogUnitsToPixelsX(10, plat::DialogBaseUnits{8, 16}), 20);
    EXPECT_EQ(plat::DialogUnitsToPixelsY(10, plat::DialogBaseUnits{8, 16}), 20);
}

TEST(DialogUnits, PlacesAControl) {
    QWidget dialog;
    QWidget control(&dialog);
    plat::PlaceInDialogUnits(&control, 6, 105, 201, 10);
    EXPECT_EQ(control.geometry(), QRect(9, 171, 302, 16));
}

}  // namespace
