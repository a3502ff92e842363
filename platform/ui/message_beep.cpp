#include "platform/ui/message_beep.h"

#include <QApplication>
#include <atomic>

namespace plat {

namespace {
std::atomic<int> beeps{0};
}

void MessageBeep(unsigned /*type*/) {
    // Qt has one bell; the kinds of sound are not distinguished.
    beeps.fetch_add(1);
    QApplication::beep();
}

int MessageBeepCount() {
    return beeps.load();
}

}  // namespace plat
