#pragma once
// Numbered timers of a window, as the window framework kept them: setting a
// number again restarts that timer with the new interval and callback, and
// killing it stops it. Callbacks run on the window's thread.
#include <functional>

class QObject;

namespace plat {

// Starts (or restarts) timer id of the window; the callback runs every
// interval milliseconds until the timer is killed or the window destroyed.
// Call on the window's thread.
void SetTimer(QObject* window, int id, int milliseconds, std::function<void()> callback);

// Stops timer id of the window; false when it was not running. Safe to call
// from the timer's own callback.
bool KillTimer(QObject* window, int id);

bool IsTimerSet(const QObject* window, int id);

}  // namespace plat
