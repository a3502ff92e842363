/*
 * Writes each log text to the main stream and copies error-channel text to the error stream, with
 * both writes under one lock.
 */
#include "compiler/core/run/console_log_sink.h"

#include <ostream>

void ConsoleLogSink::Write(std::string_view text, LogChannel channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << text;
    out_.flush();
    if (channel == LogChannel::kError) {
        errors_ << text;
        errors_.flush();
    }
}
