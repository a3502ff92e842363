#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

// Tests run without a display: the application object must have chosen the
// offscreen platform, and widgets must still render into screenshots.
TEST(Application, RendersWidgetsWithoutDisplay) {
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));

    QLabel label(QStringLiteral("Map Compiler"));
    label.resize(120, 30);
    label.show();
    QImage shot = label.grab().toImage();
    ASSERT_EQ(shot.width(), 120);
    // The text draws dark pixels somewhere on the light background.
    bool dark = false;
    for (int y = 0; y < shot.height() && !dark; ++y)
        for (int x = 0; x < shot.width() && !dark; ++x) dark = qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}
