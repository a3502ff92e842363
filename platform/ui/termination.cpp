/*
 * Turns SIGTERM and SIGINT into a close on the Qt event loop through a pipe. The handler only
 * writes a byte to the pipe; a socket notifier on the read end wakes the user-interface thread,
 * which drains the pipe and then closes the window or quits. One function-local Termination record
 * holds the window, the notifier and the handlers to restore.
 */
#include "platform/ui/termination.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

// The handler may only write to a pipe; the user-interface thread reads it.
int gPipe[2] = {-1, -1};

struct Termination {
    QPointer<QWidget> window;
    QSocketNotifier* notifier = nullptr;
    struct sigaction oldTerm {};
    struct sigaction oldInt {};
    bool installed = false;
};

Termination& State() {
    static Termination state;
    return state;
}

extern "C" void OnTerminationSignal(int signal) {
    // errno is saved and restored because the handler may interrupt code that is about to read it.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    ssize_t ignored = write(gPipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

void OnPipeReadable() {
    char bytes[64];
    // Drains every pending byte, so several signals lead to one close; the pipe is non-blocking,
    // so read ends with -1 instead of waiting.
    while (read(gPipe[0], bytes, sizeof bytes) > 0) {
    }
    Termination& s = State();
    if (s.window)
        s.window->close();
    else
        QCoreApplication::quit();
}

}  // namespace

bool CloseOnTerminationSignal(QWidget* window) {
    Termination& s = State();
    s.window = window;
    if (s.installed) return true;
    if (!QCoreApplication::instance()) return false;
    // Non-blocking so a full pipe never blocks the handler; close-on-exec keeps the pipe from
    // child processes.
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;

    s.notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(s.notifier, &QSocketNotifier::activated, s.notifier, [] { OnPipeReadable(); });

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, &s.oldTerm) != 0 || sigaction(SIGINT, &action, &s.oldInt) != 0) {
        sigaction(SIGTERM, &s.oldTerm, nullptr);
        delete s.notifier;
        s.notifier = nullptr;
        close(gPipe[0]);
        close(gPipe[1]);
        gPipe[0] = gPipe[1] = -1;
        return false;
    }
    s.installed = true;
    return true;
}

void StopClosingOnTerminationSignal() {
    Termination& s = State();
    if (!s.installed) return;
    // The handlers go back first, so no signal writes to the pipe after it is closed.
    sigaction(SIGTERM, &s.oldTerm, nullptr);
    sigaction(SIGINT, &s.oldInt, nullptr);
    delete s.notifier;
    s.notifier = nullptr;
    close(gPipe[0]);
    close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    s.window = nullptr;
    s.installed = false;
}

}  // namespace plat
