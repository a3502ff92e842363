#include "compiler/shell/dialog_log_sink.h"

#include <utility>

DialogLogSink::DialogLogSink(std::shared_ptr<LogSink> console, Notifier notify)
    : console_(std::move(console)), notify_(std::move(notify)) {}

void DialogLogSink::Write(std::string_view text, LogChannel channel) {
    bool notify;
    {
        // One lock for the list and the console keeps both in the same order
        // when the dialog's thread and a stage thread log at once.
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
        if (console_) console_->Write(text, channel);
        list_.Append(text);
        notify = !change_notified_;
        change_notified_ = true;
    }
    if (notify) Notify(Notice::kLogChanged);
}

void DialogLogSink::StopProgressTimer() {
    Notify(Notice::kStopProgressTimer);
}

void DialogLogSink::Beep() {
    Notify(Notice::kBeep);
}

std::deque<std::string> DialogLogSink::FetchLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    change_notified_ = false;
    return list_.Items();
}

void DialogLogSink::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
}

void DialogLogSink::Notify(Notice notice) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
    }
    if (notify_) notify_(notice);
}
