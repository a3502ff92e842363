/*
 * Chooses Qt's platform before Qt starts: with no display variable set, offscreen is forced, and
 * offscreen_ then records the platform Qt actually loaded.
 */
#include "platform/ui/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {
bool NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool HasDisplay() {
    return NonEmptyEnv("DISPLAY") || NonEmptyEnv("WAYLAND_DISPLAY") || NonEmptyEnv("QT_QPA_PLATFORM");
}

Application::Application(int& argc, char** argv) {
    // Never overwrites a caller's choice, since HasDisplay is true whenever QT_QPA_PLATFORM is
    // non-empty.
    if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QApplication>(argc, argv);
    offscreen_ = QGuiApplication::platformName() == QLatin1String("offscreen");
}

Application::~Application() = default;

int Application::exec() { return app_->exec(); }

}  // namespace plat
