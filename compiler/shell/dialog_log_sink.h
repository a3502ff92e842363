#pragma once
// The log sink of the compiler's dialog. Text from any thread goes into the
// list of log lines (and, mirrored, to the console); the dialog is only told
// that something changed and fetches the lines on its own thread, so no
// thread but the dialog's touches a widget.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "compiler/core/common/log.h"
#include "compiler/shell/log_list.h"

class DialogLogSink : public LogSink {
public:
    enum class Notice {
        kLogChanged,         // fetch the lines (sent once until they are fetched)
        kStopProgressTimer,  // a critical error stops the progress display
        kBeep,
    };
    // Called on the thread that logs, outside any lock of the sink.
    using Notifier = std::function<void(Notice)>;

    // console: where the raw log text is printed as well (errors also go to
    // its error channel); may be null.
    DialogLogSink(std::shared_ptr<LogSink> console, Notifier notify);

    void Write(std::string_view text, LogChannel channel) override;
    void StopProgressTimer() override;
    void Beep() override;

    // The lines as the list box shows them. Clears the "changed" state, so the
    // next change is notified again.
    std::deque<std::string> FetchLines();

    // The dialog is gone: from now on nothing is written or notified.
    void Close();

private:
    void Notify(Notice notice);

    std::mutex mutex_;
    LogList list_;
    bool change_notified_ = false;
    bool closed_ = false;
    std::shared_ptr<LogSink> console_;
    Notifier notify_;
};
