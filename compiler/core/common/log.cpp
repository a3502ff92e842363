/*
 * Formats log text in the C locale, cut to 512 characters, and writes it to the one shared sink,
 * or records it when the thread records a deferred log. SetLogSink and GetLogSink share a
 * mutex-guarded slot. Writers take a shared_ptr copy, so a sink being replaced stays alive until
 * its Write returns.
 */
#include "compiler/core/common/log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/deferred_log.h"

namespace {

// Guards only the pointer: writing happens outside the lock, so a sink that
// forwards to another thread cannot deadlock against SetLogSink.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<LogSink>& SinkSlot() {
    static std::shared_ptr<LogSink> sink;
    return sink;
}

constexpr int kMaxMessage = 512;

int Emit(LogChannel channel, const char* format, va_list args) {
    std::shared_ptr<LogSink> sink = GetLogSink();
    // With no sink and no recording, the text is dropped and -1 returned before any formatting is
    // done.
    if (!sink && !DeferredLog::Active()) return -1;
    char buffer[kMaxMessage + 1];
    int produced;
    {
        CLocaleScope c_locale;
        produced = std::vsnprintf(buffer, sizeof buffer, format, args);
    }
    if (produced < 0) produced = 0;
    if (produced > kMaxMessage) produced = kMaxMessage;
    if (DeferredLog::Active()) {
        // Held back: the text is given to the sink installed when it is replayed.
        LogText(std::string_view(buffer, static_cast<size_t>(produced)), channel);
        return 1;
    }
    sink->Write(std::string_view(buffer, static_cast<size_t>(produced)), channel);
    return 1;
}

}  // namespace

void SetLogSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    SinkSlot() = std::move(sink);
}

std::shared_ptr<LogSink> GetLogSink() {
    std::lock_guard<std::mutex> lock(SinkMutex());
    return SinkSlot();
}

int LogVPrintf(const char* format, va_list args) {
    return Emit(LogChannel::kLog, format, args);
}

int LogPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = Emit(LogChannel::kLog, format, args);
    va_end(args);
    return result;
}

int LogErrorVPrintf(const char* format, va_list args) {
    return Emit(LogChannel::kError, format, args);
}

int LogErrorPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = Emit(LogChannel::kError, format, args);
    va_end(args);
    return result;
}

int LogText(std::string_view text, LogChannel channel) {
    if (DeferredLog::Active()) {
        // At replay, when the thread no longer records, the stored copy is logged again through
        // this function and reaches the sink installed at that time.
        DeferredLog::InOrder([kept = std::string(text), channel] { LogText(kept, channel); });
        return 1;
    }
    std::shared_ptr<LogSink> sink = GetLogSink();
    if (!sink) return -1;
    sink->Write(text, channel);
    return 1;
}
