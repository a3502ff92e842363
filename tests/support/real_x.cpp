#include "tests/support/real_x.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "tests/support/widget_input.h"

namespace testing_support {

namespace {

// Counts the releases and the key presses that come from the window system
// (spontaneous), as their windows get them: each one once, whichever widget
// it goes on to.
class ReleaseCounter : public QObject {
public:
    int count = 0;
    int keyPresses = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!event->spontaneous() || !watched->isWindowType()) return false;
        const bool release =
            event->type() == QEvent::MouseButtonRelease ||
            (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat());
        if (release) ++count;
        if (event->type() == QEvent::KeyPress) ++keyPresses;
        return false;
    }
};

ReleaseCounter* Counter() {
    // Goes with the application object; installed at the first use, it sees
    // the events before the filters the tests install later.
    static QPointer<ReleaseCounter> counter;
    if (!counter) {
        counter = new ReleaseCounter;
        counter->setParent(qApp);
        qApp->installEventFilter(counter);
    }
    return counter;
}

}  // namespace

bool HaveRealX() {
    return QGuiApplication::platformName() == "xcb" && std::system("xdotool version >/dev/null 2>&1") == 0;
}

bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

bool ActivateWindow(QWidget* widget) {
    QPointer<QWidget> window(widget->window());
    window->raise();
    window->activateWindow();
    return PumpUntil(
        [window] {
            return window && window->windowHandle() && window->windowHandle()->isExposed() &&
                   window->isActiveWindow();
        },
        kRealXWaitMs);
}

int DeliveredReleases() {
    return Counter()->count;
}

bool KeyDelivered(const std::string& key) {
    const int before = Counter()->keyPresses;
    if (!Xdotool("key " + key)) return false;
    return PumpUntil([&] { return Counter()->keyPresses > before; }, kRealXWaitMs);
}

bool XdotoolHandled(const std::string& arguments, int releases) {
    const int before = DeliveredReleases();
    if (!Xdotool(arguments)) return false;
    if (!PumpUntil([&] { return DeliveredReleases() - before >= releases; }, kRealXWaitMs)) return false;
    PumpEvents();
    return true;
}

}  // namespace testing_support
