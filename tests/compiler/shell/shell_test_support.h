#pragma once
// Helpers of the compiler shell's tests.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/run/progress.h"
#include "compiler/core/run/run_output.h"
#include "compiler/shell/stage_thread.h"

namespace shell_test {

// Handles the window messages until the condition holds; false after the
// time limit.
inline bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Handles the window messages for a while.
inline void PumpFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

// Collects the log text.
class CaptureSink : public LogSink {
public:
    void Write(std::string_view text, LogChannel channel) override {
        std::lock_guard<std::mutex> lock(mutex_);
        all_ += text;
        if (channel == LogChannel::kError) errors_ += text;
    }
    std::string All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_;
    }
    std::string Errors() {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }

private:
    std::mutex mutex_;
    std::string all_, errors_;
};

// Every test starts from the program's start state and leaves no stage
// thread behind.
inline void ResetCompilerState() {
    ResetOptions();
    // A run that a test cancelled closed the write gate.
    OpenRunOutput();
    ProgressTotal = 0;
    ProgressCount = 0;
    SetLogSink(nullptr);
}

inline bool WaitForStageThreads() {
    return PumpUntil([] { return LiveStageThreads() == 0; });
}

}  // namespace shell_test
