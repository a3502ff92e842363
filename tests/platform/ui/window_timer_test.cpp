// Numbered window timers: they tick on the window's thread until killed, and
// setting a number again replaces that timer.
#include "platform/ui/window_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

namespace {

// Runs the event loop for a fixed time, in slices of at most 5 ms with a 1 ms sleep, so timers get
// the chance to fire.
void PumpFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

TEST(WindowTimer, TicksUntilKilled) {
    QObject window;
    int ticks = 0;
    plat::SetTimer(&window, 1, 10, [&] { ++ticks; });
    EXPECT_TRUE(plat::IsTimerSet(&window, 1));
    EXPECT_FALSE(plat::IsTimerSet(&window, 2));
    PumpFor(200);
    // 200 ms at a 10 ms interval would give about 20 ticks; a bound of 3 leaves room for a slow
    // machine.
    EXPECT_GE(ticks, 3);

    EXPECT_TRUE(plat::KillTimer(&window, 1));
    EXPECT_FALSE(plat::IsTimerSet(&window, 1));
    // A second kill finds nothing and returns false.
    EXPECT_FALSE(plat::KillTimer(&window, 1));
    const int at_kill = ticks;
    PumpFor(60);
    EXPECT_EQ(ticks, at_kill);
}

TEST(WindowTimer, SettingTheNumberAgainReplacesTheTimer) {
    QObject window;
    int first = 0, second = 0;
    plat::SetTimer(&window, 7, 10, [&] { ++first; });
    plat::SetTimer(&window, 7, 10, [&] { ++second; });
    PumpFor(100);
    // The first callback never runs, so setting the number again replaces the timer before it
    // fires.
    EXPECT_EQ(first, 0);
    EXPECT_GE(second, 2);
    plat::KillTimer(&window, 7);
}

TEST(WindowTimer, CallbackMayKillItsOwnTimer) {
    QObject window;
    int ticks = 0;
    plat::SetTimer(&window, 1, 5, [&] {
        ++ticks;
        plat::KillTimer(&window, 1);
    });
    PumpFor(80);
    // Killing the timer from inside its callback stops it after one tick, though 80 ms at 5 ms
    // would allow many.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(plat::IsTimerSet(&window, 1));
}

}  // namespace
