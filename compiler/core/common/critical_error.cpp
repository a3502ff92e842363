/*
 * Logs a critical error's banner and message, asks the log sink to stop its timer and to beep,
 * then throws. Every step goes through the deferred log, so a recorded piece of work replays them
 * in this order.
 */
#include "compiler/core/common/critical_error.h"

#include <cstdarg>
#include <cstdio>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/log.h"

namespace {
constexpr int kMaxCriticalMessage = 128;
}

void CriticalError(const char* format, ...) {
    LogErrorPrintf("%s", "\n------ CRITICAL ERROR ------\n");

    char buffer[kMaxCriticalMessage + 1];
    int produced;
    {
        CLocaleScope c_locale;
        va_list args;
        va_start(args, format);
        produced = std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
    }
    if (produced < 0) produced = 0;
    // vsnprintf returns the full length it wanted, which can exceed the 128 characters the buffer
    // keeps.
    if (produced > kMaxCriticalMessage) produced = kMaxCriticalMessage;
    std::string message(buffer, static_cast<size_t>(produced));

    DeferredLog::InOrder([] {
        if (std::shared_ptr<LogSink> sink = GetLogSink()) sink->StopProgressTimer();
    });
    LogText(message, LogChannel::kError);
    DeferredLog::InOrder([] {
        if (std::shared_ptr<LogSink> sink = GetLogSink()) sink->Beep();
    });

    throw CriticalErrorException(std::move(message));
}
