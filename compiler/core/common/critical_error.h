#pragma once
// The critical error: the one way a compile stage (or the command-line parsing)
// stops on an error. It logs the message and then unwinds the stack by throwing
// CriticalErrorException, so that files and buffers owned by the code in
// between are released by their destructors; no thread is ever killed.
//
// Who catches it: only a stage's entry point and the program's command-line
// start-up (use RunCatchingCriticalError). Code in between must not catch it:
// no catch (...) without rethrowing in any code a stage may call, and no
// swallowing of exceptions in general handlers. CriticalErrorException does
// not derive from std::exception, so handlers for standard exceptions let it
// pass.
#include <string>
#include <utility>

class CriticalErrorException {
public:
    explicit CriticalErrorException(std::string message, int exit_code = 1)
        : message_(std::move(message)), exit_code_(exit_code) {}

    // The message as logged (already cut to its 128 characters).
    const std::string& Message() const { return message_; }
    // The exit code of the thread (and, during start-up, of the program).
    int ExitCode() const { return exit_code_; }

private:
    std::string message_;
    int exit_code_;
};

// Logs "\n------ CRITICAL ERROR ------\n", asks the log sink to stop the
// progress timer, logs the formatted message (at most 128 characters), asks
// the sink to beep, and throws CriticalErrorException with exit code 1.
[[noreturn]] void CriticalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs body() and returns 0 when it returns normally, or the exit code of a
// critical error raised inside it. A stage's thread entry and the program's
// start-up use this; the stage bookkeeping (marking the stage failed and
// telling the dialog) is the caller's, based on the result.
template <typename Body>
int RunCatchingCriticalError(Body&& body) {
    try {
        std::forward<Body>(body)();
        return 0;
    } catch (const CriticalErrorException& error) {
        return error.ExitCode();
    }
}
