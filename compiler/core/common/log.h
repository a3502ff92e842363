#pragma once
// The compiler's one output channel. Every message of every stage goes through
// LogPrintf; the program decides where the text goes by installing a sink (the
// progress dialog's list box, standard output, or a test's capture).
#include <cstdarg>
#include <memory>
#include <string_view>

// What kind of text a sink receives. Sinks that show everything in one place
// (the dialog's log) ignore it; the console sink also copies errors to
// standard error.
enum class LogChannel {
    kLog,    // ordinary log text
    kError,  // critical errors and refused command-line values
};

// Receives the compiler's log text as it is produced, possibly from several
// threads (a stage's worker and the program's main thread), so implementations
// must be thread-safe. The text is raw: line ends inside it, and a message that
// does not end with a line end continues on the next one; breaking it into
// lines is the sink's business.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view text, LogChannel channel) = 0;
    // A critical error asks the dialog to stop its progress timer and to beep;
    // sinks without a dialog ignore these.
    virtual void StopProgressTimer() {}
    virtual void Beep() {}
};

// Installs the sink that receives all further log text; null removes it. A
// sink stays alive while a call that picked it up is still writing to it, so a
// program may replace or remove its sink at any time.
void SetLogSink(std::shared_ptr<LogSink> sink);
std::shared_ptr<LogSink> GetLogSink();

// printf-style output into the log: at most 512 characters are produced (a
// longer text is cut to its first 512). Returns -1, writing nothing, when no
// sink is installed; else 1. Numbers are formatted in the C locale whatever the
// program's locale is, so the log reads the same everywhere.
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogVPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// The same on the error channel.
int LogErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogErrorVPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Hands a ready text to the sink unformatted and uncut (for texts that are
// longer than one formatted message may be, such as the usage texts). Returns
// -1 without a sink, else 1.
int LogText(std::string_view text, LogChannel channel = LogChannel::kLog);
