// Top-most windows keep their place and stay shown.
#include "platform/ui/top_most.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace {

// Setting and clearing top-most must neither hide a shown window nor move it. The geometry is read
// after show, so the comparison uses the place the window system gave.
TEST(TopMost, ShownWindowStaysShownAndInPlace) {
    QDialog window;
    window.setGeometry(40, 50, 200, 100);
    window.show();
    const QRect where = window.geometry();
    EXPECT_FALSE(plat::IsTopMost(&window));
    plat::SetTopMost(&window);
    EXPECT_TRUE(plat::IsTopMost(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), where);
    plat::SetTopMost(&window, false);
    EXPECT_FALSE(plat::IsTopMost(&window));
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
