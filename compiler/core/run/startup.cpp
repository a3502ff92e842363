/*
 * Starts a compiler session by logging the banner and parsing the command line into the options,
 * with critical errors caught. It then tells the caller whether to compile, show usage or end, and
 * with which exit code. The file also logs the usage texts and builds the verbose echo of the
 * command line.
 */
#include "compiler/core/run/startup.h"

#include "compiler/core/run/command_line.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"

StartupResult StartCompilerSession(const std::string& commandLine) {
    LogPrintf("LVX to LVC Compiler V");
    LogPrintf("5.24 ");
    ResetWorkerCount();
    LogPrintf("(LVC6)\n");

    ParseOutcome outcome = ParseOutcome::kInvalid;
    // A nonzero result is the caught critical error's code and becomes the exit code.
    int critical = RunCatchingCriticalError([&] { outcome = ParseCommandLine(commandLine); });
    if (critical != 0) return {StartupAction::kEnd, critical};
    if (outcome == ParseOutcome::kRefused) return {StartupAction::kEnd, kExitRefused};

    // A refused value has already returned without the echo; invalid arguments are still echoed
    // before usage is shown.
    if (gOptions.verbose) LogPrintf("\n%s\n", CommandLineEcho(commandLine).c_str());
    if (outcome == ParseOutcome::kInvalid) return {StartupAction::kShowUsage, kExitUsage};
    return {StartupAction::kCompile, kExitSuccess};
}

void LogUsage() {
    LogPrintf("\n ");
    LogText(kUsageTexts[0]);
    LogText(kUsageTexts[1]);
    if (std::shared_ptr<LogSink> sink = GetLogSink()) sink->Beep();
    LogPrintf("\n ");
}

std::string CommandLineEcho(const std::string& commandLine) {
    constexpr size_t kMaxEcho = 250;
    std::string echo;
    size_t copied = 0;
    for (char c : commandLine) {
        // The limit counts the added breaks too: a long line keeps 246 characters, since breaks
        // after the 60th, 120th, 180th and 240th bring the echo to 244 and six more fill it to
        // 250.
        if (echo.size() >= kMaxEcho) break;
        echo += c;
        ++copied;
        if (copied % 60 == 0 && copied <= 240 && echo.size() < kMaxEcho) echo += '\n';
    }
    return echo;
}
