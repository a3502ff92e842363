/*
 * Tests two helpers used when a script runs the editor. The first are the argument parsers, which
 * pick out the screenshot file, the build switch and the level file. The second is
 * SaveWindowPicture, which writes a widget's drawn look to an image file. One table drives all
 * three parsers, so each row also fixes what the level parser skips. The picture test fills a
 * window with a known colour and reads the written file back.
 */
#include "editor/ui/app/window_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "editor/ui/app/script_build.h"
#include "editor/ui/app/ziv_app.h"
#include "tests/support/temp_dir.h"

namespace {

// One table row: the arguments given, and the screenshot file, build flag and level file expected
// from them.
struct OptionCase {
    std::vector<std::string> arguments;
    std::string file;
    bool build;
    std::string level;
};

// The options a script gives the editor: the last "-screenshot=<file>" and
// an exact "-build", anywhere on the line; neither is taken for the level.
TEST(ScriptOptions, TakeTheLastScreenshotArgumentAndAnExactBuild) {
    // The rows cover the edges. An empty value gives no file. A split "-screenshot a.png" is not
    // joined, so a.png becomes the level. Double-dash forms and "-Build", "-builds" or
    // "-build=yes" are neither an option nor the level, while a bare "build" is the level.
    const OptionCase cases[] = {
        {{}, "", false, ""},
        {{"level.lvx"}, "", false, "level.lvx"},
        {{"-screenshot=a.png", "level.lvx"}, "a.png", false, "level.lvx"},
        {{"level.lvx", "-screenshot=/x y/b.png"}, "/x y/b.png", false, "level.lvx"},
        {{"-screenshot=a.png", "-screenshot=b.png"}, "b.png", false, ""},
        {{"-screenshot="}, "", false, ""},
        {{"-screenshot", "a.png"}, "", false, "a.png"},
        {{"--screenshot=a.png"}, "", false, ""},
        {{"level.lvx", "-build", "-screenshot=a.png"}, "a.png", true, "level.lvx"},
        {{"-build", "level.lvx"}, "", true, "level.lvx"},
        {{"-screenshot=a.png", "-build"}, "a.png", true, ""},
        {{"--build"}, "", false, ""},
        {{"-build=yes"}, "", false, ""},
        {{"-builds"}, "", false, ""},
        {{"-Build"}, "", false, ""},
        {{"build"}, "", false, "build"},
    };
    for (const OptionCase& c : cases) {
        // The printed argument list names the failing row in each message.
        const std::string line = testing::PrintToString(c.arguments);
        EXPECT_EQ(ScreenshotOption(c.arguments), c.file) << line;
        EXPECT_EQ(BuildOption(c.arguments), c.build) << line;
        EXPECT_EQ(CommandLineFile(c.arguments), c.level) << line;
    }
}

TEST(SaveWindowPicture, WritesTheWindowAsDrawnAndRefusesAnUnwritableFile) {
    testing_support::TempDir dir;
    QWidget window;
    window.resize(64, 48);
    // Background auto-fill with a set Window colour gives the whole widget one known colour,
    // checked at its centre pixel.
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

    // A file in a folder that does not exist fails and leaves nothing behind. A null window fails
    // as well.
    EXPECT_FALSE(SaveWindowPicture(&window, dir.file("missing/w.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing/w.png")));
    EXPECT_FALSE(SaveWindowPicture(nullptr, dir.file("none.png")));
}

}  // namespace
