// Dialog units in "MS Sans Serif" 8: 6 x 13 pixel base units, rounded to the
// nearest pixel; a dialog takes its base units from the font that draws it.
#include "platform/ui/dialog_units.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "platform/ui/dialog_base.h"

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

// A caption that filled its cell in the font the template was laid out for
// fits it in the font that stands in for it, however much wider that is.
TEST(DialogUnits, ADialogIsLaidOutInTheUnitsOfItsFont) {
    plat::DialogTemplate t;
    t.cx = 120;
    t.cy = 30;
    t.controls = {{plat::kStaticClass, 5, "Reference counter:", 7, 9, 66, 8,
                   plat::WS_CHILD | plat::WS_VISIBLE | plat::SS_LEFT}};
    plat::DialogBase dialog(t);
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(5));
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
    EXPECT_GE(label->height(), metrics.height());
    EXPECT_TRUE(dialog.rect().contains(label->geometry()));
    EXPECT_EQ(dialog.size(), dialog.TemplateClientSize());
}

}  // namespace
