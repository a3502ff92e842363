#include "editor/ui/app/window_picture.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace {

constexpr const char kScreenshotOption[] = "-screenshot=";

}  // namespace

std::string ScreenshotOption(const std::vector<std::string>& arguments) {
    std::string file;
    const std::string option = kScreenshotOption;
    for (const std::string& argument : arguments)
        if (argument.rfind(option, 0) == 0) file = argument.substr(option.size());
    return file;
}

bool SaveWindowPicture(QWidget* window, const std::string& path) {
    // The frames of the level were laid out and their views asked to paint
    // through posted events; the picture shows them only once those ran.
    for (int round = 0; round < 3; ++round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    const QPixmap picture = window ? window->grab() : QPixmap();
    if (!picture.isNull() && picture.save(QString::fromStdString(path), "PNG")) return true;
    std::fprintf(stderr, "ZIV: cannot write the picture %s\n", path.c_str());
    return false;
}
