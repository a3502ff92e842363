#include "editor/ui/app/window_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

struct OptionCase {
    std::vector<std::string> arguments;
    std::string file;
};

TEST(ScreenshotOption, TakesTheLastScreenshotArgument) {
    const OptionCase cases[] = {
        {{}, ""},
        {{"level.lvx"}, ""},
        {{"-screenshot=a.png", "level.lvx"}, "a.png"},
        {{"level.lvx", "-screenshot=/x y/b.png"}, "/x y/b.png"},
        {{"-screenshot=a.png", "-screenshot=b.png"}, "b.png"},
        {{"-screenshot="}, ""},
        {{"-screenshot", "a.png"}, ""},
        {{"--screenshot=a.png"}, ""},
    };
    for (const OptionCase& c : cases) EXPECT_EQ(ScreenshotOption(c.arguments), c.file) << c.arguments.size();
}

TEST(SaveWindowPicture, WritesTheWindowAsDrawnAndRefusesAnUnwritableFile) {
    testing_support::TempDir dir;
    QWidget window;
    window.resize(64, 48);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    window.setPalette(palette);
    window.show();

    const std::string file = dir.file("w.png");
    ASSERT_TRUE(SaveWindowPicture(&window, file));
    const QImage image(QString::fromStdString(file));
    ASSERT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(image.pixelColor(32, 24), QColor(10, 200, 30));

    EXPECT_FALSE(SaveWindowPicture(&window, dir.file("missing/w.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing/w.png")));
    EXPECT_FALSE(SaveWindowPicture(nullptr, dir.file("none.png")));
}

}  // namespace
