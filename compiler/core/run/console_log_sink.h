#pragma once
// A log sink that prints the log to a text stream (standard output) and
// copies errors to a second one (standard error). Used when the compiler runs
// without its dialog, and by the dialog to mirror its log on the console.
#include <iosfwd>
#include <mutex>
#include <string_view>

#include "compiler/core/common/log.h"

class ConsoleLogSink : public LogSink {
public:
    ConsoleLogSink(std::ostream& out, std::ostream& errors) : out_(out), errors_(errors) {}

    void Write(std::string_view text, LogChannel channel) override;

private:
    std::mutex mutex_;
    std::ostream& out_;
    std::ostream& errors_;
};
