/*
 * Decides whether each warning counts toward WarningCount and whether it prints, using a
 * mutex-guarded set of first-occurrence flags keyed by flag name and instance. Both Warning
 * overloads go through EmitWarning; while a deferred log records, the text is formatted now and
 * Warning is called again on replay, where the decision is made.
 */
#include "compiler/core/common/warning.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"

std::atomic<int32_t> WarningCount{0};

namespace {

// Function-local statics exist on first use, whatever the order in which other files' statics
// start.
std::mutex& FlagMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::pair<std::string, int>>& Flags() {
    static std::set<std::pair<std::string, int>> flags;
    return flags;
}

bool EmitWarning(const WarningKind& kind, const char* format, va_list args) {
    if (DeferredLog::Active()) {
        // Counted, flagged and printed when replayed, in the order of the
        // pieces of work; the text is formatted now.
        char buffer[513];
        // vsnprintf consumes the list it is given, so it works on a copy; text past 512 characters
        // is cut, and a negative result gives empty text.
        va_list copy;
        va_copy(copy, args);
        CLocaleScope c_locale;
        const int produced = std::vsnprintf(buffer, sizeof buffer, format, copy);
        va_end(copy);
        std::string text(buffer, static_cast<size_t>(std::clamp(produced, 0, 512)));
        // Through "%s", percent signs in the formatted text are not read as directives again on
        // replay.
        DeferredLog::InOrder([kind, text] { Warning(kind, "%s", text.c_str()); });
        return false;
    }
    // kNotCounted passes neither test, so it is never counted.
    bool counted = kind.counting == WarningCounting::kCounted ||
                   (kind.counting == WarningCounting::kByCode && !IsUncountedWarningCode(kind.code));
    if (counted) ++WarningCount;

    bool first = TakeWarningFlag(kind.flag ? kind.flag : kind.code, kind.instance);
    bool show = false;
    switch (kind.show) {
        case WarningShow::kFirstOfKind:
            show = !gOptions.quiet && (first || gOptions.verbose);
            break;
        case WarningShow::kEveryTime:
            show = !gOptions.quiet;
            break;
        case WarningShow::kVerboseOnly:
            show = !gOptions.quiet && gOptions.verbose;
            break;
        case WarningShow::kAlways:
            show = true;
            break;
    }
    if (show) LogVPrintf(format, args);
    return show;
}

}  // namespace

bool IsUncountedWarningCode(const char* code) {
    static const char* const kUncounted[] = {"W013", "W030", "W064", "W066", "W201", "W202"};
    if (!code) return false;
    for (const char* uncounted : kUncounted)
        if (std::strcmp(code, uncounted) == 0) return true;
    return false;
}

bool TakeWarningFlag(const char* flag, int instance) {
    std::lock_guard<std::mutex> lock(FlagMutex());
    // A null flag is stored as the empty string; emplace reports true only for a pair not already
    // present.
    return Flags().emplace(flag ? flag : "", instance).second;
}

void ResetWarnings() {
    WarningCount = 0;
    std::lock_guard<std::mutex> lock(FlagMutex());
    Flags().clear();
}

bool Warning(const WarningKind& kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool shown = EmitWarning(kind, format, args);
    va_end(args);
    return shown;
}

bool Warning(const char* code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool shown = EmitWarning(WarningKind{code}, format, args);
    va_end(args);
    return shown;
}
